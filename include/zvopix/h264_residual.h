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

/* InvLevelScale (weight x normAdjust4x4) and FwdLevelScale (QuantFactor4x4 / weight) of a 4x4 weight matrix for QP % 6. */
ZVOPIX_API StatusCode zvoiGenScaleLevel4x4_H264_8u16s_C1(const uint8_t* pScaleMatrix, int16_t* pInvLevelScale,
                                                        int16_t* pFwdLevelScale, int32_t qpRem);
/* The 8x8 level-scale tables of a weight matrix whose rows start scaleStep bytes apart, for QP % 6. */
ZVOPIX_API StatusCode zvoiGenScaleLevel8x8_H264_8u16s_D2(const uint8_t* pScaleMatrix, int32_t scaleStep,
                                                        int16_t* pInvLevelScale, int16_t* pFwdLevelScale,
                                                        int32_t qpRem);

/* ---- Forward 4x4 and DC transforms with quantisation, 8x8 transforms and quantisers ---- */

#ifdef __cplusplus
}
#endif

#endif
