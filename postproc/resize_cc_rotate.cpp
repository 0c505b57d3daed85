// Reduction of packed 4:2:2 to 16-bit RGB with rotation: the export and the
// kernels.
//
// Eight output pixels (four pairs) go at a time. Their source span is 16*z bytes
// of each block row, z registers. Every cascade of the averaging is a rounding
// byte average of a register with itself shifted by a pair distance, so the
// pairing orders come out exactly: zoom 2 averages across pixels (shift 2) and
// groups (shift 4), then the two rows; zoom 4 averages pixels two apart (shift 4)
// then neighbours (shift 2), groups one apart (shift 4) then two apart (shift 8),
// then rows in pairs; zoom 8 averages the eight rows first, then pixels four,
// two and one apart (shifts 8, 4, 2) and groups two then one apart (shifts 8, 4),
// the pair's two halves last. The results sit at fixed byte positions of each
// register, gathered by byte shuffles. The colour matrix runs in 32-bit lanes.
// Columns that do not fill eight pixels, and a single last column, go one pair
// or pixel at a time.
#include "postproc/resize_cc_rotate.h"

#include <array>

#include "core/simd.h"
#include "zvopix/postproc.h"

namespace zvopix {
namespace {

ZVOPIX_INLINE int32_t Avg(int32_t a, int32_t b) { return (a + b + 1) >> 1; }

// ---- the colour matrix ----

struct PixelFormat {
    int32_t gShift, gMax, rShift;
};

ZVOPIX_INLINE PixelFormat FormatOf(int32_t format) { return format == 0 ? PixelFormat{12, 63, 11} : PixelFormat{13, 31, 10}; }

ZVOPIX_INLINE uint16_t ToRgb(int32_t y, int32_t cb, int32_t cr, const PixelFormat& f) {
    const int32_t y1 = 1192 * y - 19072;
    cb -= 128;
    cr -= 128;
    const int32_t r = Clip3(0, 31, (y1 + 1634 * cr) >> 13);
    const int32_t b = Clip3(0, 31, (y1 + 2065 * cb) >> 13);
    const int32_t g = Clip3(0, f.gMax, (y1 - 401 * cb - 833 * cr) >> f.gShift);
    return static_cast<uint16_t>((r << f.rShift) | (g << 5) | b);
}

struct VectorFormat {
    __m128i gMax, gShift, rShift;
};

ZVOPIX_INLINE VectorFormat VectorFormatOf(const PixelFormat& f) {
    return {_mm_set1_epi16(static_cast<int16_t>(f.gMax)), _mm_cvtsi32_si128(f.gShift), _mm_cvtsi32_si128(f.rShift)};
}

// Eight pixels: Y in bytes 0-7, the four pair chromas in bytes 0-3 of cb and cr.
ZVOPIX_INLINE __m128i ToRgb8(__m128i y8, __m128i cb4, __m128i cr4, const VectorFormat& f) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i k128 = _mm_set1_epi16(128);
    const __m128i y = _mm_unpacklo_epi8(y8, zero);
    const __m128i cb = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(cb4, cb4), zero), k128);
    const __m128i cr = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_unpacklo_epi8(cr4, cr4), zero), k128);
    const __m128i bias = _mm_set1_epi32(-19072);
    const __m128i kYCr = _mm_set1_epi32((1634 << 16) | 1192);
    const __m128i kYCb = _mm_set1_epi32((2065 << 16) | 1192);
    const __m128i kYCbG = _mm_set1_epi32((0xFFFF & -401) << 16 | 1192);
    const __m128i kCrG = _mm_set1_epi32(0xFFFF & -833);
    const __m128i ycrLo = _mm_unpacklo_epi16(y, cr), ycrHi = _mm_unpackhi_epi16(y, cr);
    const __m128i ycbLo = _mm_unpacklo_epi16(y, cb), ycbHi = _mm_unpackhi_epi16(y, cb);
    const __m128i crLo = _mm_unpacklo_epi16(cr, zero), crHi = _mm_unpackhi_epi16(cr, zero);
    const __m128i rLo = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(ycrLo, kYCr), bias), 13);
    const __m128i rHi = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(ycrHi, kYCr), bias), 13);
    const __m128i bLo = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(ycbLo, kYCb), bias), 13);
    const __m128i bHi = _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(ycbHi, kYCb), bias), 13);
    const __m128i gLo = _mm_sra_epi32(
        _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(ycbLo, kYCbG), _mm_madd_epi16(crLo, kCrG)), bias), f.gShift);
    const __m128i gHi = _mm_sra_epi32(
        _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(ycbHi, kYCbG), _mm_madd_epi16(crHi, kCrG)), bias), f.gShift);
    const __m128i k31 = _mm_set1_epi16(31);
    const __m128i r = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(rLo, rHi), zero), k31);
    const __m128i b = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(bLo, bHi), zero), k31);
    const __m128i g = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(gLo, gHi), zero), f.gMax);
    return _mm_or_si128(_mm_or_si128(_mm_sll_epi16(r, f.rShift), _mm_slli_epi16(g, 5)), b);
}

