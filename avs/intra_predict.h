// AVS 8x8 intra prediction of one block in place, and the kernel tables of the
// luma and chroma modes.
//
// A kernel reads the reconstructed neighbours that the AvsMissingEdgeFlags
// leave present (the row above, the left column, their extensions above-right
// and below-left, the corner above-left when both sides are present) and writes
// the 64 prediction samples. The reference arrays are T[0..17] above and
// L[0..17] left: index 0 the corner, 1..8 the samples beside the block, 9..16
// the extension (the sample at 8 repeated when the extension is missing) and 17
// a copy of 16; a missing corner repeats index 1 of its own side. FT and FL are
// the arrays through the [1 2 1] filter.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "zvopix/avs.h"

namespace zvopix {

// (block, step in bytes, AvsMissingEdgeFlags); every kernel writes the 8x8 block.
using IntraPredictor_AVS = void (*)(uint8_t* block, int32_t step, int32_t flags);

// Hidden, so that calls within the library need no PIC register on i686.
#pragma GCC visibility push(hidden)

void PredictIntraVertical8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags);
void PredictIntraHorizontal8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags);
void PredictIntraDC8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags);
void PredictIntraDownLeft8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags);
void PredictIntraDownRight8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags);
void PredictIntraPlane8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags);
void FillBlock128_8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags);

#pragma GCC visibility pop

// Indexed by the luma mode & 7.
inline constexpr IntraPredictor_AVS LumaIntraPredictors_AVS[8] = {
    PredictIntraVertical8x8_AVS_8u, PredictIntraHorizontal8x8_AVS_8u, PredictIntraDC8x8_AVS_8u,
    PredictIntraDownLeft8x8_AVS_8u, PredictIntraDownRight8x8_AVS_8u,  FillBlock128_8x8_AVS_8u,
    FillBlock128_8x8_AVS_8u,        FillBlock128_8x8_AVS_8u};

// Indexed by the chroma mode & 3.
inline constexpr IntraPredictor_AVS ChromaIntraPredictors_AVS[4] = {
    PredictIntraDC8x8_AVS_8u, PredictIntraHorizontal8x8_AVS_8u, PredictIntraVertical8x8_AVS_8u,
    PredictIntraPlane8x8_AVS_8u};

}  // namespace zvopix
