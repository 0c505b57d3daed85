/*
 * Checks the VC-1 range mapping of 8-bit samples, which stretches each value about 128 by
 * (rangeMap + 9) / 8, rounds it and clamps it to 0..255. The first test compares chosen samples
 * with a table and then all 256 values with the formula. The second runs many widths and memory
 * layouts against a reference model, into another plane and in place, and the third covers the
 * argument checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/block_operands.h"
#include "tests/support/ref_vc1_loop_filters.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// Maps one sample as a 1x1 region. The status is checked here, so callers compare just the value.
uint8_t MapOne(uint8_t s, int32_t rangeMap) {
    uint8_t out = 0;
    EXPECT_EQ(zvoiRangeMapping_VC1_8u_C1R(&s, 1, &out, 1, RegionSize{1, 1}, rangeMap), StatusOk);
    return out;
}

TEST(RangeMapVC1, TellingValuesAndEverySampleOfEveryMap) {
    const uint8_t samples[8] = {0, 64, 100, 127, 128, 129, 192, 255};
    // One row per entry of maps. Map 7 doubles the distance from 128: 192 gives 128 + 128 = 256,
    // clamped to 255, and 64 gives exactly 0.
    const uint8_t telling[3][8] = {{0, 56, 97, 127, 128, 129, 200, 255},
                                   {0, 32, 86, 127, 128, 130, 224, 255},
                                   {0, 0, 72, 126, 128, 130, 255, 255}};
    const int32_t maps[3] = {0, 3, 7};
    for (int m = 0; m < 3; ++m)
        for (int i = 0; i < 8; ++i) EXPECT_EQ(MapOne(samples[i], maps[m]), telling[m][i]) << maps[m] << " " << int{samples[i]};
    // All 256 values as one row of a 16-wide-multiple region, against the formula.
    std::vector<uint8_t> all(256), out(256);
    for (int s = 0; s < 256; ++s) all[static_cast<size_t>(s)] = static_cast<uint8_t>(s);
    for (int32_t rangeMap = 0; rangeMap < 8; ++rangeMap) {
        ASSERT_EQ(zvoiRangeMapping_VC1_8u_C1R(all.data(), 256, out.data(), 256, RegionSize{256, 1}, rangeMap), StatusOk);
        for (int s = 0; s < 256; ++s) {
            // Adding 4 before the arithmetic shift rounds halves upward on both sides of 128. With
            // map 3, 127 has the offset -1.5, which becomes -1 and gives 127, while 129 has 1.5,
            // which becomes 2 and gives 130.
            int v = (((s - 128) * (rangeMap + 9) + 4) >> 3) + 128;
            v = v < 0 ? 0 : (v > 255 ? 255 : v);
            EXPECT_EQ(out[static_cast<size_t>(s)], v) << "rangeMap " << rangeMap << " s " << s;
        }
        // The centre is a fixed point of every map, since (0 + 4) >> 3 is 0.
        EXPECT_EQ(out[128], 128);
    }
}

// Widths 1 to 33 in every layout pair, odd pitches included, and in place.
TEST(RangeMapVC1, EveryWidthInEveryLayoutAndInPlace) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    // 33 is two groups of 16 plus one, so widths below 16, whole groups and remainders all occur.
    for (int w = 1; w <= 33; ++w)
        for (const LayoutPair& pair : AllLayoutPairs()) {
            Rng rng(++seed);
            const int h = static_cast<int>(rng.Range(1, 5));
            const int32_t rangeMap = static_cast<int32_t>(rng.Range(0, 7));
            SCOPED_TRACE(testing::Message() << w << "x" << h << " rangeMap " << rangeMap << " layouts " << pair.first
                                            << "/" << pair.second << " seed " << seed);
            auto src = LayoutPlane(layouts[pair.first], w, h);
            src.Fill(rng, 0, 255);
            auto dst = LayoutPlane(layouts[pair.second], w, h);
            std::vector<uint8_t> expected(static_cast<size_t>(w * h));
            // Has to run before the in-place call, which overwrites the samples the model reads.
            RefRangeMap_VC1(src.base(), src.pitch(), expected.data(), w, w, h, rangeMap);
            const std::vector<uint8_t> before = src.Samples();
            ASSERT_EQ(zvoiRangeMapping_VC1_8u_C1R(src.base(), src.pitch(), dst.base(), dst.pitch(), RegionSize{w, h},
                                                  rangeMap),
                      StatusOk);
            EXPECT_EQ(dst.Samples(), expected);
            EXPECT_TRUE(dst.GuardsIntact());
            // The two-plane call must not touch its source; this can be tested just until the
            // in-place call replaces it.
            EXPECT_EQ(src.Samples(), before);
            ASSERT_EQ(zvoiRangeMapping_VC1_8u_C1R(src.base(), src.pitch(), src.base(), src.pitch(), RegionSize{w, h},
                                                  rangeMap),
                      StatusOk);
            EXPECT_EQ(src.Samples(), expected) << "in place";
            EXPECT_TRUE(src.GuardsIntact());
        }
}

TEST(RangeMapVC1, ArgumentChecksInOrderWriteNothing) {
    std::vector<uint8_t> src(64, 10), dst(64, 77);
    struct Case {
        const uint8_t* s;
        uint8_t* d;
        RegionSize size;
        int32_t rangeMap;
        StatusCode status;
    };
    // The statuses fix the order of the checks: pointers, then rangeMap within 0..7, then size. An
    // empty or negative size succeeds and writes nothing, yet {0, 0} with map -1 still fails on
    // the map.
    const Case cases[] = {
        {nullptr, dst.data(), {8, 8}, 8, StatusNullPointer}, {src.data(), nullptr, {8, 8}, -1, StatusNullPointer},
        {src.data(), dst.data(), {8, 8}, 8, StatusOutOfRange}, {src.data(), dst.data(), {0, 0}, -1, StatusOutOfRange},
        {src.data(), dst.data(), {0, 8}, 3, StatusOk},        {src.data(), dst.data(), {8, 0}, 3, StatusOk},
        {src.data(), dst.data(), {-5, -5}, 7, StatusOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zvoiRangeMapping_VC1_8u_C1R(c.s, 8, c.d, 8, c.size, c.rangeMap), c.status)
            << c.size.width << "x" << c.size.height << " rangeMap " << c.rangeMap;
    EXPECT_EQ(dst, std::vector<uint8_t>(64, 77));
}

}  // namespace
}  // namespace zvopix::test