// ---- stores at the rotated place ----

ZVOPIX_INLINE uint8_t* ValueAt(uint16_t* dst, int32_t pitch, int32_t row, int32_t col) {
    return Row(reinterpret_cast<uint8_t*>(dst), pitch, row) + 2 * static_cast<ptrdiff_t>(col);
}

template <int kRotation>
ZVOPIX_INLINE void PutValue(uint16_t* dst, int32_t pitch, int32_t oy, int32_t ox, int32_t cols, int32_t rows,
                            uint16_t v) {
    int32_t row, col;
    if constexpr (kRotation == 0) row = oy, col = ox;
    else if constexpr (kRotation == 1) row = cols - 1 - ox, col = oy;
    else if constexpr (kRotation == 2) row = ox, col = rows - 1 - oy;
    else row = rows - 1 - oy, col = cols - 1 - ox;
    StoreUnaligned(ValueAt(dst, pitch, row, col), v);
}

// Values of output columns ox .. ox+7 of row oy.
template <int kRotation>
ZVOPIX_INLINE void PutValues8(uint16_t* dst, int32_t pitch, int32_t oy, int32_t ox, int32_t cols, int32_t rows,
                              __m128i v) {
    if constexpr (kRotation == 0) {
        simd::Store16(ValueAt(dst, pitch, oy, ox), v);
    } else if constexpr (kRotation == 3) {
        const __m128i r = _mm_shuffle_epi8(v, _mm_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1));
        simd::Store16(ValueAt(dst, pitch, rows - 1 - oy, cols - 8 - ox), r);
    } else {
        alignas(16) uint16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
        for (int32_t j = 0; j < 8; ++j) PutValue<kRotation>(dst, pitch, oy, ox + j, cols, rows, lanes[j]);
    }
}

// ---- one output pair or single pixel, sample by sample ----

struct BlockRows {
    const uint8_t* src;
    int32_t pitch;
    int32_t row0;  // first source row of the block row
    ZVOPIX_INLINE int32_t Y(int32_t k, int32_t p) const { return Row(src, pitch, row0 + k)[2 * p + 1]; }
    ZVOPIX_INLINE int32_t C(int32_t k, int32_t g, int32_t c) const { return Row(src, pitch, row0 + k)[4 * g + c]; }
};

// Y of output column ox, averaged as a member of a pair.
template <int kZoom>
int32_t AverageY(const BlockRows& b, int32_t ox) {
    const int32_t p = kZoom * ox;
    if constexpr (kZoom == 2) {
        return Avg(Avg(b.Y(0, p), b.Y(0, p + 1)), Avg(b.Y(1, p), b.Y(1, p + 1)));
    } else if constexpr (kZoom == 4) {
        int32_t r[4];
        for (int32_t k = 0; k < 4; ++k)
            r[k] = Avg(Avg(b.Y(k, p), b.Y(k, p + 2)), Avg(b.Y(k, p + 1), b.Y(k, p + 3)));
        return Avg(Avg(r[0], r[1]), Avg(r[2], r[3]));
    } else {
        int32_t v[8];
        for (int32_t j = 0; j < 8; ++j) {
            auto s = [&](int32_t k) { return b.Y(k, p + j); };
            v[j] = Avg(Avg(Avg(s(0), s(1)), Avg(s(2), s(3))), Avg(Avg(s(4), s(5)), Avg(s(6), s(7))));
        }
        return Avg(Avg(Avg(v[0], v[4]), Avg(v[2], v[6])), Avg(Avg(v[1], v[5]), Avg(v[3], v[7])));
    }
}

