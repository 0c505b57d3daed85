/* H.264 inter prediction: luma and chroma interpolation, weighting, plane expansion, deblocking. */
#ifndef ZVOPIX_H264_INTER_H
#define ZVOPIX_H264_INTER_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
