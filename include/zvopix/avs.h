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

/* ---- reconstruction ---- */

/* AvsMissingEdgeFlags: a set bit means that neighbour of an 8x8 block is missing
   and is not read; other bits are ignored. The corner sample above-left counts
   as present when both the left column and the row above are. */
enum {
    AvsMissingLeft = 0x01,       /* the 8 samples left of rows 0..7 */
    AvsMissingAbove = 0x04,      /* the 8 samples above columns 0..7 */
    AvsMissingAboveRight = 0x20, /* the 8 samples above columns 8..15 */
    AvsMissingBelowLeft = 0x40   /* the 8 samples left of rows 8..15 */
};

/* The four 8x8 luma blocks of a macroblock rebuilt in place: each block whose
   bit of cbp (bits 0..3: top-left, top-right, bottom-left, bottom-right) is set
   takes the next 64 raster-order coefficients at *coeffCursor, is dequantised
   with QP 0..63 and inverse-transformed there on the path its count
   pNumCoeff[block] allows (1 the DC alone, 10 or less the low frequencies, else
   all), and the residual is added to the prediction in the picture with
   saturation. *coeffCursor is left after the last coded block (unchanged when
   none is coded). Null pointers: StatusNullPointer; QP outside 0..63:
   StatusOutOfRange; nothing written then. */
ZVOPIX_API StatusCode zvoiReconstructLumaInter_AVS_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                             int32_t srcDstStep, const int32_t* pNumCoeff,
                                                             int32_t cbp, int32_t QP);
/* The same for an intra macroblock: each block in turn is first predicted in
   place with the mode pIntraPredModes[block] & 7 (vertical, horizontal, DC,
   down-left, down-right; 5..7 fill 128) from the blocks rebuilt before it, then
   its residual is added when coded. edgeFlags are the macroblock's
   AvsMissingEdgeFlags; in effect block 0 ignores AvsMissingAboveRight and takes
   AvsMissingBelowLeft as "the left neighbour of rows 8..15 is missing", block 1
   keeps the caller's AvsMissingAbove and AvsMissingAboveRight, block 2 only
   AvsMissingLeft (its below-left is always missing), block 3 always has
   both extensions missing. */
ZVOPIX_API StatusCode zvoiReconstructLumaIntra_AVS_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                             int32_t srcDstStep, const int32_t* pIntraPredModes,
                                                             const int32_t* pNumCoeff, int32_t cbp, int32_t QP,
                                                             int32_t edgeFlags);
/* The chroma blocks of an inter macroblock rebuilt in place like the luma
   blocks: cbp bit 0 the upper U block, 1 the upper V block, 2 the lower U block
   (8 rows down), 3 the lower V block, in that order; chromaQP 0..51. */
ZVOPIX_API StatusCode zvoiReconstructChromaInter_AVS_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDstU,
                                                               uint8_t* pSrcDstV, int32_t srcDstStep,
                                                               const int32_t* pNumCoeff, int32_t cbp,
                                                               int32_t chromaQP);
/* The U and then the V block of an intra macroblock: each predicted in place
   with the mode predMode & 3 (DC, horizontal, vertical, plane), then rebuilt
   when its bit of cbp (bit 0 U, bit 1 V) is set; chromaQP 0..51. The
   prediction takes edgeFlags with AvsMissingBelowLeft set; a caller that wants
   the DC to repeat the last sample above instead of reading above-right sets
   AvsMissingAboveRight. */
ZVOPIX_API StatusCode zvoiReconstructChromaIntra_AVS_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDstU,
                                                               uint8_t* pSrcDstV, int32_t srcDstStep,
                                                               int32_t predMode, const int32_t* pNumCoeff,
                                                               int32_t cbp, int32_t chromaQP, int32_t edgeFlags);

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
