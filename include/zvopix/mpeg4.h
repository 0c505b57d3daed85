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

/* Decodes one H.263 inter block (TCOEF codes, the extended escape level under modified quantisation) into coeffs. */
ZVOPIX_API StatusCode zvoiDecodeCoeffsInter_H263_1u16s(const uint8_t** bitStream, int32_t* bitOffset, int16_t* coeffs,
                                                       int32_t* lastIndex, int32_t modQuant, int32_t scan);
/* Decodes one H.263 intra block: the Annex I codes from position 0, or the TCOEF codes from 1 keeping coeffs[0]. */
ZVOPIX_API StatusCode zvoiDecodeCoeffsIntra_H263_1u16s(const uint8_t** bitStream, int32_t* bitOffset, int16_t* coeffs,
                                                       int32_t* lastIndex, int32_t advIntra, int32_t modQuant,
                                                       int32_t scan);
/* Decodes one H.261 inter block up to its end-of-block code into coeffs (scan -1: transmission order). */
ZVOPIX_API StatusCode zvoiDecodeCoeffsInter_H261_1u16s(const uint8_t** bitStream, int32_t* bitOffset, int16_t* coeffs,
                                                       int32_t* lastIndex, int32_t scan);
/* Decodes one H.261 intra block: the INTRADC (128 for 255) into coeffs[0], then the AC codes. */
ZVOPIX_API StatusCode zvoiDecodeCoeffsIntra_H261_1u16s(const uint8_t** bitStream, int32_t* bitOffset, int16_t* coeffs,
                                                       int32_t* lastIndex, int32_t scan);
/* Decodes and dequantises one H.261 inter block (odd rule, clipped to -2048..2047), zigzag. */
ZVOPIX_API StatusCode zvoiReconstructCoeffsInter_H261_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                            int16_t* coeffs, int32_t* lastIndex, int32_t qp);
/* Decodes and dequantises one H.261 intra block, the DC as 8 * INTRADC; the cursor moves only on success. */
ZVOPIX_API StatusCode zvoiReconstructCoeffsIntra_H261_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                            int16_t* coeffs, int32_t* lastIndex, int32_t qp);
/* Decodes and dequantises one H.263 inter block (odd rule; clipped unless modQuant, then saturated to 16 bits). */
ZVOPIX_API StatusCode zvoiReconstructCoeffsInter_H263_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                            int16_t* coeffs, int32_t* lastIndex, int32_t qp,
                                                            int32_t modQuant);
/* Decodes and dequantises one H.263 intra block: Annex I (even rule) or INTRADC then, when acCoded, the AC codes. */
ZVOPIX_API StatusCode zvoiReconstructCoeffsIntra_H263_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                            int16_t* coeffs, int32_t* lastIndex, int32_t acCoded,
                                                            int32_t qp, int32_t advIntra, int32_t scan,
                                                            int32_t modQuant);
/* Decodes and dequantises one MPEG-4 inter block with an inverse inter record (scan 1 alternate-vertical, else
 * zigzag). After a decoding failure the TCOEF form leaves dequantised values, the reversible form raw levels. */
ZVOPIX_API StatusCode zvoiReconstructCoeffsInter_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                             int16_t* coeffs, int32_t* lastIndex, int32_t rvlc,
                                                             int32_t scan, const uint8_t* record, int32_t qp);

/* Reads the 8-bit INTRADC (255 stands for 128; 0 and 128 are refused) and moves the cursor one byte. */
ZVOPIX_API StatusCode zvoiDecodeDCIntra_H263_1u16s(const uint8_t** bitStream, int32_t* bitOffset, int16_t* dc);
/* Reads an MPEG-4 DC differential: size code (blockType 0 luminance, else chrominance), bits, marker. */
ZVOPIX_API StatusCode zvoiDecodeDCIntra_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset, int16_t* dc,
                                                    int32_t blockType);
