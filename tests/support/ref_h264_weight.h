// Reference models of the H.264 averaging, weighting and plane expansion: plain
// loops over the formulas, in 64-bit arithmetic reduced to 32 bits where the
// library's arithmetic wraps.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// clip(((a w1 + b w2 + r) >> n) + offset) with n = shift & 31, r = 2^(n-1) or 0,
// the sum and the offset addition wrapped to 32 bits, clipped to 0..maxValue.
int32_t RefWeightSample(int64_t a, int64_t b, int64_t w1, int64_t w2, int32_t shift, int64_t offset,
                        int32_t maxValue);

// (o1 + o2 + 1) >> 1 on the wrapped 32-bit sum.
int32_t RefCombinedOffset(int32_t offset1, int32_t offset2);

// dst = (a + b + 1) >> 1 over a w x h block (pitches in bytes).
void RefAveragePredictions_8u(const uint8_t* a, int32_t pa, const uint8_t* b, int32_t pb, uint8_t* d, int32_t pd,
                              int w, int h);

// Weighted block of two 8-bit sources: RefWeightSample per sample.
void RefWeightBlock_8u(const uint8_t* a, int32_t pa, const uint8_t* b, int32_t pb, uint8_t* d, int32_t pd, int w,
                       int h, int32_t w1, int32_t w2, int32_t shift, int32_t offset);

// The same for 16-bit samples, pitches in samples, clipped to the bit depth.
void RefWeightBlock_16u(const uint16_t* a, int32_t pa, const uint16_t* b, int32_t pb, uint16_t* d, int32_t pd,
                        int w, int h, int32_t w1, int32_t w2, int32_t shift, int32_t offset, int bitDepth);

// The padded area of a plane after expansion, from the per-sample clamp of its
// coordinates: `area` holds (width + 2 margin) x (height + 2 margin) samples,
// its row 0 the plane's row -margin. Mode 1 and 2 compute only the rows of
// their parity (the rest is left as it is in `area`).
void RefExpandPlane_8u(const uint8_t* frame, int32_t framePitch, int width, int height, int margin, int mode,
                       uint8_t* area, int32_t areaPitch);

}  // namespace zvopix::test
