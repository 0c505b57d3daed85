// 4:2:2 to 4:2:0 conversion with rotation: the exports and the kernels.
//
// Rotations 0 and 3 walk the picture a row pair at a time, 16 pixels per step
// (3 reverses each stored row). Rotations 1 and 2 move 16x16 tiles through a
// byte transpose, luma and each chroma plane on their own grid. Where a row or
// tile does not divide the picture, the last step overlaps the one before and
// stores the same values again; pictures too small for one step go sample by
// sample.
#include "postproc/convert_422_to_420.h"

#include "zvopix/postproc.h"

namespace zvopix {
namespace {

// Destination (row, column) of sample (y, x) on a cols x rows grid.
template <int kRotation>
ZVOPIX_INLINE void Rotated(int32_t y, int32_t x, int32_t cols, int32_t rows, int32_t& dy, int32_t& dx) {
    if constexpr (kRotation == 0) dy = y, dx = x;
    else if constexpr (kRotation == 1) dy = cols - 1 - x, dx = y;
    else if constexpr (kRotation == 2) dy = x, dx = rows - 1 - y;
    else dy = rows - 1 - y, dx = cols - 1 - x;
}

template <int kRotation>
ZVOPIX_INLINE void Put(uint8_t* plane, int32_t pitch, int32_t y, int32_t x, int32_t cols, int32_t rows, uint8_t v) {
    int32_t dy, dx;
    Rotated<kRotation>(y, x, cols, rows, dy, dx);
    Row(plane, pitch, dy)[dx] = v;
}

// One 2x2 block of pixels at source (y, x), y and x even.
template <class Source, int kRotation>
ZVOPIX_INLINE void ConvertBlock2x2(const Source& s, const Planes420& d, int32_t y, int32_t x, int32_t w, int32_t h) {
    for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 2; ++i) Put<kRotation>(d.y, d.yPitch, y + j, x + i, w, h, s.Y(y + j, x + i));
    const int32_t cx = x / 2, cy = y / 2;
    Put<kRotation>(d.cb, d.cbPitch, cy, cx, w / 2, h / 2,
                   static_cast<uint8_t>((s.Cb(y, cx) + s.Cb(y + 1, cx) + 1) >> 1));
    Put<kRotation>(d.cr, d.crPitch, cy, cx, w / 2, h / 2,
                   static_cast<uint8_t>((s.Cr(y, cx) + s.Cr(y + 1, cx) + 1) >> 1));
}

// Reverses the order within each 8-byte half.
ZVOPIX_INLINE __m128i ReverseHalves(__m128i v) {
    return _mm_shuffle_epi8(v, _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8));
}

// Pixels x .. x+15 of rows y and y+1, rotation 0 or 3.
template <class Source, int kRotation>
ZVOPIX_INLINE void ConvertRowPair16(const Source& s, const Planes420& d, int32_t y, int32_t x, int32_t w, int32_t h) {
    const __m128i y0 = s.Y16(y, x), y1 = s.Y16(y + 1, x);
    const __m128i c = _mm_avg_epu8(s.CbCr8(y, x / 2), s.CbCr8(y + 1, x / 2));
    if constexpr (kRotation == 0) {
        simd::Store16(Row(d.y, d.yPitch, y) + x, y0);
        simd::Store16(Row(d.y, d.yPitch, y + 1) + x, y1);
        simd::Store8(Row(d.cb, d.cbPitch, y / 2) + x / 2, c);
        simd::Store8(Row(d.cr, d.crPitch, y / 2) + x / 2, _mm_srli_si128(c, 8));
    } else {
        simd::Store16(Row(d.y, d.yPitch, h - 1 - y) + (w - 16 - x), simd::ReverseBytes(y0));
        simd::Store16(Row(d.y, d.yPitch, h - 2 - y) + (w - 16 - x), simd::ReverseBytes(y1));
        const __m128i r = ReverseHalves(c);
        simd::Store8(Row(d.cb, d.cbPitch, h / 2 - 1 - y / 2) + (w / 2 - 8 - x / 2), r);
        simd::Store8(Row(d.cr, d.crPitch, h / 2 - 1 - y / 2) + (w / 2 - 8 - x / 2), _mm_srli_si128(r, 8));
    }
}

// A transposed 16x16 tile (t[j] holds source column x0+j, rows y0 .. y0+15) stored
// at its rotated place on a cols x rows grid.
template <int kRotation>
ZVOPIX_INLINE void StoreTile(const __m128i t[16], uint8_t* plane, int32_t pitch, int32_t y0, int32_t x0, int32_t cols,
                             int32_t rows) {
    for (int32_t j = 0; j < 16; ++j) {
        if constexpr (kRotation == 1) simd::Store16(Row(plane, pitch, cols - 1 - x0 - j) + y0, t[j]);
        else simd::Store16(Row(plane, pitch, x0 + j) + (rows - 16 - y0), simd::ReverseBytes(t[j]));
    }
}

// Tile origins along one axis: steps of 16, the last one flush with the end.
ZVOPIX_INLINE int32_t NextTile(int32_t at, int32_t size) {
    return at + 16 < size && at + 32 > size ? size - 16 : at + 16;
}

