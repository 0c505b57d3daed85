// The sprite warp record, the global motion vector and the sprite brightness
// change: the record's fields as its users see them, the vector against the
// model over random mappings, the worked cases and every refusal.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "mpeg4/mpeg4_warp_record.h"
#include "tests/mpeg4/mpeg4_warp_init_test.h"
#include "tests/support/block_operands.h"
#include "tests/support/ref_mpeg4_warp.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// Tests the record that zvoiWarpInit_MPEG4 builds from sprite trajectories, the global motion
// vector computed from it, and the separate in-place brightness change. The record tests run an
// Init into a Buffer and read the result through WarpRecordAt, which finds the aligned record
// inside a buffer of any alignment. The vector tests need that initialised record first and then
// call zvoiCalcGlobalMV_MPEG4 for one position at a time. Expected values come from worked cases
// or reference models, and refused calls are checked for leaving their outputs unchanged.
TEST(WarpRecord, SizeAndPlacement) {
    int32_t size = 0;
    EXPECT_EQ(zvoiWarpGetSize_MPEG4(&size), StatusOk);
    EXPECT_EQ(size, 384);
    EXPECT_EQ(zvoiWarpGetSize_MPEG4(nullptr), StatusNullPointer);
    // The largest offset, 15, puts the end of the 384 bytes at 399, so one byte of the 400-byte
    // buffer is still left to show an overrun.
    for (int offset : {0, 1, 15}) {
        Buffer b;
        memset(b.bytes, 0x5A, sizeof b.bytes);
        Init init;
        ASSERT_EQ(init.Run(b.at(offset)), StatusOk);
        const SpriteWarpRecord* r = WarpRecordAt(b.at(offset));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(r) % 16, 0u);
        EXPECT_GE(reinterpret_cast<const uint8_t*>(r), b.at(offset));
        EXPECT_EQ(r->tag, kWarpRecordTag);
        // Checks the order of the tag's bytes in memory, which comparing it as a number does not
        // show.
        EXPECT_EQ(memcmp(&r->tag, "QAMC", 4), 0);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(r->perspective) % 8, 0u);
        // Nothing is written past the 384 bytes of the buffer.
        for (size_t i = static_cast<size_t>(offset) + 384; i < sizeof b.bytes; ++i) EXPECT_EQ(b.bytes[i], 0x5A);
    }
}

