// AVS macroblock reconstruction: the kernels behind the four exports, which run
// after the exports' checks (pointers present, QP in range).
//
// Each coded block takes the next 64 values at the cursor, is dequantised and
// inverse-transformed there, and its residual is added to the block in the
// picture through the full-sample kernel of the block motion compensation
// (reference and destination the block itself, residual pitch 16 bytes). The
// intra kernels predict every block first, from the blocks rebuilt before it.
// The cursor is stored back when a block was coded.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

StatusCode ReconstructLumaInter_AVS(int16_t** coeffCursor, uint8_t* mb, int32_t step, const int32_t* numCoeff,
                                    int32_t cbp, int32_t qp);
StatusCode ReconstructLumaIntra_AVS(int16_t** coeffCursor, uint8_t* mb, int32_t step, const int32_t* modes,
                                    const int32_t* numCoeff, int32_t cbp, int32_t qp, int32_t edgeFlags);
StatusCode ReconstructChromaInter_AVS(int16_t** coeffCursor, uint8_t* u, uint8_t* v, int32_t step,
                                      const int32_t* numCoeff, int32_t cbp, int32_t qp);
StatusCode ReconstructChromaIntra_AVS(int16_t** coeffCursor, uint8_t* u, uint8_t* v, int32_t step, int32_t mode,
                                      const int32_t* numCoeff, int32_t cbp, int32_t qp, int32_t edgeFlags);

}  // namespace zvopix
