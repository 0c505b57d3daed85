// Motion-compensation row kernels: blocks 16 bytes wide (16 samples, or two
// byte-interleaved 8-sample chroma blocks) or 8 samples wide, any height that
// is a multiple of 4, predicted from one reference or averaged from two, plus a
// 16-bit residual, clipped to 0..255.
//
// Every kernel checks nothing and returns nothing. It reads each reference over
// its position's footprint only (h x W at full sample, one row more at the
// vertical and both-halves positions, S more bytes per row at the horizontal
// and both-halves positions, S being the horizontal neighbour step), the W
// residual values of each row and writes exactly the W x h destination bytes.
// Rows are stored from the top and no reference row is read after a row at or
// below it was stored, so the destination may be a reference block itself
// (same pointer and pitch) at every position.
#pragma once

#include <stdint.h>

#include <array>
#include <type_traits>
#include <utility>

#include "core/add_block.h"
#include "core/simd.h"
#include "mc/mc_internal.h"

namespace zvopix {

// (height, args): the calling export's own arguments, read in place; pitches in
// the record count bytes. The height is 4, 8 or 16; the kernels return StatusOk.
using MCRowKernel = StatusCode (*)(int32_t height, const MCArgBlock* args);
using MCRowBKernel = StatusCode (*)(int32_t height, const MCBiArgBlock* args);

namespace mcrow {

// Position index of the absent backward prediction of the one-reference kernels.
inline constexpr int kNoReference = -1;

// The predictor of one reference at position index I with rounding R: the core
// half-sample row predictor with the family's neighbour step S.
template <int W, int S, int I, int R>
using RowPredictor = HalfSampleRows<W, kHalfCodeOrder[I], R, S>;

struct NoPredictor {
    ZVOPIX_INLINE NoPredictor(const uint8_t*, int32_t) {}
};

// True when the residual and the destination rows all start on 16-byte
// boundaries: the pointers ORed as addresses, the pitches as 32-bit words.
ZVOPIX_INLINE bool ResidualAndDstAligned(const int16_t* residual, int32_t residualPitch, const uint8_t* dst,
                                         int32_t dstPitch) {
    return (((reinterpret_cast<uintptr_t>(residual) | reinterpret_cast<uintptr_t>(dst)) |
             (static_cast<uint32_t>(residualPitch) | static_cast<uint32_t>(dstPitch))) &
            15) == 0;
}

// clip(p + residual) of one row, stored: the predicted bytes widened, added with
// 16-bit saturation (the exact sum for every prediction in 0..255) and packed
// back with unsigned saturation.
template <int W, bool kAligned>
ZVOPIX_INLINE void StoreRowWithResidual(uint8_t* dst, const int16_t* residual, __m128i p) {
    if constexpr (W == 16) {
        const __m128i e0 = kAligned ? simd::Load16Aligned(residual) : simd::Load16(residual);
        const __m128i e1 = kAligned ? simd::Load16Aligned(ByteOffset(residual, 16))
                                    : simd::Load16(ByteOffset(residual, 16));
        const __m128i lo = _mm_adds_epi16(simd::WidenLo8(p), e0);
        const __m128i hi = _mm_adds_epi16(simd::WidenHi8(p), e1);
        halfsample::StoreRow<16, kAligned>(dst, _mm_packus_epi16(lo, hi));
    } else {
        simd::Store8(dst, blockcopy::AddResidualRow(p, simd::Load16(residual)));
    }
}

// The rows of a block: the forward prediction at IF, averaged rounding up with
// the backward one at IB when there is one, plus the residual, kRows a step.
template <int W, int S, int IF, int IB, int R, bool kAligned, int kRows = 4>
ZVOPIX_INLINE void PredictAddRows(int32_t height, const uint8_t* refF, int32_t pitchF, const uint8_t* refB,
                                  int32_t pitchB, const int16_t* residual, int32_t residualPitch, uint8_t* dst,
                                  int32_t dstPitch) {
    RowPredictor<W, S, IF, R> forward(refF, pitchF);
    std::conditional_t<IB == kNoReference, NoPredictor, RowPredictor<W, S, (IB < 0 ? 0 : IB), R>> backward(
        refB, pitchB);
    do {
#pragma GCC unroll 4
        for (int k = 0; k < kRows; ++k) {
            __m128i p = forward.Next();
            if constexpr (IB != kNoReference) p = _mm_avg_epu8(p, backward.Next());
            StoreRowWithResidual<W, kAligned>(dst, residual, p);
            residual = Row(residual, residualPitch, 1);
            dst = Row(dst, dstPitch, 1);
        }
        height -= kRows;
    } while (height > 0);
}

// Both row paths of one kernel: the 16-byte families read the residual and store
// the destination aligned when all their rows allow; the results are the same.
template <int W, int S, int IF, int IB, int R>
ZVOPIX_INLINE void PredictAddBlock(int32_t height, const uint8_t* refF, int32_t pitchF, const uint8_t* refB,
                                   int32_t pitchB, const int16_t* residual, int32_t residualPitch, uint8_t* dst,
                                   int32_t dstPitch) {
    // Two both-halves predictions carry four registers of row values: two rows a
    // step keep the eight registers of a 32-bit build from spilling more.
    constexpr int kSteps = (IF == 3 && IB == 3) ? 2 : 4;
    if constexpr (W == 16) {
        if (ResidualAndDstAligned(residual, residualPitch, dst, dstPitch)) {
            PredictAddRows<W, S, IF, IB, R, true, kSteps>(height, refF, pitchF, refB, pitchB, residual,
                                                          residualPitch, dst, dstPitch);
            return;
        }
    }
    PredictAddRows<W, S, IF, IB, R, false, kSteps>(height, refF, pitchF, refB, pitchB, residual, residualPitch,
                                                   dst, dstPitch);
}

}  // namespace mcrow

// One reference at position index I (0 full, 1 vertical, 2 horizontal, 3 both)
// with rounding R, rows W bytes wide with the horizontal neighbour S bytes on.
template <int W, int S, int I, int R>
StatusCode MCRow(int32_t height, const MCArgBlock* args) {
    mcrow::PredictAddBlock<W, S, I, mcrow::kNoReference, R>(height, args->ref, args->refPitch, nullptr, 0,
                                                            args->residual, args->residualPitch, args->dst,
                                                            args->dstPitch);
    return StatusOk;
}

// Slot 2 * i + (rounding & 1); both full-sample slots hold the one kernel that
// needs no rounding.
template <int W, int S, size_t... kSlot>
constexpr std::array<MCRowKernel, sizeof...(kSlot)> MCRowTable(std::index_sequence<kSlot...>) {
    return {&MCRow<W, S, static_cast<int>(kSlot >> 1), (kSlot >> 1) == 0 ? 0 : static_cast<int>(kSlot & 1)>...};
}

inline constexpr std::array<MCRowKernel, 8> MCRowKernels16 = MCRowTable<16, 1>(std::make_index_sequence<8>{});
inline constexpr std::array<MCRowKernel, 8> MCRowKernelsUV = MCRowTable<16, 2>(std::make_index_sequence<8>{});
inline constexpr std::array<MCRowKernel, 8> MCRowKernels8 = MCRowTable<8, 1>(std::make_index_sequence<8>{});

ZVOPIX_INLINE int32_t MCRowSlot(int32_t position, int32_t rounding) {
    return 2 * HalfCodeIndex(position) + (rounding & 1);
}

// Forward prediction at position index IF, backward at IB, both with rounding
// R, averaged rounding up.
template <int W, int S, int IF, int IB, int R>
StatusCode MCRowB(int32_t height, const MCBiArgBlock* args) {
    mcrow::PredictAddBlock<W, S, IF, IB, R>(height, args->refF, args->pitchF, args->refB, args->pitchB,
                                            args->residual, args->residualPitch, args->dst, args->dstPitch);
    return StatusOk;
}

// Slot 2 * iF + 8 * iB + (rounding & 1); both full-full slots hold the one
// kernel that needs no rounding.
template <int W, int S, size_t... kSlot>
constexpr std::array<MCRowBKernel, sizeof...(kSlot)> MCRowBTable(std::index_sequence<kSlot...>) {
    return {&MCRowB<W, S, static_cast<int>((kSlot >> 1) & 3), static_cast<int>(kSlot >> 3),
                    (kSlot >> 1) == 0 ? 0 : static_cast<int>(kSlot & 1)>...};
}

inline constexpr std::array<MCRowBKernel, 32> MCRowBKernels16 = MCRowBTable<16, 1>(std::make_index_sequence<32>{});
inline constexpr std::array<MCRowBKernel, 32> MCRowBKernelsUV = MCRowBTable<16, 2>(std::make_index_sequence<32>{});
inline constexpr std::array<MCRowBKernel, 32> MCRowBKernels8 = MCRowBTable<8, 1>(std::make_index_sequence<32>{});

ZVOPIX_INLINE int32_t MCRowBSlot(int32_t posF, int32_t posB, int32_t rounding) {
    return 2 * HalfCodeIndex(posF) + 8 * HalfCodeIndex(posB) + (rounding & 1);
}

}  // namespace zvopix
