// VC-1 bilinear interpolation of 16x16, 8x8, 8x4 and 4x4 blocks of 8-bit
// samples at every quarter-sample position:
//   ((4-dx)(4-dy) A + dx(4-dy) B + (4-dx)dy C + dx dy D + 8 - rc) >> 4,
// A = s(x, y), B = s(x+1, y), C = s(x, y+1), D = s(x+1, y+1).
//
// Positions with an odd fraction go to the quarter kernels, which use the
// weights divided by their common factor (with the matching rounding term and
// shift, the same result for every input). The full-sample and half-sample
// positions are the core half-sample block copies (the 4x4 ones instantiated
// here). A kernel reads column W only when dx is not 0 and row H only
// when dy is not 0, and writes exactly its block.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/copy_block.h"
#include "core/simd.h"

namespace zvopix {

// (src, srcPitch, dst, dstPitch, rc): pitches in bytes; rc 0 is rounding
// control 0, any other value rounding control 1; returns StatusOk.
using BilinearKernel_VC1 = StatusCode (*)(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t rc);

namespace vc1 {

// The reduced weights of one direction: (4 - f, f) over their common factor,
// and the shift that the factor leaves.
struct BilinearTaps {
    int near, far, shift;
};
constexpr BilinearTaps BilinearTapsOf(int f) {
    return f == 1 ? BilinearTaps{3, 1, 2} : f == 2 ? BilinearTaps{1, 1, 1} : f == 3 ? BilinearTaps{1, 3, 2} : BilinearTaps{1, 0, 0};
}

// near * a + far * b per 16-bit lane of the byte pairs (a, b).
ZVOPIX_INLINE __m128i WeighPairs(__m128i pairs, BilinearTaps t) {
    return _mm_maddubs_epi16(pairs, _mm_set1_epi16(static_cast<int16_t>((t.far << 8) | t.near)));
}

ZVOPIX_INLINE __m128i Times(__m128i v, int k) { return k == 1 ? v : _mm_mullo_epi16(v, _mm_set1_epi16(static_cast<int16_t>(k))); }

// The 16-bit weighted sums of one W-wide row at position (DX, DY) as one or two
// registers (lanes 0-7 and 8-15), the rows below carried along.
template <int W, int DX, int DY>
struct BilinearRows {
    static constexpr BilinearTaps kH = BilinearTapsOf(DX), kV = BilinearTapsOf(DY);
    static constexpr int kHalves = W == 16 ? 2 : 1;

