// Motion-compensation kernels of blocks 4 or 2 samples wide (4x8, 4x4, 4x2,
// 2x4, 2x2), from one reference or averaged from two, plus a 16-bit residual,
// clipped to 0..255.
//
// Unlike the row kernels these take the rounding control whole: a half-sample
// prediction is (a + b + 1 - rc) / 2 or (a + b + c + d + 2 - rc) / 4, its
// numerator wrapping in 32 bits and its quotient truncated toward zero; two
// predictions combine as (pF + pB + 2 * residual + 1) >> 1 on the wrapped sum.
// For rc 0 and 1 these are the usual half-sample roundings.
//
// The kernels work in 32-bit lanes, where the wrap is the lanes' own: one
// vector holds a row of 4 samples, or two rows of 2. Every load fits its row
// (2 to 5 bytes of each reference row, one row below at the vertical
// positions), each destination sample is written once, and every reference
// sample is read before the destination sample at its place is stored, so the
// destination may be a reference block itself (same pointer and pitch).
#pragma once

#include <stdint.h>

#include <array>
#include <type_traits>
#include <utility>

#include "core/simd.h"
#include "mc/mc_internal.h"

namespace zvopix {

// (ref, refPitch, residual, residualPitch, dst, dstPitch, rounding): pitches in
// bytes, the rounding control whole. The kernels return StatusOk.
using MCBlockKernel = StatusCode (*)(const uint8_t* ref, int32_t refPitch, const int16_t* residual,
                               int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t rounding);

// The two-reference export's eleven arguments as they came; posF and posB are
// not read (the kernel carries them).
using MCBlockBKernel = StatusCode (*)(const uint8_t* refF, int32_t pitchF, int32_t posF, const uint8_t* refB,
                                int32_t pitchB, int32_t posB, const int16_t* residual, int32_t residualPitch,
                                uint8_t* dst, int32_t dstPitch, int32_t rounding);

namespace mcblock {

inline constexpr int kNoReference = -1;

// Rows of a block in one vector: one row of 4 samples, or two rows of 2.
template <int W>
inline constexpr int kGroupRows = W == 4 ? 1 : 2;

ZVOPIX_INLINE __m128i Widen32(__m128i bytes) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
}

// The samples at columns x..x+W-1 of the group's rows, one per 32-bit lane.
template <int W>
ZVOPIX_INLINE __m128i LoadGroup(const uint8_t* row, int32_t pitch, int x) {
    if constexpr (W == 4) {
        return Widen32(simd::Load4(row + x));
    } else {
        const uint32_t lo = LoadUnaligned<uint16_t>(row + x);
        const uint32_t hi = LoadUnaligned<uint16_t>(Row(row, pitch, 1) + x);
        return Widen32(_mm_cvtsi32_si128(static_cast<int32_t>(lo | hi << 16)));
    }
}

// The group's residual values, sign-extended to 32-bit lanes.
template <int W>
ZVOPIX_INLINE __m128i LoadResidualGroup(const int16_t* residual, int32_t pitch) {
    __m128i e;
    if constexpr (W == 4) e = simd::Load8(residual);
    else e = _mm_unpacklo_epi32(simd::Load4(residual), simd::Load4(Row(residual, pitch, 1)));
    return _mm_srai_epi32(_mm_unpacklo_epi16(e, e), 16);
}

// The clipped bytes of the group's 32-bit sums: packssdw then packuswb is the
// exact clip to 0..255 of every 32-bit value.
template <int W>
ZVOPIX_INLINE void StoreGroup(uint8_t* dst, int32_t pitch, __m128i sums) {
    const __m128i words = _mm_packs_epi32(sums, sums);
    const int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    if constexpr (W == 4) {
        StoreUnaligned<int32_t>(dst, bytes);
    } else {
        StoreUnaligned<uint16_t>(dst, static_cast<uint16_t>(bytes));
        StoreUnaligned<uint16_t>(Row(dst, pitch, 1), static_cast<uint16_t>(static_cast<uint32_t>(bytes) >> 16));
    }
}

// Quotients truncated toward zero: 1 (or 3) added to negative numerators
// before the arithmetic shift.
ZVOPIX_INLINE __m128i TruncHalf(__m128i n) { return _mm_srai_epi32(_mm_add_epi32(n, _mm_srli_epi32(n, 31)), 1); }
ZVOPIX_INLINE __m128i TruncQuarter(__m128i n) {
    return _mm_srai_epi32(_mm_add_epi32(n, _mm_srli_epi32(_mm_srai_epi32(n, 31), 30)), 2);
}

// The rounding offsets 1 - rc and 2 - rc, wrapping.
struct RoundingOffsets {
    __m128i two, four;
    ZVOPIX_INLINE explicit RoundingOffsets(int32_t rc)
        : two(_mm_set1_epi32(static_cast<int32_t>(1u - static_cast<uint32_t>(rc)))),
          four(_mm_set1_epi32(static_cast<int32_t>(2u - static_cast<uint32_t>(rc)))) {}
};

// The prediction of one reference at position index I, a group a call, from
// the top. Rows of 4 carry the row below (or its pair sum) into the next call.
template <int W, int I>
class BlockPredictor {
public:
    static constexpr bool kCarry = W == 4 && (I & 1) != 0;

