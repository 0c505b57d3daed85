// H.263 two-times interpolation and decimation: the worked samples, the three
// functions against the models over the layouts (odd and non-multiple-of-8
// widths, regions wider than one tile), and the refusals.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/block_operands.h"
#include "tests/support/ref_h263_resample2x.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// Calls the upsampler with tight pitches, w in and 2 * w out, so the result compares directly with
// a plain vector. EXPECT is used because ASSERT cannot return from a function that has a value to
// return; a failed call still hands back the buffer.
std::vector<uint8_t> Upsample(const std::vector<uint8_t>& in, int w, int h, int32_t rounding, int32_t fill) {
    std::vector<uint8_t> out(static_cast<size_t>(4 * w * h), 0);
    EXPECT_EQ(zvoiUpsampleFour_H263_8u_C1R(in.data(), w, w, h, out.data(), 2 * w, rounding, fill), StatusOk);
    return out;
}

// The interpolation weights sum to a whole, so a flat region must come back unchanged whatever the
// rounding term adds.
TEST(UpsampleFour, ConstantRegionsStayConstant) {
    for (int v : {0, 1, 128, 235, 255})
        for (int32_t rounding : {0, 1}) {
            const std::vector<uint8_t> in(6 * 4, static_cast<uint8_t>(v));
            // A fill of -1 selects edge mode, where the border repeats the nearest samples. With a
            // fill equal to v the border blends v with v, so both modes must agree here.
            EXPECT_EQ(Upsample(in, 6, 4, rounding, -1), std::vector<uint8_t>(96, static_cast<uint8_t>(v)));
            EXPECT_EQ(Upsample(in, 6, 4, rounding, v), std::vector<uint8_t>(96, static_cast<uint8_t>(v)));
            // Direction 0 doubles the width, 2 the height and 3 both, so 6x4 becomes 12x4, 6x8 or
            // 12x8.
            for (int32_t direction : {0, 2, 3}) {
                std::vector<uint8_t> out(96, 0);
                ASSERT_EQ(zvoiSpatialInterpolation_H263_8u_C1R(in.data(), 6, 6, 4, out.data(),
                                                               direction == 2 ? 6 : 12, direction),
                          StatusOk);
                // One-way doubling writes 48 samples and leaves the rest of the 96-byte buffer at
                // zero, so just the first n are compared.
                const size_t n = direction == 3 ? 96 : 48;
                EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + n), std::vector<uint8_t>(n, v));
            }
        }
}

// The four samples around an output weigh 9, 3, 3 and 1. At a corner three of them lie outside the
// picture and take the fill value (weight 7); along a side two do (weight 4).
TEST(UpsampleFour, FillModeBorder) {
    const std::vector<uint8_t> in(4 * 4, 235);
    const std::vector<uint8_t> out = Upsample(in, 4, 4, 1, 16);
    EXPECT_EQ(out[0], 139);       // (9*235 + 7*16 + 8) >> 4
    EXPECT_EQ(out[3], 180);       // (12*235 + 4*16 + 8) >> 4
    EXPECT_EQ(out[8 * 3], 180);   // the left column likewise
    // The output at (3, 3) has its four source samples inside the picture, so the fill value does
    // not reach it.
    EXPECT_EQ(out[8 * 3 + 3], 235);
    EXPECT_EQ(out[63], 139);
    // A fill value above 255 is 255.
    EXPECT_EQ(Upsample(in, 4, 4, 1, 300), Upsample(in, 4, 4, 1, 255));
    // A rounding value of 3 must give the same output as 1.
    EXPECT_EQ(Upsample(in, 4, 4, 3, 16), Upsample(in, 4, 4, 1, 16));
}