/* Writes the 8-bit INTRADC of dc 1..254 (128 as 255). Writers keep the bits of the current byte before the
 * offset, write later bytes whole and do not know the buffer's length: it must hold the codes. */
ZVOPIX_API StatusCode zvoiEncodeDCIntra_H263_16s1u(int16_t dc, uint8_t** bitStream, int32_t* bitOffset);
/* Writes an MPEG-4 DC differential of -4095..4095: size code (blockType 1 chrominance, else luminance), bits, marker. */
ZVOPIX_API StatusCode zvoiEncodeDCIntra_MPEG4_16s1u(int16_t dcDiff, uint8_t** bitStream, int32_t* bitOffset,
                                                    int32_t blockType);

/* Encoders: coeffs holds levels; count is the number of non-zero levels to code from the first coded position.
 * They do not know the length of the caller's buffer, which must hold the block's codes (at most 64 codes of
 * at most 33 bits, plus the H.261 end-of-block code). */
/* Writes one H.261 inter block: coefficient 0 apart ("1s" for +-1), the run-level codes, the end of block. */
ZVOPIX_API StatusCode zvoiEncodeCoeffsInter_H261_16s1u(const int16_t* coeffs, uint8_t** bitStream, int32_t* bitOffset,
                                                       int32_t count, int32_t scan);
/* Writes one H.261 intra block: coefficient 0 as the INTRADC 1..254 (128 as 255), the AC codes, the end of block. */
ZVOPIX_API StatusCode zvoiEncodeCoeffsIntra_H261_16s1u(const int16_t* coeffs, uint8_t** bitStream, int32_t* bitOffset,
                                                       int32_t count, int32_t scan);
/* Writes one H.263 inter block of TCOEF codes, the count-th marked last (extended escape under modQuant). */
ZVOPIX_API StatusCode zvoiEncodeCoeffsInter_H263_16s1u(const int16_t* coeffs, uint8_t** bitStream, int32_t* bitOffset,
                                                       int32_t count, int32_t modQuant, int32_t scan);
/* Writes one H.263 intra block: the Annex I codes from position 0, or the TCOEF codes from position 1. */
ZVOPIX_API StatusCode zvoiEncodeCoeffsIntra_H263_16s1u(const int16_t* coeffs, uint8_t** bitStream, int32_t* bitOffset,
                                                       int32_t count, int32_t advIntra, int32_t modQuant, int32_t scan);
/* Writes one MPEG-4 inter block of TCOEF codes with their escapes, or of reversible codes for rvlc != 0. */
ZVOPIX_API StatusCode zvoiEncodeCoeffsInter_MPEG4_16s1u(const int16_t* coeffs, uint8_t** bitStream, int32_t* bitOffset,
                                                        int32_t count, int32_t rvlc, int32_t scan);
/* Writes one MPEG-4 intra block, from position 1 when the DC is coded apart (any non-zero dcCodedApart). */
ZVOPIX_API StatusCode zvoiEncodeCoeffsIntra_MPEG4_16s1u(const int16_t* coeffs, uint8_t** bitStream, int32_t* bitOffset,
                                                        int32_t count, int32_t rvlc, int32_t dcCodedApart,
                                                        int32_t scan);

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

/* MPEG-4 quantiser records: the caller provides GetSize bytes; Init builds the
 * record at the buffer's first 16-byte boundary for a bit depth of 4..12 and
 * an optional matrix of 64 entries 1..255 in raster order (null: uniform
 * quantisation); every quantiser finds the record at the same place. */

