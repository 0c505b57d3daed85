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

#ifdef __cplusplus
}
#endif

#endif