TEST(UpsampleFour, RoundingChangesOnlyHalves) {
    // The output at (3, 3) has near sample (1, 1) and far samples in row and column 2.
    std::vector<uint8_t> in(16, 0);
    // The near sample weighs 9 of 16: (9 + 8) >> 4 and (9 + 7) >> 4 are both 1, so the rounding
    // flag makes no difference.
    in[5] = 1;
    EXPECT_EQ(Upsample(in, 4, 4, 1, 0)[8 * 3 + 3], 1);
    EXPECT_EQ(Upsample(in, 4, 4, 0, 0)[8 * 3 + 3], 1);
    in = std::vector<uint8_t>(16, 0);
    in[6] = 1;   // h
    in[9] = 1;   // v
    in[10] = 2;  // g
    // The weighted sum is 3 * 1 + 3 * 1 + 1 * 2 = 8, exactly half of 16. Adding 8 gives 16 >> 4 =
    // 1, while adding 7 gives 15 >> 4 = 0.
    EXPECT_EQ(Upsample(in, 4, 4, 1, 0)[8 * 3 + 3], 1);
    EXPECT_EQ(Upsample(in, 4, 4, 0, 0)[8 * 3 + 3], 0);
}

// Each inner output is (3 * near + far + 2) >> 2. Between 0 and 4 that gives 6 >> 2 = 1 and 14 >>
// 2 = 3; the two end samples are copied as 0 and 12.
TEST(SpatialInterpolation, HorizontalDoubling) {
    std::vector<uint8_t> in(16);
    for (int i = 0; i < 16; ++i) in[i] = static_cast<uint8_t>(4 * (i % 4));
    // Directions other than 2 and 3 act as horizontal, unknown and negative values included.
    for (int32_t direction : {0, 1, 7, -5}) {
        // The height stays at 4, so 8x4 outputs fill the buffer and no 99 may remain.
        std::vector<uint8_t> out(32, 99);
        ASSERT_EQ(zvoiSpatialInterpolation_H263_8u_C1R(in.data(), 4, 4, 4, out.data(), 8, direction), StatusOk);
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(std::vector<uint8_t>(out.begin() + 8 * r, out.begin() + 8 * r + 8),
                      (std::vector<uint8_t>{0, 1, 3, 5, 7, 9, 11, 12}))
                << "direction " << direction;
    }
}

// The mean is (sum + 1 + rounding) >> 2. A sum of 2 gives 3 >> 2 = 0 without rounding and 4 >> 2 =
// 1 with it; a sum of 3 gives 1 either way.
TEST(DownsampleFour, WorkedMeans) {
    struct Case {
        uint8_t s[4];
        int32_t rounding;
        uint8_t o;
    };
    const Case cases[] = {{{1, 1, 1, 0}, 0, 1}, {{1, 1, 1, 0}, 1, 1}, {{1, 1, 0, 0}, 0, 0},
                          {{1, 1, 0, 0}, 1, 1}, {{1, 1, 0, 0}, 3, 1}, {{255, 255, 255, 255}, 1, 255}};
    for (const Case& c : cases) {
        const uint8_t src[4] = {c.s[0], c.s[1], c.s[2], c.s[3]};
        uint8_t dst = 99;
        ASSERT_EQ(zvoiDownsampleFour_H263_8u_C1R(src, 2, 2, 2, &dst, 1, c.rounding), StatusOk);
        EXPECT_EQ(dst, c.o);
    }
}

// The function under test, the model, and the destination size per source size.
struct Row2x {
    const char* name;
    // The shared signature is source, source pitch, width, height, destination, destination pitch
    // and one last argument, which is the rounding for up and down and the direction for spatial.
    // Anything else a function needs is bound beforehand.
    std::function<StatusCode(const uint8_t*, int32_t, int32_t, int32_t, uint8_t*, int32_t, int32_t)> call, model;
    int32_t args[2];  // the last argument's values
    // Spatial rows set this to 1, because their direction is fixed by the row and args merely
    // repeats it.
    int argCount;
    // In halves, so 4 doubles a side, 2 keeps it and 1 halves it, rounding down: a width of 5
    // gives 5 * 1 / 2 = 2.
    int wx, wy;                 // destination size: w * wx / 2, h * wy / 2
};

