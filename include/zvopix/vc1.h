/* VC-1: transforms, quantisation, interpolation, smoothing, deblocking and range mapping. */
#ifndef ZVOPIX_VC1_H
#define ZVOPIX_VC1_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Inverse transforms (rows then columns; the extent selects a DC-only or windowed path) ---- */

/* Inverse VC-1 transform of a 4x4 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform4x4Inv_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of a 4x4 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform4x4Inv_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of a 4x8 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform4x8Inv_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of a 4x8 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform4x8Inv_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of an 8x4 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform8x4Inv_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of an 8x4 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform8x4Inv_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of an 8x8 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform8x8Inv_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of an 8x8 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform8x8Inv_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch, NonZeroExtent extent);

/* ---- Inverse quantisation, with the extent of the non-zero results ---- */

/* Dequantises an intra 8x8 block in place (uniform; DC kept) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvIntraUniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                        NonZeroExtent* extent);
/* Dequantises an intra 8x8 block into a second block (uniform; DC kept) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvIntraUniform_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch, int32_t doubleQuant, NonZeroExtent* extent);
/* Dequantises an intra 8x8 block in place (non-uniform; DC kept) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvIntraNonuniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                        NonZeroExtent* extent);
/* Dequantises an intra 8x8 block into a second block (non-uniform; DC kept) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvIntraNonuniform_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch, int32_t doubleQuant, NonZeroExtent* extent);
/* Dequantises a 4x4, 8x4, 4x8 or 8x8 inter block in place (uniform) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvInterUniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                        RegionSize blockSize, NonZeroExtent* extent);
/* Dequantises a 4x4, 8x4, 4x8 or 8x8 inter block into a second block (uniform) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvInterUniform_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch, int32_t doubleQuant, RegionSize blockSize,
                                                       NonZeroExtent* extent);
/* Dequantises a 4x4, 8x4, 4x8 or 8x8 inter block in place (non-uniform) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvInterNonuniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                        RegionSize blockSize, NonZeroExtent* extent);
/* Dequantises a 4x4, 8x4, 4x8 or 8x8 inter block into a second block (non-uniform) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvInterNonuniform_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch, int32_t doubleQuant, RegionSize blockSize,
                                                       NonZeroExtent* extent);

/* ---- Forward transforms (rows then columns, Q15 forward matrices) ---- */

/* Forward VC-1 transform of a 4x4 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform4x4Fwd_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch);
/* Forward VC-1 transform of a 4x4 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform4x4Fwd_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch);
/* Forward VC-1 transform of a 4x8 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform4x8Fwd_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch);
/* Forward VC-1 transform of a 4x8 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform4x8Fwd_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch);
/* Forward VC-1 transform of an 8x4 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform8x4Fwd_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch);
/* Forward VC-1 transform of an 8x4 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform8x4Fwd_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch);
/* Forward VC-1 transform of an 8x8 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform8x8Fwd_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch);
/* Forward VC-1 transform of an 8x8 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform8x8Fwd_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch);

/* ---- Forward quantisation in place (doubleQuant 2..62; levels truncated toward zero) ---- */

/* Quantises an intra 8x8 block in place, uniform, DC kept. */
ZVOPIX_API StatusCode zvoiQuantIntraUniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant);
/* Quantises an intra 8x8 block in place, non-uniform, DC kept. */
ZVOPIX_API StatusCode zvoiQuantIntraNonuniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant);
/* Quantises a 4x4, 4x8, 8x4 or 8x8 inter block in place, uniform. */
ZVOPIX_API StatusCode zvoiQuantInterUniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                         RegionSize blockSize);
/* Quantises a 4x4, 4x8, 8x4 or 8x8 inter block in place, non-uniform. */
ZVOPIX_API StatusCode zvoiQuantInterNonuniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                            RegionSize blockSize);

/* ---- Quarter-sample interpolation of one block described by an InterpBlockRecord_VC1 ---- */

/* Bicubic prediction of an 8x8, 16x8 or 16x16 block (dx, dy 0..3; rounding control 0 or 1). */
ZVOPIX_API StatusCode zvoiInterpolateQPBicubic_VC1_8u_C1R(const InterpBlockRecord_VC1* record);
/* Bilinear prediction of a 16x16, 8x8, 8x4 or 4x4 block (bits 0-1 of dx and dy, bit 0 of the rounding control). */
ZVOPIX_API StatusCode zvoiInterpolateQPBilinear_VC1_8u_C1R(const InterpBlockRecord_VC1* record);

#ifdef __cplusplus
}
#endif

#endif
