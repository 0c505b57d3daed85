// H.264 eighth-sample chroma interpolation of 16-bit samples: the kernels of
// the plain, Top and Bottom forms (InterpChromaKernels_16u, taking the record)
// and the block kernels of the block form (InterpChromaBlockKernels_16u,
// taking InterpKernelArgs), both slot (dy ? 2 : 0) | (dx ? 1 : 0) and both the
// one generic body for any width and height, specialised by fractional case.
//
// The value is ((8 - dx)(8 - dy) A + dx (8 - dy) B + (8 - dx) dy C + dx dy D +
// 32) >> 6, exact in 32-bit lanes for every 16-bit sample; the one-dimensional
// cases are the same formula with the other fraction 0. Any even width and any
// height are served (nothing is written for a height below 1); a kernel reads
// column width only with a horizontal fraction and row height only with a
// vertical one. Steps count samples.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/simd.h"
#include "h264/inter/edge_rows.h"
#include "h264/inter/interp_kernel_args.h"
#include "zvopix/h264_inter.h"

namespace zvopix {

namespace chroma16 {

// N (2 or 4) samples in the low words.
template <int N>
ZVOPIX_INLINE __m128i LoadSamples(const uint16_t* p) {
    if constexpr (N == 2) return simd::Load4(p);
    else return simd::Load8(p);
}
template <int N>
ZVOPIX_INLINE void StoreSamples(uint16_t* p, __m128i v) {
    if constexpr (N == 2) simd::Store4(p, v);
    else simd::Store8(p, v);
}

// The weight pair (lo, hi) in every 32-bit lane, for pmaddwd.
ZVOPIX_INLINE __m128i WeightPair(int32_t lo, int32_t hi) {
    return _mm_shuffle_epi32(_mm_cvtsi32_si128(lo | (hi << 16)), 0);
}

// Samples are taken less 32768 so that pmaddwd multiplies them as signed
// words; the weights sum to 64, so the biased sum is the true one less
// 64 * 32768 and (biased + 32) >> 6 is the value less 32768, which the signed
// pack keeps exactly.
struct Weights {
    __m128i first, second, bias, round;
};

template <bool kH, bool kV>
ZVOPIX_INLINE Weights MakeWeights(int32_t dx, int32_t dy) {
    Weights w;
    if constexpr (kH && kV) {
        w.first = WeightPair((8 - dx) * (8 - dy), dx * (8 - dy));
        w.second = WeightPair((8 - dx) * dy, dx * dy);
    } else if constexpr (kH) {
        w.first = WeightPair(8 * (8 - dx), 8 * dx);
    } else {
        w.first = WeightPair(8 * (8 - dy), 8 * dy);
    }
    w.bias = _mm_set1_epi16(-32768);
    w.round = _mm_set1_epi32(32);
    return w;
}

// N outputs at column x of the rows a (y) and c (y + 1).
template <int N, bool kH, bool kV>
ZVOPIX_INLINE void PredictRun(const uint16_t* a, const uint16_t* c, uint16_t* out, const Weights& w) {
    const __m128i pa = LoadSamples<N>(a);
    const __m128i first = _mm_unpacklo_epi16(pa, kH ? LoadSamples<N>(a + 1) : LoadSamples<N>(c));
    __m128i s = _mm_madd_epi16(_mm_xor_si128(first, w.bias), w.first);
    if constexpr (kH && kV) {
        const __m128i second = _mm_unpacklo_epi16(LoadSamples<N>(c), LoadSamples<N>(c + 1));
        s = _mm_add_epi32(s, _mm_madd_epi16(_mm_xor_si128(second, w.bias), w.second));
    }
    const __m128i v = _mm_srai_epi32(_mm_add_epi32(s, w.round), 6);
    StoreSamples<N>(out, _mm_xor_si128(_mm_packs_epi32(v, v), w.bias));
}

template <bool kH, bool kV>
ZVOPIX_INLINE void PredictBlock(const uint16_t* src, int32_t srcStep, uint16_t* dst, int32_t dstStep, int32_t dx,
                                int32_t dy, int32_t width, int32_t height) {
    if constexpr (!kH && !kV) {
        for (int32_t y = 0; y < height; ++y, src = SampleRow(src, srcStep, 1), dst = SampleRow(dst, dstStep, 1))
            CopyRun(reinterpret_cast<const uint8_t*>(src), reinterpret_cast<uint8_t*>(dst), 2 * width);
    } else {
        const Weights w = MakeWeights<kH, kV>(dx, dy);
        for (int32_t y = 0; y < height; ++y, src = SampleRow(src, srcStep, 1), dst = SampleRow(dst, dstStep, 1)) {
            const uint16_t* c = kV ? SampleRow(src, srcStep, 1) : src;
            int32_t x = 0;
            for (; x + 4 <= width; x += 4) PredictRun<4, kH, kV>(src + x, c + x, dst + x, w);
            if (x < width) PredictRun<2, kH, kV>(src + x, c + x, dst + x, w);
        }
    }
}

template <bool kH, bool kV>
void BlockKernel(const InterpKernelArgs* a) {
    PredictBlock<kH, kV>(static_cast<const uint16_t*>(a->src), a->srcStep, static_cast<uint16_t*>(a->dst),
                         a->dstStep, a->dx, a->dy, a->width, a->height);
}

}  // namespace chroma16

// The plain, Top and Bottom forms' kernel of each case: the block the record
// describes (source, its step, destination, its step, fractions and size).
// Returns StatusOk.
using InterpChromaKernel16 = StatusCode (*)(const SubpelBlockRecord_16u* r);

template <bool kH, bool kV>
StatusCode InterpChromaKernel_16u(const SubpelBlockRecord_16u* r) {
    chroma16::PredictBlock<kH, kV>(r->src, r->srcStep, r->dst, r->dstStep, r->dx, r->dy, r->width, r->height);
    return StatusOk;
}

// Slot (dy ? 2 : 0) | (dx ? 1 : 0): copy, horizontal, vertical, both.
inline constexpr int32_t InterpChromaSlot_16u(int32_t dx, int32_t dy) { return (dy != 0 ? 2 : 0) | (dx != 0 ? 1 : 0); }

inline constexpr std::array<InterpChromaKernel16, 4> InterpChromaKernels_16u = {
    &InterpChromaKernel_16u<false, false>, &InterpChromaKernel_16u<true, false>, &InterpChromaKernel_16u<false, true>,
    &InterpChromaKernel_16u<true, true>};

// The same kernels taking their operands one by one (steps in samples), for
// the block form's in-frame path. Return StatusOk.
using InterpChromaOperandKernel16 = StatusCode (*)(const uint16_t* src, int32_t srcStep, uint16_t* dst,
                                                   int32_t dstStep, int32_t dx, int32_t dy, int32_t width,
                                                   int32_t height);

template <bool kH, bool kV>
StatusCode InterpChromaOperandKernel_16u(const uint16_t* src, int32_t srcStep, uint16_t* dst, int32_t dstStep,
                                         int32_t dx, int32_t dy, int32_t width, int32_t height) {
    chroma16::PredictBlock<kH, kV>(src, srcStep, dst, dstStep, dx, dy, width, height);
    return StatusOk;
}

inline constexpr std::array<InterpChromaOperandKernel16, 4> InterpChromaOperandKernels_16u = {
    &InterpChromaOperandKernel_16u<false, false>, &InterpChromaOperandKernel_16u<true, false>,
    &InterpChromaOperandKernel_16u<false, true>, &InterpChromaOperandKernel_16u<true, true>};

// The block form's kernels, slot (dy ? 2 : 0) | (dx ? 1 : 0): copy, horizontal,
// vertical, both. They read src, srcStep, dst, dstStep, dx, dy, width and height.
inline constexpr std::array<InterpKernel, 4> InterpChromaBlockKernels_16u = {
    &chroma16::BlockKernel<false, false>, &chroma16::BlockKernel<true, false>, &chroma16::BlockKernel<false, true>,
    &chroma16::BlockKernel<true, true>};

}  // namespace zvopix
