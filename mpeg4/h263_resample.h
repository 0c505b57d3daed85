// H.263 reference picture resampling: the current picture's corners displaced
// by four corner vectors, every sample position in between by bilinear
// interpolation of the displacements over power-of-two virtual sizes, and the
// reference sampled there bilinearly at 1/2 or 1/16 sample.
//
// The per-row and per-sample terms are 32-bit values formed with unsigned
// (wrapping) arithmetic, so no warp parameter can overflow a signed value;
// sample coordinates are compared in 64 bits, so no position reads outside a
// plane: clip behaviour clamps each coordinate, the fill modes take the fill value.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

namespace rprs {

// A plane to sample, and its fill value (negative: clamp to the edge).
struct Source {
    const uint8_t* base;
    int32_t pitch, width, height, fill;
};

// a >> k on the 32-bit value for any k >= 0 (0 or -1 once k passes 31).
ZVOPIX_INLINE int32_t Shift(uint32_t a, int32_t k) { return static_cast<int32_t>(a) >> (k > 31 ? 31 : k); }

// a //> k: add 2^(k-1), subtract 1 for a negative a, shift by k.
ZVOPIX_INLINE int32_t RoundShift(uint32_t a, int32_t k) {
    const uint32_t half = static_cast<uint32_t>(uint64_t{1} << (k - 1));
    return Shift(a + half - (static_cast<int32_t>(a) < 0 ? 1u : 0u), k);
}

// a // b for b > 0, halves away from zero.
ZVOPIX_INLINE int64_t RoundDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b / 2) / b : (a - b / 2) / b; }

ZVOPIX_INLINE int32_t At(const Source& p, int64_t x, int64_t y) {
    if (p.fill >= 0) {
        if (x < 0 || y < 0 || x >= p.width || y >= p.height) return p.fill;
    } else {
        x = x < 0 ? 0 : (x >= p.width ? p.width - 1 : x);
        y = y < 0 ? 0 : (y >= p.height ? p.height - 1 : y);
    }
    return Row(p.base, p.pitch, static_cast<int32_t>(y))[x];
}

// The displacement terms of one warp, per component (0 horizontal, 1 vertical).
struct Warp {
    uint32_t a00[2], bH[2], bV[2], bHV[2];
    uint32_t hv, vv;  // H' and V'
    int32_t m, n, s;
    uint32_t half;    // 2^(m + 5 - s)
    int32_t k;        // m + 6 - s
    int32_t offset;   // S * S / 2 - 1 + rounding
};

// One row of count samples of plane `src` into dst: `chroma` takes the
// displacements at half scale. y' = 2j + 1.
ZVOPIX_INLINE void ResampleRow(const Warp& w, const Source& src, uint8_t* dst, int32_t count, int32_t j, bool chroma) {
    const uint32_t yp = 2 * static_cast<uint32_t>(j) + 1;
    const uint32_t span = chroma ? w.vv : 2 * w.vv;
    const int32_t shift = chroma ? w.n : w.n + 1;
    const uint32_t width = chroma ? w.hv : 2 * w.hv;
    uint32_t l[2], r[2];
    for (int c = 0; c < 2; ++c) {
        l[c] = static_cast<uint32_t>(RoundShift(w.a00[c] * (span - yp) + w.bV[c] * yp, shift));
        r[c] = static_cast<uint32_t>(RoundShift(w.bH[c] * (span - yp) + w.bHV[c] * yp, shift));
    }
    // The numerators at x' = 1, growing by constant steps along the row.
    uint32_t nx = l[0] * (width - 1) + r[0] + w.half;
    uint32_t ny = l[1] * (width - 1) + r[1] + 64 * w.hv * static_cast<uint32_t>(j) + w.half;
    const uint32_t dx = 2 * (r[0] - l[0]) + 64 * w.hv, dy = 2 * (r[1] - l[1]);
    const int32_t S = 1 << w.s, mask = S - 1;
    for (int32_t i = 0; i < count; ++i, nx += dx, ny += dy) {
        const int32_t X = Shift(nx, w.k), Y = Shift(ny, w.k);
        const int64_t x0 = X >> w.s, y0 = Y >> w.s;
        const int32_t fx = X & mask, fy = Y & mask;
        const int32_t a = At(src, x0, y0), b = At(src, x0 + 1, y0), c = At(src, x0, y0 + 1),
                      d = At(src, x0 + 1, y0 + 1);
        dst[i] = static_cast<uint8_t>(
            ((S - fy) * ((S - fx) * a + fx * b) + fy * ((S - fx) * c + fx * d) + w.offset) >> (2 * w.s));
    }
}

}  // namespace rprs

