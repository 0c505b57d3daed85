/* H.264 intra prediction and macroblock reconstruction, 8-bit and high bit depth. */
#ifndef ZVOPIX_H264_INTRA_H
#define ZVOPIX_H264_INTRA_H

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
