// Sprite and global motion compensation: luma and chroma predictions of any
// block size through a sprite warp record. Every destination sample maps to a
// position in sixteenths of a reference sample (unchanged, translated, affine
// or perspective), sampled bilinearly with the record's rounding; positions
// outside the reference rectangle take the nearest edge sample.
#pragma once

#include <math.h>
#include <stdint.h>

#include <utility>

#include "core/base.h"
#include "core/copy_block.h"
#include "core/simd.h"
#include "core/copy_region.h"
#include "mpeg4/mpeg4_warp_record.h"

namespace zvopix {

namespace warp {

// One reference plane: top-left sample, pitch and the last column and row.
struct Reference {
    const uint8_t* src;
    int32_t pitch;
    int32_t maxX, maxY;
};

ZVOPIX_INLINE int64_t Clamp64(int64_t v, int64_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); }

// The clamped columns (or rows) of a position's whole part: i < 0 takes 0
// twice, i >= last takes last twice.
ZVOPIX_INLINE void ClampPair(int64_t i, int32_t last, int32_t& first, int32_t& second) {
    if (i < 0) first = second = 0;
    else if (i >= last) first = second = last;
    else first = static_cast<int32_t>(i), second = first + 1;
}

// The bilinear sample at (u, v) sixteenths from the top-left sample, columns
// and rows clamped to the rectangle.
ZVOPIX_INLINE uint8_t Sample(const Reference& ref, int64_t u, int64_t v, int32_t offset) {
    const int64_t xi = u >> 4, yi = v >> 4;
    const int32_t fx = static_cast<int32_t>(u & 15), fy = static_cast<int32_t>(v & 15);
    int32_t c0, c1, r0, r1;
    ClampPair(xi, ref.maxX, c0, c1);
    ClampPair(yi, ref.maxY, r0, r1);
    const uint8_t* up = Row(ref.src, ref.pitch, r0);
    const uint8_t* down = Row(ref.src, ref.pitch, r1);
    const int32_t top = 16 * up[c0] + (up[c1] - up[c0]) * fx;
    const int32_t bottom = 16 * down[c0] + (down[c1] - down[c0]) * fx;
    return static_cast<uint8_t>((16 * top + (bottom - top) * fy + offset) >> 8);
}

// 2^k modulo 2^32.
ZVOPIX_INLINE int32_t Pow2Wrap(int32_t k) {
    return k >= 0 && k < 32 ? static_cast<int32_t>(uint32_t{1} << k) : 0;
}

// A shift count clamped to 0..31 (counts above 31 act as 31).
ZVOPIX_INLINE int32_t ShiftCount(int32_t k) { return k < 0 ? 0 : (k > 31 ? 31 : k); }

// A quotient rounded half away from zero (with the 1e-10 bias), saturated to
// 32 bits; NaN gives 0.
ZVOPIX_INLINE int32_t RoundQuotient(double q) {
    if (!(q == q)) return 0;
    const double t = q >= 0 ? q + 0.5000000001 : q - 0.5000000001;
    if (t >= 2147483648.0) return INT32_MAX;
    if (t <= -2147483649.0) return INT32_MIN;
    return static_cast<int32_t>(t);
}

// Whether a block at (ox, oy) from the reference's top-left sample lies inside it.
ZVOPIX_INLINE bool Inside(int64_t ox, int64_t oy, int32_t width, int32_t height, const Reference& ref) {
    return ox >= 0 && oy >= 0 && ox + width - 1 <= ref.maxX && oy + height - 1 <= ref.maxY;
}

// Eight bilinear samples from their gathered corners, in 16-bit lanes: the
// sums wrap, but their true values lie in 0..65408, so the result is exact.
ZVOPIX_INLINE __m128i Blend8(__m128i a, __m128i b, __m128i c, __m128i d, __m128i fx, __m128i fy, __m128i offset) {
    const __m128i top = _mm_add_epi16(_mm_slli_epi16(a, 4), _mm_mullo_epi16(_mm_sub_epi16(b, a), fx));
    const __m128i bottom = _mm_add_epi16(_mm_slli_epi16(c, 4), _mm_mullo_epi16(_mm_sub_epi16(d, c), fx));
    const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_slli_epi16(top, 4), _mm_mullo_epi16(_mm_sub_epi16(bottom, top), fy)),
                                      offset);
    return _mm_packus_epi16(_mm_srli_epi16(sum, 8), _mm_setzero_si128());
}

