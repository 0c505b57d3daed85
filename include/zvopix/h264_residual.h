/* H.264 residual coding: CAVLC, Exp-Golomb, transforms and quantisation. */
#ifndef ZVOPIX_H264_RESIDUAL_H
#define ZVOPIX_H264_RESIDUAL_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- CAVLC coefficient decoding, Exp-Golomb decoding, CAVLC symbol preparation ---- */

/* ---- Level-scale tables, inverse 4x4 and DC transforms with dequantisation, SP/SI ---- */

/* ---- Forward 4x4 and DC transforms with quantisation, 8x8 transforms and quantisers ---- */

#ifdef __cplusplus
}
#endif

#endif
