// Plain scalar models of the block motion compensation and the half-sample
// interpolate-and-average, written straight from their arithmetic.
#pragma once

#include <stdint.h>

#include "zvopix/status.h"

namespace zvopix::test {

// The signatures of the one- and two-reference motion-compensation exports and
// of the interpolate-and-average exports, for the tables of tests and benchmarks.
using MCExport = StatusCode (*)(const uint8_t*, int32_t, const int16_t*, int32_t, uint8_t*, int32_t, int32_t,
                                int32_t);
using MCBExport = StatusCode (*)(const uint8_t*, int32_t, int32_t, const uint8_t*, int32_t, int32_t, const int16_t*,
                                 int32_t, uint8_t*, int32_t, int32_t);
using InterpAverageExport = StatusCode (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t, int32_t);

// The prediction of reference sample (x, y) at position index i (0 full, 1 the
// row below, 2 the sample `step` bytes right, 3 both) with rounding control rc
// taken whole: (a + b + 1 - rc) / 2 or (a + b + c + d + 2 - rc) / 4, the
// numerator in wrapping 32-bit arithmetic, the quotient truncated toward zero.
// For rc 0 and 1 these are the rounded-up and rounded-down half samples.
int32_t RefMCPrediction(const uint8_t* ref, int32_t pitch, int step, int i, int32_t rc, int x, int y);

// dst = clip(p + residual, 0, 255) over a w x h block (w, h at most 16), the
// residual pitch in bytes. The destination may be the reference itself.
void RefMC(int w, int h, int step, int i, int32_t rc, const uint8_t* ref, int32_t refPitch,
           const int16_t* residual, int32_t residualPitch, uint8_t* dst, int32_t dstPitch);

// dst = clip((pF + pB + 2 * residual + 1) >> 1, 0, 255), the sum in wrapping
// 32-bit arithmetic; for predictions in 0..255 this is clip(((pF + pB + 1) >> 1)
// + residual). The destination may be either reference itself.
void RefMCB(int w, int h, int step, int iF, int iB, int32_t rc, const uint8_t* refF, int32_t pitchF,
            const uint8_t* refB, int32_t pitchB, const int16_t* residual, int32_t residualPitch, uint8_t* dst,
            int32_t dstPitch);

// srcDst = (srcDst + p + 1) >> 1 over a w x h block, p the prediction of src at
// HalfSampleAxes `axes` (bit 0 horizontal) with rounding bit 0.
void RefInterpolateAverage(int w, int h, int32_t axes, int32_t rounding, const uint8_t* src, int32_t srcPitch,
                           uint8_t* srcDst, int32_t srcDstPitch);

}  // namespace zvopix::test