// Each case changes a few arguments of a plain two-point Init and looks at a single record field,
// so a failure names the rule that broke.
TEST(WarpRecord, FieldsByCase) {
    struct Case {
        const char* name;
        Init init;
        // The lambdas capture nothing, which is what lets them convert to this plain function
        // pointer.
        int32_t (*field)(const SpriteWarpRecord&);
        int32_t expected;
    };
    std::vector<Case> cases;
    // The Init is taken by value, so each case keeps its own settings when a variable is later
    // copied and altered.
    const auto add = [&](const char* name, Init i, int32_t (*f)(const SpriteWarpRecord&), int32_t e) {
        cases.push_back({name, i, f, e});
    };
    Init base;
    Init w1 = base;
    w1.vop.width = 1;
    add("W' of width 1", w1, [](const SpriteWarpRecord& r) { return r.widthPow2; }, 1);
    add("alpha of width 1", w1, [](const SpriteWarpRecord& r) { return r.alpha; }, 0);
    Init w17 = base;
    w17.vop.width = 17;
    // The width is raised to the next power of two and alpha is its exponent: 17 gives 32 and 5,
    // while 1 is already a power and gives 1 and 0.
    add("W' of width 17", w17, [](const SpriteWarpRecord& r) { return r.widthPow2; }, 32);
    add("alpha of width 17", w17, [](const SpriteWarpRecord& r) { return r.alpha; }, 5);
    Init f1 = base;
    f1.fcode = 1;
    // The vector range is -(16 << fcode) to (16 << fcode) - 1, hence -32..31 for fcode 1 and
    // -2048..2047 for fcode 7.
    add("fcode 1 minimum", f1, [](const SpriteWarpRecord& r) { return r.mvMin; }, -32);
    add("fcode 1 maximum", f1, [](const SpriteWarpRecord& r) { return r.mvMax; }, 31);
    Init f7 = base;
    f7.fcode = 7;
    add("fcode 7 minimum", f7, [](const SpriteWarpRecord& r) { return r.mvMin; }, -2048);
    add("fcode 7 maximum", f7, [](const SpriteWarpRecord& r) { return r.mvMax; }, 2047);
    Init a3 = base;
    a3.rounding = 1;
    add("offset at accuracy 3", a3, [](const SpriteWarpRecord& r) { return r.bilinearOffset; }, 127);
    Init a0 = a3;
    a0.accuracy = 0;
    // With rounding on, the offset is 128 less 8 >> accuracy: 128 - 1 at accuracy 3 and 128 - 8 at
    // accuracy 0.
    add("offset at accuracy 0", a0, [](const SpriteWarpRecord& r) { return r.bilinearOffset; }, 120);
    // Copied from a3, so rounding is still 1 on input; the expected 0 shows that a static sprite
    // drops the flag.
    Init st = a3;
    st.spriteType = 1;
    add("static sprite rounding flag", st, [](const SpriteWarpRecord& r) { return r.roundingFlag; }, 0);
    Init odd = base;
    odd.sprite.x = -3;
    odd.sprite.width = 7;
    // Half of -3 must come out as -1, not the -2 an arithmetic shift gives, while an odd width
    // rounds up so that the last luma column keeps its chroma sample.
    add("chroma x of -3", odd, [](const SpriteWarpRecord& r) { return r.chromaRect.x; }, -1);
    add("chroma width of 7", odd, [](const SpriteWarpRecord& r) { return r.chromaRect.width; }, 4);
    // Chroma translation at accuracy 0 (rho 3): X0 = 8 du[0], t = X0 >> 3 = du[0].
    for (int32_t t : {3, 5, -3, 4})
        for (int32_t type : {0, 1}) {
            Init c = base;
            c.points = 1, c.accuracy = 0, c.du[0] = t, c.spriteType = type;
            // For a static sprite the halves are (t + 1) >> 1, for global motion (t >> 1) | (t &
            // 1). Of the four inputs only t = 3 tells them apart, giving 2 and 1. The factor 8
            // brings the result to the scale of X0.
            const int32_t e = (type == 1 ? (t == 3 ? 2 : (t == 5 ? 3 : (t == -3 ? -1 : 2)))
                                         : (t == 3 ? 1 : (t == 5 ? 3 : (t == -3 ? -1 : 2)))) * 8;
            add("chroma translation", c, [](const SpriteWarpRecord& r) { return r.chromaX; }, e);
        }
    // Virtual points: width 3 (W' 4), X1 - 16 (i0 + W) = 8 du[1]: -8 // 16 style halves.
    Init v = base;
    v.vop.width = 3, v.du[1] = 1;  // numerator 8 * 4 = 32 over 3: 32 // 3 = 11
    // The first term is the virtual corner at W' = 4 in sixteenths, the second its rounded
    // displacement, 75 in total.
    add("virtual point", v, [](const SpriteWarpRecord& r) { return r.x1Virtual; }, 16 * 4 + 11);
    Init shift0 = base;
    // Width 1 makes alpha 0, leaving nothing to shift out. The half has to be 0 here, as 1 <<
    // (shift - 1) would shift by a negative count.
    shift0.vop.width = 1;
    add("rounding half at shift 0", shift0, [](const SpriteWarpRecord& r) { return r.roundingHalf; }, 0);
    for (const Case& c : cases) {
        Buffer b;
        ASSERT_EQ(c.init.Run(b.bytes), StatusOk) << c.name;
        EXPECT_EQ(c.field(*WarpRecordAt(b.bytes)), c.expected) << c.name;
    }
}

