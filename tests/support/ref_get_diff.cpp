/*
 * Forms half-sample predictions one pixel at a time and subtracts them from the current block.
 * Both block functions call RefHalfSamplePrediction for each pixel; the two-reference form then
 * averages the two results before subtracting.
 */
#include "tests/support/ref_get_diff.h"

#include "core/base.h"

namespace zvopix::test {

uint16_t RefHalfSamplePrediction(const uint8_t* ref, int32_t refPitch, int x, int y, int32_t halfCode,
                                 int32_t rounding) {
    const uint32_t t = static_cast<uint32_t>(rounding);
    const uint32_t a = Row(ref, refPitch, y)[x];
    // Only bits 2-3 choose the position. The interpolating cases also read the next column, the
    // next row or both, so the reference must extend one sample past the block there.
    switch (halfCode & 12) {
    case HalfSampleVertical:
        // Samples 10 and 11 give 11 with t = 0 and 10 with t = 1. The inner cast matters when the
        // sum goes below zero: two zero samples with t = 2 wrap to 65535 and give 32767.
        return static_cast<uint16_t>(static_cast<uint16_t>(a + Row(ref, refPitch, y + 1)[x] + 1u - t) >> 1);
    case HalfSampleHorizontal:
        return static_cast<uint16_t>(static_cast<uint16_t>(a + Row(ref, refPitch, y)[x + 1] + 1u - t) >> 1);
    case HalfSampleBoth: {
        const uint32_t sum = a + Row(ref, refPitch, y)[x + 1] + Row(ref, refPitch, y + 1)[x] +
                             Row(ref, refPitch, y + 1)[x + 1];
        return static_cast<uint16_t>(static_cast<uint16_t>(sum + 2u - t) >> 2);
    }
    default:
        return static_cast<uint16_t>(a);
    }
}

void RefGetDiff_8u16s(int width, int height, const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
                      int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch,
                      int32_t halfCode, int32_t rounding) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int32_t p = RefHalfSamplePrediction(ref, refPitch, x, y, halfCode, rounding);
            // The unaligned store lets the destination start at, or step by, an odd number of
            // bytes.
            StoreUnaligned(Row(diff, diffPitch, y) + x, static_cast<int16_t>(Row(cur, curPitch, y)[x] - p));
            if (pred) StoreUnaligned(Row(pred, predPitch, y) + x, static_cast<int16_t>(p));
        }
    }
}

void RefGetDiffB_8u16s(int width, int height, const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
                       int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2,
                       int16_t* diff, int32_t diffPitch, int32_t rounding) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int32_t p1 = RefHalfSamplePrediction(ref1, ref1Pitch, x, y, code1, rounding);
            const int32_t p2 = RefHalfSamplePrediction(ref2, ref2Pitch, x, y, code2, rounding);
            // This average rounds halves up whatever t is: 10 and 11 give 11.
            const int32_t p = (p1 + p2 + 1) >> 1;
            StoreUnaligned(Row(diff, diffPitch, y) + x, static_cast<int16_t>(Row(cur, curPitch, y)[x] - p));
        }
    }
}

}  // namespace zvopix::test
