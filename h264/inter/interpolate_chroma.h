// H.264 eighth-sample chroma interpolation of 8-bit blocks 2, 4 and 8 samples
// wide: the twelve kernels, their 16-slot table and the plain form's table.
//
// Every kernel writes height rows of its width with the bilinear value
// ((8 - dx)(8 - dy) A + dx (8 - dy) B + (8 - dx) dy C + dx dy D + 32) >> 6 of
// A..D at (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1) relative to src: one
// rounding, never clipped. The one-dimensional cases take the same formula
// with the other fraction 0, which is ((8 - d) a + d b + 4) >> 3. A kernel
// reads column width only with a horizontal fraction and row height only with
// a vertical one, nothing else; steps are signed bytes of any value and no
// pointer needs alignment.
//
// Heights served: width 2 with 2, 4 or 8; width 4 with any even height of 2 or
// more; width 8 with a positive multiple of 4. Every kernel makes two rows a
// step (width 8 two such steps a pass) and counts height down while it is
// positive.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/simd.h"
#include "h264/inter/interp_kernel_args.h"

namespace zvopix {

namespace chroma8 {

// W bytes of one row in the low bytes of a register.
template <int W>
ZVOPIX_INLINE __m128i LoadRow(const uint8_t* p) {
    if constexpr (W == 2) return _mm_cvtsi32_si128(LoadUnaligned<uint16_t>(p));
    else if constexpr (W == 4) return simd::Load4(p);
    else return simd::Load8(p);
}

template <int W>
ZVOPIX_INLINE void StoreRow(uint8_t* p, __m128i v) {
    if constexpr (W == 2) StoreUnaligned(p, static_cast<uint16_t>(_mm_cvtsi128_si32(v)));
    else if constexpr (W == 4) simd::Store4(p, v);
    else simd::Store8(p, v);
}

// The low N bytes of a, then the low N bytes of b (N 2, 4 or 8): two rows of
// a 2- or 4-wide block side by side in one register.
template <int N>
ZVOPIX_INLINE __m128i Join(__m128i a, __m128i b) {
    if constexpr (N == 2) return _mm_unpacklo_epi16(a, b);
    else if constexpr (N == 4) return _mm_unpacklo_epi32(a, b);
    else return _mm_unpacklo_epi64(a, b);
}

// The pairs (p[x], p[x + 1]) of the row's W samples: 2W bytes.
template <int W>
ZVOPIX_INLINE __m128i Pairs(const uint8_t* p) {
    return _mm_unpacklo_epi8(LoadRow<W>(p), LoadRow<W>(p + 1));
}

// 512 in every word, formed in a register: pmulhrsw by it gives (v + 32) >> 6
// of any v in 0..16352, the sums of these kernels. A constant from memory
// would cost the i686 kernels a PIC base.
ZVOPIX_INLINE __m128i RoundBy64() {
    int32_t k = 0x02000200;
    __asm__("" : "+r"(k));
    return _mm_shuffle_epi32(_mm_cvtsi32_si128(k), 0);
}

// The byte pair p (low byte first) in every word.
ZVOPIX_INLINE __m128i Broadcast16(uint32_t p) {
    return _mm_shuffle_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(p * 0x10001u)), 0);
}

// The pair (8 - d, d) as one word, 8 + 255 d: times a factor of at most 8 it
// is the pair of both products, which never carry into each other.
ZVOPIX_INLINE uint32_t FractionPair(int32_t d) { return 8u + 255u * static_cast<uint32_t>(d); }

// Sums of two byte pairs times the weights (lo, hi), rounded: for the
// one-dimensional cases the weights are 8 (8 - d), 8 d, so every case divides
// by 64.
ZVOPIX_INLINE __m128i Rounded(__m128i sum, __m128i round) { return _mm_mulhrs_epi16(sum, round); }

// Stores the packed rows of one step: rows y and y + 1 of W bytes from the low
// 2W bytes of v (W 2 and 4) or from its two halves (W 8).
template <int W>
ZVOPIX_INLINE void StoreTwo(uint8_t* dst, int32_t dstStep, __m128i v) {
    StoreRow<W>(dst, v);
    StoreRow<W>(Row(dst, dstStep, 1), _mm_srli_si128(v, W));
}

