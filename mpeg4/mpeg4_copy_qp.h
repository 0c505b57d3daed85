// MPEG-4 quarter-sample block copies: the 8-tap half-sample filter with
// mirrored line ends, the quarter averages, and the kernel tables.
//
// A W x H block at quarter-sample fraction (dx, dy) reads the reference area of
// columns 0..W and rows 0..H from src, column W only when dx is not 0 and row H
// only when dy is not 0. Each line of n + 1 samples is mirrored about its ends
// (p(-1) = p(0), p(n+1) = p(n), three deep). The horizontal stage runs first and
// is rounded and clipped to bytes; the vertical stage filters those bytes.
// Rounding R (0 or 1) lowers every rounding offset by R: (sum + 16 - R) >> 5 for
// the filter and (a + b + 1 - R) >> 1 for the quarter averages.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/copy_block.h"
#include "core/simd.h"

namespace zvopix {

namespace qpel {

// Sample index of position k on a mirrored line of n + 1 samples (k in -3..n+3).
constexpr int Mirror(int k, int n) { return k < 0 ? -k - 1 : (k > n ? 2 * n + 1 - k : k); }

// Where a horizontal line's samples sit in the register the filter shuffles:
// the 8-wide rows hold s0..s7 and s1..s8 (s8 in byte 15), the 16-wide rows
// s0..s15 for outputs 0..7 and s1..s16 for outputs 8..15.
enum class LineRegister { Narrow, WideLow, WideHigh };

constexpr int ByteOf(LineRegister r, int k) {
    return r == LineRegister::Narrow ? (k == 8 ? 15 : k) : (r == LineRegister::WideLow ? k : k - 1);
}

// Byte b of the shuffle that pairs the taps j of outputs first..first+7:
// p(i - j) in the even bytes, p(i + 1 + j) in the odd ones.
constexpr int TapByte(LineRegister r, int n, int first, int j, int b) {
    const int i = first + b / 2;
    return ByteOf(r, Mirror((b & 1) ? i + 1 + j : i - j, n));
}

template <LineRegister kReg, int kN, int kFirst, int kJ, size_t... B>
ZVOPIX_INLINE __m128i TapShuffle(__m128i line, std::index_sequence<B...>) {
    return _mm_shuffle_epi8(line, _mm_setr_epi8(static_cast<char>(TapByte(kReg, kN, kFirst, kJ, B))...));
}

// The tap weights 20, -6, 3, -1 of pair j, in both bytes of every 16-bit lane.
ZVOPIX_INLINE __m128i TapWeight(int j) {
    constexpr char kW[4] = {20, -6, 3, -1};
    return _mm_set1_epi8(kW[j]);
}

// (sum + 16 - R) >> 5 of eight 16-bit filter sums; the pack that follows clips.
template <int R>
ZVOPIX_INLINE __m128i RoundTaps(__m128i sum) {
    return _mm_srai_epi16(_mm_add_epi16(sum, _mm_set1_epi16(16 - R)), 5);
}

// The eight 16-bit half-sample values first..first+7 of a horizontal line.
template <LineRegister kReg, int kN, int kFirst, int R>
ZVOPIX_INLINE __m128i HalfRow8(__m128i line) {
    using Seq = std::make_index_sequence<16>;
    __m128i sum = _mm_maddubs_epi16(TapShuffle<kReg, kN, kFirst, 0>(line, Seq{}), TapWeight(0));
    sum = _mm_add_epi16(sum, _mm_maddubs_epi16(TapShuffle<kReg, kN, kFirst, 1>(line, Seq{}), TapWeight(1)));
    sum = _mm_add_epi16(sum, _mm_maddubs_epi16(TapShuffle<kReg, kN, kFirst, 2>(line, Seq{}), TapWeight(2)));
    sum = _mm_add_epi16(sum, _mm_maddubs_epi16(TapShuffle<kReg, kN, kFirst, 3>(line, Seq{}), TapWeight(3)));
    return RoundTaps<R>(sum);
}

// (a + b + 1 - R) >> 1 in byte lanes.
template <int R>
ZVOPIX_INLINE __m128i Average(__m128i a, __m128i b) {
    return R == 0 ? _mm_avg_epu8(a, b) : simd::AvgDownU8(a, b);
}

// The value at fraction F of the line (1: towards p(i), 3: towards p(i+1)).
template <int F, int R>
ZVOPIX_INLINE __m128i AtFraction(__m128i half, __m128i left, __m128i right) {
    if constexpr (F == 1) return Average<R>(half, left);
    else if constexpr (F == 3) return Average<R>(half, right);
    else return half;
}

// One row of the horizontal stage at fraction DX: W bytes from the W + 1
// samples at p.
template <int W, int DX, int R>
ZVOPIX_INLINE __m128i HorizontalRow(const uint8_t* p) {
    if constexpr (W == 8) {
        const __m128i a = simd::Load8(p), b = simd::Load8(p + 1);
        const __m128i line = _mm_unpacklo_epi64(a, b);
        const __m128i h = HalfRow8<LineRegister::Narrow, 8, 0, R>(line);
        return AtFraction<DX, R>(_mm_packus_epi16(h, h), a, b);
    } else {
        const __m128i a = simd::Load16(p), b = simd::Load16(p + 1);
        const __m128i lo = HalfRow8<LineRegister::WideLow, 16, 0, R>(a);
        const __m128i hi = HalfRow8<LineRegister::WideHigh, 16, 8, R>(b);
        return AtFraction<DX, R>(_mm_packus_epi16(lo, hi), a, b);
    }
}

// Eight or sixteen output bytes of the vertical stage from the mirrored rows
// t(y-3) .. t(y+4), `row` pointing at t(y-3) and rows `pitch` bytes apart.
template <int W, int DY, int R>
ZVOPIX_INLINE __m128i VerticalRow(const uint8_t* row, int32_t pitch) {
    using halfsample::LoadRow;
    __m128i r[8];
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) r[k] = LoadRow<W>(Row(row, pitch, k));
    // Pair j: t(y - j) = r[3 - j] and t(y + 1 + j) = r[4 + j].
    __m128i lo = _mm_maddubs_epi16(_mm_unpacklo_epi8(r[3], r[4]), TapWeight(0));
    lo = _mm_add_epi16(lo, _mm_maddubs_epi16(_mm_unpacklo_epi8(r[2], r[5]), TapWeight(1)));
    lo = _mm_add_epi16(lo, _mm_maddubs_epi16(_mm_unpacklo_epi8(r[1], r[6]), TapWeight(2)));
    lo = _mm_add_epi16(lo, _mm_maddubs_epi16(_mm_unpacklo_epi8(r[0], r[7]), TapWeight(3)));
    lo = RoundTaps<R>(lo);
    __m128i half;
    if constexpr (W == 16) {
        __m128i hi = _mm_maddubs_epi16(_mm_unpackhi_epi8(r[3], r[4]), TapWeight(0));
        hi = _mm_add_epi16(hi, _mm_maddubs_epi16(_mm_unpackhi_epi8(r[2], r[5]), TapWeight(1)));
        hi = _mm_add_epi16(hi, _mm_maddubs_epi16(_mm_unpackhi_epi8(r[1], r[6]), TapWeight(2)));
        hi = _mm_add_epi16(hi, _mm_maddubs_epi16(_mm_unpackhi_epi8(r[0], r[7]), TapWeight(3)));
        half = _mm_packus_epi16(lo, RoundTaps<R>(hi));
    } else {
        half = _mm_packus_epi16(lo, lo);
    }
    return AtFraction<DY, R>(half, r[3], r[4]);
}

}  // namespace qpel

