// H.264 quarter-sample luma interpolation of 8-bit blocks 4, 8 and 16 samples
// wide: the 48 kernels, their 64-slot table and the row machinery they share.
//
// Every kernel writes height rows of its width from the six-tap filter
// (1, -5, 20, 20, -5, 1): b1 and h1 are the horizontal and vertical sums, b and
// h their values (sum + 16) >> 5 clipped to 0..255, j the centre value
// (j1 + 512) >> 10 from the unclipped horizontal sums, and every quarter
// position the rounded mean of its two neighbours. A kernel reads columns
// -2..width + 2 only with a horizontal fraction (else 0..width - 1) and rows
// -2..height + 2 only with a vertical one (else 0..height - 1), relative to
// src; steps are signed bytes of any value and no pointer needs alignment.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/simd.h"
#include "h264/inter/interp_kernel_args.h"

namespace zvopix {

namespace luma8 {

// Rows of the centre kernels' scratch: b1 of at most 16 output rows and the
// five rows around them.
inline constexpr int32_t kStripRows = 16;

// W bytes of one row in the low bytes of a register.
template <int W>
ZVOPIX_INLINE __m128i LoadRow(const uint8_t* p) {
    if constexpr (W == 4) return simd::Load4(p);
    else if constexpr (W == 8) return simd::Load8(p);
    else return simd::Load16(p);
}

template <int W>
ZVOPIX_INLINE void StoreRow(uint8_t* p, __m128i v) {
    if constexpr (W == 4) simd::Store4(p, v);
    else if constexpr (W == 8) simd::Store8(p, v);
    else simd::Store16(p, v);
}

// The signed byte weights of pmaddubsw: (-5, 1) for the outer pairs taken as
// (x - 1, x - 2) and (x + 2, x + 3), (20, 20) for the middle pair.
ZVOPIX_INLINE __m128i TapsOuter() { return _mm_set1_epi16(0x01FB); }
ZVOPIX_INLINE __m128i TapsMiddle() { return _mm_set1_epi16(0x1414); }

// Where column c (-2..W + 2) of a row sits in the register that the horizontal
// filter loads for output lanes 8h..8h + 7 (see RowWindow).
template <int W, int kHalf>
constexpr int WindowIndex(int c) {
    if constexpr (W == 16) return kHalf == 0 ? c + 2 : c - 3;
    else if constexpr (W == 8) return c <= 5 ? c + 2 : c + 5;
    else return c <= 5 ? c + 2 : 15;
}

// pshufb masks that gather, for output lanes x, the byte pairs of one tap pair:
// kPair 0 (x - 1, x - 2), 1 (x, x + 1), 2 (x + 2, x + 3). Lanes past the block's
// width repeat its last lane.
template <int W, int kHalf, int kPair>
inline constexpr auto kPairMask = [] {
    std::array<int8_t, 16> m{};
    for (int lane = 0; lane < 8; ++lane) {
        int x = 8 * kHalf + lane;
        if (x > W - 1) x = W - 1;
        const int first = kPair == 0 ? x - 1 : (kPair == 1 ? x : x + 2);
        const int second = kPair == 0 ? x - 2 : first + 1;
        m[2 * lane] = static_cast<int8_t>(WindowIndex<W, kHalf>(first));
        m[2 * lane + 1] = static_cast<int8_t>(WindowIndex<W, kHalf>(second));
    }
    return m;
}();

template <int W, int kHalf, int kPair>
ZVOPIX_INLINE __m128i PairMask() {
    alignas(16) static constexpr std::array<int8_t, 16> m = kPairMask<W, kHalf, kPair>;
    return _mm_load_si128(reinterpret_cast<const __m128i*>(m.data()));
}

// The bytes of columns -2..W + 2 that output lanes 8h..8h + 7 need, from loads
// that stay inside those columns.
template <int W, int kHalf>
ZVOPIX_INLINE __m128i RowWindow(const uint8_t* p) {
    if constexpr (W == 16) return simd::Load16(kHalf == 0 ? p - 2 : p + 3);
    else if constexpr (W == 8) return _mm_unpacklo_epi64(simd::Load8(p - 2), simd::Load8(p + 3));
    else return _mm_unpacklo_epi64(simd::Load8(p - 2), simd::Load8(p - 1));
}

// b1 of output lanes 8h..8h + 7 of the row at p, in 16-bit lanes.
template <int W, int kHalf>
ZVOPIX_INLINE __m128i HorizontalSum(const uint8_t* p) {
    const __m128i v = RowWindow<W, kHalf>(p);
    const __m128i outer = _mm_add_epi16(
        _mm_maddubs_epi16(_mm_shuffle_epi8(v, PairMask<W, kHalf, 0>()), TapsOuter()),
        _mm_maddubs_epi16(_mm_shuffle_epi8(v, PairMask<W, kHalf, 2>()), TapsOuter()));
    return _mm_add_epi16(outer, _mm_maddubs_epi16(_mm_shuffle_epi8(v, PairMask<W, kHalf, 1>()), TapsMiddle()));
}

// h1 of eight columns from six rows' bytes interleaved by the unpack U.
template <bool kHigh>
ZVOPIX_INLINE __m128i Interleave(__m128i a, __m128i b) {
    return kHigh ? _mm_unpackhi_epi8(a, b) : _mm_unpacklo_epi8(a, b);
}

template <bool kHigh>
ZVOPIX_INLINE __m128i VerticalSumOf(__m128i r0, __m128i r1, __m128i r2, __m128i r3, __m128i r4, __m128i r5) {
    const __m128i outer = _mm_add_epi16(_mm_maddubs_epi16(Interleave<kHigh>(r1, r0), TapsOuter()),
                                        _mm_maddubs_epi16(Interleave<kHigh>(r4, r5), TapsOuter()));
    return _mm_add_epi16(outer, _mm_maddubs_epi16(Interleave<kHigh>(r2, r3), TapsMiddle()));
}

// (sum + 16) >> 5 in 16-bit lanes: pmulhrsw by 1024 gives (1024 sum + 16384) >> 15.
ZVOPIX_INLINE __m128i RoundHalf(__m128i sum) { return _mm_mulhrs_epi16(sum, _mm_set1_epi16(1024)); }

// Clipped bytes of one or two registers of 16-bit values, in the low W bytes.
template <int W>
ZVOPIX_INLINE __m128i PackRow(__m128i lo, __m128i hi) {
    if constexpr (W == 16) return _mm_packus_epi16(lo, hi);
    else return _mm_packus_epi16(lo, lo);
}

// b of the row at p, in the low W bytes.
template <int W>
ZVOPIX_INLINE __m128i HalfH(const uint8_t* p) {
    const __m128i lo = RoundHalf(HorizontalSum<W, 0>(p));
    if constexpr (W == 16) return PackRow<W>(lo, RoundHalf(HorizontalSum<W, 1>(p)));
    else return PackRow<W>(lo, lo);
}

// h of the W columns at p (rows -2..3 around it), in the low W bytes.
template <int W>
ZVOPIX_INLINE __m128i HalfV(const uint8_t* p, int32_t step) {
    const __m128i r0 = LoadRow<W>(Row(p, step, -2)), r1 = LoadRow<W>(Row(p, step, -1));
    const __m128i r2 = LoadRow<W>(p), r3 = LoadRow<W>(Row(p, step, 1));
    const __m128i r4 = LoadRow<W>(Row(p, step, 2)), r5 = LoadRow<W>(Row(p, step, 3));
    const __m128i lo = RoundHalf(VerticalSumOf<false>(r0, r1, r2, r3, r4, r5));
    if constexpr (W == 16) return PackRow<W>(lo, RoundHalf(VerticalSumOf<true>(r0, r1, r2, r3, r4, r5)));
    else return PackRow<W>(lo, lo);
}

// Centre value j of eight lanes from the b1 of rows y - 2..y + 3: with the
// pair sums P (outer), Q (-5) and R (20), ((((P - Q) >> 2) - (Q - R)) >> 2) + R
// equals j1 >> 4 with floor shifts. Only the subtraction forming t can leave 16
// bits, and only where j clips to the same bound, so it saturates.
ZVOPIX_INLINE __m128i CentreSum(__m128i s0, __m128i s1, __m128i s2, __m128i s3, __m128i s4, __m128i s5) {
    const __m128i p = _mm_add_epi16(s0, s5), q = _mm_add_epi16(s1, s4), r = _mm_add_epi16(s2, s3);
    const __m128i t = _mm_subs_epi16(_mm_srai_epi16(_mm_sub_epi16(p, q), 2), _mm_sub_epi16(q, r));
    return _mm_srai_epi16(_mm_add_epi16(_mm_srai_epi16(t, 2), _mm_add_epi16(r, _mm_set1_epi16(32))), 6);
}

// b1 rows of a strip in scratch: row k of the strip's window (source row k - 2)
// holds 16 values, lanes 0..7 and 8..15.
struct CentreScratch {
    alignas(16) int16_t rows[kStripRows + 5][16];
};

template <int W>
ZVOPIX_INLINE void FillCentreScratch(CentreScratch& s, const uint8_t* src, int32_t step, int32_t rows) {
    const uint8_t* p = Row(src, step, -2);
    for (int32_t k = 0; k < rows + 5; ++k, p = Row(p, step, 1)) {
        simd::Store16Aligned(s.rows[k], HorizontalSum<W, 0>(p));
        if constexpr (W == 16) simd::Store16Aligned(s.rows[k] + 8, HorizontalSum<W, 1>(p));
    }
}

template <int kHalf>
ZVOPIX_INLINE __m128i ScratchLanes(const CentreScratch& s, int32_t k) {
    return simd::Load16Aligned(s.rows[k] + 8 * kHalf);
}

template <int kHalf>
ZVOPIX_INLINE __m128i CentreLanes(const CentreScratch& s, int32_t y) {
    return CentreSum(ScratchLanes<kHalf>(s, y), ScratchLanes<kHalf>(s, y + 1), ScratchLanes<kHalf>(s, y + 2),
                     ScratchLanes<kHalf>(s, y + 3), ScratchLanes<kHalf>(s, y + 4), ScratchLanes<kHalf>(s, y + 5));
}

// j of output row y of the strip, in the low W bytes.
template <int W>
ZVOPIX_INLINE __m128i CentreRow(const CentreScratch& s, int32_t y) {
    const __m128i lo = CentreLanes<0>(s, y);
    if constexpr (W == 16) return PackRow<W>(lo, CentreLanes<1>(s, y));
    else return PackRow<W>(lo, lo);
}

// b of source row y of the strip (scratch row y + 2), in the low W bytes.
template <int W>
ZVOPIX_INLINE __m128i ScratchHalf(const CentreScratch& s, int32_t y) {
    const __m128i lo = RoundHalf(ScratchLanes<0>(s, y + 2));
    if constexpr (W == 16) return PackRow<W>(lo, RoundHalf(ScratchLanes<1>(s, y + 2)));
    else return PackRow<W>(lo, lo);
}

// The prediction of one W x height block at position (DX, DY).
template <int W, int DX, int DY>
ZVOPIX_INLINE void PredictBlock(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep,
                                int32_t height) {
    constexpr bool kCentre = (DX == 2 && DY != 0) || (DY == 2 && DX != 0);
    if constexpr (DX == 0 && DY == 0) {
        // Two rows a step keep the loop to two pointers and a count; any
        // height is served, which the Top and Bottom forms use.
        for (; height > 1; height -= 2) {
            const __m128i r0 = LoadRow<W>(src), r1 = LoadRow<W>(Row(src, srcStep, 1));
            StoreRow<W>(dst, r0);
            StoreRow<W>(Row(dst, dstStep, 1), r1);
            src = Row(src, srcStep, 2);
            dst = Row(dst, dstStep, 2);
        }
        if (height > 0) StoreRow<W>(dst, LoadRow<W>(src));
    } else if constexpr (!kCentre) {
        for (; height > 0; --height) {
            __m128i v;
            if constexpr (DY == 0) {
                v = HalfH<W>(src);
                if constexpr (DX != 2) v = _mm_avg_epu8(v, LoadRow<W>(src + (DX == 3)));
            } else if constexpr (DX == 0) {
                v = HalfV<W>(src, srcStep);
                if constexpr (DY != 2) v = _mm_avg_epu8(v, LoadRow<W>(Row(src, srcStep, DY == 3)));
            } else {
                // e, g, p, r: b of row y or y + 1 against h of column x or x + 1.
                v = _mm_avg_epu8(HalfH<W>(Row(src, srcStep, DY == 3)), HalfV<W>(src + (DX == 3), srcStep));
            }
            StoreRow<W>(dst, v);
            src = Row(src, srcStep, 1);
            dst = Row(dst, dstStep, 1);
        }
    } else {
        // f, j, q from the strip's b1 rows; i and k add h of column x or x + 1.
        CentreScratch scratch;
        while (height > 0) {
            const int32_t rows = height < kStripRows ? height : kStripRows;
            FillCentreScratch<W>(scratch, src, srcStep, rows);
            for (int32_t y = 0; y < rows; ++y) {
                __m128i v = CentreRow<W>(scratch, y);
                if constexpr (DX == 2 && DY != 2) v = _mm_avg_epu8(v, ScratchHalf<W>(scratch, y + (DY == 3)));
                if constexpr (DY == 2 && DX != 2) v = _mm_avg_epu8(v, HalfV<W>(src + (DX == 3), srcStep));
                StoreRow<W>(dst, v);
                src = Row(src, srcStep, 1);
                dst = Row(dst, dstStep, 1);
            }
            height -= rows;
        }
    }
}

}  // namespace luma8

// The kernel of one width and position, as the table holds it.
template <int W, int DX, int DY>
void InterpLumaKernel_8u(const InterpKernelArgs* args) {
    luma8::PredictBlock<W, DX, DY>(static_cast<const uint8_t*>(args->src), args->srcStep,
                                   static_cast<uint8_t*>(args->dst), args->dstStep, args->height);
}

// (src, srcStep, dst, dstStep, dx, dy, width, height), pitches in bytes: the
// plain export's own operands, so that it jumps to the kernel without handing
// them over again. Reads src, srcStep, dst, dstStep and height; returns StatusOk.
using InterpLumaPlainKernel = StatusCode (*)(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep,
                                             int32_t dx, int32_t dy, int32_t width, int32_t height);

template <int W, int DX, int DY>
StatusCode InterpLumaPlainKernel_8u(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int32_t,
                                    int32_t, int32_t, int32_t height) {
    luma8::PredictBlock<W, DX, DY>(src, srcStep, dst, dstStep, height);
    return StatusOk;
}

// Slot ((width * 2) & 48) | (dy * 4) | dx: slots 0..15 write 4 columns, 16..31
// 8, 32..47 and again 48..63 16; within a group slot dy * 4 + dx.
inline constexpr int32_t InterpLumaSlot(int32_t width, int32_t dx, int32_t dy) {
    return ((width * 2) & 48) | (dy * 4) | dx;
}

namespace luma8 {
constexpr int SlotWidth(size_t slot) { return (slot >> 4) == 0 ? 4 : ((slot >> 4) == 1 ? 8 : 16); }

template <size_t... S>
constexpr std::array<InterpKernel, sizeof...(S)> MakeLumaTable(std::index_sequence<S...>) {
    return {&InterpLumaKernel_8u<SlotWidth(S), S & 3, (S >> 2) & 3>...};
}
template <size_t... S>
constexpr std::array<InterpLumaPlainKernel, sizeof...(S)> MakeLumaPlainTable(std::index_sequence<S...>) {
    return {&InterpLumaPlainKernel_8u<SlotWidth(S), S & 3, (S >> 2) & 3>...};
}
}  // namespace luma8

inline constexpr std::array<InterpKernel, 64> InterpLumaKernels_8u =
    luma8::MakeLumaTable(std::make_index_sequence<64>());

// The same kernels in the plain export's argument form, in the same slots.
inline constexpr std::array<InterpLumaPlainKernel, 64> InterpLumaPlainKernels_8u =
    luma8::MakeLumaPlainTable(std::make_index_sequence<64>());

// The sixteen 16-column kernels, which the block forms and AVS reach by name.
inline constexpr auto InterpLuma16Dx0Dy0_8u = &InterpLumaKernel_8u<16, 0, 0>;
inline constexpr auto InterpLuma16Dx1Dy0_8u = &InterpLumaKernel_8u<16, 1, 0>;
inline constexpr auto InterpLuma16Dx2Dy0_8u = &InterpLumaKernel_8u<16, 2, 0>;
inline constexpr auto InterpLuma16Dx3Dy0_8u = &InterpLumaKernel_8u<16, 3, 0>;
inline constexpr auto InterpLuma16Dx0Dy1_8u = &InterpLumaKernel_8u<16, 0, 1>;
inline constexpr auto InterpLuma16Dx1Dy1_8u = &InterpLumaKernel_8u<16, 1, 1>;
inline constexpr auto InterpLuma16Dx2Dy1_8u = &InterpLumaKernel_8u<16, 2, 1>;
inline constexpr auto InterpLuma16Dx3Dy1_8u = &InterpLumaKernel_8u<16, 3, 1>;
inline constexpr auto InterpLuma16Dx0Dy2_8u = &InterpLumaKernel_8u<16, 0, 2>;
inline constexpr auto InterpLuma16Dx1Dy2_8u = &InterpLumaKernel_8u<16, 1, 2>;
inline constexpr auto InterpLuma16Dx2Dy2_8u = &InterpLumaKernel_8u<16, 2, 2>;
inline constexpr auto InterpLuma16Dx3Dy2_8u = &InterpLumaKernel_8u<16, 3, 2>;
inline constexpr auto InterpLuma16Dx0Dy3_8u = &InterpLumaKernel_8u<16, 0, 3>;
inline constexpr auto InterpLuma16Dx1Dy3_8u = &InterpLumaKernel_8u<16, 1, 3>;
inline constexpr auto InterpLuma16Dx2Dy3_8u = &InterpLumaKernel_8u<16, 2, 3>;
inline constexpr auto InterpLuma16Dx3Dy3_8u = &InterpLumaKernel_8u<16, 3, 3>;

}  // namespace zvopix
