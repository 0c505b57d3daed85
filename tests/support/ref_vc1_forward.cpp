/*
 * Transforms residual blocks with 4- or 8-point integer matrices in each direction, and quantises
 * coefficients by truncating division. The transform runs over rows into a 32-bit buffer, then
 * over columns into a 16-bit one, and only then writes the destination. Elements are read and
 * written with memcpy at byte pitches, so rows need no alignment.
 */
#include "tests/support/ref_vc1_forward.h"

#include <stddef.h>
#include <string.h>

namespace zvopix::test {
namespace {

// The first index is the output coefficient, the second the input sample. Even rows are symmetric
// and odd rows antisymmetric, here and in the 8-point table.
const int kF4[4][4] = {{15420, 15420, 15420, 15420},
                       {19751, 8978, -8978, -19751},
                       {15420, -15420, -15420, 15420},
                       {8978, -19751, 19751, -8978}};
const int kF8[8][8] = {{21845, 21845, 21845, 21845, 21845, 21845, 21845, 21845},
                       {29026, 27212, 16327, 7257, -7257, -16327, -27212, -29026},
                       {28728, 10773, -10773, -28728, -28728, -10773, 10773, 28728},
                       {27212, -7257, -29026, -16327, 16327, 29026, 7257, -27212},
                       {21845, -21845, -21845, 21845, 21845, -21845, -21845, 21845},
                       {16327, -29026, 7257, 27212, -27212, -7257, 29026, -16327},
                       {10773, -28728, 28728, -10773, -10773, 28728, -28728, 10773},
                       {7257, -16327, 27212, -29026, 29026, -27212, 16327, -7257}};

int F(int n, int k, int j) { return n == 4 ? kF4[k][j] : kF8[k][j]; }

int16_t* At(int16_t* p, int32_t pitch, int r, int c) {
    return reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(p) + static_cast<ptrdiff_t>(pitch) * r + 2 * c);
}
int16_t Get(const int16_t* p, int32_t pitch, int r, int c) {
    int16_t v;
    memcpy(&v, reinterpret_cast<const uint8_t*>(p) + static_cast<ptrdiff_t>(pitch) * r + 2 * c, 2);
    return v;
}

// Arithmetic shift of a wrapped 32-bit sum.
int32_t Shift(uint32_t sum, int s) { return static_cast<int32_t>(sum) >> s; }

}  // namespace

void RefTransformFwd_VC1(int w, int h, const int16_t* src, int32_t srcPitch, int16_t* dst, int32_t dstPitch) {
    int32_t b[8][8];
    // A flat 8x8 block of 16 gives (8 * 21845 * 16 + 2048) >> 12 = 683 per row, then (8 * 21845 *
    // 683 + 524288) >> 20 = 114 as DC.
    const int sw = w == 4 ? 11 : 12, sh = h == 4 ? 19 : 20;
    for (int r = 0; r < h; ++r)
        for (int l = 0; l < w; ++l) {
            uint32_t sum = 1u << (sw - 1);
            for (int j = 0; j < w; ++j)
                sum += static_cast<uint32_t>(F(w, l, j) * static_cast<int32_t>(Get(src, srcPitch, r, j)));
            const int32_t v = Shift(sum, sw);
            // Saturating to 16 bits also keeps each product of the column pass inside a signed
            // 32-bit value.
            b[r][l] = v < -32768 ? -32768 : (v > 32767 ? 32767 : v);
        }
    int16_t d[8][8];
    for (int l = 0; l < w; ++l)
        for (int k = 0; k < h; ++k) {
            uint32_t sum = 1u << (sh - 1);
            for (int r = 0; r < h; ++r) sum += static_cast<uint32_t>(F(h, k, r) * b[r][l]);
            // No clamp is needed: a 32-bit sum shifted by 19 or more lies within -4096..4095.
            d[k][l] = static_cast<int16_t>(Shift(sum, sh));
        }
    // The source has been read completely by now, so src and dst may be the same block.
    for (int k = 0; k < h; ++k)
        for (int l = 0; l < w; ++l) memcpy(At(dst, dstPitch, k, l), &d[k][l], 2);
}

int16_t RefQuantLevel_VC1(bool nonuniform, int16_t c, int32_t d) {
    int32_t x = c;
    // For d = 4, c = 9 gives 7 / 4 = 1 instead of 9 / 4 = 2. A small c may change sign here but
    // then truncates to 0. d must not be 0.
    if (nonuniform) x -= (c > 0 ? 1 : (c < 0 ? -1 : 0)) * (d >> 1);
    return static_cast<int16_t>(x / d);
}

void RefQuantFwd_VC1(bool nonuniform, bool intra, int w, int h, int16_t* srcDst, int32_t pitch, int32_t d) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (intra && x == 0 && y == 0) continue;
            const int16_t level = RefQuantLevel_VC1(nonuniform, Get(srcDst, pitch, y, x), d);
            memcpy(At(srcDst, pitch, y, x), &level, 2);
        }
}

}  // namespace zvopix::test
