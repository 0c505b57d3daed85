#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "mc/interpolate_average.h"
#include "mc/mc_row.h"
#include "tests/support/block_operands.h"
#include "tests/support/ref_mc.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

struct AverageFamily {
    const char* name;
    InterpAverageExport fn;
    const std::array<AverageBlockKernel, 8>* table;
    int w, h;
};
const AverageFamily kFamilies[] = {
    {"zvoiInterpolateAverage16x16_8u_C1IR", zvoiInterpolateAverage16x16_8u_C1IR, &InterpAverageKernels16x16, 16, 16},
    {"zvoiInterpolateAverage16x8_8u_C1IR", zvoiInterpolateAverage16x8_8u_C1IR, &InterpAverageKernels16x8, 16, 8},
    {"zvoiInterpolateAverage8x8_8u_C1IR", zvoiInterpolateAverage8x8_8u_C1IR, &InterpAverageKernels8x8, 8, 8},
    {"zvoiInterpolateAverage8x4_8u_C1IR", zvoiInterpolateAverage8x4_8u_C1IR, &InterpAverageKernels8x4, 8, 4},
};

// Every slot of the four tables through the export (position and rounding with
// other bits set: position 5 acts as 1, -1 as 3) and through the table, over
// pairs of layouts for source and destination, against the model.
TEST(InterpolateAverage, EverySlotMatchesModelInEveryLayout) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const AverageFamily& f : kFamilies)
        for (int slot = 0; slot < 8; ++slot)
            for (const LayoutPair& pair : AllLayoutPairs()) {
                const int32_t axes = slot >> 1, r = slot & 1;
                const int32_t k = static_cast<int32_t>(pair.first * layouts.size() + pair.second) - 18;
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << f.name << " slot " << slot << " layouts " << pair.first << ","
                                                << pair.second << " seed " << seed);
                auto src = LayoutPlane(layouts[pair.first], f.w + (axes & 1), f.h + (axes >> 1));
                src.Fill(rng, 0, 255);
                auto dst = LayoutPlane(layouts[pair.second], f.w, f.h);
                dst.Fill(rng, 0, 255);
                const std::vector<uint8_t> before = dst.Samples();
                std::vector<uint8_t> expected = before;
                RefInterpolateAverage(f.w, f.h, axes, r, src.base(), src.pitch(), expected.data(), f.w);

                ASSERT_EQ(f.fn(src.base(), src.pitch(), dst.base(), dst.pitch(), axes + 4 * k, r + 2 * k), StatusOk);
                EXPECT_EQ(dst.Samples(), expected);
                EXPECT_TRUE(dst.GuardsIntact());

                for (int y = 0; y < f.h; ++y)
                    for (int x = 0; x < f.w; ++x) dst.at(x, y) = before[static_cast<size_t>(y * f.w + x)];
                (*f.table)[static_cast<size_t>(slot)](src.base(), src.pitch(), dst.base(), dst.pitch());
                EXPECT_EQ(dst.Samples(), expected);
            }
}

// The full-sample slots of the 16x16 and 8x8 tables are the core block
// averages; in every table both full-sample slots give the plain rounded-up
// average of source and destination.
TEST(InterpolateAverage, FullSampleIsThePlainAverage) {
    EXPECT_EQ(InterpAverageKernels16x16[0], AverageBlock16x16_8u);
    EXPECT_EQ(InterpAverageKernels16x16[1], AverageBlock16x16_8u);
    EXPECT_EQ(InterpAverageKernels8x8[0], AverageBlock8x8_8u);
    EXPECT_EQ(InterpAverageKernels8x8[1], AverageBlock8x8_8u);
    Rng rng(kDefaultSeed);
    for (const AverageFamily& f : kFamilies)
        for (int32_t rounding = 0; rounding < 2; ++rounding) {
            SCOPED_TRACE(testing::Message() << f.name << " rounding " << rounding);
            Plane<uint8_t> src(f.w, f.h), dst(f.w, f.h);
            src.Fill(rng, 0, 255);
            dst.Fill(rng, 0, 255);
            std::vector<uint8_t> expected = dst.Samples();
            const std::vector<uint8_t> s = src.Samples();
            for (size_t k = 0; k < expected.size(); ++k) expected[k] = static_cast<uint8_t>((expected[k] + s[k] + 1) >> 1);
            ASSERT_EQ(f.fn(src.base(), src.pitch(), dst.base(), dst.pitch(), HalfSampleAxesFull, rounding), StatusOk);
            EXPECT_EQ(dst.Samples(), expected);
        }
}

