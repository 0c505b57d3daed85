/* AVS: coefficient decoding, reconstruction, interpolation, weighted prediction and deblocking. */
#ifndef ZVOPIX_AVS_H
#define ZVOPIX_AVS_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- coefficient decoding ---- */

/* Decodes the coefficients of one 8x8 block coded with the AVS 2-D VLC into 64
   raster-order values and a count (one more than the scan position of the last
   coefficient, 0 for an empty block, 63 for any scanType but 0). scanType bit 0
   picks the field scan, else the zigzag. The cursor ends after the code that
   ended the block. A run past position 63 or an Exp-Golomb prefix too long for
   32 bits: StatusBadCode, with the outputs written as far as decoding got. The
   buffer holds the block's codes and one more readable 32-bit word. Intra luma. */
ZVOPIX_API StatusCode zvoiDecodeLumaBlockIntra_AVS_1u16s(const uint32_t** ppBitStream, int32_t* pBitOffset,
                                                         int32_t* pNumCoeff, int16_t* pDstCoeffs, int32_t scanType);
/* The same for a luma block of an inter macroblock. */
ZVOPIX_API StatusCode zvoiDecodeLumaBlockInter_AVS_1u16s(const uint32_t** ppBitStream, int32_t* pBitOffset,
                                                         int32_t* pNumCoeff, int16_t* pDstCoeffs, int32_t scanType);
/* The same for a chroma block. */
ZVOPIX_API StatusCode zvoiDecodeChromaBlock_AVS_1u16s(const uint32_t** ppBitStream, int32_t* pBitOffset,
                                                      int32_t* pNumCoeff, int16_t* pDstCoeffs, int32_t scanType);

/* ---- weighted prediction and deblocking ---- */

/* dst = ((src * scale + 16) >> 5) + offset clipped to 0..255, the product and sum
   wrapping in 32 bits and the shift logical. width 0, 4, ..., 28 and height a
   multiple of 4, else StatusBadSize; a height below 1 or width 0 writes nothing. */
ZVOPIX_API StatusCode zvoiWeightPrediction_AVS_8u_C1R(const uint8_t* src, int32_t srcStep, uint8_t* dst,
                                                      int32_t dstStep, int32_t scale, int32_t offset, int32_t width,
                                                      int32_t height);

/* Deblocks the two horizontal luma edges of a macroblock (rows 0 and 8; threshold
   entries 0 and 1; strengths bS[k] of the top edge of 8x8 block k) in place:
   bS 1 weak, 2 strong, anything else leaves the line. A null record or record
   pointer: StatusNullPointer. The record is left unchanged. */
ZVOPIX_API StatusCode zvoiFilterDeblockingLuma_HorEdge_AVS_8u_C1IR(const EdgeFilterRecord_8u* record);
/* The same for the two vertical luma edges (columns 0 and 8; bS[k] of the left
   edge of block k). */
ZVOPIX_API StatusCode zvoiFilterDeblockingLuma_VerEdge_AVS_8u_C1IR(const EdgeFilterRecord_8u* record);
/* Deblocks the top edge of an 8x8 chroma block with threshold entry 0 and the
   strengths bS[0], bS[1] of the luma macroblock edge (p0 and q0 only), and
   leaves the record's sample pointer 8 samples further right. */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma_HorEdge_AVS_8u_C1IR(EdgeFilterRecord_8u* record);
/* The same for the left edge (strengths bS[0], bS[2]); the sample pointer ends 8
   rows further down. */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma_VerEdge_AVS_8u_C1IR(EdgeFilterRecord_8u* record);

/* ---- luma interpolation ---- */

/* The quarter-sample luma prediction of a block (width and height 8 or 16; 0
   writes nothing) from the record's reference frame, block position and motion
   vector (quarter samples); where the needed area leaves the frame, the frame's
   edge samples are repeated outward. Other sizes, or a frame below 1x1:
   StatusBadSize. */
ZVOPIX_API StatusCode zvoiInterpolateLumaBlock_AVS_8u_P1R(const MotionBlockRecord_8u* record);

#ifdef __cplusplus
}
#endif

#endif