// (srcY, srcCb, srcCr with their pitch and the luma size; dstY, dstCb, dstCr
// likewise; warp parameters in half luma samples; accuracy, rounding bit 0,
// and the three fill values, negative for clip behaviour): one pass over the
// destination, each chroma row beside the luma row of its index.
inline StatusCode Resample_H263_8u(const uint8_t* srcY, int32_t srcYPitch, int32_t srcWidth, int32_t srcHeight,
                                   const uint8_t* srcCb, int32_t srcCbPitch, const uint8_t* srcCr,
                                   int32_t srcCrPitch, uint8_t* dstY, int32_t dstYPitch, int32_t dstWidth,
                                   int32_t dstHeight, uint8_t* dstCb, int32_t dstCbPitch, uint8_t* dstCr,
                                   int32_t dstCrPitch, const int16_t* p, int32_t accuracy, int32_t rounding,
                                   const int32_t fill[3]) {
    using namespace rprs;
    Warp w;
    const int64_t W = dstWidth, H = dstHeight;
    w.m = 0;
    while ((int64_t{1} << w.m) < W) ++w.m;
    w.n = 0;
    while ((int64_t{1} << w.n) < H) ++w.n;
    const int64_t hv = int64_t{1} << w.m, vv = int64_t{1} << w.n;
    w.hv = static_cast<uint32_t>(hv);
    w.vv = static_cast<uint32_t>(vv);
    w.s = accuracy == 0 ? 1 : 4;
    w.half = static_cast<uint32_t>(uint64_t{1} << (w.m + 5 - w.s));
    w.k = w.m + 6 - w.s;
    w.offset = (1 << (2 * w.s)) / 2 - 1 + rounding;
    const int64_t dw = 32 * (int64_t{srcWidth} - W), dh = 32 * (int64_t{srcHeight} - H);
    const int64_t a00[2] = {16 * int64_t{p[0]}, 16 * int64_t{p[1]}};
    const int64_t aH0[2] = {dw + 16 * (int64_t{p[0]} + p[2]), 16 * (int64_t{p[1]} + p[3])};
    const int64_t a0V[2] = {16 * (int64_t{p[0]} + p[4]), dh + 16 * (int64_t{p[1]} + p[5])};
    const int64_t aHV[2] = {dw + 16 * (int64_t{p[0]} + p[2] + p[4] + p[6]),
                            dh + 16 * (int64_t{p[1]} + p[3] + p[5] + p[7])};
    for (int c = 0; c < 2; ++c) {
        const int64_t top = (W - hv) * a00[c] + hv * aH0[c];
        w.a00[c] = static_cast<uint32_t>(a00[c]);
        w.bH[c] = static_cast<uint32_t>(RoundDiv(top, W));
        w.bV[c] = static_cast<uint32_t>(RoundDiv((H - vv) * a00[c] + vv * a0V[c], H));
        w.bHV[c] = static_cast<uint32_t>(
            RoundDiv((H - vv) * top + vv * ((W - hv) * a0V[c] + hv * aHV[c]), W * H));
    }
    const Source y{srcY, srcYPitch, srcWidth, srcHeight, fill[0]};
    const Source cb{srcCb, srcCbPitch, srcWidth / 2, srcHeight / 2, fill[1]};
    const Source cr{srcCr, srcCrPitch, srcWidth / 2, srcHeight / 2, fill[2]};
    for (int32_t j = 0; j < dstHeight; ++j) {
        ResampleRow(w, y, Row(dstY, dstYPitch, j), dstWidth, j, false);
        if (j < dstHeight / 2) {
            ResampleRow(w, cb, Row(dstCb, dstCbPitch, j), dstWidth / 2, j, true);
            ResampleRow(w, cr, Row(dstCr, dstCrPitch, j), dstWidth / 2, j, true);
        }
    }
    return StatusOk;
}

}  // namespace zvopix