TEST(WarpRecord, RefusalsLeaveTheBufferAsItWas) {
    struct Case {
        const char* name;
        Init init;
        bool nullDu, nullRect;
        StatusCode status;
    };
    Init ok;
    std::vector<Case> cases;
    const auto add = [&](const char* name, Init i, bool nullDu, bool nullRect, StatusCode s) {
        cases.push_back({name, i, nullDu, nullRect, s});
    };
    Init p5 = ok;
    p5.points = 5;
    add("5 points", p5, false, false, StatusOutOfRange);
    // Four points are refused because spriteType is 0; the static sprite in the GlobalMV tests
    // uses four and is accepted.
    Init p4 = ok;
    p4.points = 4;
    add("4 points for GMC", p4, false, false, StatusOutOfRange);
    Init acc = ok;
    acc.accuracy = 4;
    add("accuracy 4", acc, false, false, StatusOutOfRange);
    Init fc = ok;
    fc.fcode = 0;
    add("fcode 0", fc, false, false, StatusOutOfRange);
    Init sw = ok;
    sw.sprite.width = 0;
    add("sprite width 0", sw, false, false, StatusBadSize);
    Init vh = ok;
    vh.vop.height = -1;
    add("vop height -1", vh, false, false, StatusBadSize);
    add("null du", ok, true, false, StatusNullPointer);
    add("null rectangle", ok, false, true, StatusNullPointer);
    for (const Case& c : cases) {
        Buffer b;
        memset(b.bytes, 0x33, sizeof b.bytes);
        const Init& i = c.init;
        // Called directly instead of through Run, which has no way to pass a null trajectory or
        // rectangle.
        EXPECT_EQ(zvoiWarpInit_MPEG4(b.bytes, c.nullDu ? nullptr : i.du, i.dv, i.points, i.spriteType, i.accuracy,
                                     i.rounding, i.quarter, i.fcode, c.nullRect ? nullptr : &i.sprite, &i.vop),
                  c.status)
            << c.name;
        // Compares all 400 bytes, so a record begun before the arguments were checked would be
        // caught.
        EXPECT_EQ(std::vector<uint8_t>(b.bytes, b.bytes + 400), std::vector<uint8_t>(400, 0x33)) << c.name;
    }
    EXPECT_EQ(ok.Run(nullptr), StatusNullPointer);
    // 0 points need no trajectories.
    Buffer b;
    Init zero = ok;
    zero.points = 0;
    EXPECT_EQ(zvoiWarpInit_MPEG4(b.bytes, nullptr, nullptr, 0, 0, 3, 0, 0, 3, &zero.sprite, &zero.vop), StatusOk);
}

// Builds a fresh record for each query and returns the vector at luma position x, y. The vector
// starts at -7, -7, so an output that was never written cannot pass for a zero vector.
MotionVector16 GlobalMV(const Init& init, int32_t x, int32_t y) {
    Buffer b;
    EXPECT_EQ(init.Run(b.bytes), StatusOk);
    MotionVector16 mv{-7, -7};
    EXPECT_EQ(zvoiCalcGlobalMV_MPEG4(x, y, &mv, b.bytes), StatusOk);
    return mv;
}

TEST(GlobalMV, WorkedVectors) {
    Init zero;
    zero.points = 0;
    EXPECT_EQ(GlobalMV(zero, 48, 32).dx, 0);
    Init one;
    one.points = 1, one.du[0] = 3, one.dv[0] = -1;
    MotionVector16 v = GlobalMV(one, 16, 16);
    EXPECT_EQ(v.dx, 3);
    EXPECT_EQ(v.dy, -1);
    // Quarter-sample vectors have twice the resolution, so the same translation of 3, -1 becomes
    // 6, -2.
    one.quarter = 1;
    v = GlobalMV(one, 16, 16);
    EXPECT_EQ(v.dx, 6);
    EXPECT_EQ(v.dy, -2);
    // A translation of 40, -40 lies outside the range of fcode 1 and is clamped to 31, -32.
    one.quarter = 0, one.fcode = 1, one.du[0] = 40, one.dv[0] = -40;
    v = GlobalMV(one, 0, 0);
    EXPECT_EQ(v.dx, 31);
    EXPECT_EQ(v.dy, -32);
    // Zero trajectories must give zero vectors at every position, which exercises the affine
    // mapping without any motion to hide a stray offset.
    for (int32_t points : {2, 3}) {
        Init still;
        still.points = points;
        for (int32_t xy : {0, 16, 160}) {
            v = GlobalMV(still, xy, xy);
            EXPECT_EQ(v.dx, 0);
            EXPECT_EQ(v.dy, 0);
        }
    }
    Init sprite;
    // A four-point static sprite is expected to report a zero vector even with a trajectory set.
    sprite.points = 4, sprite.spriteType = 1, sprite.du[3] = 5;
    v = GlobalMV(sprite, 16, 16);
    EXPECT_EQ(v.dx, 0);
    EXPECT_EQ(v.dy, 0);
}