// Source x and step; the destination rows; kH, kV: a horizontal, a vertical fraction.
template <int W, bool kH, bool kV>
ZVOPIX_INLINE void PredictBlock(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int32_t dx,
                                int32_t dy, int32_t height) {
    // Width 8 serves multiples of 4 only: two steps of two rows per pass.
    constexpr int kSteps = W == 8 ? 2 : 1;
    if constexpr (!kH && !kV) {
        for (; height > 0; height -= 2 * kSteps) for (int step = 0; step < kSteps; ++step) {
            const __m128i r0 = LoadRow<W>(src), r1 = LoadRow<W>(Row(src, srcStep, 1));
            StoreRow<W>(dst, r0);
            StoreRow<W>(Row(dst, dstStep, 1), r1);
            src = Row(src, srcStep, 2);
            dst = Row(dst, dstStep, 2);
        }
    } else if constexpr (kH && !kV) {
        const __m128i w = Broadcast16(8 * FractionPair(dx)), round = RoundBy64();
        for (; height > 0; height -= 2 * kSteps) for (int step = 0; step < kSteps; ++step) {
            const __m128i p0 = Pairs<W>(src), p1 = Pairs<W>(Row(src, srcStep, 1));
            __m128i v;
            if constexpr (W == 8) {
                v = _mm_packus_epi16(Rounded(_mm_maddubs_epi16(p0, w), round),
                                     Rounded(_mm_maddubs_epi16(p1, w), round));
            } else {
                const __m128i s = Rounded(_mm_maddubs_epi16(Join<2 * W>(p0, p1), w), round);
                v = _mm_packus_epi16(s, s);
            }
            StoreTwo<W>(dst, dstStep, v);
            src = Row(src, srcStep, 2);
            dst = Row(dst, dstStep, 2);
        }
    } else if constexpr (!kH && kV) {
        const __m128i w = Broadcast16(8 * FractionPair(dy)), round = RoundBy64();
        __m128i r0 = LoadRow<W>(src);
        for (; height > 0; height -= 2 * kSteps) for (int step = 0; step < kSteps; ++step) {
            const __m128i r1 = LoadRow<W>(Row(src, srcStep, 1)), r2 = LoadRow<W>(Row(src, srcStep, 2));
            __m128i v;
            if constexpr (W == 8) {
                v = _mm_packus_epi16(Rounded(_mm_maddubs_epi16(_mm_unpacklo_epi8(r0, r1), w), round),
                                     Rounded(_mm_maddubs_epi16(_mm_unpacklo_epi8(r1, r2), w), round));
            } else {
                const __m128i s =
                    Rounded(_mm_maddubs_epi16(_mm_unpacklo_epi8(Join<W>(r0, r1), Join<W>(r1, r2)), w), round);
                v = _mm_packus_epi16(s, s);
            }
            StoreTwo<W>(dst, dstStep, v);
            r0 = r2;
            src = Row(src, srcStep, 2);
            dst = Row(dst, dstStep, 2);
        }
    } else {
        // (A, B) pairs of row y take the upper weights, (C, D) of row y + 1 the lower.
        const uint32_t px = FractionPair(dx);
        const __m128i ab = Broadcast16(px * static_cast<uint32_t>(8 - dy));
        const __m128i cd = Broadcast16(px * static_cast<uint32_t>(dy));
        const __m128i round = RoundBy64();
        __m128i p0 = Pairs<W>(src);
        for (; height > 0; height -= 2 * kSteps) for (int step = 0; step < kSteps; ++step) {
            const __m128i p1 = Pairs<W>(Row(src, srcStep, 1)), p2 = Pairs<W>(Row(src, srcStep, 2));
            __m128i v;
            if constexpr (W == 8) {
                const __m128i s0 = _mm_add_epi16(_mm_maddubs_epi16(p0, ab), _mm_maddubs_epi16(p1, cd));
                const __m128i s1 = _mm_add_epi16(_mm_maddubs_epi16(p1, ab), _mm_maddubs_epi16(p2, cd));
                v = _mm_packus_epi16(Rounded(s0, round), Rounded(s1, round));
            } else {
                const __m128i s = _mm_add_epi16(_mm_maddubs_epi16(Join<2 * W>(p0, p1), ab),
                                                _mm_maddubs_epi16(Join<2 * W>(p1, p2), cd));
                const __m128i r = Rounded(s, round);
                v = _mm_packus_epi16(r, r);
            }
            StoreTwo<W>(dst, dstStep, v);
            p0 = p2;
            src = Row(src, srcStep, 2);
            dst = Row(dst, dstStep, 2);
        }
    }
}

}  // namespace chroma8

// The kernel of one width and case, as the table holds it: reads src, srcStep,
// dst, dstStep, the fraction it needs and height.
template <int W, bool kH, bool kV>
void InterpChromaKernel_8u(const InterpKernelArgs* a) {
    chroma8::PredictBlock<W, kH, kV>(static_cast<const uint8_t*>(a->src), a->srcStep, static_cast<uint8_t*>(a->dst),
                                     a->dstStep, kH ? a->dx : 0, kV ? a->dy : 0, a->height);
}

