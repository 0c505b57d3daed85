// DV output conversion at full size and from reduced blocks at half size,
// against the reference model over the layouts, the entry rules, and the
// conversion's known answers.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/dv_output_fixture.h"

namespace {

using namespace zvopix::test;

TEST(DvOutput, RowsMatchModelOverLayouts) { ExpectRowsMatchModel(DvOutputRows(), kDefaultSeed + 170); }

TEST(DvOutput, NullEntries) { ExpectNullEntryRules(DvOutputRows()); }

// Values the conversions must not read (blocks 1 and 3 of 4:2:2, values 16..63
// of reduced blocks) change no byte.
TEST(DvOutput, UnreadValuesChangeNothing) {
    Rng rng(kDefaultSeed + 171);
    for (const DvOutExport& e : DvOutputRows()) {
        const bool is422 = e.form == DvOutForm::Full422 && e.arrays == DvArrays::Five;
        const bool reduced = e.form == DvOutForm::Half411 || e.form == DvOutForm::HalfEdge411 ||
                             e.form == DvOutForm::Half420 || e.form == DvOutForm::Half422;
        if (!is422 && !reduced) continue;
        SCOPED_TRACE(e.name);
        DvOutOperands ops(e, StandardLayouts()[0], rng, -200, 200);
        ASSERT_EQ(ops.Call(ops.SourceArray(), ops.DestinationArray()), StatusOk);
        std::vector<std::vector<uint8_t>> first;
        for (int t = 0; t < e.Targets(); ++t) first.push_back(ops.Destination(t).Samples());
        for (int m = 0; m < (e.arrays == DvArrays::Edge ? 1 : 5); ++m) {
            int16_t* s = ops.Source(m);
            for (int b = 0; b < 6; ++b)
                for (int i = 0; i < 64; ++i)
                    if ((is422 && (b == 1 || b == 3)) || (reduced && (e.form != DvOutForm::Half422 || b != 1) && i >= 16) ||
                        (e.form == DvOutForm::Half422 && (b == 1 || b == 3)))
                        s[64 * b + i] = rng.Short();
        }
        ASSERT_EQ(ops.Call(ops.SourceArray(), ops.DestinationArray()), StatusOk);
        for (int t = 0; t < e.Targets(); ++t) EXPECT_EQ(ops.Destination(t).Samples(), first[static_cast<size_t>(t)]);
    }
}

// The sample conversion and the 4:1:1 averages, through the 4:1:1 five-macroblock form.
TEST(DvOutput, ConversionKnownAnswers) {
    alignas(16) int16_t mb[6 * 64] = {};
    const int16_t luma[16] = {-32768, -129, -128, -127, -1, 0, 126, 127, 128, 32767, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 8; ++i) {
        mb[i] = luma[i];
        mb[64 + i] = luma[8 + i];
    }
    // Cb row 0: neighbours -3, 0 average to -2; 3, 4 to 3; 32767, 32767 to 32767; last value repeated.
    const int16_t cb[8] = {-3, 0, 3, 4, 32767, 32767, 1, 2};
    for (int i = 0; i < 8; ++i) mb[5 * 64 + i] = cb[i];
    const int16_t* src[5] = {mb, nullptr, nullptr, nullptr, nullptr};
    uint8_t out[64];
    uint8_t* dst[5] = {out, nullptr, nullptr, nullptr, nullptr};
    // Only row 0 is looked at: pitch 0 writes every row over it, so use a real buffer.
    std::vector<uint8_t> plane(8 * 64);
    dst[0] = plane.data();
    ASSERT_EQ(zvoiYCrCb411ToYCbCr422_5MBDV_16s8u_P3C2R(src, dst, 64), StatusOk);
    const uint8_t yWant[16] = {0, 0, 0, 1, 127, 128, 254, 255, 255, 255, 133, 134, 135, 136, 137, 138};
    for (int x = 0; x < 16; ++x) EXPECT_EQ(plane[static_cast<size_t>(2 * x)], yWant[x]) << x;
    const uint8_t cbWant[16] = {125, 126, 128, 129, 131, 131, 132, 255, 255, 255, 255, 255, 129, 129, 130, 130};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(plane[static_cast<size_t>(4 * k + 1)], cbWant[k]) << k;
    for (int k = 0; k < 16; ++k) EXPECT_EQ(plane[static_cast<size_t>(4 * k + 3)], 128) << k;
}

}  // namespace
