/*
 * Scales 16-bit blocks between 8x8 and 16x16: up with 3 to 1 weights per axis and copied corners,
 * down by averaging each 2x2 group.
 */
#include "tests/support/ref_h263_rru_scale.h"

#include <string.h>

#include "core/base.h"

namespace zvopix::test {
namespace {

int32_t Get(const int16_t* base, int32_t pitch, int r, int c) {
    int16_t v;
    // Copying bytes lets the blocks and pitches be unaligned for int16_t.
    memcpy(&v, Row(base, pitch, r) + c, 2);
    return v;
}

void Put(int16_t* base, int32_t pitch, int r, int c, int32_t v) {
    const int16_t w = static_cast<int16_t>(v);
    memcpy(Row(base, pitch, r) + c, &w, 2);
}

}  // namespace

void RefUpsampleFour8x8(const int16_t* src, int32_t srcPitch, int16_t* dst, int32_t dstPitch) {
    for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 16; ++X) {
            const int nr = Y >> 1, nc = X >> 1;
            const int fr = (Y & 1) ? nr + 1 : nr - 1, fc = (X & 1) ? nc + 1 : nc - 1;
            const bool rowEdge = Y == 0 || Y == 15, colEdge = X == 0 || X == 15;
            const int32_t n = Get(src, srcPitch, nr, nc);
            int32_t o;
            // These divisions truncate toward zero, so an arithmetic shift is no substitute: a
            // numerator of -6 over 4 gives -1, while -6 >> 2 gives -2.
            if (rowEdge && colEdge) o = n;
            else if (rowEdge) o = (3 * n + Get(src, srcPitch, nr, fc) + 2) / 4;
            else if (colEdge) o = (3 * n + Get(src, srcPitch, fr, nc) + 2) / 4;
            else
                o = (9 * n + 3 * Get(src, srcPitch, nr, fc) + 3 * Get(src, srcPitch, fr, nc) +
                     Get(src, srcPitch, fr, fc) + 8) / 16;
            Put(dst, dstPitch, Y, X, o);
        }
}

void RefDownsampleFour16x16(const int16_t* src, int32_t srcPitch, int16_t* dst, int32_t dstPitch) {
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            // The sum starts at the rounding term and wraps at 16 bits before it is read as
            // signed: four values of 10000 give 40002, which becomes -25534 and then -6384.
            uint16_t sum = 2;
            for (int i = 0; i < 4; ++i) sum = static_cast<uint16_t>(sum + Get(src, srcPitch, 2 * r + i / 2, 2 * c + i % 2));
            Put(dst, dstPitch, r, c, static_cast<int16_t>(sum) >> 2);
        }
}

}  // namespace zvopix::test
