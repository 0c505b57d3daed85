// MPEG-4 deringing: the worked thresholds and smoothings, both functions
// against the model on random pictures in every layout, in place, qp 1 reading
// only the block, and the argument checks.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/block_operands.h"
#include "tests/support/ref_mpeg4_filters.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// Gives each 8x8 luma block its own random range, so the quiet, medium and busy cases mix within
// one macroblock, and checks all six thresholds against the model. The chroma planes take the next
// layouts in the list, so a mixed-up pitch or base shows in the result.
TEST(DeringMPEG4, ThresholdsMatchModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (size_t l = 0; l < layouts.size(); ++l)
        for (int trial = 0; trial < 24; ++trial) {
            // The seed runs on across layouts and trials, so each trial has its own picture and
            // the trace names the seed needed to repeat it.
            ++seed;
            SCOPED_TRACE(testing::Message() << "layout " << l << " seed " << seed);
            Rng rng(seed);
            auto y = LayoutPlane(layouts[l], 16, 16);
            auto cb = LayoutPlane(layouts[(l + 1) % layouts.size()], 8, 8);
            auto cr = LayoutPlane(layouts[(l + 2) % layouts.size()], 8, 8);
            // Block ranges around the 16, 32 and 64 limits.
            for (int k = 0; k < 4; ++k) {
                // The highest possible sample is 150 + 100 = 250, so the cast to 8 bits never
                // wraps.
                const int lo = static_cast<int>(rng.Range(0, 150)), span = static_cast<int>(rng.Range(0, 100));
                for (int r = 0; r < 8; ++r)
                    for (int c = 0; c < 8; ++c)
                        y.at(8 * (k & 1) + c, 8 * (k >> 1) + r) = static_cast<uint8_t>(lo + rng.Range(0, span));
            }
            cb.Fill(rng, 0, 255);
            cr.Fill(rng, 40, 60);
            // The seventh element is a sentinel: a write past the six results would change -99.
            int32_t expected[6], got[7] = {0, 0, 0, 0, 0, 0, -99};
            RefDeringThresholds(y.base(), y.pitch(), cb.base(), cb.pitch(), cr.base(), cr.pitch(), expected);
            ASSERT_EQ(zvoiFilterDeringingThreshold_MPEG4_8u_P3R(y.base(), y.pitch(), cb.base(), cb.pitch(), cr.base(),
                                                               cr.pitch(), got),
                      StatusOk);
            ASSERT_EQ(std::vector<int32_t>(got, got + 6), std::vector<int32_t>(expected, expected + 6));
            ASSERT_EQ(got[6], -99);
        }
}

// Each luma block spans lo..hi (one sample at hi, the rest at lo).
std::vector<int32_t> Thresholds(const int spans[6][2]) {
    Plane<uint8_t> y(16, 16), cb(8, 8), cr(8, 8);
    for (int k = 0; k < 6; ++k) {
        // Indices 0 to 3 are the luma blocks in raster order, then 4 is Cb and 5 is Cr. For luma,
        // bit 0 of k picks the column and bit 1 the row, so k = 2 starts at (0, 8).
        Plane<uint8_t>& p = k < 4 ? y : (k == 4 ? cb : cr);
        const int x0 = k < 4 ? 8 * (k & 1) : 0, y0 = k < 4 ? 8 * (k >> 1) : 0;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c) p.at(x0 + c, y0 + r) = static_cast<uint8_t>(spans[k][0]);
        // A single sample away from the block's edges carries the maximum, so a scan that skips
        // samples would miss it.
        p.at(x0 + 5, y0 + 6) = static_cast<uint8_t>(spans[k][1]);
    }
    int32_t t[6];
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and cannot be used in a
    // function that returns a value.
    EXPECT_EQ(zvoiFilterDeringingThreshold_MPEG4_8u_P3R(y.base(), y.pitch(), cb.base(), cb.pitch(), cr.base(),
                                                       cr.pitch(), t),
              StatusOk);
    return std::vector<int32_t>(t, t + 6);
}