/* Reports the bytes of a forward quantiser record (412); one entry point with zvoiQuantIntraGetSize_MPEG4. */
ZVOPIX_API StatusCode zvoiQuantInterGetSize_MPEG4(int32_t* size);
/* Reports the bytes of a forward quantiser record (412); one entry point with zvoiQuantInterGetSize_MPEG4. */
ZVOPIX_API StatusCode zvoiQuantIntraGetSize_MPEG4(int32_t* size);
/* Reports the bytes of an inverse quantiser record (156); one entry point with zvoiQuantInvIntraGetSize_MPEG4. */
ZVOPIX_API StatusCode zvoiQuantInvInterGetSize_MPEG4(int32_t* size);
/* Reports the bytes of an inverse quantiser record (156); one entry point with zvoiQuantInvInterGetSize_MPEG4. */
ZVOPIX_API StatusCode zvoiQuantInvIntraGetSize_MPEG4(int32_t* size);
/* Builds the forward inter quantiser record in buffer; nothing is written when it refuses. */
ZVOPIX_API StatusCode zvoiQuantInterInit_MPEG4(const uint8_t* matrix, uint8_t* buffer, int32_t bitDepth);
/* Builds the forward intra quantiser record in buffer; nothing is written when it refuses. */
ZVOPIX_API StatusCode zvoiQuantIntraInit_MPEG4(const uint8_t* matrix, uint8_t* buffer, int32_t bitDepth);
/* Builds the inverse inter quantiser record in buffer; nothing is written when it refuses. */
ZVOPIX_API StatusCode zvoiQuantInvInterInit_MPEG4(const uint8_t* matrix, uint8_t* buffer, int32_t bitDepth);
/* Builds the inverse intra quantiser record in buffer; nothing is written when it refuses. */
ZVOPIX_API StatusCode zvoiQuantInvIntraInit_MPEG4(const uint8_t* matrix, uint8_t* buffer, int32_t bitDepth);

/* Quantises an MPEG-4 inter block in place by the record's form; levelCount receives the non-zero levels. */
ZVOPIX_API StatusCode zvoiQuantInter_MPEG4_16s_C1I(int16_t* srcDst, const uint8_t* buffer, int32_t qp,
                                                   int32_t* levelCount);
/* Quantises an MPEG-4 intra block in place, the DC by the DC scaler of blockType (0 luma, else chroma). */
ZVOPIX_API StatusCode zvoiQuantIntra_MPEG4_16s_C1I(int16_t* srcDst, const uint8_t* buffer, int32_t qp,
                                                   int32_t* levelCount, int32_t blockType);
/* Inverse-quantises an MPEG-4 inter block in place, the rows up to the one holding lastIndex, with mismatch control under a matrix. */
ZVOPIX_API StatusCode zvoiQuantInvInter_MPEG4_16s_C1I(int16_t* srcDst, int32_t lastIndex, const uint8_t* buffer,
                                                      int32_t qp);
/* Inverse-quantises an MPEG-4 intra block in place, the DC by the DC scaler of blockType (0 luma, else chroma). */
ZVOPIX_API StatusCode zvoiQuantInvIntra_MPEG4_16s_C1I(int16_t* srcDst, int32_t lastIndex, const uint8_t* buffer,
                                                      int32_t qp, int32_t blockType);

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

/* Reports the buffer size of a sprite warp record (384 bytes). */
ZVOPIX_API StatusCode zvoiWarpGetSize_MPEG4(int32_t* size);
/* Builds a sprite warp record, at the buffer's first 16-byte boundary, from 0 to 4 warping points. */
ZVOPIX_API StatusCode zvoiWarpInit_MPEG4(void* buffer, const int32_t* du, const int32_t* dv,
                                         int32_t numWarpingPoints, int32_t spriteType, int32_t warpingAccuracy,
                                         int32_t roundingType, int32_t quarterSample, int32_t fcode,
                                         const PlaneRect* spriteRect, const PlaneRect* vopRect);