// Block samples of one or two planes, each at the position `pos.Next` gives:
// eight samples at a time (positions and gathers scalar, the blend in 16-bit
// lanes), the rest of a row one by one.
// Lane K of the corners of every plane and of the fractions: the sample at
// the next position.
template <int K, int Planes, class Position>
ZVOPIX_INLINE void GatherLane(const Reference* refs, Position& pos, __m128i* a, __m128i* b, __m128i* c, __m128i* d,
                              __m128i& fxs, __m128i& fys) {
    int64_t u, v;
    pos.Next(u, v);
    int32_t c0, c1, r0, r1;
    ClampPair(u >> 4, refs[0].maxX, c0, c1);
    ClampPair(v >> 4, refs[0].maxY, r0, r1);
    fxs = _mm_insert_epi16(fxs, static_cast<int>(u & 15), K);
    fys = _mm_insert_epi16(fys, static_cast<int>(v & 15), K);
    for (int p = 0; p < Planes; ++p) {
        const uint8_t* up = Row(refs[p].src, refs[p].pitch, r0);
        const uint8_t* down = Row(refs[p].src, refs[p].pitch, r1);
        a[p] = _mm_insert_epi16(a[p], up[c0], K);
        b[p] = _mm_insert_epi16(b[p], up[c1], K);
        c[p] = _mm_insert_epi16(c[p], down[c0], K);
        d[p] = _mm_insert_epi16(d[p], down[c1], K);
    }
}

template <int Planes, class Position, int... K>
ZVOPIX_INLINE void Gather8(const Reference* refs, Position& pos, __m128i* a, __m128i* b, __m128i* c, __m128i* d,
                           __m128i& fxs, __m128i& fys, std::integer_sequence<int, K...>) {
    (GatherLane<K, Planes>(refs, pos, a, b, c, d, fxs, fys), ...);
}

template <int Planes, class Position>
ZVOPIX_INLINE void Fill(const Reference* refs, uint8_t* const* dsts, const int32_t* dstPitches, int32_t width,
                        int32_t height, int32_t offset, Position pos) {
    uint8_t* rows[2] = {dsts[0], Planes > 1 ? dsts[1] : nullptr};
    const __m128i offsets = _mm_set1_epi16(static_cast<int16_t>(offset));
    for (int32_t by = 0; by < height; ++by) {
        pos.StartRow(by);
        int32_t bx = 0;
        for (; bx + 8 <= width; bx += 8) {
            __m128i fxs = _mm_setzero_si128(), fys = _mm_setzero_si128();
            __m128i a[2], b[2], c[2], d[2];
            for (int p = 0; p < Planes; ++p) a[p] = b[p] = c[p] = d[p] = _mm_setzero_si128();
            Gather8<Planes>(refs, pos, a, b, c, d, fxs, fys, std::make_integer_sequence<int, 8>{});
            for (int p = 0; p < Planes; ++p)
                simd::Store8(rows[p] + bx, Blend8(a[p], b[p], c[p], d[p], fxs, fys, offsets));
        }
        for (; bx < width; ++bx) {
            int64_t u, v;
            pos.Next(u, v);
            for (int p = 0; p < Planes; ++p) rows[p][bx] = Sample(refs[p], u, v, offset);
        }
        for (int p = 0; p < Planes; ++p) NextRow(rows[p], dstPitches[p]);
    }
}

