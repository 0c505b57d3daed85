/* MPEG-1, MPEG-2 and DV: block reconstruction, quantisation, segment decoding and output conversion. */
#ifndef ZVOPIX_MPEG2DV_H
#define ZVOPIX_MPEG2DV_H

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
