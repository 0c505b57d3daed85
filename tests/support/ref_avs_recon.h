// Plain models of AVS reconstruction: the dequantisation, the two-pass 8x8
// inverse transform over the region a coefficient count allows, the 8x8 intra
// predictors from their reference arrays, and the four macroblock
// reconstructions built from them.
#pragma once

#include <stdint.h>

namespace zvopix::ref {

// (scale, shift) of a QP 0..63, from the table the library holds.
void AvsDequantEntry(int qp, uint32_t* scale, uint32_t* shift);

void AvsDequant8x8(int16_t* c, int32_t n, uint32_t scale, uint32_t shift);
void AvsTransformInv8x8(int16_t* c, int32_t n);

// Luma modes 0..7 (DC 2, down-left 3, down-right 4, fill 5..7) or chroma modes
// 0..3, as the kernel tables index them; flags are AvsMissingEdgeFlags.
void AvsPredictLuma8x8(uint8_t* b, int32_t step, int mode, int32_t flags);
void AvsPredictChroma8x8(uint8_t* b, int32_t step, int mode, int32_t flags);

void AvsReconstructLumaInter(int16_t** cursor, uint8_t* mb, int32_t step, const int32_t* n, int32_t cbp, int32_t qp);
void AvsReconstructLumaIntra(int16_t** cursor, uint8_t* mb, int32_t step, const int32_t* modes, const int32_t* n,
                             int32_t cbp, int32_t qp, int32_t flags);
void AvsReconstructChromaInter(int16_t** cursor, uint8_t* u, uint8_t* v, int32_t step, const int32_t* n,
                               int32_t cbp, int32_t qp);
void AvsReconstructChromaIntra(int16_t** cursor, uint8_t* u, uint8_t* v, int32_t step, int32_t mode,
                               const int32_t* n, int32_t cbp, int32_t qp, int32_t flags);

}  // namespace zvopix::ref
