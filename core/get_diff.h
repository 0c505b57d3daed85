// Kernel tables of the GetDiff family: the residual of a block of 8-bit samples
// against its prediction from one reference (optionally handing the prediction
// back) or from the average of two references.
#pragma once

#include <stdint.h>

#include <array>

#include "zvopix/status.h"

namespace zvopix {

// One reference: (reference, reference pitch, current, current pitch, difference,
// difference pitch, prediction, prediction pitch, rounding). Pitches in bytes.
using DiffKernel_8u16s = StatusCode (*)(const uint8_t* ref, int32_t refPitch, const uint8_t* cur, int32_t curPitch,
                                  int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch,
                                  int32_t rounding);

// Two references: (first reference, its pitch, second reference, its pitch,
// current, current pitch, difference, difference pitch, rounding).
using DiffKernelBi_8u16s = StatusCode (*)(const uint8_t* ref1, int32_t ref1Pitch, const uint8_t* ref2, int32_t ref2Pitch,
                                    const uint8_t* cur, int32_t curPitch, int16_t* diff, int32_t diffPitch,
                                    int32_t rounding);

using DiffKernelTable = std::array<DiffKernel_8u16s, 16>;
using DiffKernelBiTable = std::array<DiffKernelBi_8u16s, 16>;

// The kernel tables of the exports, for the tests and benchmarks; null for a
// size without such a table.
//
// One reference (16x16, 16x8, 8x16, 8x8, 8x4, 4x4): slot (halfCode & 12) +
// (prediction wanted ? 1 : 0); the slots 2 and 3 of each position's group
// repeat its kernel without prediction output.
const DiffKernelTable* GetDiffKernels(int32_t width, int32_t height);

// Two references (16x16, 16x8, 8x16, 8x8, 8x4): slot ((code1 & 12) >> 2) +
// (code2 & 12), four slots per position of the second reference with the first
// reference's position running full, vertical, horizontal, both.
const DiffKernelBiTable* GetDiffBKernels(int32_t width, int32_t height);

}  // namespace zvopix