// Random 2- and 3-point mappings, against the model from the record's
// coefficients; a translation of half a sample per 2^k lands on the halves.
TEST(GlobalMV, MatchesModelOnRandomMappings) {
    Rng rng(kDefaultSeed);
    for (int trial = 0; trial < 400; ++trial) {
        Init i;
        i.points = static_cast<int32_t>(rng.Range(2, 3));
        i.accuracy = static_cast<int32_t>(rng.Range(0, 3));
        i.quarter = static_cast<int32_t>(rng.Range(0, 1));
        i.fcode = static_cast<int32_t>(rng.Range(1, 7));
        // The size is often not a power of two and the origin often not 0, so the mapping needs
        // its virtual points and relative coordinates.
        i.vop = {static_cast<int32_t>(rng.Range(0, 64)), static_cast<int32_t>(rng.Range(0, 64)),
                 static_cast<int32_t>(rng.Range(1, 720)), static_cast<int32_t>(rng.Range(1, 576))};
        for (int k = 0; k < 3; ++k) {
            i.du[k] = static_cast<int32_t>(rng.Range(-64, 64));
            i.dv[k] = static_cast<int32_t>(rng.Range(-64, 64));
        }
        Buffer b;
        ASSERT_EQ(i.Run(b.bytes), StatusOk);
        const SpriteWarpRecord& r = *WarpRecordAt(b.bytes);
        // The model takes its coefficients from the record under test. This compares only the
        // evaluation at a position, not how Init derived the coefficients.
        const AffineMapping m{r.x0,  r.y0,       r.dFdx,          r.dFdy,    r.dGdx,   r.dGdy,
                              r.shift, r.accuracy, r.quarterSample, r.mvMin, r.mvMax};
        // Positions lie on the 16-sample macroblock grid, up to 704, 560, and may fall outside the
        // randomly sized vop.
        const int32_t x = static_cast<int32_t>(rng.Range(0, 44)) * 16, y = static_cast<int32_t>(rng.Range(0, 35)) * 16;
        int16_t ex, ey;
        RefGlobalMV(m, x, y, &ex, &ey);
        MotionVector16 v;
        ASSERT_EQ(zvoiCalcGlobalMV_MPEG4(x, y, &v, b.bytes), StatusOk);
        ASSERT_EQ(v.dx, ex) << "trial " << trial;
        ASSERT_EQ(v.dy, ey) << "trial " << trial;
    }
}

