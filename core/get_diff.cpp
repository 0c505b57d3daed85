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
#include "core/get_diff.h"

#include <utility>

#include "core/base.h"
#include "core/half_sample.h"
#include "core/simd.h"
#include "zvopix/core.h"

namespace zvopix {
namespace {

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

constexpr auto DiffBlock16x16_8u16s = &DiffBlock<16, 16, HalfSample::Full, false>;
constexpr auto DiffBlock16x16WithPred_8u16s = &DiffBlock<16, 16, HalfSample::Full, true>;
constexpr auto DiffBlock16x16V_8u16s = &DiffBlock<16, 16, HalfSample::Vertical, false>;
constexpr auto DiffBlock16x16VWithPred_8u16s = &DiffBlock<16, 16, HalfSample::Vertical, true>;
constexpr auto DiffBlock16x16H_8u16s = &DiffBlock<16, 16, HalfSample::Horizontal, false>;
constexpr auto DiffBlock16x16HWithPred_8u16s = &DiffBlock<16, 16, HalfSample::Horizontal, true>;
constexpr auto DiffBlock16x16HV_8u16s = &DiffBlock<16, 16, HalfSample::Both, false>;
constexpr auto DiffBlock16x16HVWithPred_8u16s = &DiffBlock<16, 16, HalfSample::Both, true>;

constexpr auto DiffBlock16x8_8u16s = &DiffBlock<16, 8, HalfSample::Full, false>;
constexpr auto DiffBlock16x8WithPred_8u16s = &DiffBlock<16, 8, HalfSample::Full, true>;
constexpr auto DiffBlock16x8V_8u16s = &DiffBlock<16, 8, HalfSample::Vertical, false>;
constexpr auto DiffBlock16x8VWithPred_8u16s = &DiffBlock<16, 8, HalfSample::Vertical, true>;
constexpr auto DiffBlock16x8H_8u16s = &DiffBlock<16, 8, HalfSample::Horizontal, false>;
constexpr auto DiffBlock16x8HWithPred_8u16s = &DiffBlock<16, 8, HalfSample::Horizontal, true>;
constexpr auto DiffBlock16x8HV_8u16s = &DiffBlock<16, 8, HalfSample::Both, false>;
constexpr auto DiffBlock16x8HVWithPred_8u16s = &DiffBlock<16, 8, HalfSample::Both, true>;

constexpr auto DiffBlock8x16_8u16s = &DiffBlock<8, 16, HalfSample::Full, false>;
constexpr auto DiffBlock8x16WithPred_8u16s = &DiffBlock<8, 16, HalfSample::Full, true>;
constexpr auto DiffBlock8x16V_8u16s = &DiffBlock<8, 16, HalfSample::Vertical, false>;
constexpr auto DiffBlock8x16VWithPred_8u16s = &DiffBlock<8, 16, HalfSample::Vertical, true>;
constexpr auto DiffBlock8x16H_8u16s = &DiffBlock<8, 16, HalfSample::Horizontal, false>;
constexpr auto DiffBlock8x16HWithPred_8u16s = &DiffBlock<8, 16, HalfSample::Horizontal, true>;
constexpr auto DiffBlock8x16HV_8u16s = &DiffBlock<8, 16, HalfSample::Both, false>;
constexpr auto DiffBlock8x16HVWithPred_8u16s = &DiffBlock<8, 16, HalfSample::Both, true>;

constexpr auto DiffBlock8x8_8u16s = &DiffBlock<8, 8, HalfSample::Full, false>;
constexpr auto DiffBlock8x8WithPred_8u16s = &DiffBlock<8, 8, HalfSample::Full, true>;
constexpr auto DiffBlock8x8V_8u16s = &DiffBlock<8, 8, HalfSample::Vertical, false>;
constexpr auto DiffBlock8x8VWithPred_8u16s = &DiffBlock<8, 8, HalfSample::Vertical, true>;
constexpr auto DiffBlock8x8H_8u16s = &DiffBlock<8, 8, HalfSample::Horizontal, false>;
constexpr auto DiffBlock8x8HWithPred_8u16s = &DiffBlock<8, 8, HalfSample::Horizontal, true>;
constexpr auto DiffBlock8x8HV_8u16s = &DiffBlock<8, 8, HalfSample::Both, false>;
constexpr auto DiffBlock8x8HVWithPred_8u16s = &DiffBlock<8, 8, HalfSample::Both, true>;

constexpr auto DiffBlock8x4_8u16s = &DiffBlock<8, 4, HalfSample::Full, false>;
constexpr auto DiffBlock8x4WithPred_8u16s = &DiffBlock<8, 4, HalfSample::Full, true>;
constexpr auto DiffBlock8x4V_8u16s = &DiffBlock<8, 4, HalfSample::Vertical, false>;
constexpr auto DiffBlock8x4VWithPred_8u16s = &DiffBlock<8, 4, HalfSample::Vertical, true>;
constexpr auto DiffBlock8x4H_8u16s = &DiffBlock<8, 4, HalfSample::Horizontal, false>;
constexpr auto DiffBlock8x4HWithPred_8u16s = &DiffBlock<8, 4, HalfSample::Horizontal, true>;
constexpr auto DiffBlock8x4HV_8u16s = &DiffBlock<8, 4, HalfSample::Both, false>;
constexpr auto DiffBlock8x4HVWithPred_8u16s = &DiffBlock<8, 4, HalfSample::Both, true>;

constexpr auto DiffBlock4x4_8u16s = &DiffBlock<4, 4, HalfSample::Full, false>;
constexpr auto DiffBlock4x4WithPred_8u16s = &DiffBlock<4, 4, HalfSample::Full, true>;
constexpr auto DiffBlock4x4V_8u16s = &DiffBlock<4, 4, HalfSample::Vertical, false>;
constexpr auto DiffBlock4x4VWithPred_8u16s = &DiffBlock<4, 4, HalfSample::Vertical, true>;
constexpr auto DiffBlock4x4H_8u16s = &DiffBlock<4, 4, HalfSample::Horizontal, false>;
constexpr auto DiffBlock4x4HWithPred_8u16s = &DiffBlock<4, 4, HalfSample::Horizontal, true>;
constexpr auto DiffBlock4x4HV_8u16s = &DiffBlock<4, 4, HalfSample::Both, false>;
constexpr auto DiffBlock4x4HVWithPred_8u16s = &DiffBlock<4, 4, HalfSample::Both, true>;

// The slot layout of every one-reference table: the slots 2 and 3 of each
// position's group repeat its kernel without prediction output.
constexpr DiffKernelTable OneRefTable(DiffKernel_8u16s full, DiffKernel_8u16s fullPred, DiffKernel_8u16s v,
                                      DiffKernel_8u16s vPred, DiffKernel_8u16s h, DiffKernel_8u16s hPred,
                                      DiffKernel_8u16s hv, DiffKernel_8u16s hvPred) {
    return {full, fullPred, full, full, v, vPred, v, v, h, hPred, h, h, hv, hvPred, hv, hv};
}

// Slot s holds the pair (first reference at position s & 3, second at s >> 2),
// positions counted full 0, vertical 1, horizontal 2, both 3.
template <int W, int H, size_t... Slot>
constexpr DiffKernelBiTable TwoRefTable(std::index_sequence<Slot...>) {
    return {&DiffBlockBi<W, H, kHalfCodeOrder[Slot & 3], kHalfCodeOrder[Slot >> 2]>...};
}

template <int W, int H>
constexpr DiffKernelBiTable TwoRefTable() {
    return TwoRefTable<W, H>(std::make_index_sequence<16>());
}

ZVOPIX_INLINE StatusCode GetDiffOneRef(const DiffKernelTable& kernels, const uint8_t* cur, int32_t curPitch,
                                       const uint8_t* ref, int32_t refPitch, int16_t* diff, int32_t diffPitch,
                                       int16_t* pred, int32_t predPitch, int32_t halfCode, int32_t rounding) {
    if (!cur || !ref || !diff) return StatusNullPointer;
    return kernels[static_cast<size_t>((halfCode & 12) + (pred ? 1 : 0))](ref, refPitch, cur, curPitch, diff,
                                                                          diffPitch, pred, predPitch, rounding);
}

ZVOPIX_INLINE StatusCode GetDiffTwoRef(const DiffKernelBiTable& kernels, const uint8_t* cur, int32_t curPitch,
                                       const uint8_t* ref1, int32_t ref1Pitch, int32_t code1, const uint8_t* ref2,
                                       int32_t ref2Pitch, int32_t code2, int16_t* diff, int32_t diffPitch,
                                       int32_t rounding) {
    if (!cur || !ref1 || !ref2 || !diff) return StatusNullPointer;
    return kernels[static_cast<size_t>(((code1 & 12) >> 2) + (code2 & 12))](ref1, ref1Pitch, ref2, ref2Pitch, cur,
                                                                            curPitch, diff, diffPitch, rounding);
}

constexpr DiffKernelTable GetDiffKernels16x16 =
    OneRefTable(DiffBlock16x16_8u16s, DiffBlock16x16WithPred_8u16s, DiffBlock16x16V_8u16s,
                DiffBlock16x16VWithPred_8u16s, DiffBlock16x16H_8u16s, DiffBlock16x16HWithPred_8u16s,
                DiffBlock16x16HV_8u16s, DiffBlock16x16HVWithPred_8u16s);
constexpr DiffKernelTable GetDiffKernels16x8 =
    OneRefTable(DiffBlock16x8_8u16s, DiffBlock16x8WithPred_8u16s, DiffBlock16x8V_8u16s,
                DiffBlock16x8VWithPred_8u16s, DiffBlock16x8H_8u16s, DiffBlock16x8HWithPred_8u16s,
                DiffBlock16x8HV_8u16s, DiffBlock16x8HVWithPred_8u16s);
constexpr DiffKernelTable GetDiffKernels8x16 =
    OneRefTable(DiffBlock8x16_8u16s, DiffBlock8x16WithPred_8u16s, DiffBlock8x16V_8u16s,
                DiffBlock8x16VWithPred_8u16s, DiffBlock8x16H_8u16s, DiffBlock8x16HWithPred_8u16s,
                DiffBlock8x16HV_8u16s, DiffBlock8x16HVWithPred_8u16s);
constexpr DiffKernelTable GetDiffKernels8x8 =
    OneRefTable(DiffBlock8x8_8u16s, DiffBlock8x8WithPred_8u16s, DiffBlock8x8V_8u16s, DiffBlock8x8VWithPred_8u16s,
                DiffBlock8x8H_8u16s, DiffBlock8x8HWithPred_8u16s, DiffBlock8x8HV_8u16s,
                DiffBlock8x8HVWithPred_8u16s);
constexpr DiffKernelTable GetDiffKernels8x4 =
    OneRefTable(DiffBlock8x4_8u16s, DiffBlock8x4WithPred_8u16s, DiffBlock8x4V_8u16s, DiffBlock8x4VWithPred_8u16s,
                DiffBlock8x4H_8u16s, DiffBlock8x4HWithPred_8u16s, DiffBlock8x4HV_8u16s,
                DiffBlock8x4HVWithPred_8u16s);
constexpr DiffKernelTable GetDiffKernels4x4 =
    OneRefTable(DiffBlock4x4_8u16s, DiffBlock4x4WithPred_8u16s, DiffBlock4x4V_8u16s, DiffBlock4x4VWithPred_8u16s,
                DiffBlock4x4H_8u16s, DiffBlock4x4HWithPred_8u16s, DiffBlock4x4HV_8u16s,
                DiffBlock4x4HVWithPred_8u16s);

constexpr DiffKernelBiTable GetDiffBKernels16x16 = TwoRefTable<16, 16>();
constexpr DiffKernelBiTable GetDiffBKernels16x8 = TwoRefTable<16, 8>();
constexpr DiffKernelBiTable GetDiffBKernels8x16 = TwoRefTable<8, 16>();
constexpr DiffKernelBiTable GetDiffBKernels8x8 = TwoRefTable<8, 8>();
constexpr DiffKernelBiTable GetDiffBKernels8x4 = TwoRefTable<8, 4>();

}  // namespace

const DiffKernelTable* GetDiffKernels(int32_t width, int32_t height) {
    if (width == 16) return height == 16 ? &GetDiffKernels16x16 : height == 8 ? &GetDiffKernels16x8 : nullptr;
    if (width == 8) {
        return height == 16 ? &GetDiffKernels8x16
               : height == 8 ? &GetDiffKernels8x8
               : height == 4 ? &GetDiffKernels8x4
                             : nullptr;
    }
    return width == 4 && height == 4 ? &GetDiffKernels4x4 : nullptr;
}

const DiffKernelBiTable* GetDiffBKernels(int32_t width, int32_t height) {
    if (width == 16) return height == 16 ? &GetDiffBKernels16x16 : height == 8 ? &GetDiffBKernels16x8 : nullptr;
    if (width == 8) {
        return height == 16 ? &GetDiffBKernels8x16
               : height == 8 ? &GetDiffBKernels8x8
               : height == 4 ? &GetDiffBKernels8x4
                             : nullptr;
    }
    return nullptr;
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiGetDiff16x16_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    return zvopix::GetDiffOneRef(zvopix::GetDiffKernels16x16, cur, curPitch, ref, refPitch, diff, diffPitch, pred,
                                 predPitch, halfCode, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff16x8_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    return zvopix::GetDiffOneRef(zvopix::GetDiffKernels16x8, cur, curPitch, ref, refPitch, diff, diffPitch, pred,
                                 predPitch, halfCode, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x16_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    return zvopix::GetDiffOneRef(zvopix::GetDiffKernels8x16, cur, curPitch, ref, refPitch, diff, diffPitch, pred,
                                 predPitch, halfCode, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x8_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    return zvopix::GetDiffOneRef(zvopix::GetDiffKernels8x8, cur, curPitch, ref, refPitch, diff, diffPitch, pred,
                                 predPitch, halfCode, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x4_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    return zvopix::GetDiffOneRef(zvopix::GetDiffKernels8x4, cur, curPitch, ref, refPitch, diff, diffPitch, pred,
                                 predPitch, halfCode, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff4x4_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    return zvopix::GetDiffOneRef(zvopix::GetDiffKernels4x4, cur, curPitch, ref, refPitch, diff, diffPitch, pred,
                                 predPitch, halfCode, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff16x16B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    return zvopix::GetDiffTwoRef(zvopix::GetDiffBKernels16x16, cur, curPitch, ref1, ref1Pitch, code1, ref2,
                                 ref2Pitch, code2, diff, diffPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff16x8B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    return zvopix::GetDiffTwoRef(zvopix::GetDiffBKernels16x8, cur, curPitch, ref1, ref1Pitch, code1, ref2,
                                 ref2Pitch, code2, diff, diffPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x16B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    return zvopix::GetDiffTwoRef(zvopix::GetDiffBKernels8x16, cur, curPitch, ref1, ref1Pitch, code1, ref2,
                                 ref2Pitch, code2, diff, diffPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x8B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    return zvopix::GetDiffTwoRef(zvopix::GetDiffBKernels8x8, cur, curPitch, ref1, ref1Pitch, code1, ref2,
                                 ref2Pitch, code2, diff, diffPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x4B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    return zvopix::GetDiffTwoRef(zvopix::GetDiffBKernels8x4, cur, curPitch, ref1, ref1Pitch, code1, ref2,
                                 ref2Pitch, code2, diff, diffPitch, rounding);
}
