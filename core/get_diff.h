// Residuals of a block of 8-bit samples against its motion-compensated
// prediction: one reference at a full or half-sample position (optionally
// handing the prediction back as 16-bit values), or the rounded average of two
// references, each at its own position.
//
// Every kernel is an instantiation of DiffBlock (one reference) or DiffBlockBi
// (two references) over block width, height, position and prediction output;
// the rounding value t stays a run-time argument. Rows are formed in 16-bit
// lanes: the offset 1 - t (2 - t for the four-sample average) is taken modulo
// 2^16 and the sum is shifted as an unsigned 16-bit value, so any t acts through
// its low 16 bits alone, identically in every kernel and lane. For t of 0 and 1
// that is the exact rounded average.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/half_sample.h"
#include "core/simd.h"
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

namespace getdiff {

using namespace halfsample;

// Low four bits of a pointer or pitch: zero when both allow aligned 16-byte accesses.
ZVOPIX_INLINE uint32_t AlignmentBits(const void* p, int32_t pitch) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) | static_cast<uint32_t>(pitch)) & 15u;
}

template <bool Aligned, int W, int H, HalfSample P, bool WithPred>
ZVOPIX_INLINE void DiffRows(const uint8_t* ref, int32_t refPitch, const uint8_t* cur, int32_t curPitch,
                            int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch,
                            int32_t rounding) {
    HalfSampleRowsWide<W, P> predict(ref, refPitch, rounding);
    for (int32_t y = 0; y < H; ++y) {
        const Lanes<W> p = predict(y);
        const Lanes<W> c = LoadWidened<W, Aligned && W == 16>(Row(cur, curPitch, y));
        Store<W, Aligned>(Row(diff, diffPitch, y), Sub(c, p));
        if constexpr (WithPred) Store<W, Aligned>(Row(pred, predPitch, y), p);
    }
}

// One reference. The aligned path is taken when every operand accessed in whole
// 16-byte units allows it: the current block (16 wide), the difference block
// and, when written, the prediction block. 4-wide rows have no such accesses.
template <int W, int H, HalfSample P, bool WithPred>
StatusCode DiffBlock(const uint8_t* ref, int32_t refPitch, const uint8_t* cur, int32_t curPitch, int16_t* diff,
               int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t rounding) {
    if constexpr (W != 4) {
        uint32_t bits = AlignmentBits(diff, diffPitch);
        if constexpr (W == 16) bits |= AlignmentBits(cur, curPitch);
        if constexpr (WithPred) bits |= AlignmentBits(pred, predPitch);
        if (bits == 0) {
            DiffRows<true, W, H, P, WithPred>(ref, refPitch, cur, curPitch, diff, diffPitch, pred, predPitch,
                                                 rounding);
            return StatusOk;
        }
    }
    DiffRows<false, W, H, P, WithPred>(ref, refPitch, cur, curPitch, diff, diffPitch, pred, predPitch, rounding);
    return StatusOk;
}

template <bool Aligned, int W, int H, HalfSample P1, HalfSample P2>
ZVOPIX_INLINE void DiffRowsBi(const uint8_t* ref1, int32_t ref1Pitch, const uint8_t* ref2, int32_t ref2Pitch,
                              const uint8_t* cur, int32_t curPitch, int16_t* diff, int32_t diffPitch,
                              int32_t rounding) {
    HalfSampleRowsWide<W, P1> predict1(ref1, ref1Pitch, rounding);
    HalfSampleRowsWide<W, P2> predict2(ref2, ref2Pitch, rounding);
    for (int32_t y = 0; y < H; ++y) {
        const Lanes<W> p = AverageUp(predict1(y), predict2(y));
        Store<W, Aligned>(Row(diff, diffPitch, y), Sub(LoadWidened<W>(Row(cur, curPitch, y)), p));
    }
}

