/*
 * Warps a three-plane source picture into a destination of another size by bilinear sampling along
 * a displacement field. The corner displacements are formed once per axis, extended from the
 * destination size to the next powers of two, then blended for every output sample. The chroma
 * planes reuse the luma corners, and their smaller weights halve the displacement.
 */
#include "tests/support/ref_h263_resample.h"

#include "core/base.h"

namespace zvopix::test {
namespace {

int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Rounds to nearest with halves away from zero, for positive b: 3 over 2 gives 2 and -3 over 2
// gives -2.
int64_t Div(int64_t a, int64_t b) { return a >= 0 ? (a + b / 2) / b : (a - b / 2) / b; }

// The extra -1 for negative v sends halves away from zero: v = -2, k = 2 gives (-2 + 2 - 1) >> 2 =
// -1. k must be at least 1.
int32_t DivShift(int64_t a, int k) {
    const int32_t v = Wrap(a);
    return Wrap(int64_t{v} + (int64_t{1} << (k - 1)) - (v < 0 ? 1 : 0)) >> (k > 31 ? 31 : k);
}

}  // namespace

void RefResample_H263(const RefPicture& src, int32_t srcWidth, int32_t srcHeight, uint8_t* const dst[3],
                      const int32_t dstPitch[3], int32_t dstWidth, int32_t dstHeight, const int16_t p[8],
                      int32_t accuracy, int32_t rounding, const int32_t fill[3]) {
    const int64_t W = dstWidth, H = dstHeight;
    int m = 0, n = 0;
    while ((int64_t{1} << m) < W) ++m;
    while ((int64_t{1} << n) < H) ++n;
    const int64_t hv = int64_t{1} << m, vv = int64_t{1} << n;
    const int s = accuracy == 0 ? 1 : 4, S = 1 << s, k = m + 6 - s;
    const int64_t half = int64_t{1} << (m + 5 - s);
    int64_t a00[2], aH0[2], a0V[2], aHV[2], bH[2], bV[2], bHV[2];
    for (int c = 0; c < 2; ++c) {
        // Corner terms are in 1/32 luma sample. The size difference enters at the far edge of its
        // own axis, so an all-zero p scales the whole picture to fit.
        const int64_t d = c == 0 ? 32 * (int64_t{srcWidth} - W) : 32 * (int64_t{srcHeight} - H);
        a00[c] = 16 * p[c];
        aH0[c] = (c == 0 ? d : 0) + 16 * (p[c] + p[2 + c]);
        a0V[c] = (c == 1 ? d : 0) + 16 * (p[c] + p[4 + c]);
        aHV[c] = d + 16 * (p[c] + p[2 + c] + p[4 + c] + p[6 + c]);
        // Extends the edge linearly from W to hv: with W = 176, hv = 256 and a value rising from 0
        // to 32, 8192 / 176 rounds to 47.
        bH[c] = Div((W - hv) * a00[c] + hv * aH0[c], W);
        bV[c] = Div((H - vv) * a00[c] + vv * a0V[c], H);
        bHV[c] = Div((H - vv) * ((W - hv) * a00[c] + hv * aH0[c]) + vv * ((W - hv) * a0V[c] + hv * aHV[c]), W * H);
    }
    for (int plane = 0; plane < 3; ++plane) {
        const bool chroma = plane > 0;
        const int32_t pw = chroma ? srcWidth / 2 : srcWidth, ph = chroma ? srcHeight / 2 : srcHeight;
        const int32_t ow = chroma ? dstWidth / 2 : dstWidth, oh = chroma ? dstHeight / 2 : dstHeight;
        const int64_t hs = chroma ? hv : 2 * hv, vs = chroma ? vv : 2 * vv;
        const int sh = chroma ? n : n + 1;
        for (int32_t j = 0; j < oh; ++j)
            for (int32_t i = 0; i < ow; ++i) {
                const int64_t yp = 2 * j + 1, xp = 2 * i + 1;
                int32_t pos[2];
                for (int c = 0; c < 2; ++c) {
                    const int64_t l = DivShift(a00[c] * (vs - yp) + bV[c] * yp, sh);
                    const int64_t r = DivShift(bH[c] * (vs - yp) + bHV[c] * yp, sh);
                    pos[c] = Wrap(l * (hs - xp) + r * xp + 64 * hv * (c == 0 ? i : j) + half) >> (k > 31 ? 31 : k);
                }
                // Shift and mask also split negative positions: pos = -3 with s = 1 is sample -2
                // and fraction 1.
                const int64_t x0 = pos[0] >> s, y0 = pos[1] >> s;
                const int32_t fx = pos[0] & (S - 1), fy = pos[1] & (S - 1);
                auto at = [&](int64_t x, int64_t y) -> int32_t {
                    if (fill[plane] >= 0 && (x < 0 || y < 0 || x >= pw || y >= ph)) return fill[plane];
                    x = x < 0 ? 0 : (x >= pw ? pw - 1 : x);
                    y = y < 0 ? 0 : (y >= ph ? ph - 1 : y);
                    return Row(src.plane[plane], src.pitch[plane], static_cast<int32_t>(y))[x];
                };
                // The weights sum to S * S, so the result stays within 8 bits; rounding = 0 sends
                // exact halves down, 1 sends them up.
                const int32_t v = ((S - fy) * ((S - fx) * at(x0, y0) + fx * at(x0 + 1, y0)) +
                                   fy * ((S - fx) * at(x0, y0 + 1) + fx * at(x0 + 1, y0 + 1)) + S * S / 2 - 1 +
                                   rounding) >> (2 * s);
                Row(dst[plane], dstPitch[plane], j)[i] = static_cast<uint8_t>(v);
            }
    }
}

}  // namespace zvopix::test
