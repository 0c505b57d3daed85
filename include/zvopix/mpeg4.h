/* MPEG-4 part 2, H.263 and H.261: coefficient coding, quantisation, motion compensation and filters. */
#ifndef ZVOPIX_MPEG4_H
#define ZVOPIX_MPEG4_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- coefficient coding and quantisation ----
 *
 * Bitstream functions take a byte cursor: the address of the caller's pointer
 * to the current byte and the address of its count (0..7) of bits already used
 * in that byte, from the most significant bit. Forward readers may read up to
 * four bytes past the byte holding the last bit of the block; the backward
 * readers up to four bytes before the byte holding its first bit. Coefficient
 * blocks are 64 signed 16-bit values in raster order. */

/* Decodes one MPEG-4 inter block (TCOEF codes, or reversible codes for rvlc != 0) into coeffs. */
ZVOPIX_API StatusCode zvoiDecodeCoeffsInter_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                        int16_t* coeffs, int32_t* lastIndex, int32_t rvlc,
                                                        int32_t scan);
/* Decodes one MPEG-4 intra block (TCOEF codes, or reversible codes for rvlc != 0), keeping coeffs[0] when the DC is coded apart. */
ZVOPIX_API StatusCode zvoiDecodeCoeffsIntra_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                        int16_t* coeffs, int32_t* lastIndex, int32_t rvlc,
                                                        int32_t dcCodedApart, int32_t scan);
/* Decodes one MPEG-4 inter block of reversible codes backwards, from the sign bit of its last code, in transmission order. */
ZVOPIX_API StatusCode zvoiDecodeCoeffsInterRVLCBack_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                                int16_t* coeffs, int32_t* lastIndex);
/* Decodes one MPEG-4 intra block of reversible codes backwards, keeping coeffs[0] when the DC is coded apart. */
ZVOPIX_API StatusCode zvoiDecodeCoeffsIntraRVLCBack_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                                int16_t* coeffs, int32_t* lastIndex,
                                                                int32_t dcCodedApart);

/* Quantises an H.263 inter block in place (dead zone, QUANT 1..31); levelCount receives the non-zero levels. */
ZVOPIX_API StatusCode zvoiQuantInter_H263_16s_C1I(int16_t* srcDst, int32_t qp, int32_t* levelCount,
                                                  int32_t modifiedQuant);
/* Quantises an H.263 intra block in place, the DC as INTRADC 1..254 unless advanced intra coding quantises it too. */
ZVOPIX_API StatusCode zvoiQuantIntra_H263_16s_C1I(int16_t* srcDst, int32_t qp, int32_t* levelCount,
                                                  int32_t advancedIntra, int32_t modifiedQuant);
/* Inverse-quantises an H.263 inter block in place, the rows up to the one holding lastIndex. */
ZVOPIX_API StatusCode zvoiQuantInvInter_H263_16s_C1I(int16_t* srcDst, int32_t lastIndex, int32_t qp,
                                                     int32_t modifiedQuant);
/* Inverse-quantises an H.263 intra block in place, the INTRADC to 8 * DC unless advanced intra coding is on. */
ZVOPIX_API StatusCode zvoiQuantInvIntra_H263_16s_C1I(int16_t* srcDst, int32_t lastIndex, int32_t qp,
                                                     int32_t advancedIntra, int32_t modifiedQuant);

/* ---- motion compensation and filters ----
 *
 * Quarter-sample positions (QuarterSampleCode) hold the horizontal fraction in
 * bits 0-1 and the vertical one in bits 2-3; only bits 0-3 are read. Rounding
 * controls read bit 0: 0 rounds halves up, 1 down. */

/* Copies a 16x16 block at a quarter-sample position through the mirrored 8-tap half-sample filter. */
ZVOPIX_API StatusCode zvoiCopy16x16QP_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                   int32_t dstPitch, int32_t position, int32_t rounding);
/* Copies a 16x8 block at a quarter-sample position, mirrored at its own row 8. */
ZVOPIX_API StatusCode zvoiCopy16x8QP_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                  int32_t dstPitch, int32_t position, int32_t rounding);
/* Copies an 8x8 block at a quarter-sample position through the mirrored 8-tap half-sample filter. */
ZVOPIX_API StatusCode zvoiCopy8x8QP_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                 int32_t dstPitch, int32_t position, int32_t rounding);