// Brings functions and models with different parameter lists to the one signature of Row2x, so a
// single loop can drive them.
std::vector<Row2x> Rows() {
    // The fill is captured by value because the returned lambda outlives this call.
    auto up = [](int32_t fill) {
        return [fill](const uint8_t* s, int32_t sp, int32_t w, int32_t h, uint8_t* d, int32_t dp, int32_t r) {
            return zvoiUpsampleFour_H263_8u_C1R(s, sp, w, h, d, dp, r, fill);
        };
    };
    auto upModel = [](int32_t fill) {
        return [fill](const uint8_t* s, int32_t sp, int32_t w, int32_t h, uint8_t* d, int32_t dp, int32_t r) {
            RefUpsampleFour_H263(s, sp, w, h, d, dp, r, fill);
            return StatusOk;
        };
    };
    // Gives a model a StatusOk result so that it fits the same std::function type as the function
    // under test.
    auto wrap = [](auto fn) {
        return [fn](const uint8_t* s, int32_t sp, int32_t w, int32_t h, uint8_t* d, int32_t dp, int32_t a) {
            fn(s, sp, w, h, d, dp, a);
            return StatusOk;
        };
    };
    return {
        {"up edge", up(-1), upModel(-1), {0, 1}, 2, 4, 4},
        {"up fill 0", up(0), upModel(0), {0, 1}, 2, 4, 4},
        {"up fill 201", up(201), upModel(201), {0, 1}, 2, 4, 4},
        {"spatial both", zvoiSpatialInterpolation_H263_8u_C1R, wrap(RefSpatialInterpolation_H263), {3, 3}, 1, 4, 4},
        {"spatial horizontal", zvoiSpatialInterpolation_H263_8u_C1R, wrap(RefSpatialInterpolation_H263), {1, 1}, 1, 4, 2},
        {"spatial vertical", zvoiSpatialInterpolation_H263_8u_C1R, wrap(RefSpatialInterpolation_H263), {2, 2}, 1, 2, 4},
        {"down", zvoiDownsampleFour_H263_8u_C1R, wrap(RefDownsampleFour_H263), {0, 1}, 2, 1, 1},
    };
}

TEST(Resample2x, MatchesModelsInEveryLayout) {
    uint64_t seed = kDefaultSeed;
    struct Size {
        int w, h;
    };
    // Interpolation takes even sides of at least 4, as the refusal cases below show, so its sizes
    // keep to that.
    const Size even[] = {{4, 4}, {6, 8}, {10, 4}, {22, 6}, {32, 4}, {256, 4}, {300, 6}, {520, 4}};
    // Decimation takes odd sides and sides of 1 as well.
    const Size any[] = {{1, 1}, {2, 3}, {5, 5}, {7, 2}, {17, 9}, {33, 3}, {300, 7}};
    for (const Row2x& row : Rows()) {
        const bool down = row.wx == 1;
        // Both choices are pointers to const Size, so the arrays may differ in length.
        std::vector<Size> sizes(down ? std::begin(any) : std::begin(even), down ? std::end(any) : std::end(even));
        for (const Layout& l : StandardLayouts())
            for (const Size& sz : sizes)
                for (int k = 0; k < row.argCount; ++k) {
                    const int32_t arg = row.args[k];
                    // A new seed for each case, printed in the trace, lets a failing case be
                    // repeated alone.
                    ++seed;
                    SCOPED_TRACE(testing::Message() << row.name << " " << sz.w << "x" << sz.h << " arg " << arg
                                                    << " seed " << seed);
                    Rng rng(seed);
                    const int dw = sz.w * row.wx / 2, dh = sz.h * row.wy / 2;
                    auto src = LayoutPlane(l, sz.w, sz.h);
                    src.Fill(rng, 0, 255);
                    // Halving 1x1 gives 0x0. The call must still succeed, and must leave the one
                    // destination byte alone.
                    if (dw == 0 || dh == 0) {
                        uint8_t untouched = 7;
                        ASSERT_EQ(row.call(src.base(), src.pitch(), sz.w, sz.h, &untouched, 1, arg), StatusOk);
                        ASSERT_EQ(untouched, 7);
                        continue;
                    }
                    // The destination takes the next layout in the list, wrapping after six, so
                    // the two planes are placed differently. The pointer difference needs
                    // StandardLayouts() to return the same storage on each call.
                    auto dst = LayoutPlane(StandardLayouts()[(&l - &StandardLayouts()[0] + 1) % 6], dw, dh);
                    // Random contents make a sample that was not written show up as a mismatch.
                    dst.Fill(rng, 0, 255);
                    std::vector<uint8_t> expected(static_cast<size_t>(dw) * dh);
                    row.model(src.base(), src.pitch(), sz.w, sz.h, expected.data(), dw, arg);
                    ASSERT_EQ(row.call(src.base(), src.pitch(), sz.w, sz.h, dst.base(), dst.pitch(), arg), StatusOk);
                    ASSERT_EQ(dst.Samples(), expected);
                    ASSERT_TRUE(dst.GuardsIntact());
                }
    }
}