    ZVOPIX_INLINE BlockPredictor(const uint8_t* src, int32_t pitch) : src_(src), pitch_(pitch) {
        if constexpr (kCarry) below_ = Sum(src_);
    }

    ZVOPIX_INLINE __m128i Next(const RoundingOffsets& k) {
        const uint8_t* row = src_;
        src_ = Row(src_, pitch_, kGroupRows<W>);
        if constexpr (I == 0) {
            return LoadGroup<W>(row, pitch_, 0);
        } else if constexpr (I == 2) {
            return TruncHalf(_mm_add_epi32(Sum(row), k.two));
        } else {
            __m128i above, below;
            if constexpr (kCarry) {
                above = below_;
                below = below_ = Sum(Row(row, pitch_, 1));
            } else {
                above = Sum(row);
                below = Sum(Row(row, pitch_, 1));
            }
            const __m128i n = _mm_add_epi32(_mm_add_epi32(above, below), I == 1 ? k.two : k.four);
            return I == 1 ? TruncHalf(n) : TruncQuarter(n);
        }
    }

private:
    // What a row contributes: its sample (vertical), or the sum of the sample
    // and its right neighbour (horizontal, both halves).
    ZVOPIX_INLINE __m128i Sum(const uint8_t* row) const {
        const __m128i a = LoadGroup<W>(row, pitch_, 0);
        if constexpr (I == 1) return a;
        else return _mm_add_epi32(a, LoadGroup<W>(row, pitch_, 1));
    }

    const uint8_t* src_;
    int32_t pitch_;
    __m128i below_ = _mm_setzero_si128();
};

struct NoPredictor {
    ZVOPIX_INLINE NoPredictor(const uint8_t*, int32_t) {}
};

// The whole block: the forward prediction at IF (and the backward one at IB
// when there is one) plus the residual, group by group from the top.
template <int W, int H, int IF, int IB>
ZVOPIX_INLINE void PredictAdd(const uint8_t* refF, int32_t pitchF, const uint8_t* refB, int32_t pitchB,
                              const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch,
                              int32_t rounding) {
    constexpr int kRows = kGroupRows<W>;
    const RoundingOffsets k(rounding);
    BlockPredictor<W, IF> forward(refF, pitchF);
    std::conditional_t<IB == kNoReference, NoPredictor, BlockPredictor<W, (IB < 0 ? 0 : IB)>> backward(refB, pitchB);
#pragma GCC unroll 8
    for (int g = 0; g < H / kRows; ++g) {
        const __m128i e = LoadResidualGroup<W>(residual, residualPitch);
        __m128i s = forward.Next(k);
        if constexpr (IB == kNoReference) {
            s = _mm_add_epi32(s, e);
        } else {
            const __m128i one = _mm_srli_epi32(_mm_cmpeq_epi32(e, e), 31);
            s = _mm_add_epi32(_mm_add_epi32(s, backward.Next(k)), _mm_add_epi32(_mm_add_epi32(e, e), one));
            s = _mm_srai_epi32(s, 1);
        }
        StoreGroup<W>(dst, dstPitch, s);
        residual = Row(residual, residualPitch, kRows);
        dst = Row(dst, dstPitch, kRows);
    }
}

}  // namespace mcblock