TEST(GlobalMV, RefusalsWriteNothing) {
    Buffer b;
    Init i;
    ASSERT_EQ(i.Run(b.bytes), StatusOk);
    MotionVector16 v{5, 6};
    EXPECT_EQ(zvoiCalcGlobalMV_MPEG4(0, 0, &v, nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiCalcGlobalMV_MPEG4(0, 0, nullptr, b.bytes), StatusNullPointer);
    // The count is spoiled while the tag is still valid, so this mismatch can only come from the
    // range check on numPoints.
    WarpRecordAt(b.bytes)->numPoints = 5;
    EXPECT_EQ(zvoiCalcGlobalMV_MPEG4(0, 0, &v, b.bytes), StatusRecordMismatch);
    WarpRecordAt(b.bytes)->tag = 0;
    EXPECT_EQ(zvoiCalcGlobalMV_MPEG4(0, 0, &v, b.bytes), StatusRecordMismatch);
    EXPECT_EQ(v.dx, 5);
    EXPECT_EQ(v.dy, 6);
}

TEST(SpriteBrightness, WorkedSamples) {
    struct Case {
        int32_t change;
        uint8_t in, out;
    };
    // A sample is scaled by (100 + change) / 100 and clamped to 0..255: 128 at 100 gives 256,
    // stored as 255, and 1 at 1648 gives 17.48, stored as 17. Changes below -100 make the factor
    // negative and end at 0.
    const Case cases[] = {{100, 128, 255}, {100, 100, 200}, {-100, 200, 0}, {-101, 200, 0}, {-112, 255, 0},
                          {1, 100, 101},   {-1, 100, 99},   {0, 77, 77},    {1648, 1, 17}};
    for (const Case& c : cases) {
        Plane<uint8_t> p(11, 2);
        p.FillValue(c.in);
        ASSERT_EQ(zvoiChangeSpriteBrightness_MPEG4_8u_C1IR(p.base(), p.pitch(), 11, 2, c.change), StatusOk);
        EXPECT_EQ(p.Samples(), std::vector<uint8_t>(22, c.out)) << "change " << c.change;
    }
}

// The widths lie below, at and above 8 samples, so whole groups and leftover columns are both
// covered in each memory layout.
TEST(SpriteBrightness, MatchesModelInEveryLayout) {
    uint64_t seed = kDefaultSeed;
    for (const Layout& l : StandardLayouts())
        for (int32_t width : {1, 7, 8, 9, 23, 64})
            for (int32_t change : {-112, -57, -3, 2, 33, 250, 1648}) {
                // Each combination gets its own seed, and the failure message prints it so that
                // the samples can be reproduced.
                ++seed;
                Rng rng(seed);
                auto p = LayoutPlane(l, width, 3);
                p.Fill(rng, 0, 255);
                std::vector<uint8_t> expected = p.Samples();
                // Samples returns the rows without padding, so the model's pitch is the width
                // itself.
                RefSpriteBrightness(expected.data(), width, width, 3, change);
                ASSERT_EQ(zvoiChangeSpriteBrightness_MPEG4_8u_C1IR(p.base(), p.pitch(), width, 3, change), StatusOk);
                ASSERT_EQ(p.Samples(), expected) << "width " << width << " change " << change << " seed " << seed;
                ASSERT_TRUE(p.GuardsIntact());
            }
}

TEST(SpriteBrightness, RefusalsAndEmptyRegionsChangeNothing) {
    Plane<uint8_t> p(8, 2);
    p.FillValue(90);
    EXPECT_EQ(zvoiChangeSpriteBrightness_MPEG4_8u_C1IR(nullptr, 8, 8, 2, 10), StatusNullPointer);
    // -113 and 1649 lie one step outside the accepted range, whose ends -112 and 1648 are used in
    // the tests above.
    EXPECT_EQ(zvoiChangeSpriteBrightness_MPEG4_8u_C1IR(p.base(), p.pitch(), 8, 2, -113), StatusOutOfRange);
    EXPECT_EQ(zvoiChangeSpriteBrightness_MPEG4_8u_C1IR(p.base(), p.pitch(), 8, 2, 1649), StatusOutOfRange);
    // A zero width or a negative height counts as an empty region: the call succeeds and touches
    // nothing.
    EXPECT_EQ(zvoiChangeSpriteBrightness_MPEG4_8u_C1IR(p.base(), p.pitch(), 0, 2, 10), StatusOk);
    EXPECT_EQ(zvoiChangeSpriteBrightness_MPEG4_8u_C1IR(p.base(), p.pitch(), 8, -1, 10), StatusOk);
    EXPECT_EQ(p.Samples(), std::vector<uint8_t>(16, 90));
}

}  // namespace
}  // namespace zvopix::test