// Whole-sample clamped copy (no motion), any block.
template <int Planes>
ZVOPIX_INLINE void ClampedCopy(const Reference* refs, uint8_t* const* dsts, const int32_t* dstPitches, int64_t ox,
                               int64_t oy, int32_t width, int32_t height) {
    for (int p = 0; p < Planes; ++p) {
        uint8_t* d = dsts[p];
        for (int32_t by = 0; by < height; ++by, NextRow(d, dstPitches[p])) {
            const uint8_t* s = Row(refs[p].src, refs[p].pitch, static_cast<int32_t>(Clamp64(oy + by, refs[p].maxY)));
            for (int32_t bx = 0; bx < width; ++bx) d[bx] = s[Clamp64(ox + bx, refs[p].maxX)];
        }
    }
}

// Translation by whole samples plus fractions (fx, fy) in sixteenths.
struct Translation {
    int64_t u0, v0, u, v;
    void StartRow(int32_t by) { u = u0, v = v0 + 16 * int64_t{by}; }
    void Next(int64_t& pu, int64_t& pv) { pu = u, pv = v, u += 16; }
};

// The affine numerators, stepped per sample and per row (32-bit wrapping).
struct Affine {
    uint32_t fRow, gRow, fStepX, gStepX, fStepY, gStepY;
    int32_t downShift, mask;  // downShift within 0..31
    uint32_t f, g;
    void StartRow(int32_t by) {
        f = fRow + fStepY * static_cast<uint32_t>(by);
        g = gRow + gStepY * static_cast<uint32_t>(by);
    }
    void Next(int64_t& pu, int64_t& pv) {
        pu = (static_cast<int32_t>(f) >> downShift) & mask;
        pv = (static_cast<int32_t>(g) >> downShift) & mask;
        f += fStepX, g += gStepX;
    }
};

// The perspective numerators and denominator in double, stepped per sample and
// per row; positions from the rounded quotients.
struct Perspective {
    double fRow, gRow, dRow, fStepX, gStepX, dStepX, fStepY, gStepY, dStepY;
    int32_t rho;
    int64_t u0, v0;
    double f, g, d;
    void StartRow(int32_t) { f = fRow, g = gRow, d = dRow, fRow += fStepY, gRow += gStepY, dRow += dStepY; }
    void Next(int64_t& pu, int64_t& pv) {
        const double r = 1.0 / d;
        pu = int64_t{RoundQuotient(f * r)} * (int64_t{1} << rho) - u0;
        pv = int64_t{RoundQuotient(g * r)} * (int64_t{1} << rho) - v0;
        f += fStepX, g += gStepX, d += dStepX;
    }
};

ZVOPIX_INLINE int32_t W32(int64_t v) { return Wrap32(v); }

