/*
 * Models two sprite steps: averaging a mapping's displacement over a 16x16 macroblock into one
 * clipped vector, and scaling sample brightness in place. The vector sums wrap at 32 bits through
 * W, with products taken in 64 bits first.
 */
#include "tests/support/ref_warp_mpeg4.h"

#include "core/base.h"

namespace zvopix::test {
namespace {

// 32-bit wrapping arithmetic, as the functions define their sums.
int32_t W(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

int16_t Clip(int32_t v, const AffineMapping& m) {
    return static_cast<int16_t>(v < m.mvMin ? m.mvMin : (v < m.mvMax ? v : m.mvMax));
}

}  // namespace

void RefGlobalMV(const AffineMapping& m, int32_t xOffset, int32_t yOffset, int16_t* vx, int16_t* vy) {
    // There are s units to a sample; k divides by the 256 samples and converts to vector units,
    // rounding halves away from zero. At accuracy 0 and quarter 0, a shift of one sample sums to
    // 512 and gives 2.
    const int32_t rho = 3 - m.accuracy, s = 2 << m.accuracy, k = m.accuracy + 8 - m.quarter;
    const int32_t shift = m.shift > 31 ? 31 : m.shift;
    const int32_t half = m.shift > 0 ? W(int64_t{1} << (m.shift - 1)) : 0;
    // The samples' own positions are subtracted up front: 1920 is the sum of bx over the block, 16
    // * 120.
    int32_t sx = W(256 * int64_t{W((m.x0 >> rho) - int64_t{s} * xOffset)} - 1920 * s);
    int32_t sy = W(256 * int64_t{W((m.y0 >> rho) - int64_t{s} * yOffset)} - 1920 * s);
    for (int by = 0; by < 16; ++by)
        for (int bx = 0; bx < 16; ++bx) {
            sx = W(int64_t{sx} + (W(int64_t{m.dFdx} * (xOffset + bx) + int64_t{m.dFdy} * (yOffset + by) + half) >> shift));
            sy = W(int64_t{sy} + (W(int64_t{m.dGdx} * (xOffset + bx) + int64_t{m.dGdy} * (yOffset + by) + half) >> shift));
        }
    *vx = Clip(W(int64_t{sx} - (sx < 0) + (1 << (k - 1))) >> k, m);
    *vy = Clip(W(int64_t{sy} - (sy < 0) + (1 << (k - 1))) >> k, m);
}

void RefSpriteBrightness(uint8_t* p, int32_t pitch, int32_t width, int32_t height, int32_t change) {
    // The percentage becomes 1024ths, rounded alike for both signs: 10 gives 102, so factor 1126
    // takes 100 to 110.
    const int32_t q = change >= 0 ? (1024 * change + 50) / 100 : (1024 * change - 50) / 100;
    const int32_t factor = 1024 + q;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t& v = Row(p, pitch, y)[x];
            const int32_t r = (v * factor + 520) >> 10;
            v = static_cast<uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
        }
}

}  // namespace zvopix::test
