// 4:2:2 to planar 4:2:0 conversion with rotation: one kernel template over the
// source layout (packed Cb Y Cr Y, or three planes) and the rotation.
//
// Luma samples move unchanged; each chroma sample of the 4:2:0 planes is the
// rounded-up mean (a + b + 1) >> 1 of the two source rows of its pair. Only the
// even W x H part of the picture is read. Rotation r sends the luma sample at
// (y, x) to (y, x), (W-1-x, y), (x, H-1-y) or (H-1-y, W-1-x), and chroma samples
// likewise on the W/2 x H/2 grid.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

// Packed 4:2:2: each 4-byte group holds Cb, Y of pixel 2i, Cr, Y of pixel 2i+1.
struct PackedCbYCr422 {
    const uint8_t* src;
    int32_t pitch;

    ZVOPIX_INLINE uint8_t Y(int32_t y, int32_t x) const { return Row(src, pitch, y)[2 * x + 1]; }
    ZVOPIX_INLINE uint8_t Cb(int32_t y, int32_t cx) const { return Row(src, pitch, y)[4 * cx]; }
    ZVOPIX_INLINE uint8_t Cr(int32_t y, int32_t cx) const { return Row(src, pitch, y)[4 * cx + 2]; }
    // Luma of pixels x .. x+15 of row y (reads the row's bytes 2x .. 2x+31).
    ZVOPIX_INLINE __m128i Y16(int32_t y, int32_t x) const {
        const uint8_t* p = Row(src, pitch, y) + 2 * x;
        const __m128i lo = _mm_shuffle_epi8(simd::Load16(p), _mm_setr_epi8(1, 3, 5, 7, 9, 11, 13, 15, -1, -1, -1,
                                                                             -1, -1, -1, -1, -1));
        const __m128i hi = _mm_shuffle_epi8(simd::Load16(p + 16), _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 1,
                                                                                  3, 5, 7, 9, 11, 13, 15));
        return _mm_or_si128(lo, hi);
    }
    // Cb of chroma columns cx .. cx+7 in bytes 0-7, their Cr in bytes 8-15.
    ZVOPIX_INLINE __m128i CbCr8(int32_t y, int32_t cx) const {
        const uint8_t* p = Row(src, pitch, y) + 4 * cx;
        const __m128i lo = _mm_shuffle_epi8(simd::Load16(p), _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, 2, 6, 10, 14,
                                                                             -1, -1, -1, -1));
        const __m128i hi = _mm_shuffle_epi8(simd::Load16(p + 16), _mm_setr_epi8(-1, -1, -1, -1, 0, 4, 8, 12, -1, -1,
                                                                                  -1, -1, 2, 6, 10, 14));
        return _mm_or_si128(lo, hi);
    }
};

// Three planes (Cb, Y, Cr), each with its own pitch.
struct PlanarCbYCr422 {
    const uint8_t* cb;
    const uint8_t* y;
    const uint8_t* cr;
    int32_t cbPitch, yPitch, crPitch;

    ZVOPIX_INLINE uint8_t Y(int32_t r, int32_t x) const { return Row(y, yPitch, r)[x]; }
    ZVOPIX_INLINE uint8_t Cb(int32_t r, int32_t cx) const { return Row(cb, cbPitch, r)[cx]; }
    ZVOPIX_INLINE uint8_t Cr(int32_t r, int32_t cx) const { return Row(cr, crPitch, r)[cx]; }
    ZVOPIX_INLINE __m128i Y16(int32_t r, int32_t x) const { return simd::Load16(Row(y, yPitch, r) + x); }
    ZVOPIX_INLINE __m128i CbCr8(int32_t r, int32_t cx) const {
        return _mm_unpacklo_epi64(simd::Load8(Row(cb, cbPitch, r) + cx), simd::Load8(Row(cr, crPitch, r) + cx));
    }
};

// The three destination planes (Y, Cb, Cr) with their pitches.
struct Planes420 {
    uint8_t* y;
    uint8_t* cb;
    uint8_t* cr;
    int32_t yPitch, cbPitch, crPitch;
};

// (source, destination planes, W, H): W and H even and at least 2.
template <class Source>
using Convert422To420Kernel = void (*)(const Source& src, const Planes420& dst, int32_t w, int32_t h);

template <class Source, int kRotation>
void Convert422To420(const Source& src, const Planes420& dst, int32_t w, int32_t h);

#define ZVOPIX_DECLARE_CONVERT_422_TO_420(Source)                                                   \
    extern template void Convert422To420<Source, 0>(const Source&, const Planes420&, int32_t, int32_t); \
    extern template void Convert422To420<Source, 1>(const Source&, const Planes420&, int32_t, int32_t); \
    extern template void Convert422To420<Source, 2>(const Source&, const Planes420&, int32_t, int32_t); \
    extern template void Convert422To420<Source, 3>(const Source&, const Planes420&, int32_t, int32_t);
ZVOPIX_DECLARE_CONVERT_422_TO_420(PackedCbYCr422)
ZVOPIX_DECLARE_CONVERT_422_TO_420(PlanarCbYCr422)
#undef ZVOPIX_DECLARE_CONVERT_422_TO_420

// The kernels of one source layout by rotation code.
template <class Source>
inline constexpr Convert422To420Kernel<Source> Convert422To420Kernels[4] = {
    &Convert422To420<Source, 0>, &Convert422To420<Source, 1>, &Convert422To420<Source, 2>,
    &Convert422To420<Source, 3>};

}  // namespace zvopix