// One reference at position index I, a W x H block.
template <int W, int H, int I>
StatusCode MCBlock(const uint8_t* ref, int32_t refPitch, const int16_t* residual, int32_t residualPitch, uint8_t* dst,
             int32_t dstPitch, int32_t rounding) {
    mcblock::PredictAdd<W, H, I, mcblock::kNoReference>(ref, refPitch, nullptr, 0, residual, residualPitch, dst,
                                                        dstPitch, rounding);
    return StatusOk;
}

// Forward prediction at IF, backward at IB, a W x H block.
template <int W, int H, int IF, int IB>
StatusCode MCBlockB(const uint8_t* refF, int32_t pitchF, int32_t, const uint8_t* refB, int32_t pitchB, int32_t,
              const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch, int32_t rounding) {
    mcblock::PredictAdd<W, H, IF, IB>(refF, pitchF, refB, pitchB, residual, residualPitch, dst, dstPitch, rounding);
    return StatusOk;
}

// Slot position & 12: each kernel fills the four slots of its position index.
template <int W, int H, size_t... kSlot>
constexpr std::array<MCBlockKernel, 16> MCBlockTable(std::index_sequence<kSlot...>) {
    return {&MCBlock<W, H, static_cast<int>(kSlot >> 2)>...};
}

// Slot iF + 4 * iB.
template <int W, int H, size_t... kSlot>
constexpr std::array<MCBlockBKernel, 16> MCBlockBTable(std::index_sequence<kSlot...>) {
    return {&MCBlockB<W, H, static_cast<int>(kSlot & 3), static_cast<int>(kSlot >> 2)>...};
}

inline constexpr auto MCBlockKernels4x8 = MCBlockTable<4, 8>(std::make_index_sequence<16>{});
inline constexpr auto MCBlockKernels4x4 = MCBlockTable<4, 4>(std::make_index_sequence<16>{});
inline constexpr auto MCBlockKernels4x2 = MCBlockTable<4, 2>(std::make_index_sequence<16>{});
inline constexpr auto MCBlockKernels2x4 = MCBlockTable<2, 4>(std::make_index_sequence<16>{});
inline constexpr auto MCBlockKernels2x2 = MCBlockTable<2, 2>(std::make_index_sequence<16>{});

inline constexpr auto MCBlockBKernels4x8 = MCBlockBTable<4, 8>(std::make_index_sequence<16>{});
inline constexpr auto MCBlockBKernels4x4 = MCBlockBTable<4, 4>(std::make_index_sequence<16>{});
inline constexpr auto MCBlockBKernels4x2 = MCBlockBTable<4, 2>(std::make_index_sequence<16>{});
inline constexpr auto MCBlockBKernels2x4 = MCBlockBTable<2, 4>(std::make_index_sequence<16>{});
inline constexpr auto MCBlockBKernels2x2 = MCBlockBTable<2, 2>(std::make_index_sequence<16>{});

ZVOPIX_INLINE int32_t MCBlockSlot(int32_t position) { return position & 12; }
ZVOPIX_INLINE int32_t MCBlockBSlot(int32_t posF, int32_t posB) { return HalfCodeIndex(posF) + 4 * HalfCodeIndex(posB); }

}  // namespace zvopix
