/*
 * Checks VC-1 bilinear interpolation against RefBilinear_VC1 and hand-computed roundings, for the
 * four block sizes in kSizes. Each entry carries its kernel tables: one for positions with an odd
 * fraction, one for whole and half-sample positions. The main test takes each case through the
 * export and then straight to the kernel that the position selects, which fixes how the tables are
 * indexed. Export builds the record, so the tests can pass plain arguments.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/block_operands.h"
#include "tests/support/ref_vc1_interpolate.h"
#include "vc1/interpolate_bilinear.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

struct Size {
    int w, h;
    // Indexed by 4 * dx + dy; entries where both fractions are even are null, so a caller has to
    // turn to half for those.
    const BilinearKernel_VC1* quarter;
    // Indexed by 2 * dx + dy + rc with dx and dy each 0 or 2, which fills slots 0 to 7. These
    // kernels take no rounding argument, because rc is already part of the index.
    const CopyBlockKernel* half;
};
const Size kSizes[] = {
    {16, 16, BilinearQuarterKernels16x16_VC1.data(), BilinearHalfKernels16x16_VC1.data()},
    {8, 8, BilinearQuarterKernels8x8_VC1.data(), BilinearHalfKernels8x8_VC1.data()},
    {8, 4, BilinearQuarterKernels8x4_VC1.data(), BilinearHalfKernels8x4_VC1.data()},
    {4, 4, BilinearQuarterKernels4x4_VC1.data(), BilinearHalfKernels4x4_VC1.data()},
};

StatusCode Export(const uint8_t* src, int32_t sp, uint8_t* dst, int32_t dp, int w, int h, int dx, int dy, int rc) {
    // The record holds the position before the size, the reverse of this function's parameters;
    // keep the order when editing either.
    const InterpBlockRecord_VC1 r = {src, sp, dst, dp, dx, dy, w, h, rc};
    return zvoiInterpolateQPBilinear_VC1_8u_C1R(&r);
}

// Every quarter kernel and half-sample copy, directly and through the export
// (whose fractions and rounding carry high bits it must ignore), both roundings,
// in every pair of layouts; the source holds exactly the footprint.
TEST(InterpolateBilinearVC1, EveryPositionMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const Size& size : kSizes)
        for (int pos = 0; pos < 32; ++pos)
            for (const LayoutPair& pair : AllLayoutPairs()) {
                // pos packs rc in bit 0, dy in bits 1-2 and dx in bits 3-4.
                const int dx = pos >> 3, dy = (pos >> 1) & 3, rc = pos & 1;
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " dx " << dx << " dy " << dy << " rc " << rc
                                                << " layouts " << pair.first << "/" << pair.second << " seed " << seed);
                // Bilinear filtering reads one sample further right or down, and only in a
                // direction with a fraction, so the plane grows by one there.
                auto src = LayoutPlane(layouts[pair.first], size.w + (dx ? 1 : 0), size.h + (dy ? 1 : 0));
                const int kind = static_cast<int>(seed % 4);
                // Kind 1 draws from 250..255 and kind 2 from 0..5, to stay near the ends of the
                // range; the other two use all of it.
                src.Fill(rng, kind == 1 ? 250 : 0, kind == 2 ? 5 : 255);
                std::vector<uint8_t> expected(static_cast<size_t>(size.w * size.h));
                RefBilinear_VC1(size.w, size.h, dx, dy, rc, src.base(), src.pitch(), expected.data(), size.w);
                for (int direct = 0; direct < 2; ++direct) {
                    auto dst = LayoutPlane(layouts[pair.second], size.w, size.h);
                    if (!direct) {
                        // k runs from -2 to 2. Adding multiples of 4 to dx and dy and of 2 to rc
                        // leaves their low bits alone, even below zero: dx = 3 with k = -1 passes
                        // -1, whose low two bits are again 3.
                        const int k = static_cast<int>(seed % 5) - 2;
                        ASSERT_EQ(Export(src.base(), src.pitch(), dst.base(), dst.pitch(), size.w, size.h, dx + 4 * k,
                                         dy - 8 * k, rc + 2 * k),
                                  StatusOk);
                    } else if ((dx | dy) & 1) {
                        // Fatal on purpose: the next line calls through this pointer.
                        ASSERT_NE(size.quarter[4 * dx + dy], nullptr);
                        size.quarter[4 * dx + dy](src.base(), src.pitch(), dst.base(), dst.pitch(), rc ? 5 : 0);
                    } else {
                        EXPECT_EQ(size.quarter[4 * dx + dy], nullptr);
                        // For dx = 2, dy = 0, rc = 1 this is slot 5; dx = dy = 2 uses slots 6 and
                        // 7.
                        size.half[2 * dx + dy + rc](src.base(), src.pitch(), dst.base(), dst.pitch());
                    }
                    EXPECT_EQ(dst.Samples(), expected) << (direct ? "kernel" : "export");
                    EXPECT_TRUE(dst.GuardsIntact());
                }
            }
}

TEST(InterpolateBilinearVC1, HandComputedRoundings) {
    struct Case {
        int dx, dy, rc;
        uint8_t a, b, c, d, expected;
    };
    // The weights sum to 16 and the rounding term is 8 - rc. With dx = 1 and B = 2 the sum is 4 *
    // 2 = 8, so (8 + 8) >> 4 = 1 but (8 + 7) >> 4 = 0. The pairs that differ only in rc all sit on
    // such a tie.
    const Case cases[] = {
        {1, 0, 0, 0, 2, 0, 0, 1}, {1, 0, 1, 0, 2, 0, 0, 0}, {1, 1, 0, 0, 0, 0, 8, 1}, {1, 1, 1, 0, 0, 0, 8, 0},
        {0, 2, 0, 1, 1, 2, 2, 2}, {0, 2, 1, 1, 1, 2, 2, 1}, {2, 2, 0, 1, 2, 1, 2, 2}, {2, 2, 1, 1, 2, 1, 2, 1},
        {0, 0, 1, 7, 0, 0, 0, 7}, {3, 3, 0, 255, 255, 255, 255, 255}, {3, 3, 1, 255, 255, 255, 255, 255},
    };
    for (const Size& size : kSizes)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " dx " << c.dx << " dy " << c.dy << " rc " << c.rc);
            // A tile whose every 2x2 window holds A, B over C, D in place.
            Plane<uint8_t> src(size.w + 1, size.h + 1);
            for (int y = 0; y <= size.h; ++y)
                for (int x = 0; x <= size.w; ++x) src.at(x, y) = (y & 1) ? ((x & 1) ? c.d : c.c) : ((x & 1) ? c.b : c.a);
            Plane<uint8_t> dst(size.w, size.h);
            ASSERT_EQ(Export(src.base(), src.pitch(), dst.base(), dst.pitch(), size.w, size.h, c.dx, c.dy, c.rc), StatusOk);
            // Output (0, 0) reads A, B, C and D in their own places; neighbouring outputs see them
            // swapped, so they are not checked.
            EXPECT_EQ(dst.at(0, 0), c.expected);
        }
}

TEST(InterpolateBilinearVC1, ArgumentChecksWriteNothing) {
    std::vector<uint8_t> src(40 * 40, 9);
    for (const Size& size : kSizes) {
        Plane<uint8_t> dst(16, 16);
        dst.FillValue(77);
        EXPECT_EQ(zvoiInterpolateQPBilinear_VC1_8u_C1R(nullptr), StatusNullPointer);
        EXPECT_EQ(Export(nullptr, 40, dst.base(), dst.pitch(), size.w, size.h, 1, 1, 0), StatusNullPointer);
        EXPECT_EQ(Export(src.data(), 40, nullptr, 16, size.w, size.h, 1, 1, 0), StatusNullPointer);
        // Null source and unsupported size together: the null pointer must be reported first.
        EXPECT_EQ(Export(nullptr, 40, dst.base(), dst.pitch(), 3, 5, 1, 1, 0), StatusNullPointer);
        // Several of these combine a supported width with a supported height, such as 16x8 and
        // 4x8, so checking the two separately would not be enough.
        for (RegionSize s : {RegionSize{16, 8}, RegionSize{8, 16}, RegionSize{4, 8}, RegionSize{16, 4},
                             RegionSize{2, 2}, RegionSize{0, 0}, RegionSize{32, 32}, RegionSize{4, 5}})
            EXPECT_EQ(Export(src.data(), 40, dst.base(), dst.pitch(), s.width, s.height, 1, 1, 0), StatusBadSize)
                << s.width << "x" << s.height;
        EXPECT_EQ(Export(src.data(), 40, dst.base(), dst.pitch(), -16, 16, 0, 0, 0), StatusBadSize);
        // One comparison at the end covers all the rejected calls above, since they share this
        // destination.
        EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(256, 77));
    }
}

}  // namespace
}  // namespace zvopix::test
