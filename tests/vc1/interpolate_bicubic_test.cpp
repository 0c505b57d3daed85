/*
 * Checks VC-1 bicubic interpolation, through the export and by calling the kernels of
 * BicubicKernelTable_VC1 directly, against RefBicubic_VC1 and hand-computed values. A case is a
 * block size, a quarter-sample position (dx, dy) and a rounding flag rc, packed into an
 * InterpBlockRecord_VC1 by Record. Source sizes its plane to the exact footprint of the position,
 * so the main test catches reads beyond it as well as wrong samples. The other tests pin down
 * rounding, clipping, flat input and the order of the argument checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/block_operands.h"
#include "tests/support/ref_vc1_interpolate.h"
#include "vc1/interpolate_bicubic.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

struct Size {
    int w, h;
};
const Size kSizes[] = {{8, 8}, {16, 8}, {16, 16}};

// A source plane that holds exactly what position (dx, dy) reads: columns -1 ..
// W+1 when dx is not 0, rows -1 .. H+1 when dy is not 0.
struct Source {
    // left and top are the offsets of the block's first sample inside the plane: 1 where the
    // filter reaches back one sample, otherwise 0. For 8x8 with dx = 1 and dy = 0 the plane is
    // 11x8 and the origin is (1, 0).
    Plane<uint8_t> plane;
    int left, top;
    Source(int w, int h, int dx, int dy, const Layout& l)
        : plane(LayoutPlane(l, w + (dx ? 3 : 0), h + (dy ? 3 : 0))), left(dx ? 1 : 0), top(dy ? 1 : 0) {}
    const uint8_t* origin() const { return &plane.at(left, top); }
};

// The parameters take the size before the position, while the record stores dx and dy before w and
// h. The initialiser is positional and these are all integers, so a wrong order here would still
// compile.
InterpBlockRecord_VC1 Record(const uint8_t* src, int32_t sp, uint8_t* dst, int32_t dp, int w, int h, int dx, int dy,
                             int rc) {
    return InterpBlockRecord_VC1{src, sp, dst, dp, dx, dy, w, h, rc};
}

// Every kernel of the table through the export and directly, both roundings,
// random and extreme references, the source flush against inaccessible pages
// just outside what the position reads, guard bytes around the destination.
TEST(InterpolateBicubicVC1, EveryPositionMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const Size& size : kSizes)
        for (int dx = 0; dx < 4; ++dx)
            for (int dy = 0; dy < 4; ++dy)
                for (const LayoutPair& pair : AllLayoutPairs()) {
                    Rng rng(++seed);
                    // Both choices come from the seed: rc alternates and kind moves on every
                    // second seed, so six consecutive seeds cover every pairing of the two.
                    const int rc = static_cast<int>(seed & 1);
                    const int kind = static_cast<int>((seed >> 1) % 3);
                    SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " dx " << dx << " dy " << dy << " rc "
                                                    << rc << " layouts " << pair.first << "/" << pair.second
                                                    << " kind " << kind << " seed " << seed);
                    Source src(size.w, size.h, dx, dy, layouts[pair.first]);
                    // Kind 0 is full-range noise, kind 1 starts as 0 or 1 and is stretched below,
                    // kind 2 stays at the top of the range.
                    if (kind == 0) src.plane.Fill(rng, 0, 255);
                    else if (kind == 1) src.plane.Fill(rng, 0, 1);
                    else src.plane.Fill(rng, 254, 255);
                    // Turns the samples into 0 or 255, the sharpest contrast, where the negative
                    // filter taps push sums out of the 8-bit range on either side.
                    if (kind == 1)
                        for (int y = 0; y < src.plane.height(); ++y)
                            for (int x = 0; x < src.plane.width(); ++x) src.plane.at(x, y) *= 255;
                    // The expected block is packed with a pitch of size.w, the form in which
                    // Samples() is compared with it.
                    std::vector<uint8_t> expected(static_cast<size_t>(size.w * size.h));
                    RefBicubic_VC1(size.w, size.h, dx, dy, rc, src.origin(), src.plane.pitch(), expected.data(), size.w);
                    for (int direct = 0; direct < 2; ++direct) {
                        // A new destination for each path, so a kernel that writes nothing cannot
                        // pass on what the export left behind.
                        auto dst = LayoutPlane(layouts[pair.second], size.w, size.h);
                        const InterpBlockRecord_VC1 r = Record(src.origin(), src.plane.pitch(), dst.base(), dst.pitch(),
                                                               size.w, size.h, dx, dy, rc);
                        // Each size owns four slots, starting at 0 for 8x8, 4 for 16x8 and 8 for
                        // 16x16; within them +1 means no horizontal and +2 no vertical filtering.
                        // For 16x8 with dx = 0 and dy = 3 the slot is 4 + 1 = 5.
                        const int slot = 4 * ((size.w >> 4) + (size.h >> 4)) + (dx == 0) + 2 * (dy == 0);
                        ASSERT_EQ(direct ? BicubicKernelTable_VC1[slot](&r) : zvoiInterpolateQPBicubic_VC1_8u_C1R(&r),
                                  StatusOk);
                        EXPECT_EQ(dst.Samples(), expected) << (direct ? "kernel" : "export");
                        EXPECT_TRUE(dst.GuardsIntact());
                    }
                }
}

// Output (0, 0) of an 8x8 block whose source is 0 but for a 4x4 patch on rows
// and columns -1 .. 2 (patch[row][column]).
uint8_t FirstOutput(int dx, int dy, int rc, const uint8_t (&patch)[4][4]) {
    // 8 + 3 samples each way is the footprint with both fractions set, so one plane serves every
    // position.
    Plane<uint8_t> src(11, 11);
    src.FillValue(0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) src.at(c, r) = patch[r][c];
    Plane<uint8_t> dst(8, 8);
    // The origin is (1, 1), so patch[1][1] lands on the block's own sample (0, 0).
    const InterpBlockRecord_VC1 rec = Record(&src.at(1, 1), src.pitch(), dst.base(), dst.pitch(), 8, 8, dx, dy, rc);
    EXPECT_EQ(zvoiInterpolateQPBicubic_VC1_8u_C1R(&rec), StatusOk);
    return dst.at(0, 0);
}

TEST(InterpolateBicubicVC1, HandComputedRoundingClippingAndFloor) {
    // The half-sample taps are -1, 9, 9, -1 over 16. row0255 gives 18 * 255 / 16, about 287, and
    // must clip to 255; row2550 gives a negative sum and must clip to 0.
    const uint8_t row0255[4][4] = {{0}, {0, 255, 255, 0}, {0}, {0}};
    const uint8_t row2550[4][4] = {{0}, {255, 0, 0, 255}, {0}, {0}};
    const uint8_t row8[4][4] = {{0}, {0, 8, 0, 0}, {0}, {0}};
    const uint8_t col8[4][4] = {{0}, {0, 8}, {0}, {0}};
    const uint8_t floor[4][4] = {{0, 8, 8, 255}, {0, 4, 4, 0}, {0, 4, 4, 0}, {0, 0, 0, 0}};
    EXPECT_EQ(FirstOutput(2, 0, 0, row0255), 255);
    EXPECT_EQ(FirstOutput(2, 0, 0, row2550), 0);
    // A lone 8 gives 9 * 8 = 72, which is 4.5 after division by 16, so the rounding term decides:
    // (72 + 8) >> 4 = 5 for rc 0 and (72 + 7) >> 4 = 4 for rc 1.
    EXPECT_EQ(FirstOutput(2, 0, 0, row8), 5);
    EXPECT_EQ(FirstOutput(2, 0, 1, row8), 4);
    // Vertically rc works the other way round: the same 4.5 goes down to 4 for rc 0 and up to 5
    // for rc 1.
    EXPECT_EQ(FirstOutput(0, 2, 0, col8), 4);
    EXPECT_EQ(FirstOutput(0, 2, 1, col8), 5);
    // The intermediates are 0, 32, 32 and -128 (-255 >> 1); truncation would give 5.
    EXPECT_EQ(FirstOutput(2, 2, 0, floor), 6);
    // With rc 1 the last intermediate is (-255 + 1) >> 1 = -127, so the second pass has 576 + 127
    // + 63 = 766, and 766 >> 7 = 5. With rc 0 it is 576 + 128 + 64 = 768, exactly 6 * 128.
    EXPECT_EQ(FirstOutput(2, 2, 1, floor), 5);
}

// The taps of a position add up to its divisor, so a constant block must come back unchanged under
// both roundings: at half a sample, 16 * 77 + 8 = 1240 and 1240 >> 4 = 77.
TEST(InterpolateBicubicVC1, FlatReferencesStayFlat) {
    for (const Size& size : kSizes)
        for (int v : {0, 1, 77, 254, 255})
            for (int pos = 0; pos < 32; ++pos) {
                // pos packs the case into five bits: dx in bits 0-1, dy in bits 2-3, rc in bit 4.
                const int dx = pos & 3, dy = (pos >> 2) & 3, rc = pos >> 4;
                Plane<uint8_t> src(size.w + 3, size.h + 3);
                src.FillValue(static_cast<uint8_t>(v));
                Plane<uint8_t> dst(size.w, size.h);
                const InterpBlockRecord_VC1 r =
                    Record(&src.at(1, 1), src.pitch(), dst.base(), dst.pitch(), size.w, size.h, dx, dy, rc);
                ASSERT_EQ(zvoiInterpolateQPBicubic_VC1_8u_C1R(&r), StatusOk);
                EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(static_cast<size_t>(size.w * size.h), static_cast<uint8_t>(v)))
                    << size.w << "x" << size.h << " value " << v << " dx " << dx << " dy " << dy << " rc " << rc;
            }
}

TEST(InterpolateBicubicVC1, ArgumentChecksWriteNothing) {
    std::vector<uint8_t> src(40 * 40, 9);
    // Two rows and two columns into the buffer, so the row and column before the block exist.
    const uint8_t* s = src.data() + 2 * 40 + 2;
    struct Case {
        bool nullRecord, nullSrc, nullDst;
        int w, h, dx, dy, rc;
        StatusCode status;
    };
    // Cases with two faults fix the order of the checks: a null pointer wins over a bad size (3x3
    // with a null source), and a bad size wins over a bad fraction (8x16 with dx = 4). Unlike the
    // bilinear export, this one rejects fractions outside 0..3 and rc outside 0..1.
    const Case cases[] = {
        {true, false, false, 8, 8, 1, 1, 0, StatusNullPointer},   {false, true, false, 8, 8, 1, 1, 0, StatusNullPointer},
        {false, false, true, 8, 8, 1, 1, 0, StatusNullPointer},   {false, true, false, 3, 3, 9, 9, 9, StatusNullPointer},
        {false, false, false, 8, 16, 1, 1, 0, StatusBadSize},     {false, false, false, 4, 4, 1, 1, 0, StatusBadSize},
        {false, false, false, 16, 4, 0, 0, 0, StatusBadSize},     {false, false, false, 32, 32, 0, 0, 0, StatusBadSize},
        {false, false, false, 0, 0, 0, 0, 0, StatusBadSize},      {false, false, false, -16, 8, 0, 0, 0, StatusBadSize},
        {false, false, false, 8, 16, 4, 0, 0, StatusBadSize},     {false, false, false, 8, 8, 4, 0, 0, StatusBadArgument},
        {false, false, false, 16, 8, 0, -1, 0, StatusBadArgument}, {false, false, false, 16, 16, 1, 1, 2, StatusBadArgument},
        {false, false, false, 8, 8, 0, 0, -1, StatusBadArgument}, {false, false, false, 8, 8, 5, 1, 0, StatusBadArgument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " dx " << c.dx << " dy " << c.dy << " rc " << c.rc);
        Plane<uint8_t> dst(16, 16);
        dst.FillValue(77);
        const InterpBlockRecord_VC1 r =
            Record(c.nullSrc ? nullptr : s, 40, c.nullDst ? nullptr : dst.base(), dst.pitch(), c.w, c.h, c.dx, c.dy, c.rc);
        EXPECT_EQ(zvoiInterpolateQPBicubic_VC1_8u_C1R(c.nullRecord ? nullptr : &r), c.status);
        // The destination is pre-filled with 77, so even a partial write before the error return
        // would show.
        EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(256, 77));
    }
}

}  // namespace
}  // namespace zvopix::test