    // The horizontal combination of row p (or the row itself widened when DX is 0).
    static ZVOPIX_INLINE void Horizontal(const uint8_t* p, __m128i* h) {
        const __m128i a = blockcopy::LoadRow<W>(p);
        if constexpr (DX == 0) {
            h[0] = simd::WidenLo8(a);
            if constexpr (W == 16) h[1] = simd::WidenHi8(a);
        } else {
            const __m128i b = blockcopy::LoadRow<W>(p + 1);
            h[0] = WeighPairs(_mm_unpacklo_epi8(a, b), kH);
            if constexpr (W == 16) h[1] = WeighPairs(_mm_unpackhi_epi8(a, b), kH);
        }
    }
};

template <int W>
ZVOPIX_INLINE void StoreSums(uint8_t* dst, const __m128i* v, __m128i round, __m128i shift) {
    const __m128i lo = _mm_srl_epi16(_mm_add_epi16(v[0], round), shift);
    const __m128i hi = W == 16 ? _mm_srl_epi16(_mm_add_epi16(v[1], round), shift) : lo;
    blockcopy::StoreRow<W>(dst, _mm_packus_epi16(lo, hi));
}

}  // namespace vc1

// The quarter-sample kernel of a W x H block at (DX, DY), at least one of them
// odd. Each source row is combined horizontally once and serves both output
// rows that use it; the vertical-only members weigh interleaved row pairs.
template <int W, int H, int DX, int DY>
StatusCode InterpolateBilinear_VC1(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t rc) {
    using namespace vc1;
    using Rows = BilinearRows<W, DX, DY>;
    constexpr int kShift = Rows::kH.shift + Rows::kV.shift;
    const __m128i round = _mm_set1_epi16(static_cast<int16_t>((1 << (kShift - 1)) - (rc != 0)));
    const __m128i shift = _mm_cvtsi32_si128(kShift);
    if constexpr (DY == 0) {
#pragma GCC unroll 16
        for (int y = 0; y < H; ++y) {
            __m128i h[2];
            Rows::Horizontal(Row(src, srcPitch, y), h);
            StoreSums<W>(Row(dst, dstPitch, y), h, round, shift);
        }
    } else if constexpr (DX == 0) {
        __m128i above = blockcopy::LoadRow<W>(src);
#pragma GCC unroll 16
        for (int y = 0; y < H; ++y) {
            const __m128i below = blockcopy::LoadRow<W>(Row(src, srcPitch, y + 1));
            __m128i v[2];
            v[0] = WeighPairs(_mm_unpacklo_epi8(above, below), Rows::kV);
            if constexpr (W == 16) v[1] = WeighPairs(_mm_unpackhi_epi8(above, below), Rows::kV);
            StoreSums<W>(Row(dst, dstPitch, y), v, round, shift);
            above = below;
        }
    } else {
        __m128i top[2], bottom[2];
        Rows::Horizontal(src, top);
#pragma GCC unroll 16
        for (int y = 0; y < H; ++y) {
            Rows::Horizontal(Row(src, srcPitch, y + 1), bottom);
            __m128i v[2];
            for (int i = 0; i < Rows::kHalves; ++i) {
                v[i] = _mm_add_epi16(Times(top[i], Rows::kV.near), Times(bottom[i], Rows::kV.far));
                top[i] = bottom[i];
            }
            StoreSums<W>(Row(dst, dstPitch, y), v, round, shift);
        }
    }
    return StatusOk;
}

namespace vc1 {

template <int W, int H, int S>
constexpr BilinearKernel_VC1 BilinearQuarterSlot() {
    if constexpr (((S >> 2) | S) & 1) return &InterpolateBilinear_VC1<W, H, (S >> 2), (S & 3)>;
    else return nullptr;
}

// Slot 4 * dx + dy; the four slots with both fractions even stay empty.
template <int W, int H>
constexpr std::array<BilinearKernel_VC1, 16> BilinearQuarterTable() {
    return []<int... S>(std::integer_sequence<int, S...>) {
        return std::array<BilinearKernel_VC1, 16>{BilinearQuarterSlot<W, H, S>()...};
    }(std::make_integer_sequence<int, 16>{});
}

}  // namespace vc1

inline constexpr auto BilinearQuarterKernels16x16_VC1 = vc1::BilinearQuarterTable<16, 16>();
inline constexpr auto BilinearQuarterKernels8x8_VC1 = vc1::BilinearQuarterTable<8, 8>();
inline constexpr auto BilinearQuarterKernels8x4_VC1 = vc1::BilinearQuarterTable<8, 4>();
inline constexpr auto BilinearQuarterKernels4x4_VC1 = vc1::BilinearQuarterTable<4, 4>();

namespace vc1 {

// Slot 2 * dx + dy + rc, dx and dy each 0 or 2: bit 2 the horizontal half, bit 1
// the vertical one, bit 0 the rounding, each slot the core copy of that
// position and rounding (both full-sample slots the plain copy).
template <int W, int H, size_t... S>
constexpr std::array<CopyBlockKernel, 8> BilinearHalfTable(std::index_sequence<S...>) {
    constexpr std::array<CopyBlockKernel, 8> kCopies = CopyBlockTable<W, H>();
    return {kCopies[(((S >> 2) & 1) | (S & 2)) * 2 + (S & 1)]...};
}

template <int W, int H>
constexpr std::array<CopyBlockKernel, 8> BilinearHalfTable() {
    return BilinearHalfTable<W, H>(std::make_index_sequence<8>());
}

}  // namespace vc1

inline constexpr std::array<CopyBlockKernel, 8> BilinearHalfKernels16x16_VC1 = vc1::BilinearHalfTable<16, 16>();
inline constexpr std::array<CopyBlockKernel, 8> BilinearHalfKernels8x8_VC1 = vc1::BilinearHalfTable<8, 8>();
inline constexpr std::array<CopyBlockKernel, 8> BilinearHalfKernels8x4_VC1 = vc1::BilinearHalfTable<8, 4>();
inline constexpr std::array<CopyBlockKernel, 8> BilinearHalfKernels4x4_VC1 = vc1::BilinearHalfTable<4, 4>();

}  // namespace zvopix
