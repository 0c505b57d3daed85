// SSSE3 helpers shared by the kernels. Every load here reads exactly the bytes
// it names, so a kernel never touches memory past the edge of its block.
#pragma once

#include <tmmintrin.h>

#include "core/base.h"

namespace zvopix::simd {

ZVOPIX_INLINE __m128i Load4(const void* p) {
    int32_t v;
    memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}
ZVOPIX_INLINE __m128i Load8(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }
ZVOPIX_INLINE __m128i Load16(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
ZVOPIX_INLINE __m128i Load16Aligned(const void* p) { return _mm_load_si128(static_cast<const __m128i*>(p)); }

ZVOPIX_INLINE void Store4(void* p, __m128i v) {
    int32_t x = _mm_cvtsi128_si32(v);
    memcpy(p, &x, 4);
}
ZVOPIX_INLINE void Store8(void* p, __m128i v) { _mm_storel_epi64(static_cast<__m128i*>(p), v); }
ZVOPIX_INLINE void Store16(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
ZVOPIX_INLINE void Store16Aligned(void* p, __m128i v) { _mm_store_si128(static_cast<__m128i*>(p), v); }

// Nine bytes starting at p (the eighth byte's right neighbour included) as two
// registers: bytes 0..7 and bytes 1..8, without reading past byte 8.
ZVOPIX_INLINE void Load8Plus1(const uint8_t* p, __m128i& a, __m128i& b) {
    a = Load8(p);
    b = Load8(p + 1);
}

// Lanes of 1, formed in a register. On 32-bit position-independent builds a
// constant vector costs a PIC base (a thunk call and a register held), more
// than the two operations here in the small kernels that need one.
ZVOPIX_INLINE __m128i AllOnesBits() {
#if defined(__i386__)
    __m128i v;
    __asm__("pcmpeqb %0, %0" : "=x"(v));  // opaque to the compiler, so it is not turned back into a load
    return v;
#else
    return _mm_set1_epi8(-1);
#endif
}
ZVOPIX_INLINE __m128i OnesU8() { return _mm_abs_epi8(AllOnesBits()); }
ZVOPIX_INLINE __m128i OnesU16() { return _mm_srli_epi16(AllOnesBits(), 15); }

// 8-bit lanes widened to 16-bit lanes.
ZVOPIX_INLINE __m128i WidenLo8(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
ZVOPIX_INLINE __m128i WidenHi8(__m128i v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }

// Sum of the four 32-bit lanes.
ZVOPIX_INLINE int32_t HorizontalSum32(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(v);
}

// Sum of the two 64-bit halves produced by psadbw.
ZVOPIX_INLINE uint32_t SadTotal(__m128i v) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_add_epi32(v, _mm_srli_si128(v, 8))));
}

// Average of two byte vectors rounding halves down: pavgb rounds up, and the
// carried-in one is exactly the low bit of a ^ b.
ZVOPIX_INLINE __m128i AvgDownU8(__m128i a, __m128i b) {
    return _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), OnesU8()));
}

// Transpose of an 8x8 block of 16-bit lanes held in eight registers.
ZVOPIX_INLINE void Transpose8x8_16(__m128i& r0, __m128i& r1, __m128i& r2, __m128i& r3,
                                   __m128i& r4, __m128i& r5, __m128i& r6, __m128i& r7) {
    __m128i a0 = _mm_unpacklo_epi16(r0, r1), a1 = _mm_unpackhi_epi16(r0, r1);
    __m128i a2 = _mm_unpacklo_epi16(r2, r3), a3 = _mm_unpackhi_epi16(r2, r3);
    __m128i a4 = _mm_unpacklo_epi16(r4, r5), a5 = _mm_unpackhi_epi16(r4, r5);
    __m128i a6 = _mm_unpacklo_epi16(r6, r7), a7 = _mm_unpackhi_epi16(r6, r7);
    __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
    __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
    __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
    __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
    r0 = _mm_unpacklo_epi64(b0, b4); r1 = _mm_unpackhi_epi64(b0, b4);
    r2 = _mm_unpacklo_epi64(b1, b5); r3 = _mm_unpackhi_epi64(b1, b5);
    r4 = _mm_unpacklo_epi64(b2, b6); r5 = _mm_unpackhi_epi64(b2, b6);
    r6 = _mm_unpacklo_epi64(b3, b7); r7 = _mm_unpackhi_epi64(b3, b7);
}

// Transpose of a 4x4 block of 16-bit lanes held in the low halves of four registers.
ZVOPIX_INLINE void Transpose4x4_16(__m128i& r0, __m128i& r1, __m128i& r2, __m128i& r3) {
    __m128i a0 = _mm_unpacklo_epi16(r0, r1), a1 = _mm_unpacklo_epi16(r2, r3);
    __m128i b0 = _mm_unpacklo_epi32(a0, a1), b1 = _mm_unpackhi_epi32(a0, a1);
    r0 = b0; r1 = _mm_srli_si128(b0, 8); r2 = b1; r3 = _mm_srli_si128(b1, 8);
}

// |a - b| of 16 unsigned byte lanes.
ZVOPIX_INLINE __m128i AbsDiffU8x16(__m128i a, __m128i b) {
    return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
}

// All ones in the byte lanes where a < b (unsigned): b - a saturates to zero
// exactly where a >= b.
ZVOPIX_INLINE __m128i LessU8(__m128i a, __m128i b) {
    return _mm_xor_si128(_mm_cmpeq_epi8(_mm_subs_epu8(b, a), _mm_setzero_si128()), _mm_set1_epi8(-1));
}

// Lanes of `yes` where the mask is set, of `no` elsewhere.
ZVOPIX_INLINE __m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Transpose of a 16x16 block of bytes held in sixteen registers: four rounds of
// the perfect shuffle, each interleaving register i with register i+8.
ZVOPIX_INLINE void Transpose16x16_8(__m128i r[16]) {
    for (int round = 0; round < 4; ++round) {
        __m128i t[16];
        for (int i = 0; i < 8; ++i) {
            t[2 * i] = _mm_unpacklo_epi8(r[i], r[i + 8]);
            t[2 * i + 1] = _mm_unpackhi_epi8(r[i], r[i + 8]);
        }
        for (int i = 0; i < 16; ++i) r[i] = t[i];
    }
}

// The 16 bytes in reverse order.
ZVOPIX_INLINE __m128i ReverseBytes(__m128i v) {
    return _mm_shuffle_epi8(v, _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0));
}

}  // namespace zvopix::simd