TEST(DeringMPEG4, WorkedThresholds) {
    // The largest luma range is 70, at least 64, so blocks with a range below 32 take the
    // threshold of block 2, (0 + 70 + 1) / 2 = 35. Chroma blocks use their own midpoint: (10 + 20
    // + 1) / 2 = 15.
    const int a[6][2] = {{100, 110}, {50, 70}, {0, 70}, {200, 205}, {10, 20}, {30, 31}};
    EXPECT_EQ(Thresholds(a), (std::vector<int32_t>{35, 35, 35, 35, 15, 31}));
    // No luma range reaches 16, so all four luma thresholds become 0. The wide Cb range plays no
    // part in that and still gives (10 + 200 + 1) / 2 = 105.
    const int b[6][2] = {{100, 110}, {50, 60}, {0, 15}, {200, 205}, {10, 200}, {30, 31}};
    EXPECT_EQ(Thresholds(b), (std::vector<int32_t>{0, 0, 0, 0, 105, 31}));
    // Range 63 is just under the limit for sharing, so even block 3, with range 5, keeps its own
    // midpoint, (200 + 205 + 1) / 2 = 203.
    const int c[6][2] = {{100, 163}, {50, 60}, {0, 15}, {200, 205}, {10, 20}, {30, 31}};
    EXPECT_EQ(Thresholds(c), (std::vector<int32_t>{132, 55, 8, 203, 15, 31}));
    // Blocks 1 and 3 of range 64: block 1 supplies the threshold of block 0
    // (range 10); block 2 (range 40) and block 3 keep their own.
    const int d[6][2] = {{100, 110}, {0, 64}, {100, 140}, {36, 100}, {10, 20}, {30, 31}};
    // On a tie the first block wins: block 0 gets 32 from block 1, where block 3 would have given
    // it 68.
    EXPECT_EQ(Thresholds(d), (std::vector<int32_t>{32, 32, 120, 68, 15, 31}));
}

TEST(DeringMPEG4, SmoothingMatchesModelInEveryLayoutAndInPlace) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    // Thresholds -5, 256 and 1000 lie outside the sample range and put every sample on the same
    // side, so every 3x3 window counts as uniform and is smoothed.
    for (const LayoutPair& pair : AllLayoutPairs())
        for (int32_t qp : {2, 3, 8, 17, 31})
            for (int32_t threshold : {-5, 0, 60, 128, 255, 256, 1000}) {
                ++seed;
                SCOPED_TRACE(testing::Message() << "layouts " << pair.first << "/" << pair.second << " qp " << qp
                                                << " threshold " << threshold << " seed " << seed);
                Rng rng(seed);
                // The 8x8 block needs one sample of border on each side for its 3x3 windows, hence
                // 10x10 with the block at (1, 1).
                auto src = LayoutPlane(layouts[pair.first], 10, 10);
                // Mostly smooth, with a few outliers, so that both outcomes occur.
                const int base = static_cast<int>(rng.Range(20, 235));
                for (int y = 0; y < 10; ++y)
                    for (int x = 0; x < 10; ++x)
                        src.at(x, y) = static_cast<uint8_t>(rng.Range(0, 9) == 0 ? rng.Range(0, 255)
                                                                                 : base + rng.Range(-20, 20));
                auto dst = LayoutPlane(layouts[pair.second], 8, 8);
                std::vector<uint8_t> expected(64);
                const uint8_t* block = &src.at(1, 1);
                RefDeringSmooth(block, src.pitch(), expected.data(), 8, qp, threshold);
                ASSERT_EQ(zvoiFilterDeringingSmooth8x8_MPEG4_8u_C1R(block, src.pitch(), dst.base(), dst.pitch(), qp,
                                                                   threshold),
                          StatusOk);
                ASSERT_EQ(dst.Samples(), expected);
                ASSERT_TRUE(dst.GuardsIntact());
                // The in-place run comes last because it overwrites the source. It must still
                // match the result computed from untouched samples, so rows already written must
                // not feed the windows of later rows.
                ASSERT_EQ(zvoiFilterDeringingSmooth8x8_MPEG4_8u_C1R(&src.at(1, 1), src.pitch(), &src.at(1, 1),
                                                                   src.pitch(), qp, threshold),
                          StatusOk);
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) ASSERT_EQ(src.at(x + 1, y + 1), expected[static_cast<size_t>(8 * y + x)]);
            }
}

// qp 1 copies the block and reads nothing around it.
TEST(DeringMPEG4, QpOneCopiesTheBlockOnly) {
    // The change per sample is limited to qp / 2, which is 0 for qp 1, so no border is needed and
    // the source plane is exactly 8x8.
    for (const Layout& l : StandardLayouts()) {
        Rng rng(kDefaultSeed);
        auto src = LayoutPlane(l, 8, 8);
        src.Fill(rng, 0, 255);
        auto dst = LayoutPlane(l, 8, 8);
        ASSERT_EQ(zvoiFilterDeringingSmooth8x8_MPEG4_8u_C1R(src.base(), src.pitch(), dst.base(), dst.pitch(), 1, 100),
                  StatusOk);
        EXPECT_EQ(dst.Samples(), src.Samples());
    }
}