// Chroma c (0 Cb, 2 Cr) of output pair k, averaged.
template <int kZoom>
int32_t AveragePairC(const BlockRows& b, int32_t k, int32_t c) {
    const int32_t g = kZoom * k;
    if constexpr (kZoom == 2) {
        return Avg(Avg(b.C(0, g, c), b.C(0, g + 1, c)), Avg(b.C(1, g, c), b.C(1, g + 1, c)));
    } else if constexpr (kZoom == 4) {
        int32_t q[4];
        for (int32_t r = 0; r < 4; ++r)
            q[r] = Avg(Avg(b.C(r, g, c), b.C(r, g + 1, c)), Avg(b.C(r, g + 2, c), b.C(r, g + 3, c)));
        return Avg(Avg(q[0], q[1]), Avg(q[2], q[3]));
    } else {
        int32_t v[8];
        for (int32_t j = 0; j < 8; ++j) {
            auto s = [&](int32_t r) { return b.C(r, g + j, c); };
            v[j] = Avg(Avg(Avg(s(0), s(1)), Avg(s(2), s(3))), Avg(Avg(s(4), s(5)), Avg(s(6), s(7))));
        }
        return Avg(Avg(Avg(v[0], v[2]), Avg(v[1], v[3])), Avg(Avg(v[4], v[6]), Avg(v[5], v[7])));
    }
}

// A single last pixel, averaged by its own rules.
template <int kZoom>
void AverageSingle(const BlockRows& b, int32_t ox, int32_t& y, int32_t& cb, int32_t& cr) {
    const int32_t p = kZoom * ox, g = (kZoom / 2) * ox;
    if constexpr (kZoom == 2) {
        y = AverageY<2>(b, ox);
        cb = Avg(b.C(0, g, 0), b.C(1, g, 0));
        cr = Avg(b.C(0, g, 2), b.C(1, g, 2));
    } else {
        constexpr int32_t kGroups = kZoom / 2, kHalf = kZoom / 2;
        int32_t ys = 0, cbs = 0, crs = 0;
        for (int32_t k = 0; k < kZoom; ++k) {
            int32_t rowY = 0;
            for (int32_t j = 0; j < kZoom; ++j) rowY += b.Y(k, p + j);
            ys += (rowY + kHalf) / kZoom;
            if constexpr (kZoom == 4) {
                cbs += Avg(b.C(k, g, 0), b.C(k, g + 1, 0));
                crs += Avg(b.C(k, g, 2), b.C(k, g + 1, 2));
            } else {
                int32_t rowCb = 0, rowCr = 0;
                for (int32_t j = 0; j < kGroups; ++j) rowCb += b.C(k, g + j, 0), rowCr += b.C(k, g + j, 2);
                cbs += (rowCb + 2) >> 2;
                crs += (rowCr + 2) >> 2;
            }
        }
        y = (ys + kHalf) / kZoom;
        cb = (cbs + kHalf) / kZoom;
        cr = (crs + kHalf) / kZoom;
    }
}

// ---- eight output pixels at a time ----

// Byte shuffle that moves byte `from + step * i` of a register to byte `to + i`,
// for i < count; every other byte becomes zero.
constexpr std::array<int8_t, 16> GatherMask(int from, int step, int count, int to) {
    std::array<int8_t, 16> m{};
    for (int i = 0; i < 16; ++i) m[i] = -1;
    for (int i = 0; i < count; ++i) m[to + i] = static_cast<int8_t>(from + step * i);
    return m;
}

template <int kFrom, int kStep, int kCount, int kTo>
ZVOPIX_INLINE __m128i Gather(__m128i v) {
    alignas(16) static constexpr std::array<int8_t, 16> kMask = GatherMask(kFrom, kStep, kCount, kTo);
    return _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(kMask.data())));
}

ZVOPIX_INLINE __m128i Half(__m128i a, __m128i b) { return _mm_avg_epu8(a, b); }
template <int kBytes>
ZVOPIX_INLINE __m128i WithShifted(__m128i v) {
    return _mm_avg_epu8(v, _mm_srli_si128(v, kBytes));
}

