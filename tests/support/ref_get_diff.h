// Reference models of the GetDiff family: plain loops straight from the
// arithmetic.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix::test {

// Prediction at (x, y) of a reference whose full-sample position is `ref`, at
// position `halfCode` (bits 2-3) with rounding t: the sum of the samples and the
// offset 1 - t (2 - t for four samples), taken modulo 2^16, shifted right.
uint16_t RefHalfSamplePrediction(const uint8_t* ref, int32_t refPitch, int x, int y, int32_t halfCode,
                                 int32_t rounding);

// diff = cur - prediction over a width x height block; the prediction is also
// written when `pred` is not null. Arguments in the order of the exports.
void RefGetDiff_8u16s(int width, int height, const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
                      int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch,
                      int32_t halfCode, int32_t rounding);

// diff = cur - ((p1 + p2 + 1) >> 1), p1 and p2 the predictions of the two
// references, each at its own position and both with rounding t.
void RefGetDiffB_8u16s(int width, int height, const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
                       int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2,
                       int16_t* diff, int32_t diffPitch, int32_t rounding);

}  // namespace zvopix::test
