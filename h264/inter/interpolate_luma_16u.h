// H.264 quarter-sample luma interpolation of 16-bit samples of any bit depth
// 1..16: the sixteen plain kernels (InterpLumaKernels_16u, slot dx * 4 + dy)
// and the sixteen block kernels (InterpLumaBlockKernels_16u, slot dy * 4 + dx),
// both built from one template of the b, h and j values.
//
// The sums b1, h1 and j1 are exact in 32-bit lanes for every 16-bit sample
// (|j1| < 2^27); b and h are (sum + 16) >> 5 and j (j1 + 512) >> 10, clipped
// to 0..(1 << bitDepth) - 1; a quarter position is the rounded mean of its two
// values. Blocks are at most 16 x 16 with a width that is a multiple of 4; a
// kernel reads columns -2..width + 2 only with a horizontal fraction and rows
// -2..height + 2 only with a vertical one.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/simd.h"
#include "h264/inter/average_blocks_rounded.h"
#include "h264/inter/edge_rows.h"
#include "h264/inter/interp_kernel_args.h"

namespace zvopix {

// (src, dst, srcStep, dstStep, width, height, bitDepth), steps in samples.
using InterpLumaKernel16 = void (*)(const uint16_t* src, uint16_t* dst, int32_t srcStep, int32_t dstStep,
                                    int32_t width, int32_t height, int32_t bitDepth);

namespace luma16 {

// The values a position combines: the integer sample G, its right (H) and
// lower (M) neighbours, b, s (b of the next row), h, m (h of the next column), j.
enum class Value { G, GRight, GBelow, B, S, H, M, J };

// Four samples widened to 32-bit lanes.
ZVOPIX_INLINE __m128i Widen4(const uint16_t* p) { return _mm_unpacklo_epi16(simd::Load8(p), _mm_setzero_si128()); }

// e - 5f + 20g + 20h - 5i + j as (e + j) + 5 (4 (g + h) - (f + i)).
ZVOPIX_INLINE __m128i Taps(__m128i e, __m128i f, __m128i g, __m128i h, __m128i i, __m128i j) {
    const __m128i t = _mm_sub_epi32(_mm_slli_epi32(_mm_add_epi32(g, h), 2), _mm_add_epi32(f, i));
    return _mm_add_epi32(_mm_add_epi32(e, j), _mm_add_epi32(t, _mm_slli_epi32(t, 2)));
}

ZVOPIX_INLINE __m128i HorizontalSum(const uint16_t* p) {
    return Taps(Widen4(p - 2), Widen4(p - 1), Widen4(p), Widen4(p + 1), Widen4(p + 2), Widen4(p + 3));
}

ZVOPIX_INLINE __m128i VerticalSum(const uint16_t* p, int32_t step) {
    return Taps(Widen4(SampleRow(p, step, -2)), Widen4(SampleRow(p, step, -1)), Widen4(p),
                Widen4(SampleRow(p, step, 1)), Widen4(SampleRow(p, step, 2)), Widen4(SampleRow(p, step, 3)));
}

// (sum + 2^(kShift - 1)) >> kShift clipped to 0..maxValue, as four samples in
// the low 8 bytes. The value is taken less 32768 (folded into the rounding
// term, exact since 32768 << kShift is a multiple of 2^kShift), so that the
// signed pack clips it to 0..65535 and the signed minimum with biasedMax
// (maxValue - 32768 in every word) to maxValue.
template <int kShift>
ZVOPIX_INLINE __m128i Finish(__m128i sum, __m128i biasedMax) {
    const __m128i v = _mm_srai_epi32(_mm_add_epi32(sum, _mm_set1_epi32((1 << (kShift - 1)) - (32768 << kShift))),
                                     kShift);
    return _mm_xor_si128(_mm_min_epi16(_mm_packs_epi32(v, v), biasedMax), _mm_set1_epi16(-32768));
}

// b1 of the window rows -2..height + 2 over the block's columns: row k holds
// source row k - 2.
struct CentreScratch {
    alignas(16) int32_t rows[21][16];
};

ZVOPIX_INLINE void FillCentreScratch(CentreScratch& c, const uint16_t* src, int32_t step, int32_t width,
                                     int32_t height) {
    const uint16_t* p = SampleRow(src, step, -2);
    for (int32_t k = 0; k < height + 5; ++k, p = SampleRow(p, step, 1))
        for (int32_t x = 0; x < width; x += 4) simd::Store16Aligned(c.rows[k] + x, HorizontalSum(p + x));
}

// One value for the four samples at g (column x, row y), from the source or
// from scratch row y + 2 at column x.
template <Value V>
ZVOPIX_INLINE __m128i ValueAt(const uint16_t* g, int32_t step, const int32_t* scratch, __m128i biasedMax) {
    if constexpr (V == Value::G) return simd::Load8(g);
    else if constexpr (V == Value::GRight) return simd::Load8(g + 1);
    else if constexpr (V == Value::GBelow) return simd::Load8(SampleRow(g, step, 1));
    else if constexpr (V == Value::B) return Finish<5>(HorizontalSum(g), biasedMax);
    else if constexpr (V == Value::S) return Finish<5>(HorizontalSum(SampleRow(g, step, 1)), biasedMax);
    else if constexpr (V == Value::H) return Finish<5>(VerticalSum(g, step), biasedMax);
    else if constexpr (V == Value::M) return Finish<5>(VerticalSum(g + 1, step), biasedMax);
    else {
        auto r = [&](int k) { return simd::Load16Aligned(scratch + 16 * (k - 2)); };
        return Finish<10>(Taps(r(0), r(1), r(2), r(3), r(4), r(5)), biasedMax);
    }
}

// The two values of position (dx, dy), averaged; one value where both are the same.
constexpr Value kFirst[16] = {Value::G, Value::B, Value::B, Value::B,  // dy 0: G a b c
                              Value::H, Value::B, Value::B, Value::B,  // dy 1: d e f g
                              Value::H, Value::H, Value::J, Value::M,  // dy 2: h i j k
                              Value::H, Value::S, Value::S, Value::S}; // dy 3: n p q r
constexpr Value kSecond[16] = {Value::G, Value::G, Value::B, Value::GRight,
                               Value::G, Value::H, Value::J, Value::M,
                               Value::H, Value::J, Value::J, Value::J,
                               Value::GBelow, Value::H, Value::J, Value::M};

template <int DX, int DY>
struct Position {
    static constexpr Value kA = kFirst[DY * 4 + DX], kB = kSecond[DY * 4 + DX];
    static constexpr bool kTwo = kA != kB;
    static constexpr bool kCentre = kA == Value::J || kB == Value::J;
};

ZVOPIX_INLINE __m128i BiasedMax(int32_t bitDepth) {
    return _mm_set1_epi16(static_cast<int16_t>(static_cast<int32_t>((uint32_t{1} << bitDepth) - 1) - 32768));
}

// Writes value V of every sample of the width x height block at dst.
template <Value V>
ZVOPIX_INLINE void WritePlane(const uint16_t* src, int32_t srcStep, uint16_t* dst, int32_t dstStep, int32_t width,
                              int32_t height, const CentreScratch* scratch, __m128i biasedMax) {
    for (int32_t y = 0; y < height; ++y) {
        const uint16_t* g = SampleRow(src, srcStep, y);
        uint16_t* out = SampleRow(dst, dstStep, y);
        const int32_t* sc = scratch ? scratch->rows[y + 2] : nullptr;
        for (int32_t x = 0; x < width; x += 4)
            simd::Store8(out + x, ValueAt<V>(g + x, srcStep, sc ? sc + x : nullptr, biasedMax));
    }
}

// The plain kernel: both values of a sample in one pass.
template <int DX, int DY>
void PlainKernel(const uint16_t* src, uint16_t* dst, int32_t srcStep, int32_t dstStep, int32_t width, int32_t height,
                 int32_t bitDepth) {
    using P = Position<DX, DY>;
    const __m128i biasedMax = BiasedMax(bitDepth);
    CentreScratch scratch;
    if constexpr (P::kCentre) FillCentreScratch(scratch, src, srcStep, width, height);
    for (int32_t y = 0; y < height; ++y) {
        const uint16_t* g = SampleRow(src, srcStep, y);
        uint16_t* out = SampleRow(dst, dstStep, y);
        const int32_t* sc = scratch.rows[y + 2];
        for (int32_t x = 0; x < width; x += 4) {
            __m128i v = ValueAt<P::kA>(g + x, srcStep, sc + x, biasedMax);
            if constexpr (P::kTwo) v = _mm_avg_epu16(v, ValueAt<P::kB>(g + x, srcStep, sc + x, biasedMax));
            simd::Store8(out + x, v);
        }
    }
}

// The block kernel: the first value into the destination, the second into a
// 16 x 16 block (or the source itself for G, H and M), then the in-place average.
template <int DX, int DY>
void BlockKernel(const InterpKernelArgs* a) {
    using P = Position<DX, DY>;
    const uint16_t* src = static_cast<const uint16_t*>(a->src);
    uint16_t* dst = static_cast<uint16_t*>(a->dst);
    const int32_t srcStep = a->srcStep, dstStep = a->dstStep, width = a->width, height = a->height;
    const __m128i biasedMax = BiasedMax(a->bitDepth);
    CentreScratch scratch;
    if constexpr (P::kCentre) FillCentreScratch(scratch, src, srcStep, width, height);
    const CentreScratch* sc = P::kCentre ? &scratch : nullptr;
    WritePlane<P::kA>(src, srcStep, dst, dstStep, width, height, sc, biasedMax);
    if constexpr (P::kB == Value::G || P::kB == Value::GRight || P::kB == Value::GBelow) {
        const uint16_t* other = P::kB == Value::G ? src : (P::kB == Value::GRight ? src + 1 : SampleRow(src, srcStep, 1));
        AverageBlocksRounded_16u(dst, dstStep, other, srcStep, width, height);
    } else if constexpr (P::kTwo) {
        alignas(16) uint16_t second[16 * 16];
        WritePlane<P::kB>(src, srcStep, second, 16, width, height, sc, biasedMax);
        AverageBlocksRounded_16u(dst, dstStep, second, 16, width, height);
    }
}

template <size_t... S>
constexpr std::array<InterpLumaKernel16, 16> MakePlainTable(std::index_sequence<S...>) {
    return {&PlainKernel<S / 4, S % 4>...};  // slot dx * 4 + dy
}
template <size_t... S>
constexpr std::array<InterpKernel, 16> MakeBlockTable(std::index_sequence<S...>) {
    return {&BlockKernel<S % 4, S / 4>...};  // slot dy * 4 + dx
}

}  // namespace luma16

// The plain, Top and Bottom forms' kernels, slot dx * 4 + dy.
inline constexpr std::array<InterpLumaKernel16, 16> InterpLumaKernels_16u =
    luma16::MakePlainTable(std::make_index_sequence<16>());

// The block form's kernels, slot dy * 4 + dx; they read src, srcStep, dst,
// dstStep, width, height and bitDepth of the record.
inline constexpr std::array<InterpKernel, 16> InterpLumaBlockKernels_16u =
    luma16::MakeBlockTable(std::make_index_sequence<16>());

}  // namespace zvopix