// Each case carries a fault in a pointer or a size, while the remaining arguments stay valid, so
// the status can be tied to that fault.
TEST(Resample2x, RefusalsWriteNothing) {
    struct Case {
        int which;  // 0 spatial, 1 upsample, 2 downsample
        bool nullSrc, nullDst;
        int32_t width, height;
        StatusCode status;
    };
    // The spatial case with a null source and a 3x3 size expects StatusNullPointer, which fixes
    // the order: pointers are checked before sizes.
    const Case cases[] = {
        {0, true, false, 8, 8, StatusNullPointer}, {0, false, true, 8, 8, StatusNullPointer},
        {0, false, false, 2, 8, StatusBadSize},    {0, false, false, 3, 8, StatusBadSize},
        {0, false, false, 5, 8, StatusBadSize},    {0, false, false, 8, 2, StatusBadSize},
        {0, false, false, 8, 5, StatusBadSize},    {0, true, false, 3, 3, StatusNullPointer},
        {1, true, false, 8, 8, StatusNullPointer}, {1, false, true, 8, 8, StatusNullPointer},
        {1, false, false, 2, 8, StatusBadSize},    {1, false, false, 8, 5, StatusBadSize},
        {1, false, false, -4, 8, StatusBadSize},   {2, true, false, 8, 8, StatusNullPointer},
        {2, false, true, 8, 8, StatusNullPointer}, {2, false, false, 0, 8, StatusBadSize},
        {2, false, false, 8, 0, StatusBadSize},    {2, false, false, 8, -2, StatusBadSize},
    };
    const std::vector<uint8_t> src(64 * 16, 200);
    for (const Case& c : cases) {
        // A 16x16 plane holds the largest output, 8x8 doubled both ways. It is checked even when
        // the call gets a null destination.
        Plane<uint8_t> dst(16, 16);
        dst.FillValue(77);
        const uint8_t* s = c.nullSrc ? nullptr : src.data();
        uint8_t* d = c.nullDst ? nullptr : dst.base();
        const StatusCode status =
            c.which == 0   ? zvoiSpatialInterpolation_H263_8u_C1R(s, 64, c.width, c.height, d, 16, 3)
            : c.which == 1 ? zvoiUpsampleFour_H263_8u_C1R(s, 64, c.width, c.height, d, 16, 1, 5)
                           : zvoiDownsampleFour_H263_8u_C1R(s, 64, c.width, c.height, d, 16, 1);
        EXPECT_EQ(status, c.status) << c.which << " " << c.width << "x" << c.height;
        EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(256, 77));
        EXPECT_TRUE(dst.GuardsIntact());
    }
}

}  // namespace
}  // namespace zvopix::test
