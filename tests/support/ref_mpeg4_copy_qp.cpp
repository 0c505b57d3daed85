/*
 * Builds a quarter-sample block in two passes: rows are filtered into the buffer t, then the
 * columns of t go through the same line filter into dst. Values in t are already rounded and
 * clipped to 0..255, so swapping the passes could change the result. The extra row h is read only
 * when the vertical fraction needs it.
 */
#include "tests/support/ref_mpeg4_copy_qp.h"

#include <vector>

#include "core/base.h"

namespace zvopix::test {
namespace {

// The value at fraction f (1..3) of position i on the line p(0..n), mirrored
// three samples deep at both ends.
int LineValue(const std::vector<int>& p, int n, int i, int f, int rc) {
    auto at = [&](int k) {
        // Mirroring repeats the edge sample: -1 maps to 0, -3 to 2, and n + 1 to n.
        if (k < 0) k = -k - 1;
        if (k > n) k = 2 * n + 1 - k;
        return p[static_cast<size_t>(k)];
    };
    // The taps add up to 32, so a flat line of 100 sums to 3200 and >> 5 returns 100.
    int sum = 20 * (at(i) + at(i + 1)) - 6 * (at(i - 1) + at(i + 2)) + 3 * (at(i - 2) + at(i + 3)) -
              (at(i - 3) + at(i + 4));
    int half = (sum + 16 - rc) >> 5;
    half = half < 0 ? 0 : (half > 255 ? 255 : half);
    if (f == 1) return (half + at(i) + 1 - rc) >> 1;
    if (f == 3) return (half + at(i + 1) + 1 - rc) >> 1;
    return half;
}

}  // namespace

void RefCopyQP(int w, int h, int32_t position, int32_t rounding, const uint8_t* src, int32_t srcPitch,
               uint8_t* dst, int32_t dstPitch) {
    const int dx = position & 3, dy = (position >> 2) & 3, rc = rounding & 1;
    const int rows = dy ? h + 1 : h;
    std::vector<int> t(static_cast<size_t>(w * rows));
    for (int y = 0; y < rows; ++y) {
        const uint8_t* s = Row(src, srcPitch, y);
        if (dx == 0) {
            for (int x = 0; x < w; ++x) t[static_cast<size_t>(y * w + x)] = s[x];
        } else {
            std::vector<int> line(s, s + w + 1);
            for (int x = 0; x < w; ++x) t[static_cast<size_t>(y * w + x)] = LineValue(line, w, x, dx, rc);
        }
    }
    for (int x = 0; x < w; ++x) {
        std::vector<int> column(static_cast<size_t>(rows));
        for (int y = 0; y < rows; ++y) column[static_cast<size_t>(y)] = t[static_cast<size_t>(y * w + x)];
        for (int y = 0; y < h; ++y)
            Row(dst, dstPitch, y)[x] = static_cast<uint8_t>(dy ? LineValue(column, h, y, dy, rc) : column[y]);
    }
}

}  // namespace zvopix::test