// Y of output pixels 0..7 in bytes 0-7, and the four pair chromas in bytes 0-3
// of cb and cr, from the span of eight outputs starting at byte `at` of rows
// row0 .. row0+z-1.
template <int kZoom, bool kAverage>
ZVOPIX_INLINE void Reduce8(const uint8_t* src, int32_t pitch, int32_t row0, ptrdiff_t at, __m128i& y, __m128i& cb,
                           __m128i& cr) {
    constexpr int kRegs = kZoom;                 // registers per block row
    constexpr int kOutputsPerReg = 8 / kZoom;    // output pixels per register
    __m128i hy[kRegs], hc[kRegs];
    for (int m = 0; m < kRegs; ++m) {
        auto load = [&](int k) { return simd::Load16(Row(src, pitch, row0 + k) + at + 16 * m); };
        if constexpr (!kAverage) {
            hy[m] = hc[m] = load(0);
        } else if constexpr (kZoom == 2) {
            const __m128i r0 = load(0), r1 = load(1);
            hy[m] = Half(WithShifted<2>(r0), WithShifted<2>(r1));
            hc[m] = Half(WithShifted<4>(r0), WithShifted<4>(r1));
        } else if constexpr (kZoom == 4) {
            __m128i ry[4], rc[4];
            for (int k = 0; k < 4; ++k) {
                const __m128i t = WithShifted<4>(load(k));
                ry[k] = WithShifted<2>(t);
                rc[k] = WithShifted<8>(t);
            }
            hy[m] = Half(Half(ry[0], ry[1]), Half(ry[2], ry[3]));
            hc[m] = Half(Half(rc[0], rc[1]), Half(rc[2], rc[3]));
        } else {
            const __m128i v = Half(Half(Half(load(0), load(1)), Half(load(2), load(3))),
                                   Half(Half(load(4), load(5)), Half(load(6), load(7))));
            const __m128i t = WithShifted<4>(WithShifted<8>(v));
            hy[m] = WithShifted<2>(t);
            hc[m] = t;
        }
    }
    // Y of the register's outputs sits at bytes 1, 1 + 2z, ...
    y = _mm_setzero_si128();
    cb = _mm_setzero_si128();
    cr = _mm_setzero_si128();
    if constexpr (kZoom == 2) {
        y = _mm_or_si128(Gather<1, 4, 4, 0>(hy[0]), Gather<1, 4, 4, 4>(hy[1]));
        cb = _mm_or_si128(Gather<0, 8, 2, 0>(hc[0]), Gather<0, 8, 2, 2>(hc[1]));
        cr = _mm_or_si128(Gather<2, 8, 2, 0>(hc[0]), Gather<2, 8, 2, 2>(hc[1]));
    } else if constexpr (kZoom == 4) {
        y = _mm_or_si128(_mm_or_si128(Gather<1, 8, 2, 0>(hy[0]), Gather<1, 8, 2, 2>(hy[1])),
                         _mm_or_si128(Gather<1, 8, 2, 4>(hy[2]), Gather<1, 8, 2, 6>(hy[3])));
        const __m128i c01 = _mm_unpacklo_epi8(hc[0], hc[1]), c23 = _mm_unpacklo_epi8(hc[2], hc[3]);
        const __m128i c = _mm_unpacklo_epi16(c01, c23);  // bytes 4i + j: byte i of register j
        cb = Gather<0, 1, 4, 0>(c);
        cr = Gather<8, 1, 4, 0>(c);
    } else {
        static_assert(kOutputsPerReg == 1);
        const __m128i y01 = _mm_unpacklo_epi8(hy[0], hy[1]), y23 = _mm_unpacklo_epi8(hy[2], hy[3]);
        const __m128i y45 = _mm_unpacklo_epi8(hy[4], hy[5]), y67 = _mm_unpacklo_epi8(hy[6], hy[7]);
        const __m128i ya = _mm_unpacklo_epi16(y01, y23), yb = _mm_unpacklo_epi16(y45, y67);
        y = _mm_or_si128(Gather<4, 1, 4, 0>(ya), Gather<4, 1, 4, 4>(yb));
        __m128i p[4];
        for (int i = 0; i < 4; ++i) p[i] = kAverage ? Half(hc[2 * i], hc[2 * i + 1]) : hc[2 * i];
        const __m128i c01 = _mm_unpacklo_epi8(p[0], p[1]), c23 = _mm_unpacklo_epi8(p[2], p[3]);
        const __m128i c = _mm_unpacklo_epi16(c01, c23);
        cb = Gather<0, 1, 4, 0>(c);
        cr = Gather<8, 1, 4, 0>(c);
    }
}

