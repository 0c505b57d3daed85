// The SADs of the 4x4 or 8x8 sub-blocks of a 16x16 block against a
// full-sample reference, all written in one call: the kernels of
// core/sub_block_sad.cpp. The kernels check nothing.
#pragma once

#include <stdint.h>

#include <type_traits>

#include "core/base.h"
#include "core/sad.h"
#include "core/simd.h"

namespace zvopix {

// Entries of 8-bit blocks are 16-bit (at most 16320), of 16-bit blocks 32-bit.
template <class T>
using SubBlockSadEntry = std::conditional_t<sizeof(T) == 1, uint16_t, uint32_t>;

// (cur, curPitch, ref, refPitch, entries): pitches in bytes, entries in raster order.
template <class T>
using SubBlockSadKernel = StatusCode (*)(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch,
                                         SubBlockSadEntry<T>* out);

namespace subblocksad {

// One row of 16 samples; aligned loads where the caller's operands allow.
template <bool Aligned>
ZVOPIX_INLINE __m128i LoadRow16_8u(const uint8_t* p) {
    return Aligned ? simd::Load16Aligned(p) : simd::Load16(p);
}

// 8-bit samples, 4x4 sub-blocks: two rows interleaved in pieces of four samples
// make one psadbw cover two rows of one sub-block; a band of four rows leaves its
// four sums in the 32-bit lanes of one register.
template <bool Aligned>
ZVOPIX_INLINE void SubBlockSads4x4_8u(const uint8_t* cur, int32_t curPitch, const uint8_t* ref, int32_t refPitch,
                                      uint16_t* out) {
    __m128i bands[4];
    for (int band = 0; band < 4; ++band) {
        __m128i left = _mm_setzero_si128();   // sub-blocks 0 and 1 of the band, one per 64-bit lane
        __m128i right = _mm_setzero_si128();  // sub-blocks 2 and 3
        for (int y = 4 * band; y < 4 * band + 4; y += 2) {
            const __m128i c0 = LoadRow16_8u<Aligned>(Row(cur, curPitch, y));
            const __m128i c1 = LoadRow16_8u<Aligned>(Row(cur, curPitch, y + 1));
            const __m128i r0 = LoadRow16_8u<Aligned>(Row(ref, refPitch, y));
            const __m128i r1 = LoadRow16_8u<Aligned>(Row(ref, refPitch, y + 1));
            left = _mm_add_epi32(left, _mm_sad_epu8(_mm_unpacklo_epi32(c0, c1), _mm_unpacklo_epi32(r0, r1)));
            right = _mm_add_epi32(right, _mm_sad_epu8(_mm_unpackhi_epi32(c0, c1), _mm_unpackhi_epi32(r0, r1)));
        }
        bands[band] = _mm_packs_epi32(left, right);  // 32-bit lanes: the band's sums in order
    }
    simd::Store16(out, _mm_packs_epi32(bands[0], bands[1]));
    simd::Store16(out + 8, _mm_packs_epi32(bands[2], bands[3]));
}

// 8-bit samples, 8x8 sub-blocks: rows y and y + 8 side by side, one psadbw lane
// per sub-block.
template <bool Aligned>
ZVOPIX_INLINE void SubBlockSads8x8_8u(const uint8_t* cur, int32_t curPitch, const uint8_t* ref, int32_t refPitch,
                                      uint16_t* out) {
    __m128i upper = _mm_setzero_si128();
    __m128i lower = _mm_setzero_si128();
    for (int y = 0; y < 8; ++y) {
        upper = _mm_add_epi32(upper, _mm_sad_epu8(LoadRow16_8u<Aligned>(Row(cur, curPitch, y)),
                                                  LoadRow16_8u<Aligned>(Row(ref, refPitch, y))));
        lower = _mm_add_epi32(lower, _mm_sad_epu8(LoadRow16_8u<Aligned>(Row(cur, curPitch, y + 8)),
                                                  LoadRow16_8u<Aligned>(Row(ref, refPitch, y + 8))));
    }
    const __m128i sums = _mm_packs_epi32(upper, lower);  // 32-bit lanes: top-left, top-right, bottom-left, bottom-right
    simd::Store8(out, _mm_packs_epi32(sums, sums));
}

// 16-bit samples: the left and right eight columns of a row are one register
// each; pair sums of biased absolute differences gather per sub-block and
// phaddd folds them into one 32-bit lane per sub-block.
template <int Sub>
ZVOPIX_INLINE void SubBlockSads_16u(const uint16_t* cur, int32_t curPitch, const uint16_t* ref, int32_t refPitch,
                                    uint32_t* out) {
    constexpr int kBands = 16 / Sub;
    __m128i bands[kBands];  // per band: pair sums of its left sub-blocks, then of its right ones
    for (int band = 0; band < kBands; ++band) {
        __m128i left = _mm_setzero_si128();
        __m128i right = _mm_setzero_si128();
        for (int y = Sub * band; y < Sub * band + Sub; ++y) {
            const uint16_t* c = Row(cur, curPitch, y);
            const uint16_t* r = Row(ref, refPitch, y);
            left = _mm_add_epi32(left, simd::AbsDiffPairsBiased_16u(simd::Load16(c), simd::Load16(r)));
            right = _mm_add_epi32(right, simd::AbsDiffPairsBiased_16u(simd::Load16(c + 8), simd::Load16(r + 8)));
        }
        bands[band] = _mm_hadd_epi32(left, right);
    }
    const __m128i bias = _mm_set1_epi32(32768 * Sub * Sub);
    if constexpr (Sub == 4) {
        for (int band = 0; band < kBands; ++band) simd::Store16(out + 4 * band, _mm_add_epi32(bands[band], bias));
    } else {
        simd::Store16(out, _mm_add_epi32(_mm_hadd_epi32(bands[0], bands[1]), bias));
    }
}

}  // namespace subblocksad

// The SADs of the Sub x Sub blocks of a 16x16 block in raster order.
template <class T, int Sub>
StatusCode SADBlock16x16Sub(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch, SubBlockSadEntry<T>* out) {
    if constexpr (sizeof(T) == 2) {
        subblocksad::SubBlockSads_16u<Sub>(cur, curPitch, ref, refPitch, out);
    } else {
        const bool aligned = ((reinterpret_cast<uintptr_t>(cur) | reinterpret_cast<uintptr_t>(ref) |
                               static_cast<uint32_t>(curPitch) | static_cast<uint32_t>(refPitch)) & 15) == 0;
        if constexpr (Sub == 4) {
            if (aligned) subblocksad::SubBlockSads4x4_8u<true>(cur, curPitch, ref, refPitch, out);
            else subblocksad::SubBlockSads4x4_8u<false>(cur, curPitch, ref, refPitch, out);
        } else {
            if (aligned) subblocksad::SubBlockSads8x8_8u<true>(cur, curPitch, ref, refPitch, out);
            else subblocksad::SubBlockSads8x8_8u<false>(cur, curPitch, ref, refPitch, out);
        }
    }
    return StatusOk;
}

inline constexpr SubBlockSadKernel<uint16_t> SADBlock16x16Sub4x4_16u32u = &SADBlock16x16Sub<uint16_t, 4>;
inline constexpr SubBlockSadKernel<uint8_t> SADBlock16x16Sub4x4_8u16u = &SADBlock16x16Sub<uint8_t, 4>;
inline constexpr SubBlockSadKernel<uint16_t> SADBlock16x16Sub8x8_16u32u = &SADBlock16x16Sub<uint16_t, 8>;
inline constexpr SubBlockSadKernel<uint8_t> SADBlock16x16Sub8x8_8u16u = &SADBlock16x16Sub<uint8_t, 8>;

}  // namespace zvopix