// Hand-computed values of the Part, and the two position encodings against a
// reference whose columns and rows differ: the horizontal half is code 8 for
// the motion compensation and axes 1 for the averages.
TEST(InterpolateAverage, HandComputedValuesAndPositionEncodings) {
    for (const AverageFamily& f : kFamilies) {
        SCOPED_TRACE(f.name);
        Plane<uint8_t> src(f.w + 1, f.h + 1), dst(f.w, f.h);
        for (const int32_t rounding : {0, 1}) {
            src.FillValue(255);
            dst.FillValue(0);
            ASSERT_EQ(f.fn(src.base(), src.pitch(), dst.base(), dst.pitch(), HalfSampleAxesBoth, rounding), StatusOk);
            EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(static_cast<size_t>(f.w * f.h), 128));
            for (int y = 0; y <= f.h; ++y)
                for (int x = 0; x <= f.w; ++x) src.at(x, y) = static_cast<uint8_t>(x & 1);
            dst.FillValue(0);
            ASSERT_EQ(f.fn(src.base(), src.pitch(), dst.base(), dst.pitch(), HalfSampleAxesHorizontal, rounding),
                      StatusOk);
            EXPECT_EQ(dst.at(0, 0), rounding == 0 ? 1 : 0);
        }
        // s(x, y) = 4x + 8y: horizontal half 4x + 8y + 2, vertical half 4x + 8y + 4.
        for (int y = 0; y <= f.h; ++y)
            for (int x = 0; x <= f.w; ++x) src.at(x, y) = static_cast<uint8_t>(4 * x + 8 * y);
        for (const int32_t axes : {HalfSampleAxesHorizontal, HalfSampleAxesVertical}) {
            dst.FillValue(0);
            ASSERT_EQ(f.fn(src.base(), src.pitch(), dst.base(), dst.pitch(), axes, 0), StatusOk);
            for (int y = 0; y < f.h; ++y)
                for (int x = 0; x < f.w; ++x)
                    EXPECT_EQ(dst.at(x, y), (4 * x + 8 * y + (axes == HalfSampleAxesHorizontal ? 2 : 4) + 1) >> 1);
        }
    }
    Plane<uint8_t> ref(17, 17), dst(16, 16);
    for (int y = 0; y <= 16; ++y)
        for (int x = 0; x <= 16; ++x) ref.at(x, y) = static_cast<uint8_t>(4 * x + 8 * y);
    const std::vector<int16_t> zeros(256, 0);
    for (const int32_t code : {HalfSampleHorizontal, HalfSampleVertical}) {
        ASSERT_EQ(zvoiMC16x16_8u_C1(ref.base(), ref.pitch(), zeros.data(), 32, dst.base(), dst.pitch(), code, 0),
                  StatusOk);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(dst.at(x, y), 4 * x + 8 * y + (code == HalfSampleHorizontal ? 2 : 4)) << code;
    }
}

// src, then srcDst: a null one gives StatusNullPointer with nothing written.
TEST(InterpolateAverage, NullPointersWriteNothing) {
    for (const AverageFamily& f : kFamilies)
        ExpectNullPointersWriteNothing(f.name, 5, [&](const uint8_t* src, const uint8_t*, uint8_t* dst) {
            return f.fn(src, 32, dst, 16, HalfSampleAxesBoth, 0);
        });
}

}  // namespace
}  // namespace zvopix::test
