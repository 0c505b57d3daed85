#include "tests/support/ref_copy_block.h"

#include <string.h>

#include "core/base.h"

namespace zvopix::test {
namespace {

int Sample(const uint8_t* src, int32_t pitch, int x, int y) { return Row(src, pitch, y)[x]; }

// The prediction of a w x h block (w, h at most 16) into pred, row by row.
void Predict(int w, int h, int32_t axes, int32_t rounding, const uint8_t* src, int32_t pitch, int* pred) {
    const int r = rounding & 1;
    switch (axes & 3) {
        case 0:
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) pred[y * w + x] = Sample(src, pitch, x, y);
            break;
        case 1:
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pred[y * w + x] = (Sample(src, pitch, x, y) + Sample(src, pitch, x + 1, y) + 1 - r) >> 1;
            break;
        case 2:
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pred[y * w + x] = (Sample(src, pitch, x, y) + Sample(src, pitch, x, y + 1) + 1 - r) >> 1;
            break;
        default:
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pred[y * w + x] = (Sample(src, pitch, x, y) + Sample(src, pitch, x + 1, y) +
                                       Sample(src, pitch, x, y + 1) + Sample(src, pitch, x + 1, y + 1) + 2 - r) >>
                                      2;
            break;
    }
}

uint8_t Clip(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

int Residual(const int16_t* residual, int32_t pitch, int x, int y) {
    int16_t e;
    memcpy(&e, reinterpret_cast<const uint8_t*>(Row(residual, pitch, y)) + 2 * x, 2);
    return e;
}

}  // namespace

void RefCopyBlockHalf(int w, int h, int32_t axes, int32_t rounding, const uint8_t* src, int32_t srcPitch,
                      uint8_t* dst, int32_t dstPitch) {
    int pred[16 * 16];
    Predict(w, h, axes, rounding, src, srcPitch, pred);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Row(dst, dstPitch, y)[x] = static_cast<uint8_t>(pred[y * w + x]);
}

void RefAverageBlocks(int n, const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2, int32_t src2Pitch,
                      uint8_t* dst, int32_t dstPitch) {
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            Row(dst, dstPitch, y)[x] =
                static_cast<uint8_t>((Sample(src1, src1Pitch, x, y) + Sample(src2, src2Pitch, x, y) + 1) >> 1);
}

void RefAddBlock8x8(int32_t axes, int32_t rounding, const int16_t* residual, int32_t residualPitch,
                    const uint8_t* ref, int32_t refPitch, uint8_t* dst, int32_t dstPitch) {
    int pred[8 * 8];
    Predict(8, 8, axes, rounding, ref, refPitch, pred);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            Row(dst, dstPitch, y)[x] = Clip(pred[y * 8 + x] + Residual(residual, residualPitch, x, y));
}

void RefAddConstant8x8(int16_t value, uint8_t* block, int32_t pitch) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) Row(block, pitch, y)[x] = Clip(Row(block, pitch, y)[x] + value);
}

}  // namespace zvopix::test
