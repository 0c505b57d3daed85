/*
 * Applies loop and post filters one sample at a time, with plain integer arithmetic. The edge
 * filters walk along a block edge by next and reach across it by step, changing the picture in
 * place, so they load a line's samples before storing any. The H.261 and deringing smoothers
 * gather their 8x8 result in a local array before writing dst. The deringing pair is linked by
 * data: the thresholds computed from a macroblock's blocks are what the smoother compares samples
 * with.
 */
#include "tests/support/ref_mpeg4_filters.h"

#include <stdlib.h>

#include <algorithm>

#include "core/base.h"

namespace zvopix::test {
namespace {

int Sign(int x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
int Clip(int x, int lo, int hi) { return x < lo ? lo : (x > hi ? hi : x); }
uint8_t* At(uint8_t* p, int32_t step, int k) { return p + static_cast<ptrdiff_t>(step) * k; }

}  // namespace

void RefFilterH261(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch) {
    int h[8][8];
    for (int r = 0; r < 8; ++r) {
        const uint8_t* x = Row(src, srcPitch, r);
        // Border columns are not smoothed but scaled by 4, the gain of the 1-2-1 taps, so the
        // second pass can treat h uniformly.
        for (int c = 0; c < 8; ++c) h[r][c] = (c == 0 || c == 7) ? 4 * x[c] : x[c - 1] + 2 * x[c] + x[c + 1];
    }
    // Rows 0 and 7 carry only the horizontal gain of 4, hence >> 2; inner rows carry 16, hence >>
    // 4. A corner comes back unchanged: (4 * x + 2) >> 2 = x.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            Row(dst, dstPitch, r)[c] = static_cast<uint8_t>(
                (r == 0 || r == 7) ? (h[r][c] + 2) >> 2 : (h[r - 1][c] + 2 * h[r][c] + h[r + 1][c] + 8) >> 4);
}

void RefBlockBoundaryH263(uint8_t* p, int32_t step, int32_t next, int lines) {
    for (int i = 0; i < lines; ++i, p += next) {
        // Both old values are needed for both results: b = 100 and c = 104 become 101 and 103.
        const int b = *At(p, step, -1), c = *p;
        *At(p, step, -1) = static_cast<uint8_t>((3 * b + c + 2) >> 2);
        *p = static_cast<uint8_t>((b + 3 * c + 2) >> 2);
    }
}

void RefDeblockH263(uint8_t* p, int32_t step, int32_t next, int lines, int strength) {
    for (int i = 0; i < lines; ++i, p += next) {
        const int a = *At(p, step, -2), b = *At(p, step, -1), c = *p, d = *At(p, step, 1);
        const int delta = (a - 4 * b + 4 * c - d) / 8;
        int d1 = delta;
        // The ramp lets the correction grow up to strength, then fall to zero at twice strength.
        // With strength 4, a delta of 6 gives 6 - 2 * 2 = 2.
        if (strength >= 0)
            d1 = Sign(delta) * std::max(0, abs(delta) - std::max(0, 2 * (abs(delta) - strength)));
        const int lim = abs(d1) >> 1;
        // d2 has the sign of a - d and at most a quarter of its size, so a - d2 and d + d2 stay
        // between a and d and need no clipping.
        const int d2 = Clip((a - d) / 4, -lim, lim);
        *At(p, step, -2) = static_cast<uint8_t>(a - d2);
        *At(p, step, -1) = static_cast<uint8_t>(Clip(b + d1, 0, 255));
        *p = static_cast<uint8_t>(Clip(c - d1, 0, 255));
        *At(p, step, 1) = static_cast<uint8_t>(d + d2);
    }
}

void RefDeblockMPEG4(uint8_t* p, int32_t step, int32_t next, int32_t qp, int32_t thr1, int32_t thr2) {
    // Divides by 8 with halves rounded away from zero, the same for both signs: 12 gives 2 and -12
    // gives -2.
    const auto r8 = [](int x) { return Sign(x) * ((abs(x) + 4) >> 3); };
    for (int line = 0; line < 8; ++line, p += next) {
        int s[10];
        // The edge lies between s[4] and s[5]; p points at s[5].
        for (int k = 0; k < 10; ++k) s[k] = *At(p, step, k - 5);
        int eq = 0;
        for (int i = 0; i < 9; ++i) eq += abs(s[i] - s[i + 1]) <= thr1;
        int out[10];
        std::copy(s, s + 10, out);
        // Enough near-equal neighbours select the long smoothing filter over eight samples;
        // otherwise just the two samples at the edge are corrected.
        if (eq >= thr2) {
            const int mx = *std::max_element(s + 1, s + 9), mn = *std::min_element(s + 1, s + 9);
            if (mx - mn >= 2 * qp) continue;
            const int p0 = abs(s[0] - s[1]) < qp ? s[0] : s[1];
            const int p9 = abs(s[8] - s[9]) < qp ? s[9] : s[8];
            // Taps reaching past s[1]..s[8] read p0 or p9, which take the outermost sample only if
            // it differs from its neighbour by less than qp. The weights add up to 16.
            const auto pad = [&](int m) { return m <= 0 ? p0 : (m >= 9 ? p9 : s[m]); };
            for (int n = 1; n <= 8; ++n)
                out[n] = (pad(n - 4) + pad(n - 3) + 2 * pad(n - 2) + 2 * pad(n - 1) + 4 * pad(n) + 2 * pad(n + 1) +
                          2 * pad(n + 2) + pad(n + 3) + pad(n + 4) + 8) >> 4;
        } else {
            const int a30 = r8(2 * s[3] - 5 * s[4] + 5 * s[5] - 2 * s[6]);
            const int a31 = r8(2 * s[1] - 5 * s[2] + 5 * s[3] - 2 * s[4]);
            const int a32 = r8(2 * s[5] - 5 * s[6] + 5 * s[7] - 2 * s[8]);
            if (abs(a30) >= qp) continue;
            const int a30p = Sign(a30) * std::min({abs(a30), abs(a31), abs(a32)});
            // The edge activity is pulled towards the smallest of the three. With a30 = 3 and a31
            // = 0, d0 = r8(-15) = -2; s[4] = 100 and s[5] = 108 then become 102 and 106.
            const int d0 = r8(5 * (a30p - a30));
            const int h = (s[4] - s[5]) / 2;
            // Limiting d to half the step keeps the two samples from crossing: at most they meet
            // in the middle.
            const int d = s[4] >= s[5] ? Clip(d0, 0, h) : Clip(d0, h, 0);
            out[4] = s[4] - d;
            out[5] = s[5] + d;
        }
        for (int k = 1; k <= 8; ++k) *At(p, step, k - 5) = static_cast<uint8_t>(out[k]);
    }
}

void RefDeringThresholds(const uint8_t* y, int32_t yPitch, const uint8_t* cb, int32_t cbPitch, const uint8_t* cr,
                         int32_t crPitch, int32_t thresholds[6]) {
    int thr[6], range[6];
    for (int k = 0; k < 6; ++k) {
        const uint8_t* base = k < 4 ? Row(y, yPitch, 8 * (k >> 1)) + 8 * (k & 1) : (k == 4 ? cb : cr);
        const int32_t pitch = k < 4 ? yPitch : (k == 4 ? cbPitch : crPitch);
        int mx = 0, mn = 255;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) {
                mx = std::max(mx, int{Row(base, pitch, r)[c]});
                mn = std::min(mn, int{Row(base, pitch, r)[c]});
            }
        thr[k] = (mx + mn + 1) >> 1;
        range[k] = mx - mn;
    }
    int maxRange = 0, kmax = 0;
    // The strict comparison keeps the first of equally wide luma blocks. Chroma entries 4 and 5
    // take no part in this adjustment.
    for (int k = 0; k < 4; ++k)
        if (range[k] > maxRange) maxRange = range[k], kmax = k;
    for (int k = 0; k < 4; ++k) {
        // A threshold of 0 puts all samples on the upper side, so RefDeringSmooth then treats the
        // whole block as smooth. With luma ranges 80, 20, 40, 10, blocks 1 and 3 take the
        // threshold of block 0.
        if (maxRange < 16) thr[k] = 0;
        else if (maxRange >= 64 && range[k] < 32) thr[k] = thr[kmax];
    }
    for (int k = 0; k < 6; ++k) thresholds[k] = thr[k];
}

void RefDeringSmooth(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t qp,
                     int32_t threshold) {
    const int w[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    const auto x = [&](int r, int c) { return int{Row(src, srcPitch, r)[c]}; };
    uint8_t out[8][8];
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            int ones = 0, sum = 0;
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j) {
                    ones += x(r + i, c + j) >= threshold;
                    sum += w[i + 1][j + 1] * x(r + i, c + j);
                }
            int v = x(r, c);
            // Smoothing needs all nine samples on one side of the threshold, so the sums read one
            // sample beyond the block on each side. The result lies between v and the average,
            // hence within 0..255; qp = 5 allows a change of at most 2.
            if (qp > 1 && (ones == 0 || ones == 9)) v = Clip((sum + 8) >> 4, v - (qp >> 1), v + (qp >> 1));
            out[r][c] = static_cast<uint8_t>(v);
        }
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) Row(dst, dstPitch, r)[c] = out[r][c];
}

}  // namespace zvopix::test