// Two references, each at its own position and rounded with the same t; their
// average always rounds halves up.
template <int W, int H, HalfSample P1, HalfSample P2>
StatusCode DiffBlockBi(const uint8_t* ref1, int32_t ref1Pitch, const uint8_t* ref2, int32_t ref2Pitch,
                 const uint8_t* cur, int32_t curPitch, int16_t* diff, int32_t diffPitch, int32_t rounding) {
    if (AlignmentBits(diff, diffPitch) == 0)
        DiffRowsBi<true, W, H, P1, P2>(ref1, ref1Pitch, ref2, ref2Pitch, cur, curPitch, diff, diffPitch,
                                             rounding);
    else
        DiffRowsBi<false, W, H, P1, P2>(ref1, ref1Pitch, ref2, ref2Pitch, cur, curPitch, diff, diffPitch,
                                              rounding);
    return StatusOk;
}

}  // namespace getdiff

using getdiff::DiffBlock;
using getdiff::DiffBlockBi;

// One reference: slot (halfCode & 12) + (prediction wanted ? 1 : 0), positions
// in code order; the slots 2 and 3 of each position's group repeat its kernel
// without prediction output.
template <int W, int H, size_t... Slot>
constexpr DiffKernelTable OneRefTable(std::index_sequence<Slot...>) {
    return {&DiffBlock<W, H, kHalfCodeOrder[Slot >> 2], (Slot & 3) == 1>...};
}

template <int W, int H>
constexpr DiffKernelTable OneRefTable() {
    return OneRefTable<W, H>(std::make_index_sequence<16>());
}

// Two references: slot s holds the pair (first reference at code-order position
// s & 3, second at s >> 2), that is ((code1 & 12) >> 2) + (code2 & 12).
template <int W, int H, size_t... Slot>
constexpr DiffKernelBiTable TwoRefTable(std::index_sequence<Slot...>) {
    return {&DiffBlockBi<W, H, kHalfCodeOrder[Slot & 3], kHalfCodeOrder[Slot >> 2]>...};
}

template <int W, int H>
constexpr DiffKernelBiTable TwoRefTable() {
    return TwoRefTable<W, H>(std::make_index_sequence<16>());
}

inline constexpr DiffKernelTable GetDiffKernels16x16 = OneRefTable<16, 16>();
inline constexpr DiffKernelTable GetDiffKernels16x8 = OneRefTable<16, 8>();
inline constexpr DiffKernelTable GetDiffKernels8x16 = OneRefTable<8, 16>();
inline constexpr DiffKernelTable GetDiffKernels8x8 = OneRefTable<8, 8>();
inline constexpr DiffKernelTable GetDiffKernels8x4 = OneRefTable<8, 4>();
inline constexpr DiffKernelTable GetDiffKernels4x4 = OneRefTable<4, 4>();

// The slot of the one-reference tables: the code's bits 2-3 in place, plus 1
// when the prediction is written.
ZVOPIX_INLINE uint32_t GetDiffSlot(int32_t halfCode, const int16_t* pred) {
    return static_cast<uint32_t>((halfCode & 12) + (pred ? 1 : 0));
}

inline constexpr DiffKernelBiTable GetDiffBKernels16x16 = TwoRefTable<16, 16>();
inline constexpr DiffKernelBiTable GetDiffBKernels16x8 = TwoRefTable<16, 8>();
inline constexpr DiffKernelBiTable GetDiffBKernels8x16 = TwoRefTable<8, 16>();
inline constexpr DiffKernelBiTable GetDiffBKernels8x8 = TwoRefTable<8, 8>();
inline constexpr DiffKernelBiTable GetDiffBKernels8x4 = TwoRefTable<8, 4>();

// The slot of the two-reference tables: the first code's bits 2-3 shifted down,
// the second's in place.
ZVOPIX_INLINE uint32_t GetDiffBSlot(int32_t code1, int32_t code2) {
    return static_cast<uint32_t>(HalfCodeIndex(code1) + (code2 & 12));
}

}  // namespace zvopix
