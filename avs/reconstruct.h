// AVS macroblock reconstruction: the kernels behind the four exports, which run
// after the exports' checks (pointers present, QP in range).
//
// Each coded block takes the next 64 values at the cursor, is dequantised and
// inverse-transformed there, and its residual is added to the block in the
// picture through the full-sample kernel of the block motion compensation
// (reference and destination the block itself, residual pitch 16 bytes). The
// intra kernels predict every block first, from the blocks rebuilt before it.
// The kernels are in reconstruct_kernels.cpp, the exports in reconstruct.cpp.
// The cursor is stored back when a block was coded.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

// Declared hidden, so that the exports leave through a jump into the kernel
// (a kernel the linker could preempt would need the PIC register on i686).
#pragma GCC visibility push(hidden)

StatusCode ReconstructLumaInter_AVS(int16_t** coeffCursor, uint8_t* mb, int32_t step, const int32_t* numCoeff,
                                    int32_t cbp, int32_t qp);
StatusCode ReconstructLumaIntra_AVS(int16_t** coeffCursor, uint8_t* mb, int32_t step, const int32_t* modes,
                                    const int32_t* numCoeff, int32_t cbp, int32_t qp, int32_t edgeFlags);
StatusCode ReconstructChromaInter_AVS(int16_t** coeffCursor, uint8_t* u, uint8_t* v, int32_t step,
                                      const int32_t* numCoeff, int32_t cbp, int32_t qp);
StatusCode ReconstructChromaIntra_AVS(int16_t** coeffCursor, uint8_t* u, uint8_t* v, int32_t step, int32_t mode,
                                      const int32_t* numCoeff, int32_t cbp, int32_t qp, int32_t edgeFlags);

#pragma GCC visibility pop

}  // namespace zvopix
