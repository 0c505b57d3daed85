/*
 * Computes expected AVS weighted predictions and deblocked edges. For deblocking, the outer
 * function walks the edges and the lines crossing them, picks a strength for each line and passes
 * it to FilterLine, which tests the samples against alpha and beta and rewrites up to two on
 * either side in place. Strengths 1 and 2 select different filters; any other value leaves the
 * line unchanged.
 */
#include "tests/support/ref_avs_filters.h"

#include <stddef.h>

namespace zvopix::test {
namespace {

int Abs(int v) { return v < 0 ? -v : v; }
int Clip(int lo, int hi, int v) { return v < lo ? lo : v > hi ? hi : v; }

// Filters the line whose q0 is at `q`, samples `step` bytes apart across the edge.
void FilterLine(uint8_t* q, ptrdiff_t step, int bS, int alpha, int beta, int c, bool luma) {
    auto at = [&](int k) -> uint8_t& { return q[k * step]; };  // k = -3 .. 2: p2 .. q2
    // All six samples are read before any write, so the formulas work on unfiltered values, and
    // three samples on either side must be readable even for strength 0.
    const int p2 = at(-3), p1 = at(-2), p0 = at(-1), q0 = at(0), q1 = at(1), q2 = at(2);
    if (!(Abs(p0 - q0) < alpha && Abs(p1 - p0) < beta && Abs(q1 - q0) < beta)) return;
    const int ap = Abs(p2 - p0), aq = Abs(q2 - q0);
    if (bS == 2) {
        // With alpha = 40 the limit is 10 + 2 = 12, so a step of 11 still gets the stronger
        // smoothing.
        const bool near = Abs(p0 - q0) < (alpha >> 2) + 2;
        if (ap < beta && near) {
            at(-1) = static_cast<uint8_t>((p1 + 2 * p0 + q0 + 2) >> 2);
            if (luma) at(-2) = static_cast<uint8_t>((2 * p1 + p0 + q0 + 2) >> 2);
        } else {
            at(-1) = static_cast<uint8_t>((2 * p1 + p0 + q0 + 2) >> 2);
        }
        if (aq < beta && near) {
            at(0) = static_cast<uint8_t>((q1 + 2 * q0 + p0 + 2) >> 2);
            if (luma) at(1) = static_cast<uint8_t>((2 * q1 + q0 + p0 + 2) >> 2);
        } else {
            at(0) = static_cast<uint8_t>((2 * q1 + q0 + p0 + 2) >> 2);
        }
    } else if (bS == 1) {
        const int delta = Clip(-c, c, (3 * (q0 - p0) + (p1 - q1) + 4) >> 3);
        const int P0 = Clip(0, 255, p0 + delta), Q0 = Clip(0, 255, q0 - delta);
        at(-1) = static_cast<uint8_t>(P0);
        at(0) = static_cast<uint8_t>(Q0);
        if (luma) {
            // P0 and Q0 are the already filtered samples, whereas ap and aq come from the
            // unfiltered ones.
            if (ap < beta) at(-2) = static_cast<uint8_t>(Clip(0, 255, p1 + Clip(-c, c, (3 * (P0 - p1) + (p2 - Q0) + 4) >> 3)));
            if (aq < beta) at(1) = static_cast<uint8_t>(Clip(0, 255, q1 - Clip(-c, c, (3 * (q1 - Q0) + (P0 - q2) + 4) >> 3)));
        }
    }
}

}  // namespace

void RefWeightPredictionAvs(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int32_t scale,
                            int32_t offset, int width, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic shifts in zeros: sample 1 with scale -32 gives 0xFFFFFFF0 >> 5 =
            // 0x07FFFFFF, which with offset 0 clips to 255, not 0.
            const uint32_t p = static_cast<uint32_t>(src[static_cast<ptrdiff_t>(srcStep) * y + x]) *
                                   static_cast<uint32_t>(scale) + 16u;
            const int32_t d = static_cast<int32_t>((p >> 5) + static_cast<uint32_t>(offset));
            dst[static_cast<ptrdiff_t>(dstStep) * y + x] = static_cast<uint8_t>(d < 0 ? 0 : d > 255 ? 255 : d);
        }
}

void RefDeblockAvs(uint8_t* q, int32_t pitch, const uint8_t* alpha, const uint8_t* beta, const uint8_t* clip,
                   const uint8_t* strength, bool luma, bool vertical) {
    const int edges = luma ? 2 : 1, lines = luma ? 16 : 8;
    const ptrdiff_t across = vertical ? 1 : pitch, along = vertical ? pitch : 1;
    for (int e = 0; e < edges; ++e)
        for (int i = 0; i < lines; ++i) {
            int entry;
            if (luma) entry = vertical ? (e == 0 ? 2 * (i / 8) : 1 + 2 * (i / 8)) : (e == 0 ? i / 8 : 2 + i / 8);
            else entry = vertical ? 2 * (i / 4) : i / 4;
            FilterLine(q + across * 8 * e + along * i, across, strength[entry], alpha[e], beta[e], clip[e], luma);
        }
}

}  // namespace zvopix::test