// The warp of one (luma) or two (chroma, same positions) planes.
template <bool Chroma>
ZVOPIX_INLINE StatusCode WarpPlanes(const Reference* refs, uint8_t* const* dsts, const int32_t* dstPitches,
                                    const PlaneRect& rect, const SpriteWarpRecord& r) {
    constexpr int Planes = Chroma ? 2 : 1;
    if (rect.width <= 0 || rect.height <= 0) return StatusOk;
    const PlaneRect& sprite = Chroma ? r.chromaRect : r.spriteRect;
    const int64_t x = rect.x, y = rect.y;
    if (r.numPoints == 0) {
        const int64_t ox = x - sprite.x, oy = y - sprite.y;
        if (Inside(ox, oy, rect.width, rect.height, refs[0])) {
            for (int p = 0; p < Planes; ++p) {
                const uint8_t* s = Row(refs[p].src, refs[p].pitch, static_cast<int32_t>(oy)) + ox;
                if (!Chroma && rect.width == 16 && rect.height == 16)
                    CopyBlock16x16_8u(s, refs[p].pitch, dsts[p], dstPitches[p]);
                else if (Chroma && rect.width == 8 && rect.height == 8)
                    CopyBlock8x8_8u(s, refs[p].pitch, dsts[p], dstPitches[p]);
                else
                    CopyRegion_8u(s, refs[p].pitch, dsts[p], dstPitches[p], rect.width, rect.height);
            }
            return StatusOk;
        }
        ClampedCopy<Planes>(refs, dsts, dstPitches, ox, oy, rect.width, rect.height);
        return StatusOk;
    }
    const int32_t rho = 3 - (r.accuracy & 3), offset = r.bilinearOffset;
    if (r.numPoints == 1) {
        const int32_t tx = Chroma ? r.chromaX : r.x0, ty = Chroma ? r.chromaY : r.y0;
        const int64_t ox = x - sprite.x + (tx >> 4) - (Chroma ? r.i0 / 2 : r.i0);
        const int64_t oy = y - sprite.y + (ty >> 4) - (Chroma ? r.j0 / 2 : r.j0);
        const int32_t fx = tx & 15, fy = ty & 15;
        constexpr int32_t kFast = Chroma ? 8 : 16;
        if (rect.width == kFast && rect.height == kFast && (fx & 7) == 0 && (fy & 7) == 0 && ox >= 0 && oy >= 0 &&
            ox + kFast <= refs[0].maxX && oy + kFast <= refs[0].maxY) {
            const int32_t slot = AxesRoundingSlot((fy >> 2) + (fx >> 3), r.roundingFlag);
            for (int p = 0; p < Planes; ++p) {
                const uint8_t* s = Row(refs[p].src, refs[p].pitch, static_cast<int32_t>(oy)) + ox;
                (Chroma ? CopyBlock8x8Kernels : CopyBlock16x16Kernels)[slot](s, refs[p].pitch, dsts[p],
                                                                             dstPitches[p]);
            }
            return StatusOk;
        }
        Fill<Planes>(refs, dsts, dstPitches, rect.width, rect.height, offset,
                     Translation{16 * ox + fx, 16 * oy + fy, 0, 0});
        return StatusOk;
    }
    if (r.numPoints == 4) {
        const double* c = r.perspective;  // a, b, c, d, e, f, g, h, D, DWH
        Perspective pos{};
        pos.rho = rho;
        if (!Chroma) {
            const double X = static_cast<double>(x - r.i0), Y = static_cast<double>(y - r.j0);
            pos.fRow = c[0] * X + c[1] * Y + c[2];
            pos.gRow = c[3] * X + c[4] * Y + c[5];
            pos.dRow = c[6] * X + c[7] * Y + c[9];
            pos.fStepX = c[0], pos.gStepX = c[3], pos.dStepX = c[6];
            pos.fStepY = c[1], pos.gStepY = c[4], pos.dStepY = c[7];
        } else {
            const double s = static_cast<double>(2 << (r.accuracy & 3));
            const double I = static_cast<double>(4 * x - 2 * int64_t{r.i0} + 1);
            const double J = static_cast<double>(4 * y - 2 * int64_t{r.j0} + 1);
            const double gh = c[6] * I + c[7] * J, t = s * (2 * c[9] + gh);
            pos.dRow = 4 * gh + 8 * c[9];
            pos.fRow = 2 * c[0] * I + 2 * c[1] * J + 4 * c[2] - t;
            pos.gRow = 2 * c[3] * I + 2 * c[4] * J + 4 * c[5] - t;
            pos.dStepX = 16 * c[6], pos.fStepX = 8 * c[0] - 4 * c[6] * s, pos.gStepX = 8 * c[3] - 4 * c[6] * s;
            pos.dStepY = 16 * c[7], pos.fStepY = 8 * c[1] - 4 * c[7] * s, pos.gStepY = 8 * c[4] - 4 * c[7] * s;
        }
        pos.u0 = 16 * int64_t{sprite.x}, pos.v0 = 16 * int64_t{sprite.y};
        Fill<Planes>(refs, dsts, dstPitches, rect.width, rect.height, offset, pos);
        return StatusOk;
    }
    // 2 and 3 points.
    const int32_t m = r.shift - rho;
    Affine pos{};
    pos.mask = ~((1 << rho) - 1);
    if (!Chroma) {
        const int32_t dx = W32(x - r.i0), dy = W32(y - r.j0);
        pos.fRow = static_cast<uint32_t>(MulWrap(r.scale, W32(int64_t{r.x0} - 16 * int64_t{sprite.x}))) +
                   static_cast<uint32_t>(MulWrap(r.dFdx, dx)) + static_cast<uint32_t>(MulWrap(r.dFdy, dy)) +
                   static_cast<uint32_t>(r.roundingHalf);
        pos.gRow = static_cast<uint32_t>(MulWrap(r.scale, W32(int64_t{r.y0} - 16 * int64_t{sprite.y}))) +
                   static_cast<uint32_t>(MulWrap(r.dGdx, dx)) + static_cast<uint32_t>(MulWrap(r.dGdy, dy)) +
                   static_cast<uint32_t>(r.roundingHalf);
        pos.fStepX = static_cast<uint32_t>(r.dFdx), pos.gStepX = static_cast<uint32_t>(r.dGdx);
        pos.fStepY = static_cast<uint32_t>(r.dFdy), pos.gStepY = static_cast<uint32_t>(r.dGdy);
        pos.downShift = ShiftCount(m);
    } else {
        const int32_t I = W32(4 * x - 2 * int64_t{r.i0} + 1), J = W32(4 * y - 2 * int64_t{r.j0} + 1);
        const uint32_t common = static_cast<uint32_t>(Pow2Wrap(r.shift + 1));
        pos.fRow = static_cast<uint32_t>(MulWrap(r.dFdx, I)) + static_cast<uint32_t>(MulWrap(r.dFdy, J)) +
                   static_cast<uint32_t>(MulWrap(Pow2Wrap(m + 1), AddWrap(r.x0, -8))) + common -
                   static_cast<uint32_t>(MulWrap(Pow2Wrap(m + 6), sprite.x));
        pos.gRow = static_cast<uint32_t>(MulWrap(r.dGdx, I)) + static_cast<uint32_t>(MulWrap(r.dGdy, J)) +
                   static_cast<uint32_t>(MulWrap(Pow2Wrap(m + 1), AddWrap(r.y0, -8))) + common -
                   static_cast<uint32_t>(MulWrap(Pow2Wrap(m + 6), sprite.y));
        pos.fStepX = 4 * static_cast<uint32_t>(r.dFdx), pos.gStepX = 4 * static_cast<uint32_t>(r.dGdx);
        pos.fStepY = 4 * static_cast<uint32_t>(r.dFdy), pos.gStepY = 4 * static_cast<uint32_t>(r.dGdy);
        pos.downShift = ShiftCount(m + 2);
    }
    Fill<Planes>(refs, dsts, dstPitches, rect.width, rect.height, offset, pos);
    return StatusOk;
}

}  // namespace warp

