/*
 * Computes global motion vectors, brightness scaling and sprite warps directly from mapping
 * coefficients. For a warp, the public functions describe their planes to RefWarpPlanes, which has
 * Positions fill one source position per block sample, in sixteenths, and then interpolates each
 * plane at those positions. Cb and Cr therefore share one set of positions. Sums that must wrap go
 * through W, so intermediate 64-bit values are cut to 32 bits at fixed points.
 */
#include "tests/support/ref_mpeg4_warp.h"

#include "core/base.h"

#include <math.h>

namespace zvopix::test {
namespace {

// 32-bit wrapping arithmetic, as the functions define their sums.
int32_t W(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

int16_t Clip(int32_t v, const AffineMapping& m) {
    return static_cast<int16_t>(v < m.mvMin ? m.mvMin : (v < m.mvMax ? v : m.mvMax));
}

}  // namespace

void RefGlobalMV(const AffineMapping& m, int32_t xOffset, int32_t yOffset, int16_t* vx, int16_t* vy) {
    // s is the number of position units per sample, and rho the shift from sixteenths to those
    // units: accuracy 0 gives s = 2 and rho = 3.
    const int32_t rho = 3 - m.accuracy, s = 2 << m.accuracy, k = m.accuracy + 8 - m.quarter;
    const int32_t shift = m.shift > 31 ? 31 : m.shift;
    const int32_t half = m.shift > 0 ? W(int64_t{1} << (m.shift - 1)) : 0;
    // The sample's own position is subtracted up front for all 256 samples: 16 rows of 0 + 1 + ...
    // + 15 = 120 give the 1920.
    int32_t sx = W(256 * int64_t{W((m.x0 >> rho) - int64_t{s} * xOffset)} - 1920 * s);
    int32_t sy = W(256 * int64_t{W((m.y0 >> rho) - int64_t{s} * yOffset)} - 1920 * s);
    for (int by = 0; by < 16; ++by)
        for (int bx = 0; bx < 16; ++bx) {
            // The mapped position is rounded and shifted per sample before it is added; summing
            // first would lose that rounding.
            sx = W(int64_t{sx} + (W(int64_t{m.dFdx} * (xOffset + bx) + int64_t{m.dFdy} * (yOffset + by) + half) >> shift));
            sy = W(int64_t{sy} + (W(int64_t{m.dGdx} * (xOffset + bx) + int64_t{m.dGdy} * (yOffset + by) + half) >> shift));
        }
    *vx = Clip(W(int64_t{sx} - (sx < 0) + (1 << (k - 1))) >> k, m);
    *vy = Clip(W(int64_t{sy} - (sy < 0) + (1 << (k - 1))) >> k, m);
}

void RefSpriteBrightness(uint8_t* p, int32_t pitch, int32_t width, int32_t height, int32_t change) {
    // Turns a percentage into 1024ths, rounded to nearest for both signs as the division
    // truncates. A change of 10 gives 102, so a sample of 100 becomes (100 * 1126 + 520) >> 10 =
    // 110.
    const int32_t q = change >= 0 ? (1024 * change + 50) / 100 : (1024 * change - 50) / 100;
    const int32_t factor = 1024 + q;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t& v = Row(p, pitch, y)[x];
            const int32_t r = (v * factor + 520) >> 10;
            v = static_cast<uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
        }
}

namespace {

// maxX and maxY are the last readable column and row, not sizes.
struct RefPlane {
    const uint8_t* src;
    int32_t pitch, maxX, maxY;
};

uint8_t RefSample(const RefPlane& p, int64_t u, int64_t v, int32_t offset) {
    const int64_t xi = u >> 4, yi = v >> 4;
    const int64_t fx = u & 15, fy = v & 15;
    // Outside the plane both columns collapse to the edge column, so the fraction has no effect
    // there; at maxX this also avoids reading column maxX + 1. Rows work the same way.
    const int64_t c0 = xi < 0 ? 0 : (xi >= p.maxX ? p.maxX : xi), c1 = xi < 0 ? 0 : (xi >= p.maxX ? p.maxX : xi + 1);
    const int64_t r0 = yi < 0 ? 0 : (yi >= p.maxY ? p.maxY : yi), r1 = yi < 0 ? 0 : (yi >= p.maxY ? p.maxY : yi + 1);
    const auto at = [&](int64_t c, int64_t r) -> int64_t { return p.src[r * p.pitch + c]; };
    const int64_t a = at(c0, r0), b = at(c1, r0), c = at(c0, r1), d = at(c1, r1);
    const int64_t top = 16 * a + (b - a) * fx, bottom = 16 * c + (d - c) * fx;
    // The two blends scale by 16 each, hence >> 8. At a whole position with offset 128 the sample
    // comes back unchanged.
    return static_cast<uint8_t>((16 * top + (bottom - top) * fy + offset) >> 8);
}

// Limits the count to 0..31, the valid range for a 32-bit shift.
int32_t Shr(int32_t v, int64_t k) { return v >> (k < 0 ? 0 : (k > 31 ? 31 : k)); }

// Rounds halves away from zero, with a tiny bias for quotients just short of a half. NaN, as from
// 0 times infinity when the denominator is 0, gives 0, and values out of range saturate before the
// cast.
int32_t RoundQ(double q) {
    if (isnan(q)) return 0;
    const double t = q >= 0 ? q + 0.5000000001 : q - 0.5000000001;
    if (t >= 2147483648.0) return INT32_MAX;
    if (t <= -2147483649.0) return INT32_MIN;
    return static_cast<int32_t>(t);
}

// The positions (u, v) in sixteenths of every block sample, row by row.
void Positions(const PlaneRect& rect, const SpriteWarpRecord& r, bool chroma, int64_t* us, int64_t* vs) {
    const PlaneRect& sp = chroma ? r.chromaRect : r.spriteRect;
    const int64_t rho = 3 - r.accuracy, s = 2 << r.accuracy, m = r.shift - rho;
    const double* c = r.perspective;
    double fRow = 0, gRow = 0, dRow = 0;
    for (int64_t by = 0; by < rect.height; ++by) {
        double f = fRow, g = gRow, d = dRow;
        for (int64_t bx = 0; bx < rect.width; ++bx) {
            const int64_t x = rect.x + bx, y = rect.y + by;
            int64_t u = 0, v = 0;
            if (r.numPoints == 0) {
                u = 16 * (x - sp.x), v = 16 * (y - sp.y);
            } else if (r.numPoints == 1) {
                const int64_t tx = chroma ? r.chromaX : r.x0, ty = chroma ? r.chromaY : r.y0;
                const int64_t ox = x - sp.x + (tx >> 4) - (chroma ? r.i0 / 2 : r.i0);
                const int64_t oy = y - sp.y + (ty >> 4) - (chroma ? r.j0 / 2 : r.j0);
                // Whole and fractional parts recombine to 16 * (x - sp.x - i0) + tx, also for
                // negative tx: -5 splits into -16 and 11.
                u = 16 * ox + (tx & 15), v = 16 * oy + (ty & 15);
            } else if (r.numPoints < 4 && !chroma) {
                // The numerator holds sixteenths scaled by 2^m, so m must not be negative: shift
                // has to be at least 3 - accuracy.
                const int32_t fn = W((int64_t{1} << m) * (int64_t{r.x0} - 16 * sp.x) + int64_t{r.dFdx} * (x - r.i0) +
                                     int64_t{r.dFdy} * (y - r.j0) + r.roundingHalf);
                const int32_t gn = W((int64_t{1} << m) * (int64_t{r.y0} - 16 * sp.y) + int64_t{r.dGdx} * (x - r.i0) +
                                     int64_t{r.dGdy} * (y - r.j0) + r.roundingHalf);
                // Clearing the low rho bits snaps the position to the accuracy grid; accuracy 0
                // leaves multiples of 8, which are half samples.
                u = Shr(fn, m) & ~((1 << rho) - 1), v = Shr(gn, m) & ~((1 << rho) - 1);
            } else if (r.numPoints < 4) {
                const int64_t I = 4 * x - 2 * int64_t{r.i0} + 1, J = 4 * y - 2 * int64_t{r.j0} + 1;
                // Powers from 2^32 up vanish in 32-bit wrapping, so 0 stands in for them.
                const auto p2 = [](int64_t k) -> int64_t { return k < 32 ? int64_t{1} << k : 0; };
                const int32_t fc = W(W(int64_t{r.dFdx} * I) + W(int64_t{r.dFdy} * J) + W(p2(m + 1) * (int64_t{r.x0} - 8)) +
                                     p2(r.shift + 1) - W(p2(m + 6) * sp.x));
                const int32_t gc = W(W(int64_t{r.dGdx} * I) + W(int64_t{r.dGdy} * J) + W(p2(m + 1) * (int64_t{r.y0} - 8)) +
                                     p2(r.shift + 1) - W(p2(m + 6) * sp.y));
                u = Shr(fc, m + 2) & ~((1 << rho) - 1), v = Shr(gc, m + 2) & ~((1 << rho) - 1);
            } else {
                // Perspective: numerators and denominator from the block corner, stepped.
                if (bx == 0 && by == 0) {
                    if (!chroma) {
                        const double X = static_cast<double>(x - r.i0), Y = static_cast<double>(y - r.j0);
                        fRow = c[0] * X + c[1] * Y + c[2];
                        gRow = c[3] * X + c[4] * Y + c[5];
                        dRow = c[6] * X + c[7] * Y + c[9];
                    } else {
                        const double I = static_cast<double>(4 * x - 2 * int64_t{r.i0} + 1);
                        const double J = static_cast<double>(4 * y - 2 * int64_t{r.j0} + 1);
                        // The chroma numerator is 4 * N - 2 * s * D and the denominator 8 * D, for
                        // luma numerator N and denominator D. Their quotient is (N / D - s / 2) /
                        // 2: the luma position less half a sample, halved.
                        const double t = static_cast<double>(s) * (2 * c[9] + (c[6] * I + c[7] * J));
                        dRow = 4 * (c[6] * I + c[7] * J) + 8 * c[9];
                        fRow = 2 * c[0] * I + 2 * c[1] * J + 4 * c[2] - t;
                        gRow = 2 * c[3] * I + 2 * c[4] * J + 4 * c[5] - t;
                    }
                    f = fRow, g = gRow, d = dRow;
                }
                // Multiplying by the reciprocal rounds twice, so it is not interchangeable with f
                // / d.
                const double q = 1.0 / d;
                u = int64_t{RoundQ(f * q)} * (int64_t{1} << rho) - 16 * int64_t{sp.x};
                v = int64_t{RoundQ(g * q)} * (int64_t{1} << rho) - 16 * int64_t{sp.y};
                const double ds = static_cast<double>(s);
                f += chroma ? 8 * c[0] - 4 * c[6] * ds : c[0];
                g += chroma ? 8 * c[3] - 4 * c[6] * ds : c[3];
                d += chroma ? 16 * c[6] : c[6];
            }
            us[by * rect.width + bx] = u;
            vs[by * rect.width + bx] = v;
        }
        // Row starts are stepped separately, so additions along one row do not carry over into the
        // next.
        if (r.numPoints == 4) {
            const double ds = static_cast<double>(s);
            fRow += chroma ? 8 * c[1] - 4 * c[7] * ds : c[1];
            gRow += chroma ? 8 * c[4] - 4 * c[7] * ds : c[4];
            dRow += chroma ? 16 * c[7] : c[7];
        }
    }
}

void RefWarpPlanes(const RefPlane* planes, uint8_t* const* dsts, const int32_t* pitches, int planeCount,
                   const PlaneRect& rect, const SpriteWarpRecord& r, bool chroma) {
    // An empty rectangle or a point count outside 0..4 leaves the destination untouched.
    if (rect.width <= 0 || rect.height <= 0 || r.numPoints < 0 || r.numPoints > 4) return;
    const size_t n = static_cast<size_t>(rect.width) * rect.height;
    int64_t* us = new int64_t[n];
    int64_t* vs = new int64_t[n];
    Positions(rect, r, chroma, us, vs);
    // Without points the positions are whole samples, so 128 reproduces the source exactly.
    const int32_t offset = r.numPoints == 0 ? 128 : r.bilinearOffset;
    for (int p = 0; p < planeCount; ++p)
        for (int64_t by = 0; by < rect.height; ++by)
            for (int64_t bx = 0; bx < rect.width; ++bx)
                dsts[p][by * pitches[p] + bx] =
                    RefSample(planes[p], us[by * rect.width + bx], vs[by * rect.width + bx], offset);
    delete[] us;
    delete[] vs;
}

}  // namespace

void RefWarpLuma(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, const PlaneRect& rect,
                 const SpriteWarpRecord& r) {
    const RefPlane plane = {src, srcPitch, r.spriteRect.width - 1, r.spriteRect.height - 1};
    uint8_t* dsts[1] = {dst};
    const int32_t pitches[1] = {dstPitch};
    RefWarpPlanes(&plane, dsts, pitches, 1, rect, r, false);
}

void RefWarpChroma(const uint8_t* srcCb, int32_t srcCbPitch, const uint8_t* srcCr, int32_t srcCrPitch,
                   uint8_t* dstCb, int32_t dstCbPitch, uint8_t* dstCr, int32_t dstCrPitch, const PlaneRect& rect,
                   const SpriteWarpRecord& r) {
    // Both chroma planes must have the size of chromaRect, since they share its limits.
    const int32_t mx = r.chromaRect.width - 1, my = r.chromaRect.height - 1;
    const RefPlane planes[2] = {{srcCb, srcCbPitch, mx, my}, {srcCr, srcCrPitch, mx, my}};
    uint8_t* dsts[2] = {dstCb, dstCr};
    const int32_t pitches[2] = {dstCbPitch, dstCrPitch};
    RefWarpPlanes(planes, dsts, pitches, 2, rect, r, true);
}

}  // namespace zvopix::test