template <int kZoom, bool kAverage, int kRotation>
void ReduceRows(const uint8_t* src, int32_t srcPitch, uint16_t* dst, int32_t dstPitch, int32_t cols, int32_t rows,
                const PixelFormat& format) {
    const VectorFormat vf = VectorFormatOf(format);
    const int32_t pairs = cols / 2;
    for (int32_t oy = 0; oy < rows; ++oy) {
        const BlockRows b{src, srcPitch, kZoom * oy};
        int32_t ox = 0;
        for (; ox + 8 <= cols; ox += 8) {
            __m128i y, cb, cr;
            Reduce8<kZoom, kAverage>(src, srcPitch, kZoom * oy, 2 * static_cast<ptrdiff_t>(kZoom) * ox, y, cb, cr);
            PutValues8<kRotation>(dst, dstPitch, oy, ox, cols, rows, ToRgb8(y, cb, cr, vf));
        }
        for (int32_t k = ox / 2; k < pairs; ++k) {
            int32_t y0, y1, cb, cr;
            if constexpr (kAverage) {
                y0 = AverageY<kZoom>(b, 2 * k);
                y1 = AverageY<kZoom>(b, 2 * k + 1);
                cb = AveragePairC<kZoom>(b, k, 0);
                cr = AveragePairC<kZoom>(b, k, 2);
            } else {
                y0 = b.Y(0, kZoom * 2 * k);
                y1 = b.Y(0, kZoom * (2 * k + 1));
                cb = b.C(0, kZoom * k, 0);
                cr = b.C(0, kZoom * k, 2);
            }
            PutValue<kRotation>(dst, dstPitch, oy, 2 * k, cols, rows, ToRgb(y0, cb, cr, format));
            PutValue<kRotation>(dst, dstPitch, oy, 2 * k + 1, cols, rows, ToRgb(y1, cb, cr, format));
        }
        if (cols & 1) {
            const int32_t last = cols - 1;
            int32_t y, cb, cr;
            if constexpr (kAverage) {
                AverageSingle<kZoom>(b, last, y, cb, cr);
            } else {
                y = b.Y(0, kZoom * last);
                cb = b.C(0, (kZoom / 2) * last, 0);
                cr = b.C(0, (kZoom / 2) * last, 2);
            }
            PutValue<kRotation>(dst, dstPitch, oy, last, cols, rows, ToRgb(y, cb, cr, format));
        }
    }
}

template <int kZoom, bool kAverage>
void ReduceRotated(const uint8_t* src, int32_t srcPitch, uint16_t* dst, int32_t dstPitch, int32_t cols, int32_t rows,
                   const PixelFormat& f, int32_t rotation) {
    switch (rotation) {
        case 0: return ReduceRows<kZoom, kAverage, 0>(src, srcPitch, dst, dstPitch, cols, rows, f);
        case 1: return ReduceRows<kZoom, kAverage, 1>(src, srcPitch, dst, dstPitch, cols, rows, f);
        case 2: return ReduceRows<kZoom, kAverage, 2>(src, srcPitch, dst, dstPitch, cols, rows, f);
        default: return ReduceRows<kZoom, kAverage, 3>(src, srcPitch, dst, dstPitch, cols, rows, f);
    }
}

}  // namespace

template <int kZoom>
void ResizeCCRotate(const uint8_t* src, int32_t srcPitch, uint16_t* dst, int32_t dstPitch, int32_t w, int32_t h,
                    int32_t interpolation, int32_t format, int32_t rotation) {
    const PixelFormat f = FormatOf(format);
    if (interpolation == 2) ReduceRotated<kZoom, true>(src, srcPitch, dst, dstPitch, w / kZoom, h / kZoom, f, rotation);
    else ReduceRotated<kZoom, false>(src, srcPitch, dst, dstPitch, w / kZoom, h / kZoom, f, rotation);
}

template void ResizeCCRotate<2>(const uint8_t*, int32_t, uint16_t*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                int32_t);
template void ResizeCCRotate<4>(const uint8_t*, int32_t, uint16_t*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                int32_t);
template void ResizeCCRotate<8>(const uint8_t*, int32_t, uint16_t*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                int32_t);

}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiResizeCCRotate_8u_C2R(const uint8_t* src, int32_t srcPitch, RegionSize size,
                                                   uint16_t* dst, int32_t dstPitch, int32_t zoom,
                                                   int32_t interpolation, int32_t format, int32_t rotation) {
    if (!src || !dst) return StatusNullPointer;
    if (zoom > size.width || zoom > size.height) return StatusBadSize;
    if (zoom != 2 && zoom != 4 && zoom != 8) return StatusBadZoomFactor;
    if (interpolation != 1 && interpolation != 2) return StatusBadInterpolation;
    if (rotation < 0 || rotation > 3) return StatusBadArgument;
    ResizeCCRotateKernels[ResizeCCRotateSlot(zoom)](src, srcPitch, dst, dstPitch, size.width, size.height,
                                                    interpolation, format, rotation);
    return ((size.width | size.height) & 1) ? StatusWarnOddSize : StatusOk;
}