/* The luma prediction of dstRect through a warp record: clamped bilinear sampling of the sprite rectangle. */
ZVOPIX_API StatusCode zvoiWarpLuma_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                int32_t dstPitch, const PlaneRect* dstRect, const void* record);
/* The Cb and Cr predictions of dstRect through a warp record, both sampled at the same positions. */
ZVOPIX_API StatusCode zvoiWarpChroma_MPEG4_8u_P2R(const uint8_t* srcCb, int32_t srcCbPitch, const uint8_t* srcCr,
                                                  int32_t srcCrPitch, uint8_t* dstCb, int32_t dstCbPitch,
                                                  uint8_t* dstCr, int32_t dstCrPitch, const PlaneRect* dstRect,
                                                  const void* record);
/* The global motion vector of the GMC macroblock at (xOffset, yOffset) under a warp record. */
ZVOPIX_API StatusCode zvoiCalcGlobalMV_MPEG4(int32_t xOffset, int32_t yOffset, MotionVector16* mv,
                                             const void* record);
/* Changes the brightness of a sprite region in place by brightnessChange percent (-112..1648). */
ZVOPIX_API StatusCode zvoiChangeSpriteBrightness_MPEG4_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch,
                                                               int32_t width, int32_t height,
                                                               int32_t brightnessChange);

/* ---- H.263 picture tools ---- */

/* Averages the H.263 PB-frame backward prediction at a half-sample position (bits 0-1) into srcDst, truncating. */
ZVOPIX_API StatusCode zvoiAddBackPredPB_H263_8u_C1R(const uint8_t* src, int32_t srcPitch, int32_t width,
                                                    int32_t height, uint8_t* srcDst, int32_t srcDstPitch,
                                                    int32_t position);
/* Doubles an 8x8 residual block to 16x16 with the 3/4, 1/4 weights (reduced-resolution update); pitches in bytes. */
ZVOPIX_API StatusCode zvoiUpsampleFour8x8_H263_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch);
/* Halves a 16x16 residual block to 8x8 by the rounded 2x2 mean of a 16-bit sum; pitches in bytes. */
ZVOPIX_API StatusCode zvoiDownsampleFour16x16_H263_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                           int32_t dstPitch);
/* Doubles a region horizontally, vertically (direction 2) or both (3) with the 3/4, 1/4 weights, edges repeated. */
ZVOPIX_API StatusCode zvoiSpatialInterpolation_H263_8u_C1R(const uint8_t* src, int32_t srcPitch, int32_t width,
                                                           int32_t height, uint8_t* dst, int32_t dstPitch,
                                                           int32_t direction);
/* Doubles a region in both directions, outside samples fillValue (edge samples when negative), rounding 1 up. */
ZVOPIX_API StatusCode zvoiUpsampleFour_H263_8u_C1R(const uint8_t* src, int32_t srcPitch, int32_t width,
                                                   int32_t height, uint8_t* dst, int32_t dstPitch, int32_t rounding,
                                                   int32_t fillValue);
/* Halves a region in both directions by the 2x2 mean, rounding 1 rounding halves up. */
ZVOPIX_API StatusCode zvoiDownsampleFour_H263_8u_C1R(const uint8_t* src, int32_t srcPitch, int32_t width,
                                                     int32_t height, uint8_t* dst, int32_t dstPitch,
                                                     int32_t rounding);
/* Resamples a 4:2:0 reference picture to the current size under four corner vectors (H.263 Annex P), fill or clip outside. */
ZVOPIX_API StatusCode zvoiResample_H263_8u_P3R(const uint8_t* srcY, int32_t srcYPitch, int32_t srcWidth,
                                               int32_t srcHeight, const uint8_t* srcCb, int32_t srcCbPitch,
                                               const uint8_t* srcCr, int32_t srcCrPitch, uint8_t* dstY,
                                               int32_t dstYPitch, int32_t dstWidth, int32_t dstHeight,
                                               uint8_t* dstCb, int32_t dstCbPitch, uint8_t* dstCr,
                                               int32_t dstCrPitch, const int16_t* warpParams, int32_t accuracy,
                                               int32_t rounding, int32_t fillMode, const int32_t* fillColour);

#ifdef __cplusplus
}
#endif

#endif
