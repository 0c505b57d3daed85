// VC-1 bicubic interpolation of 8x8, 16x8 and 16x16 blocks of 8-bit samples
// at quarter-sample positions, one kernel per block size and position kind.
//
// Taps by fraction f on the samples at offsets -1, 0, +1, +2: f 1 (-4, 53, 18,
// -3), f 2 (-1, 9, 9, -1), f 3 (-3, 18, 53, -4). One-dimensional positions
// shift by 6 (4 at the half position) after adding 2^(S-1) - 1 + rc vertically
// and 2^(S-1) - rc horizontally. With both fractions non-zero the vertical pass
// comes first: 16-bit intermediates (sum + 2^(s-1) - 1 + rc) >> s, s by (dx, dy),
// then the horizontal pass (sum + 64 - rc) >> 7 in 32 bits. Every shift is
// arithmetic, and only the result is clipped to 0..255.
//
// A kernel reads rows -1 .. H+1 where dy is not 0 and columns -1 .. W+1 where
// dx is not 0, nothing beyond, and writes exactly its block.
#pragma once

#include <stdint.h>

#include <array>

#include "core/base.h"
#include "core/copy_block.h"
#include "core/simd.h"

namespace zvopix {

// (record): the block's operands, fractions and rounding control; returns StatusOk.
using BicubicKernel_VC1 = StatusCode (*)(const InterpBlockRecord_VC1* record);

namespace vc1 {

enum class BicubicKind { HV, V, H };

inline constexpr int8_t kBicubicTaps[4][4] = {{0, 0, 0, 0}, {-4, 53, 18, -3}, {-1, 9, 9, -1}, {-3, 18, 53, -4}};
inline constexpr int32_t kBicubicShift[4] = {0, 6, 4, 6};
// First-pass shift of the two-dimensional positions, [dx][dy].
inline constexpr int32_t kBicubicFirstShift[4][4] = {{0, 0, 0, 0}, {0, 5, 3, 5}, {0, 3, 1, 3}, {0, 5, 3, 5}};

// Per fraction the tap pairs (t1, t2) and (t3, t4), repeated over a register:
// as bytes for the 8-bit passes and as words for the 16-bit one.
struct alignas(16) TapRow {
    int8_t v[16];
};
constexpr std::array<std::array<TapRow, 2>, 4> TapBytes() {
    std::array<std::array<TapRow, 2>, 4> t{};
    for (int f = 0; f < 4; ++f)
        for (int i = 0; i < 16; ++i) {
            t[f][0].v[i] = kBicubicTaps[f][i & 1];
            t[f][1].v[i] = kBicubicTaps[f][2 + (i & 1)];
        }
    return t;
}
constexpr std::array<std::array<TapRow, 2>, 4> TapWords() {
    std::array<std::array<TapRow, 2>, 4> t{};
    for (int f = 0; f < 4; ++f)
        for (int i = 0; i < 16; i += 2) {
            const int k = (i >> 1) & 1;
            t[f][0].v[i] = kBicubicTaps[f][k];
            t[f][0].v[i + 1] = kBicubicTaps[f][k] < 0 ? -1 : 0;
            t[f][1].v[i] = kBicubicTaps[f][2 + k];
            t[f][1].v[i + 1] = kBicubicTaps[f][2 + k] < 0 ? -1 : 0;
        }
    return t;
}
inline constexpr auto kTapBytes = TapBytes();
inline constexpr auto kTapWords = TapWords();

ZVOPIX_INLINE __m128i Taps(const TapRow& r) { return simd::Load16Aligned(r.v); }

// t1 a + t2 b + t3 c + t4 d per 16-bit lane, from the low or high bytes of four
// rows of samples. No pair sum saturates for 8-bit samples.
template <bool kHigh>
ZVOPIX_INLINE __m128i Filter4(__m128i a, __m128i b, __m128i c, __m128i d, __m128i t12, __m128i t34) {
    const __m128i ab = kHigh ? _mm_unpackhi_epi8(a, b) : _mm_unpacklo_epi8(a, b);
    const __m128i cd = kHigh ? _mm_unpackhi_epi8(c, d) : _mm_unpacklo_epi8(c, d);
    return _mm_add_epi16(_mm_maddubs_epi16(ab, t12), _mm_maddubs_epi16(cd, t34));
}

// ((v + round) >> shift) of one or two halves, clipped into W bytes.
template <int W>
ZVOPIX_INLINE void StoreFiltered(uint8_t* dst, __m128i lo, __m128i hi, __m128i round, __m128i shift) {
    lo = _mm_sra_epi16(_mm_add_epi16(lo, round), shift);
    hi = W == 16 ? _mm_sra_epi16(_mm_add_epi16(hi, round), shift) : lo;
    blockcopy::StoreRow<W>(dst, _mm_packus_epi16(lo, hi));
}

// Columns c-1 .. c+9 of a row as bytes 0..10 (the rest 0), read without
// touching column c+10.
ZVOPIX_INLINE __m128i LoadSpan11(const uint8_t* p) {
    return _mm_unpacklo_epi64(simd::Load8(p - 1), _mm_srli_si128(simd::Load8(p + 2), 5));
}

// Eight outputs of the second pass from the intermediates m[-1 .. 9] held in
// lo (m[-1 .. 6]) and hi (m[7 .. 9] in its low lanes).
ZVOPIX_INLINE __m128i SecondPass(__m128i lo, __m128i hi, __m128i w12, __m128i w34, __m128i round) {
    const __m128i m1 = _mm_alignr_epi8(hi, lo, 2), m2 = _mm_alignr_epi8(hi, lo, 4), m3 = _mm_alignr_epi8(hi, lo, 6);
    const __m128i sumLo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(lo, m1), w12),
                                        _mm_madd_epi16(_mm_unpacklo_epi16(m2, m3), w34));
    const __m128i sumHi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(lo, m1), w12),
                                        _mm_madd_epi16(_mm_unpackhi_epi16(m2, m3), w34));
    const __m128i out = _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(sumLo, round), 7),
                                        _mm_srai_epi32(_mm_add_epi32(sumHi, round), 7));
    return _mm_packus_epi16(out, out);
}

}  // namespace vc1

