// DV output conversion at a half, a quarter and an eighth of full size,
// against the reference model over the layouts, the entry rules and the
// rounding and saturation answers of the means.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/dv_output_fixture.h"

namespace {

using namespace zvopix::test;

TEST(DvOutputZoom, RowsMatchModelOverLayouts) { ExpectRowsMatchModel(DvOutputZoomRows(), kDefaultSeed + 180); }

TEST(DvOutputZoom, NullEntries) { ExpectNullEntryRules(DvOutputZoomRows()); }

// Runs a row on macroblocks whose every block holds `fill` except for the
// values set by `set`, and returns the bytes of the first target.
template <class Set>
std::vector<uint8_t> Convert(const DvOutExport& e, int16_t fill, Set set) {
    Rng rng(1);
    DvOutOperands ops(e, StandardLayouts()[0], rng, fill, fill);
    for (int m = 0; m < (e.arrays == DvArrays::Edge ? 1 : 5); ++m) set(ops.Source(m));
    EXPECT_EQ(ops.Call(ops.SourceArray(), ops.DestinationArray()), StatusOk);
    return ops.Destination(0).Samples();
}

const DvOutExport& Row(DvOutForm f) {
    for (const auto& e : DvOutputZoomRows())
        if (e.form == f) return e;
    abort();
}

TEST(DvOutputZoom, MeansRoundAndSaturateAsDefined) {
    const DvOutForm factor2[3] = {DvOutForm::Zoom2_411, DvOutForm::Zoom2_420, DvOutForm::Zoom2_422};
    for (const auto& e : DvOutputZoomRows()) {
        SCOPED_TRACE(e.name);
        const auto zeros = Convert(e, 0, [](int16_t*) {});
        EXPECT_EQ(zeros, std::vector<uint8_t>(zeros.size(), 128));
        // Means of 127 and above give 255, of -128 and below 0; at factor 8 the first values 32767 and -32768.
        const auto high = Convert(e, 127, [](int16_t* mb) { mb[0] = 32767; });
        EXPECT_EQ(high, std::vector<uint8_t>(high.size(), 255));
        const auto low = Convert(e, -128, [](int16_t* mb) { mb[0] = -32768; });
        EXPECT_EQ(low, std::vector<uint8_t>(low.size(), 0));
    }
    for (const DvOutForm f : factor2) {
        const bool exact = f == DvOutForm::Zoom2_422;
        SCOPED_TRACE(Row(f).name);
        // The luma group 0, 0, 0, -1 (block 0, rows 0-1, columns 0-1): 127 with floors, 128 truncated.
        auto out = Convert(Row(f), 0, [](int16_t* mb) { mb[9] = -1; });
        EXPECT_EQ(out[0], exact ? 128 : 127);
        // -4, 0, 0, 0 gives 127 in all three.
        out = Convert(Row(f), 0, [](int16_t* mb) { mb[0] = -4; });
        EXPECT_EQ(out[0], 127);
        // Left column 20000, 20000 and right column -20000, -20000: sat(32767 - 32768) = -1 gives 127; exactly 0 gives 128.
        out = Convert(Row(f), 0, [](int16_t* mb) {
            mb[0] = mb[8] = 20000;
            mb[1] = mb[9] = -20000;
        });
        EXPECT_EQ(out[0], exact ? 128 : 127);
    }
}

TEST(DvOutputZoom, ChromaPlacement) {
    // 4:2:0 factor 2: rows 2t and 2t + 1 carry the same chroma.
    {
        Rng rng(3);
        DvOutOperands ops(Row(DvOutForm::Zoom2_420), StandardLayouts()[0], rng, -300, 300);
        ASSERT_EQ(ops.Call(ops.SourceArray(), ops.DestinationArray()), StatusOk);
        Plane<uint8_t>& p = ops.Destination(0);
        for (int t = 0; t < 4; ++t)
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(p.at(4 * k + 1, 2 * t), p.at(4 * k + 1, 2 * t + 1));
                EXPECT_EQ(p.at(4 * k + 3, 2 * t), p.at(4 * k + 3, 2 * t + 1));
            }
    }
    // 4:1:1 edge macroblock factor 2: chroma column 4 changes only rows 4..7.
    {
        const DvOutExport& e = Row(DvOutForm::Zoom2_Edge411);
        Rng rng(4);
        DvOutOperands ops(e, StandardLayouts()[0], rng, -50, 50);
        ASSERT_EQ(ops.Call(ops.SourceArray(), ops.DestinationArray()), StatusOk);
        const auto before = ops.Destination(0).Samples();
        ops.Source(0)[5 * 64 + 4] += 40;
        ASSERT_EQ(ops.Call(ops.SourceArray(), ops.DestinationArray()), StatusOk);
        const auto after = ops.Destination(0).Samples();
        for (size_t i = 0; i < 4 * 16; ++i) EXPECT_EQ(after[i], before[i]);
        EXPECT_NE(after[16 * 4 + 1], before[16 * 4 + 1]);
    }
}

// Blocks 1 and 3 of the 4:2:2 forms and every value but the first at factor 8 are not read.
TEST(DvOutputZoom, UnreadValuesChangeNothing) {
    Rng rng(kDefaultSeed + 181);
    for (const auto& e : DvOutputZoomRows()) {
        const bool is422 = e.form == DvOutForm::Zoom2_422 || e.form == DvOutForm::Zoom4_422 || e.form == DvOutForm::Zoom8_422;
        const bool factor8 = e.form == DvOutForm::Zoom8_411 || e.form == DvOutForm::Zoom8_Edge411 ||
                             e.form == DvOutForm::Zoom8_420 || e.form == DvOutForm::Zoom8_422;
        if (!is422 && !factor8) continue;
        SCOPED_TRACE(e.name);
        DvOutOperands ops(e, StandardLayouts()[0], rng, -200, 200);
        ASSERT_EQ(ops.Call(ops.SourceArray(), ops.DestinationArray()), StatusOk);
        std::vector<std::vector<uint8_t>> first;
        for (int t = 0; t < e.Targets(); ++t) first.push_back(ops.Destination(t).Samples());
        for (int m = 0; m < (e.arrays == DvArrays::Edge ? 1 : 5); ++m)
            for (int b = 0; b < 6; ++b)
                for (int i = 0; i < 64; ++i)
                    if ((is422 && (b == 1 || b == 3)) || (factor8 && i > 0)) ops.Source(m)[64 * b + i] = rng.Short();
        ASSERT_EQ(ops.Call(ops.SourceArray(), ops.DestinationArray()), StatusOk);
        for (int t = 0; t < e.Targets(); ++t) EXPECT_EQ(ops.Destination(t).Samples(), first[static_cast<size_t>(t)]);
    }
}

}  // namespace