// A 10x10 area of 100s with 140 at block row 3, column 3.
TEST(DeringMPEG4, WorkedSmoothing) {
    // Expected values at the outlier, at its four edge neighbours and at its four corner
    // neighbours.
    struct Case {
        int32_t qp, threshold;
        uint8_t centre, direct, diagonal;
    };
    // The 3x3 weights are 4 in the centre, 2 beside it and 1 at the corners, with sum 16. The
    // centre filters to (12 * 100 + 4 * 140 + 8) / 16 = 110, but may move only qp / 2: 136 for qp
    // 8, 125 for qp 31. An edge neighbour filters to 105, cut to 104 for qp 8; a corner gives 103.
    // Thresholds 120 and 101 separate 140 from 100, so windows holding the outlier are mixed and
    // their samples stay as they are.
    const Case cases[] = {{8, 150, 136, 104, 103}, {31, 150, 125, 105, 103}, {8, 120, 140, 100, 100},
                          {8, 101, 140, 100, 100}};
    for (const Case& c : cases) {
        Plane<uint8_t> src(10, 10), dst(8, 8);
        src.FillValue(100);
        // Plane position (4, 4) is block position (3, 3) after the border, which is index 3 * 8 +
        // 3 = 27 below.
        src.at(4, 4) = 140;
        ASSERT_EQ(zvoiFilterDeringingSmooth8x8_MPEG4_8u_C1R(&src.at(1, 1), src.pitch(), dst.base(), dst.pitch(), c.qp,
                                                           c.threshold),
                  StatusOk);
        std::vector<uint8_t> expected(64, 100);
        expected[27] = c.centre;
        for (int i : {19, 26, 28, 35}) expected[static_cast<size_t>(i)] = c.direct;
        for (int i : {18, 20, 34, 36}) expected[static_cast<size_t>(i)] = c.diagonal;
        EXPECT_EQ(dst.Samples(), expected) << "qp " << c.qp << " threshold " << c.threshold;
    }
}

TEST(DeringMPEG4, RefusalsWriteNothing) {
    std::vector<uint8_t> src(256, 5);
    int32_t t[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_EQ(zvoiFilterDeringingThreshold_MPEG4_8u_P3R(nullptr, 16, src.data(), 8, src.data(), 8, t), StatusNullPointer);
    EXPECT_EQ(zvoiFilterDeringingThreshold_MPEG4_8u_P3R(src.data(), 16, nullptr, 8, src.data(), 8, t), StatusNullPointer);
    EXPECT_EQ(zvoiFilterDeringingThreshold_MPEG4_8u_P3R(src.data(), 16, src.data(), 8, nullptr, 8, t), StatusNullPointer);
    EXPECT_EQ(zvoiFilterDeringingThreshold_MPEG4_8u_P3R(src.data(), 16, src.data(), 8, src.data(), 8, nullptr),
              StatusNullPointer);
    // One check covers the refused calls above, as none of them may touch t.
    EXPECT_EQ(std::vector<int32_t>(t, t + 6), std::vector<int32_t>(6, 7));
    // The offset 33 is row 1, column 1 at pitch 32, leaving room for the border. A null source is
    // passed on unshifted, since adding the offset would hide it from the null check.
    ExpectNullPointersWriteNothing("DeringSmooth", 5, [](const uint8_t* s, const uint8_t*, uint8_t* d) {
        return zvoiFilterDeringingSmooth8x8_MPEG4_8u_C1R(s ? s + 33 : s, 32, d, 16, 8, 100);
    });
    // The values just outside the accepted range of 1 to 31.
    for (int32_t qp : {0, 32}) {
        std::vector<uint8_t> dst(64, 77);
        EXPECT_EQ(zvoiFilterDeringingSmooth8x8_MPEG4_8u_C1R(src.data() + 17, 16, dst.data(), 8, qp, 100),
                  StatusBadQuantiser);
        EXPECT_EQ(dst, std::vector<uint8_t>(64, 77));
    }
}

}  // namespace
}  // namespace zvopix::test