template <class Source, int kRotation>
void ConvertTiles(const Source& s, const Planes420& d, int32_t w, int32_t h) {
    for (int32_t y0 = 0; y0 < h; y0 = NextTile(y0, h)) {
        for (int32_t x0 = 0; x0 < w; x0 = NextTile(x0, w)) {
            __m128i t[16];
            for (int32_t i = 0; i < 16; ++i) t[i] = s.Y16(y0 + i, x0);
            simd::Transpose16x16_8(t);
            StoreTile<kRotation>(t, d.y, d.yPitch, y0, x0, w, h);
        }
    }
    const int32_t cw = w / 2, ch = h / 2;
    for (int32_t cy0 = 0; cy0 < ch; cy0 = NextTile(cy0, ch)) {
        for (int32_t cx0 = 0; cx0 < cw; cx0 = NextTile(cx0, cw)) {
            __m128i cb[16], cr[16];
            for (int32_t i = 0; i < 16; ++i) {
                const int32_t y = 2 * (cy0 + i);
                const __m128i a = _mm_avg_epu8(s.CbCr8(y, cx0), s.CbCr8(y + 1, cx0));
                const __m128i b = _mm_avg_epu8(s.CbCr8(y, cx0 + 8), s.CbCr8(y + 1, cx0 + 8));
                cb[i] = _mm_unpacklo_epi64(a, b);
                cr[i] = _mm_unpackhi_epi64(a, b);
            }
            simd::Transpose16x16_8(cb);
            StoreTile<kRotation>(cb, d.cb, d.cbPitch, cy0, cx0, cw, ch);
            simd::Transpose16x16_8(cr);
            StoreTile<kRotation>(cr, d.cr, d.crPitch, cy0, cx0, cw, ch);
        }
    }
}

}  // namespace

template <class Source, int kRotation>
void Convert422To420(const Source& s, const Planes420& d, int32_t w, int32_t h) {
    if constexpr (kRotation == 0 || kRotation == 3) {
        if (w < 16) {
            for (int32_t y = 0; y < h; y += 2)
                for (int32_t x = 0; x < w; x += 2) ConvertBlock2x2<Source, kRotation>(s, d, y, x, w, h);
            return;
        }
        for (int32_t y = 0; y < h; y += 2)
            for (int32_t x = 0; x < w; x = x + 16 < w && x + 32 > w ? w - 16 : x + 16)
                ConvertRowPair16<Source, kRotation>(s, d, y, x, w, h);
    } else {
        if (w < 32 || h < 32) {
            for (int32_t y = 0; y < h; y += 2)
                for (int32_t x = 0; x < w; x += 2) ConvertBlock2x2<Source, kRotation>(s, d, y, x, w, h);
            return;
        }
        ConvertTiles<Source, kRotation>(s, d, w, h);
    }
}

template void Convert422To420<PackedCbYCr422, 0>(const PackedCbYCr422&, const Planes420&, int32_t, int32_t);
template void Convert422To420<PackedCbYCr422, 1>(const PackedCbYCr422&, const Planes420&, int32_t, int32_t);
template void Convert422To420<PackedCbYCr422, 2>(const PackedCbYCr422&, const Planes420&, int32_t, int32_t);
template void Convert422To420<PackedCbYCr422, 3>(const PackedCbYCr422&, const Planes420&, int32_t, int32_t);
template void Convert422To420<PlanarCbYCr422, 0>(const PlanarCbYCr422&, const Planes420&, int32_t, int32_t);
template void Convert422To420<PlanarCbYCr422, 1>(const PlanarCbYCr422&, const Planes420&, int32_t, int32_t);
template void Convert422To420<PlanarCbYCr422, 2>(const PlanarCbYCr422&, const Planes420&, int32_t, int32_t);
template void Convert422To420<PlanarCbYCr422, 3>(const PlanarCbYCr422&, const Planes420&, int32_t, int32_t);

}  // namespace zvopix

using namespace zvopix;

namespace {

// The checks both forms share after their pointers, then the kernel.
template <class Source>
ZVOPIX_INLINE StatusCode Convert(const Source& s, RegionSize size, uint8_t* const* dst, const int32_t* dstPitch,
                                 int32_t rotation) {
    if (size.width < 2 || size.height < 2) return StatusBadSize;
    if (rotation < 0 || rotation > 3) return StatusBadArgument;
    const Planes420 d{dst[0], dst[1], dst[2], dstPitch[0], dstPitch[1], dstPitch[2]};
    Convert422To420Kernels<Source>[rotation](s, d, size.width & ~1, size.height & ~1);
    return ((size.width | size.height) & 1) ? StatusWarnOddSize : StatusOk;
}

}  // namespace

ZVOPIX_EXPORT StatusCode zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(const uint8_t* src, int32_t srcPitch, RegionSize size,
                                                                uint8_t* const* dst, const int32_t* dstPitch,
                                                                int32_t rotation) {
    if (!src || !dst || !dst[0] || !dst[1] || !dst[2]) return StatusNullPointer;
    if (!dstPitch) return StatusNullPointer;
    return Convert(PackedCbYCr422{src, srcPitch}, size, dst, dstPitch, rotation);
}

ZVOPIX_EXPORT StatusCode zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R(const uint8_t* const* src, const int32_t* srcPitch,
                                                              RegionSize size, uint8_t* const* dst,
                                                              const int32_t* dstPitch, int32_t rotation) {
    if (!src || !dst || !dst[0] || !dst[1] || !dst[2] || !src[0] || !src[1] || !src[2]) return StatusNullPointer;
    if (!dstPitch || !srcPitch) return StatusNullPointer;
    return Convert(PlanarCbYCr422{src[0], src[1], src[2], srcPitch[0], srcPitch[1], srcPitch[2]}, size, dst,
                   dstPitch, rotation);
}