// The sizes the 8-bit kernels of width W serve exactly: width 2 with height 2,
// 4 or 8, width 4 with any positive even height, width 8 with a positive
// multiple of 4 (heights are even by the entries' mask checks).
template <int W>
ZVOPIX_INLINE bool ChromaSizeServedAt_8u(int32_t width, int32_t height) {
    if (width != W) return false;
    if constexpr (W == 2) return static_cast<uint32_t>(height) <= 8 && ((0x114u >> (height & 31)) & 1) != 0;
    else if constexpr (W == 4) return height > 0;
    else return height > 0 && (height & 3) == 0;
}
ZVOPIX_INLINE bool ChromaSizeServed_8u(int32_t width, int32_t height) {
    return ChromaSizeServedAt_8u<2>(width, height) || ChromaSizeServedAt_8u<4>(width, height) ||
           ChromaSizeServedAt_8u<8>(width, height);
}

// (src, srcStep, dst, dstStep, dx, dy, width, height), pitches in bytes: the
// plain export's own operands, so that it jumps to the kernel without handing
// them over again. Returns StatusOk.
using InterpChromaPlainKernel = StatusCode (*)(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep,
                                               int32_t dx, int32_t dy, int32_t width, int32_t height);

// The kernels of the plain form make the last of its checks: a width that is
// not the kernel's own (the slot groups 0 and 2, 4 and 6, 8 to 14) or a height
// it does not serve gives StatusBadSize before anything is written.
template <int W, bool kH, bool kV>
StatusCode InterpChromaPlainKernel_8u(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int32_t dx,
                                      int32_t dy, int32_t width, int32_t height) {
    if (!ChromaSizeServedAt_8u<W>(width, height)) return StatusBadSize;
    chroma8::PredictBlock<W, kH, kV>(src, srcStep, dst, dstStep, dx, dy, height);
    return StatusOk;
}

// Slot (width & 12) | (dy ? 2 : 0) | (dx ? 1 : 0): slots 0..3 write 2 columns,
// 4..7 4, 8..11 and again 12..15 8; within a group 0 copy, 1 horizontal,
// 2 vertical, 3 both fractions.
inline constexpr int32_t InterpChromaSlot(int32_t width, int32_t dx, int32_t dy) {
    return (width & 12) | (dy != 0 ? 2 : 0) | (dx != 0 ? 1 : 0);
}

namespace chroma8 {
constexpr int SlotWidth(size_t slot) { return (slot >> 2) == 0 ? 2 : ((slot >> 2) == 1 ? 4 : 8); }

template <size_t... S>
constexpr std::array<InterpKernel, sizeof...(S)> MakeChromaTable(std::index_sequence<S...>) {
    return {&InterpChromaKernel_8u<SlotWidth(S), (S & 1) != 0, (S & 2) != 0>...};
}
template <size_t... S>
constexpr std::array<InterpChromaPlainKernel, sizeof...(S)> MakeChromaPlainTable(std::index_sequence<S...>) {
    return {&InterpChromaPlainKernel_8u<SlotWidth(S), (S & 1) != 0, (S & 2) != 0>...};
}
}  // namespace chroma8

inline constexpr std::array<InterpKernel, 16> InterpChromaKernels_8u =
    chroma8::MakeChromaTable(std::make_index_sequence<16>());

// The same kernels in the plain export's argument form, in the same slots.
inline constexpr std::array<InterpChromaPlainKernel, 16> InterpChromaPlainKernels_8u =
    chroma8::MakeChromaPlainTable(std::make_index_sequence<16>());

// The twelve kernels by name: width, then Copy, H (horizontal fraction only),
// V (vertical only) or HV (both).
inline constexpr auto InterpChroma2Copy_8u = &InterpChromaKernel_8u<2, false, false>;
inline constexpr auto InterpChroma2H_8u = &InterpChromaKernel_8u<2, true, false>;
inline constexpr auto InterpChroma2V_8u = &InterpChromaKernel_8u<2, false, true>;
inline constexpr auto InterpChroma2HV_8u = &InterpChromaKernel_8u<2, true, true>;
inline constexpr auto InterpChroma4Copy_8u = &InterpChromaKernel_8u<4, false, false>;
inline constexpr auto InterpChroma4H_8u = &InterpChromaKernel_8u<4, true, false>;
inline constexpr auto InterpChroma4V_8u = &InterpChromaKernel_8u<4, false, true>;
inline constexpr auto InterpChroma4HV_8u = &InterpChromaKernel_8u<4, true, true>;
inline constexpr auto InterpChroma8Copy_8u = &InterpChromaKernel_8u<8, false, false>;
inline constexpr auto InterpChroma8H_8u = &InterpChromaKernel_8u<8, true, false>;
inline constexpr auto InterpChroma8V_8u = &InterpChromaKernel_8u<8, false, true>;
inline constexpr auto InterpChroma8HV_8u = &InterpChromaKernel_8u<8, true, true>;

}  // namespace zvopix
