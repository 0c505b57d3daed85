/*
 * Blends five motion-compensated predictions of one block into dst. Predict turns a vector into a
 * full n x n block through the half- or quarter-sample copy model, and RefOBMC weights the block's
 * own prediction with one horizontal and one vertical neighbour per sample. The five blocks are
 * complete before dst is written.
 */
#include "tests/support/ref_mpeg4_obmc.h"

#include <vector>

#include "core/base.h"
#include "tests/support/ref_copy_block.h"
#include "tests/support/ref_mpeg4_copy_qp.h"

namespace zvopix::test {
namespace {

// At each position kH0 + kH1 + kH2 is 8, which the final >> 3 relies on; change one table and
// another must make up for it. kH1 weights above and below, kH2 left and right.
const int kH0[8][8] = {
    {4, 5, 5, 5, 5, 5, 5, 4}, {5, 5, 5, 5, 5, 5, 5, 5}, {5, 5, 6, 6, 6, 6, 5, 5}, {5, 5, 6, 6, 6, 6, 5, 5},
    {5, 5, 6, 6, 6, 6, 5, 5}, {5, 5, 6, 6, 6, 6, 5, 5}, {5, 5, 5, 5, 5, 5, 5, 5}, {4, 5, 5, 5, 5, 5, 5, 4},
};
const int kH1[8][8] = {
    {2, 2, 2, 2, 2, 2, 2, 2}, {1, 1, 2, 2, 2, 2, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 2, 2, 2, 2, 1, 1}, {2, 2, 2, 2, 2, 2, 2, 2},
};
const int kH2[8][8] = {
    {2, 1, 1, 1, 1, 1, 1, 2}, {2, 2, 1, 1, 1, 1, 2, 2}, {2, 2, 1, 1, 1, 1, 2, 2}, {2, 2, 1, 1, 1, 1, 2, 2},
    {2, 2, 1, 1, 1, 1, 2, 2}, {2, 2, 1, 1, 1, 1, 2, 2}, {2, 2, 1, 1, 1, 1, 2, 2}, {2, 1, 1, 1, 1, 1, 1, 2},
};

// The whole n x n prediction with one vector.
std::vector<uint8_t> Predict(int n, bool quarter, const uint8_t* src, int32_t srcPitch, const MotionVector16& mv,
                             int32_t rounding) {
    std::vector<uint8_t> p(static_cast<size_t>(n * n));
    if (quarter) {
        // The arithmetic shift floors and the mask gives a non-negative fraction, so dx = -3
        // becomes whole offset -1 plus 1/4. The position packs dx in bits 0-1 and dy in bits 2-3,
        // as RefCopyQP unpacks them.
        RefCopyQP(n, n, (mv.dx & 3) + 4 * (mv.dy & 3), rounding, Row(src, srcPitch, mv.dy >> 2) + (mv.dx >> 2),
                  srcPitch, p.data(), n);
    } else {
        RefCopyBlockHalf(n, n, (mv.dx & 1) | ((mv.dy & 1) << 1), rounding,
                         Row(src, srcPitch, mv.dy >> 1) + (mv.dx >> 1), srcPitch, p.data(), n);
    }
    return p;
}

}  // namespace

void RefOBMC(int n, bool quarter, const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
             const MotionVector16 mv[5], int32_t rounding) {
    // A half-sample prediction of a whole block is the same, sample for
    // sample, as the copies of its halves at the matching offsets.
    const std::vector<uint8_t> own = Predict(n, quarter, src, srcPitch, mv[0], rounding);
    const std::vector<uint8_t> left = Predict(n, quarter, src, srcPitch, mv[1], rounding);
    const std::vector<uint8_t> right = Predict(n, quarter, src, srcPitch, mv[2], rounding);
    const std::vector<uint8_t> above = Predict(n, quarter, src, srcPitch, mv[3], rounding);
    const std::vector<uint8_t> below = Predict(n, quarter, src, srcPitch, mv[4], rounding);
    // For n = 16 a table entry covers 2 x 2 samples.
    const int shift = n == 16 ? 1 : 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const size_t i = static_cast<size_t>(y * n + x);
            // The nearer neighbour is used in each direction: the left half of the block takes
            // left, the upper half takes above.
            const int ph = x < n / 2 ? left[i] : right[i];
            const int pv = y < n / 2 ? above[i] : below[i];
            const int wy = y >> shift, wx = x >> shift;
            // Own 100, horizontal 108 and vertical 100 at a corner give (400 + 216 + 200 + 4) >> 3
            // = 102.
            Row(dst, dstPitch, y)[x] =
                static_cast<uint8_t>((kH0[wy][wx] * own[i] + kH2[wy][wx] * ph + kH1[wy][wx] * pv + 4) >> 3);
        }
}

}  // namespace zvopix::test
