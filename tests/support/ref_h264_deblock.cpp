/*
 * Filters one line of samples across a block edge, in place. Both public forms share one template,
 * which loads the samples from both sides, tests them against alpha and beta, computes the new
 * values and stores them last. Because of that order every formula sees unfiltered samples.
 */
#include "tests/support/ref_h264_deblock.h"

namespace zvopix::test {
namespace {

int Abs(int v) { return v < 0 ? -v : v; }
int Clip3(int lo, int hi, int v) { return v < lo ? lo : (v > hi ? hi : v); }

template <class T>
void FilterLine(T* q0p, ptrdiff_t step, bool chroma, const RefLineParams& prm, int maxValue) {
    if (prm.bs == 0) return;
    int p[4], q[4];
    // Chroma loads only two samples a side, so p[2], p[3] and their q partners stay unset and must
    // not be read on chroma paths.
    for (int i = 0; i < (chroma ? 2 : 4); ++i) {
        p[i] = q0p[-(i + 1) * step];
        q[i] = q0p[i * step];
    }
    const int alpha = prm.alpha, beta = prm.beta;
    if (!(Abs(p[0] - q[0]) < alpha && Abs(p[1] - p[0]) < beta && Abs(q[1] - q[0]) < beta)) return;
    int np[3] = {p[0], chroma ? 0 : p[1], chroma ? 0 : p[2]};
    int nq[3] = {q[0], chroma ? 0 : q[1], chroma ? 0 : q[2]};
    if (prm.strong) {
        if (chroma) {
            np[0] = (2 * p[1] + p[0] + q[1] + 2) >> 2;
            nq[0] = (2 * q[1] + q[0] + p[1] + 2) >> 2;
        } else {
            // A small step across the edge allows the long filter. With all p = 10, all q = 14 and
            // alpha at least 12, p0..p2 become 12, 11, 11 and q0..q2 become 13, 13, 14, if beta is
            // above 0.
            const bool s = Abs(p[0] - q[0]) < (alpha >> 2) + 2;
            const bool ap = Abs(p[2] - p[0]) < beta, aq = Abs(q[2] - q[0]) < beta;
            if (ap && s) {
                np[0] = (p[2] + 2 * p[1] + 2 * p[0] + 2 * q[0] + q[1] + 4) >> 3;
                np[1] = (p[2] + p[1] + p[0] + q[0] + 2) >> 2;
                np[2] = (2 * p[3] + 3 * p[2] + p[1] + p[0] + q[0] + 4) >> 3;
            } else {
                np[0] = (2 * p[1] + p[0] + q[1] + 2) >> 2;
            }
            if (aq && s) {
                nq[0] = (p[1] + 2 * p[0] + 2 * q[0] + 2 * q[1] + q[2] + 4) >> 3;
                nq[1] = (p[0] + q[0] + q[1] + q[2] + 2) >> 2;
                nq[2] = (2 * q[3] + 3 * q[2] + q[1] + q[0] + p[0] + 4) >> 3;
            } else {
                nq[0] = (2 * q[1] + q[0] + p[1] + 2) >> 2;
            }
        }
    } else {
        int tc;
        bool ap = false, aq = false;
        if (chroma) {
            tc = prm.tc0 + 1;
        } else {
            ap = Abs(p[2] - p[0]) < beta;
            aq = Abs(q[2] - q[0]) < beta;
            tc = prm.tc0 + ap + aq;
        }
        if (sizeof(T) == 2) tc &= 0xFFFF;  // 16-bit tc wraps
        // With p0 = p1 = 10 and q0 = q1 = 18 the correction is 28 >> 3 = 3; tc = 2 limits it to 2,
        // giving 12 and 16.
        const int d = Clip3(-tc, tc, ((q[0] - p[0]) * 4 + (p[1] - q[1]) + 4) >> 3);
        if (d != 0) {  // a correction of 0 leaves p0 and q0, even above maxValue
            np[0] = Clip3(0, maxValue, p[0] + d);
            nq[0] = Clip3(0, maxValue, q[0] - d);
        }
        // Bounded by tc0, not by the enlarged tc. For tc0 of 0 or more the result lies between p1
        // and a mean of samples, so it needs no clip to maxValue.
        if (ap) np[1] = p[1] + Clip3(-prm.tc0, prm.tc0, (p[2] + ((p[0] + q[0] + 1) >> 1) - 2 * p[1]) >> 1);
        if (aq) nq[1] = q[1] + Clip3(-prm.tc0, prm.tc0, (q[2] + ((p[0] + q[0] + 1) >> 1) - 2 * q[1]) >> 1);
    }
    for (int i = 0; i < (chroma ? 1 : 3); ++i) {
        q0p[-(i + 1) * step] = static_cast<T>(np[i]);
        q0p[i * step] = static_cast<T>(nq[i]);
    }
}

}  // namespace

void RefFilterLine_8u(uint8_t* q0, ptrdiff_t step, bool chroma, const RefLineParams& p) {
    FilterLine(q0, step, chroma, p, 255);
}

void RefFilterLine_16u(uint16_t* q0, ptrdiff_t step, bool chroma, const RefLineParams& p, int maxValue) {
    FilterLine(q0, step, chroma, p, maxValue);
}

}  // namespace zvopix::test