// One kernel per block size (W x H) and position kind; the taps, shifts and
// rounding terms come from dx, dy and rc once per call.
template <int W, int H, vc1::BicubicKind K>
StatusCode InterpBicubic_VC1(const InterpBlockRecord_VC1* record) {
    using namespace vc1;
    const uint8_t* src = record->src;
    const int32_t srcPitch = record->srcPitch;
    uint8_t* dst = record->dst;
    const int32_t dstPitch = record->dstPitch, rc = record->roundControl;
    if constexpr (K == BicubicKind::V) {
        const int32_t f = record->dy, s = kBicubicShift[f];
        const __m128i t12 = Taps(kTapBytes[f][0]), t34 = Taps(kTapBytes[f][1]);
        const __m128i round = _mm_set1_epi16(static_cast<int16_t>((1 << (s - 1)) - 1 + rc));
        const __m128i shift = _mm_cvtsi32_si128(s);
        __m128i r0 = blockcopy::LoadRow<W>(Row(src, srcPitch, -1)), r1 = blockcopy::LoadRow<W>(src);
        __m128i r2 = blockcopy::LoadRow<W>(Row(src, srcPitch, 1));
#pragma GCC unroll 16
        for (int y = 0; y < H; ++y) {
            const __m128i r3 = blockcopy::LoadRow<W>(Row(src, srcPitch, y + 2));
            const __m128i lo = Filter4<false>(r0, r1, r2, r3, t12, t34);
            const __m128i hi = W == 16 ? Filter4<true>(r0, r1, r2, r3, t12, t34) : lo;
            StoreFiltered<W>(Row(dst, dstPitch, y), lo, hi, round, shift);
            r0 = r1;
            r1 = r2;
            r2 = r3;
        }
    } else if constexpr (K == BicubicKind::H) {
        const int32_t f = record->dx, s = kBicubicShift[f];
        const __m128i t12 = Taps(kTapBytes[f][0]), t34 = Taps(kTapBytes[f][1]);
        const __m128i round = _mm_set1_epi16(static_cast<int16_t>((1 << (s - 1)) - rc));
        const __m128i shift = _mm_cvtsi32_si128(s);
#pragma GCC unroll 16
        for (int y = 0; y < H; ++y) {
            const uint8_t* p = Row(src, srcPitch, y);
            const __m128i a = blockcopy::LoadRow<W>(p - 1), b = blockcopy::LoadRow<W>(p);
            const __m128i c = blockcopy::LoadRow<W>(p + 1), d = blockcopy::LoadRow<W>(p + 2);
            const __m128i lo = Filter4<false>(a, b, c, d, t12, t34);
            const __m128i hi = W == 16 ? Filter4<true>(a, b, c, d, t12, t34) : lo;
            StoreFiltered<W>(Row(dst, dstPitch, y), lo, hi, round, shift);
        }
    } else {
        const int32_t dx = record->dx, dy = record->dy, s = kBicubicFirstShift[dx][dy];
        const __m128i round1 = _mm_set1_epi16(static_cast<int16_t>((1 << (s - 1)) - 1 + rc));
        const __m128i shift1 = _mm_cvtsi32_si128(s);
        const __m128i round2 = _mm_set1_epi32(64 - rc);
        // Each 8-column half forms its own intermediates for its columns -1 .. 9.
        for (int c0 = 0; c0 < W; c0 += 8) {
            const uint8_t* col = src + c0;
            __m128i r0 = LoadSpan11(Row(col, srcPitch, -1)), r1 = LoadSpan11(col);
            __m128i r2 = LoadSpan11(Row(col, srcPitch, 1));
#pragma GCC unroll 4
            for (int y = 0; y < H; ++y) {
                const __m128i r3 = LoadSpan11(Row(col, srcPitch, y + 2));
                const __m128i t12 = Taps(kTapBytes[dy][0]), t34 = Taps(kTapBytes[dy][1]);
                const __m128i lo = _mm_sra_epi16(_mm_add_epi16(Filter4<false>(r0, r1, r2, r3, t12, t34), round1), shift1);
                const __m128i hi = _mm_sra_epi16(_mm_add_epi16(Filter4<true>(r0, r1, r2, r3, t12, t34), round1), shift1);
                simd::Store8(Row(dst, dstPitch, y) + c0,
                             SecondPass(lo, hi, Taps(kTapWords[dx][0]), Taps(kTapWords[dx][1]), round2));
                r0 = r1;
                r1 = r2;
                r2 = r3;
            }
        }
    }
    return StatusOk;
}