// (src, srcPitch, dst, dstPitch): the W x H prediction at quarter-sample
// fraction (DX, DY), not both 0, with rounding R. When DY is not 0 the rows the
// vertical stage filters are kept in a local array of H + 7 rows, the three
// mirrored rows above and below included, so that its loop runs uniformly.
template <int W, int H, int DX, int DY, int R>
StatusCode CopyBlockQuarter(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch) {
    using namespace qpel;
    using halfsample::LoadRow;
    using halfsample::StoreRow;
    static_assert(DX != 0 || DY != 0);
    if constexpr (DY == 0) {
#pragma GCC unroll 2
        for (int32_t y = 0; y < H; ++y, src = Row(src, srcPitch, 1), dst = Row(dst, dstPitch, 1))
            StoreRow<W>(dst, HorizontalRow<W, DX, R>(src));
    } else {
        uint8_t rows[(H + 7) * W];
        // Intermediate row y (0..H) goes to rows[y + 3]; rows 0..2 and H+1..H+3
        // of the mirrored column are stored beside it as it is formed.
#pragma GCC unroll 2
        for (int32_t y = 0; y <= H; ++y, src = Row(src, srcPitch, 1)) {
            __m128i t;
            if constexpr (DX == 0) t = LoadRow<W>(src);
            else t = HorizontalRow<W, DX, R>(src);
            StoreRow<W>(rows + (y + 3) * W, t);
            if (y < 3) StoreRow<W>(rows + (2 - y) * W, t);
            if (y > H - 3) StoreRow<W>(rows + (2 * H + 4 - y) * W, t);
        }
#pragma GCC unroll 2
        for (int32_t y = 0; y < H; ++y, dst = Row(dst, dstPitch, 1))
            StoreRow<W>(dst, VerticalRow<W, DY, R>(rows + y * W, W));
    }
    return StatusOk;
}

namespace qpel {

// Slot (position & 15) * 2 + (rounding & 1): the position is dx + 4 * dy in
// quarter samples; both slots of position 0 hold the full-sample copy.
template <int W, int H, size_t S>
constexpr CopyBlockKernel QuarterKernel(CopyBlockKernel full) {
    if constexpr (S < 2) return full;
    else return &CopyBlockQuarter<W, H, (S >> 1) & 3, (S >> 3) & 3, S & 1>;
}

template <int W, int H, size_t... S>
constexpr std::array<CopyBlockKernel, sizeof...(S)> MakeQuarterTable(CopyBlockKernel full,
                                                                     std::index_sequence<S...>) {
    return {QuarterKernel<W, H, S>(full)...};
}

}  // namespace qpel

ZVOPIX_INLINE uint32_t QuarterSampleSlot(int32_t position, int32_t rounding) {
    return static_cast<uint32_t>((position & 15) * 2 + (rounding & 1));
}

inline constexpr std::array<CopyBlockKernel, 32> CopyBlock16x16QPKernels =
    qpel::MakeQuarterTable<16, 16>(CopyBlock16x16_8u, std::make_index_sequence<32>{});
inline constexpr std::array<CopyBlockKernel, 32> CopyBlock16x8QPKernels =
    qpel::MakeQuarterTable<16, 8>(CopyBlock16x8_8u, std::make_index_sequence<32>{});
inline constexpr std::array<CopyBlockKernel, 32> CopyBlock8x8QPKernels =
    qpel::MakeQuarterTable<8, 8>(CopyBlock8x8_8u, std::make_index_sequence<32>{});

}  // namespace zvopix