// (src, srcPitch, dst, dstPitch, dstRect, record): the luma prediction of
// dstRect; src at the sprite rectangle's top-left sample, pitches in bytes.
inline StatusCode WarpLuma_MPEG4(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                                 const PlaneRect* dstRect, const SpriteWarpRecord* r) {
    const warp::Reference ref = {src, srcPitch, r->spriteRect.width - 1, r->spriteRect.height - 1};
    uint8_t* dsts[1] = {dst};
    const int32_t pitches[1] = {dstPitch};
    return warp::WarpPlanes<false>(&ref, dsts, pitches, *dstRect, *r);
}

// (srcCb, pitch, srcCr, pitch, dstCb, pitch, dstCr, pitch, dstRect, record):
// the Cb and Cr predictions of dstRect, both planes sampled at the same positions.
inline StatusCode WarpChroma_MPEG4(const uint8_t* srcCb, int32_t srcCbPitch, const uint8_t* srcCr,
                                   int32_t srcCrPitch, uint8_t* dstCb, int32_t dstCbPitch, uint8_t* dstCr,
                                   int32_t dstCrPitch, const PlaneRect* dstRect, const SpriteWarpRecord* r) {
    const int32_t maxX = r->chromaRect.width - 1, maxY = r->chromaRect.height - 1;
    const warp::Reference refs[2] = {{srcCb, srcCbPitch, maxX, maxY}, {srcCr, srcCrPitch, maxX, maxY}};
    uint8_t* dsts[2] = {dstCb, dstCr};
    const int32_t pitches[2] = {dstCbPitch, dstCrPitch};
    return warp::WarpPlanes<true>(refs, dsts, pitches, *dstRect, *r);
}

}  // namespace zvopix