// The full-sample kernels: the core block copies.
inline StatusCode CopyFull8x8_VC1_8u(const InterpBlockRecord_VC1* r) {
    return CopyBlock8x8_8u(r->src, r->srcPitch, r->dst, r->dstPitch);
}
inline StatusCode CopyFull16x8_VC1_8u(const InterpBlockRecord_VC1* r) {
    CopyBlock8x8_8u(r->src, r->srcPitch, r->dst, r->dstPitch);
    return CopyBlock8x8_8u(r->src + 8, r->srcPitch, r->dst + 8, r->dstPitch);
}
inline StatusCode CopyFull16x16_VC1_8u(const InterpBlockRecord_VC1* r) {
    return CopyBlock16x16_8u(r->src, r->srcPitch, r->dst, r->dstPitch);
}

// Slot 4 * class + (dx == 0) + 2 * (dy == 0), class (width >> 4) + (height >> 4).
inline constexpr BicubicKernel_VC1 BicubicKernelTable_VC1[12] = {
    &InterpBicubic_VC1<8, 8, vc1::BicubicKind::HV>,   &InterpBicubic_VC1<8, 8, vc1::BicubicKind::V>,
    &InterpBicubic_VC1<8, 8, vc1::BicubicKind::H>,    CopyFull8x8_VC1_8u,
    &InterpBicubic_VC1<16, 8, vc1::BicubicKind::HV>,  &InterpBicubic_VC1<16, 8, vc1::BicubicKind::V>,
    &InterpBicubic_VC1<16, 8, vc1::BicubicKind::H>,   CopyFull16x8_VC1_8u,
    &InterpBicubic_VC1<16, 16, vc1::BicubicKind::HV>, &InterpBicubic_VC1<16, 16, vc1::BicubicKind::V>,
    &InterpBicubic_VC1<16, 16, vc1::BicubicKind::H>,  CopyFull16x16_VC1_8u,
};

}  // namespace zvopix