/* Overlapped prediction of an 8x8 block from its own and its four neighbours' half-sample vectors. */
ZVOPIX_API StatusCode zvoiOBMC8x8HP_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                 int32_t dstPitch, const MotionVector16* mvCur,
                                                 const MotionVector16* mvLeft, const MotionVector16* mvRight,
                                                 const MotionVector16* mvAbove, const MotionVector16* mvBelow,
                                                 int32_t rounding);
/* Overlapped prediction of a 16x16 block from half-sample vectors, each weight covering 2x2 samples. */
ZVOPIX_API StatusCode zvoiOBMC16x16HP_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                   int32_t dstPitch, const MotionVector16* mvCur,
                                                   const MotionVector16* mvLeft, const MotionVector16* mvRight,
                                                   const MotionVector16* mvAbove, const MotionVector16* mvBelow,
                                                   int32_t rounding);
/* Overlapped prediction of an 8x8 block from quarter-sample vectors through the quarter-sample copy. */
ZVOPIX_API StatusCode zvoiOBMC8x8QP_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                 int32_t dstPitch, const MotionVector16* mvCur,
                                                 const MotionVector16* mvLeft, const MotionVector16* mvRight,
                                                 const MotionVector16* mvAbove, const MotionVector16* mvBelow,
                                                 int32_t rounding);

/* H.261 loop filter of an 8x8 block: 1 2 1 across and down, the edges 1 2 1 over 4, corners kept. */
ZVOPIX_API StatusCode zvoiFilter8x8_H261_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                int32_t dstPitch);
/* H.263 block-boundary blend of the two rows next to the horizontal edge above srcDst, 16 columns. */
ZVOPIX_API StatusCode zvoiFilterBlockBoundaryHorEdge_H263_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch);
/* H.263 block-boundary blend of the two columns next to the vertical edge left of srcDst, 16 rows. */
ZVOPIX_API StatusCode zvoiFilterBlockBoundaryVerEdge_H263_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch);
/* H.263 Annex J deblocking of 16 columns across a horizontal edge, without the strength ramp. */
ZVOPIX_API StatusCode zvoiFilterDeblocking16x16HorEdge_H263_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch);
/* H.263 Annex J deblocking of 16 rows across a vertical edge, without the strength ramp. */
ZVOPIX_API StatusCode zvoiFilterDeblocking16x16VerEdge_H263_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch);
/* H.263 Annex J deblocking of 8 columns across a horizontal edge, strength by qp (1..31). */
ZVOPIX_API StatusCode zvoiFilterDeblocking8x8HorEdge_H263_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch,
                                                                 int32_t qp);
/* H.263 Annex J deblocking of 8 rows across a vertical edge, strength by qp (1..31). */
ZVOPIX_API StatusCode zvoiFilterDeblocking8x8VerEdge_H263_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch,
                                                                 int32_t qp);
/* MPEG-4 deblocking of 8 columns across a horizontal edge: DC offset or default mode per line. */
ZVOPIX_API StatusCode zvoiFilterDeblocking8x8HorEdge_MPEG4_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch,
                                                                  int32_t qp, int32_t thr1, int32_t thr2);
/* MPEG-4 deblocking of 8 rows across a vertical edge: DC offset or default mode per line. */
ZVOPIX_API StatusCode zvoiFilterDeblocking8x8VerEdge_MPEG4_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch,
                                                                  int32_t qp, int32_t thr1, int32_t thr2);
/* MPEG-4 deringing thresholds of a macroblock's four luma and two chroma blocks. */
ZVOPIX_API StatusCode zvoiFilterDeringingThreshold_MPEG4_8u_P3R(const uint8_t* srcY, int32_t srcYPitch,
                                                               const uint8_t* srcCb, int32_t srcCbPitch,
                                                               const uint8_t* srcCr, int32_t srcCrPitch,
                                                               int32_t* thresholds);
/* MPEG-4 deringing of one 8x8 block: uniform 3x3 neighbourhoods smoothed, the change limited to qp >> 1. */
ZVOPIX_API StatusCode zvoiFilterDeringingSmooth8x8_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch,
                                                               uint8_t* dst, int32_t dstPitch, int32_t qp,
                                                               int32_t threshold);

#ifdef __cplusplus
}
#endif

#endif
