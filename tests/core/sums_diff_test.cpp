/*
 * Tests exports that subtract a prediction block from a source block and store one sum per 4x4
 * sub-block, plus the differences themselves when a destination for them is given.
 * CheckAgainstModel runs kernels and exports from the row tables against a reference; the other
 * tests call exports, through the kForms tables or directly, mostly with inputs whose results can
 * be worked out by hand. Differences are stored block after block, so the 16 values of one 4x4
 * block precede those of the next. A 16-bit difference wraps to int16_t first, and the sums add
 * the wrapped values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_block_stats.h"
#include "tests/support/rng.h"
#include "tests/support/sums_diff_rows.h"
#include "tests/support/tight_operand.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// Pairs an export with the side length of its block, for tests that build their own operands. The
// sum type goes with the sample type: 16 * 255 = 4080 fits in int16_t, while 16 * -32768 = -524288
// needs int32_t.
template <class Sample, class Sum>
struct SumsDiffForm {
    const char* name;
    SumsDiffExport<Sample, Sum> fn;
    int32_t size;
};

const SumsDiffForm<uint8_t, int16_t> kForms8u[] = {
    {"16x16 8u", zvoiSumsDiff16x16Blocks4x4_8u16s_C1, 16},
    {"8x8 8u", zvoiSumsDiff8x8Blocks4x4_8u16s_C1, 8},
};
const SumsDiffForm<uint16_t, int32_t> kForms16u[] = {
    {"16x16 16u", zvoiSumsDiff16x16Blocks4x4_16u32s_C1R, 16},
    {"8x8 16u", zvoiSumsDiff8x8Blocks4x4_16u32s_C1R, 8},
};

// Two overloads under one name let the CheckZeroSteps template call the model; the sample type
// picks the 8-bit or the 16-bit reference. A null diff asks for the sums alone.
void RefSumsDiff(int32_t size, const uint8_t* s, int32_t sp, const uint8_t* p, int32_t pp, int16_t* sums,
                 int16_t* diff) {
    RefSumsDiff_8u16s(size, s, sp, p, pp, sums, diff);
}
void RefSumsDiff(int32_t size, const uint16_t* s, int32_t sp, const uint16_t* p, int32_t pp, int32_t* sums,
                 int16_t* diff) {
    RefSumsDiff_16u32s(size, s, sp, p, pp, sums, diff);
}

// Runs one row, kernel and export, over every layout and sample pattern; the
// 16-bit forms get odd pitches half of the time (the lowest bit is ignored).
// Sums and differences lie against inaccessible pages.
template <class Sample, class Sum>
void CheckAgainstModel(const SumsDiffRow<Sample, Sum>& row, int64_t maxSample) {
    Rng rng;
    SCOPED_TRACE(testing::Message() << row.name << ", seed " << kDefaultSeed);
    // One sum covers 16 samples: 16 blocks for n = 16 and 4 for n = 8.
    const int32_t n = row.shape.width, blocks = n * n / 16;
    const bool withDiff = row.param.withDiff;
    ForEachLayoutAndPattern([&](const Layout& l, int pattern, const std::string& where) {
        // The 16-bit forms drop bit 0 of a pitch: their planes keep even pitches.
        Plane<Sample> src = MakePlane<Sample>(l, n, n, sizeof(Sample) == 2);
        Plane<Sample> pred = MakePlane<Sample>(l, n, n, sizeof(Sample) == 2);
        FillPattern<Sample>(src, rng, pattern, 0, maxSample);
        FillPattern<Sample>(pred, rng, OppositePattern(pattern), 0, maxSample);
        // Setting bit 0 turns a pitch such as 64 into 65. The model still gets the even pitch, so
        // the results agree only when the function under test ignores that bit. For 8-bit samples
        // an odd pitch is a real one, so it is left alone.
        const bool odd = sizeof(Sample) == 2 && rng.Bit();
        const int32_t srcPitch = odd ? (src.pitch() | 1) : src.pitch();
        const int32_t predPitch = odd ? (pred.pitch() | 1) : pred.pitch();
        std::vector<Sum> expectedSums(static_cast<size_t>(blocks));
        std::vector<int16_t> expectedDiff(static_cast<size_t>(n * n));
        row.ref(n, src.base(), src.pitch(), pred.base(), pred.pitch(), expectedSums.data(), expectedDiff.data());
        for (auto fn : {row.fn, row.param.exported}) {
            SCOPED_TRACE(where + (fn == row.fn ? " kernel" : " export"));
            // The outputs are single rows because the functions take no pitch for them and write
            // them without gaps.
            Plane<Sum> sums(blocks, 1, 0, l.edge);
            Plane<int16_t> diff(n * n, 1, 0, l.edge);
            // A row without differences passes null, and this plane has to keep 0x4321 throughout;
            // a row with them has to overwrite the whole plane.
            diff.FillValue(0x4321);
            ASSERT_EQ(fn(src.base(), srcPitch, pred.base(), predPitch, sums.base(), withDiff ? diff.base() : nullptr),
                      StatusOk);
            EXPECT_EQ(sums.Samples(), expectedSums);
            EXPECT_EQ(diff.Samples(), withDiff ? expectedDiff : std::vector<int16_t>(n * n, 0x4321));
            EXPECT_TRUE(sums.GuardsIntact());
            EXPECT_TRUE(diff.GuardsIntact());
        }
    });
}

TEST(SumsDiff, EightBitFormsMatchModel) {
    for (const auto& row : SumsDiffRows8u()) CheckAgainstModel(row, 255);
}

TEST(SumsDiff, SixteenBitFormsMatchModel) {
    for (const auto& row : SumsDiffRows16u()) CheckAgainstModel(row, 65535);
}

// Constant blocks: each sum is 16 times the (wrapped) difference.
TEST(SumsDiff, WrappedSixteenBitDifferences) {
    struct Case {
        uint16_t src, pred;
        int16_t diff;
    };
    // 40000 - 0 wraps to 40000 - 65536 = -25536, so its sum is 16 * -25536 = -408576 and not 16 *
    // 40000 = 640000. This pins the order: wrap first, then add. 32768 - 0 and 0 - 32768 both end
    // up as -32768.
    const Case cases[] = {{65535, 0, -1},     {40000, 0, -25536}, {0, 65535, 1},  {32767, 0, 32767},
                          {32768, 0, -32768}, {0, 32768, -32768}, {1234, 1234, 0}};
    for (const auto& form : kForms16u)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << form.name << " " << c.src << " - " << c.pred);
            const int32_t n = form.size;
            std::vector<uint16_t> src(n * n, c.src), pred(n * n, c.pred);
            std::vector<int32_t> sums(n * n / 16);
            std::vector<int16_t> diff(n * n);
            // The rows are packed, so the pitch is 2 * n bytes for n 16-bit samples.
            ASSERT_EQ(form.fn(src.data(), 2 * n, pred.data(), 2 * n, sums.data(), diff.data()), StatusOk);
            EXPECT_EQ(diff, std::vector<int16_t>(n * n, c.diff));
            EXPECT_EQ(sums, std::vector<int32_t>(n * n / 16, 16 * c.diff));
        }
}

// Swapping the operands reaches both ends of the range. The sums are 16 * 255 = 4080 and 16 * -255
// = -4080, which int16_t holds exactly.
TEST(SumsDiff, EightBitExtremesStoreWithoutSaturation) {
    for (const auto& form : kForms8u)
        for (bool reverse : {false, true}) {
            SCOPED_TRACE(form.name);
            const int32_t n = form.size;
            std::vector<uint8_t> full(n * n, 255), zeros(n * n, 0);
            std::vector<int16_t> sums(n * n / 16), diff(n * n);
            ASSERT_EQ(form.fn(reverse ? zeros.data() : full.data(), n, reverse ? full.data() : zeros.data(), n,
                              sums.data(), diff.data()),
                      StatusOk);
            const int16_t d = reverse ? -255 : 255;
            EXPECT_EQ(diff, std::vector<int16_t>(n * n, d));
            EXPECT_EQ(sums, std::vector<int16_t>(n * n / 16, static_cast<int16_t>(16 * d)));
        }
}

// One differing sample at row 5, column 9 of a 16x16 block lands in 4x4 block 6
// and at index 16 * 6 + 4 * 1 + 1 of the differences.
TEST(SumsDiff, PlacementOfOneDifference) {
    std::vector<uint8_t> src8(256, 7), pred8(256, 7);
    std::vector<uint16_t> src16(256, 700), pred16(256, 700);
    // Raster index 5 * 16 + 9 = 89 in the source becomes index 101 in the output, so differences
    // left in raster order would fail. 10 - 7 and 703 - 700 are both 3, which lets the two forms
    // share expectedDiff.
    src8[5 * 16 + 9] = 10;
    src16[5 * 16 + 9] = 703;
    std::vector<int16_t> sums8(16), diff8(256), diff16(256);
    std::vector<int32_t> sums16(16);
    ASSERT_EQ(zvoiSumsDiff16x16Blocks4x4_8u16s_C1(src8.data(), 16, pred8.data(), 16, sums8.data(), diff8.data()),
              StatusOk);
    ASSERT_EQ(zvoiSumsDiff16x16Blocks4x4_16u32s_C1R(src16.data(), 32, pred16.data(), 32, sums16.data(), diff16.data()),
              StatusOk);
    std::vector<int16_t> expectedSums8(16, 0), expectedDiff(256, 0);
    std::vector<int32_t> expectedSums16(16, 0);
    expectedSums8[6] = 3;
    expectedSums16[6] = 3;
    expectedDiff[101] = 3;
    EXPECT_EQ(sums8, expectedSums8);
    EXPECT_EQ(sums16, expectedSums16);
    EXPECT_EQ(diff8, expectedDiff);
    EXPECT_EQ(diff16, expectedDiff);
}

// Steps of 0 read the first row of each operand N times (a 16-bit step of 1 acts as 0).
template <class Sample, class Sum>
void CheckZeroSteps(const SumsDiffForm<Sample, Sum>& form, int64_t maxSample, Rng& rng) {
    SCOPED_TRACE(form.name);
    // The planes hold a single row, so a step other than zero would leave it. With that row
    // repeated, lower blocks repeat the sums of the upper ones, such as sums[4] and sums[0] in the
    // 16x16 forms.
    Plane<Sample> src(form.size, 1), pred(form.size, 1);
    src.Fill(rng, 0, maxSample);
    pred.Fill(rng, 0, maxSample);
    std::vector<Sum> sums(form.size * form.size / 16), expected(sums.size());
    RefSumsDiff(form.size, src.base(), 0, pred.base(), 0, expected.data(), nullptr);
    // The null differences pointer is accepted and the sums are still produced, which is why
    // CheckNullPointers has no case for it.
    ASSERT_EQ(form.fn(src.base(), sizeof(Sample) == 2 ? 1 : 0, pred.base(), 0, sums.data(), nullptr), StatusOk);
    EXPECT_EQ(sums, expected);
}

TEST(SumsDiff, ZeroStepsRepeatTheFirstRow) {
    Rng rng;
    for (const auto& form : kForms8u) CheckZeroSteps(form, 255, rng);
    for (const auto& form : kForms16u) CheckZeroSteps(form, 65535, rng);
}

template <class Sample, class Sum>
void CheckNullPointers(const SumsDiffForm<Sample, Sum>& form) {
    SCOPED_TRACE(form.name);
    std::vector<Sample> a(256, 1), b(256, 0);
    struct Case {
        const char* name;
        const Sample *src, *pred;
        bool nullSums;
    };
    const Case cases[] = {
        {"null source", nullptr, b.data(), false},
        {"null prediction", a.data(), nullptr, false},
        {"null sums", a.data(), b.data(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With valid pointers the differences would be 1 and the sums 16, so surviving 77s show
        // that the pointers are checked before the first store.
        std::vector<Sum> sums(16, 77);
        std::vector<int16_t> diff(256, 77);
        EXPECT_EQ(form.fn(c.src, 32, c.pred, 32, c.nullSums ? nullptr : sums.data(), diff.data()), StatusNullPointer);
        EXPECT_EQ(sums, std::vector<Sum>(16, 77));
        EXPECT_EQ(diff, std::vector<int16_t>(256, 77));
    }
}

TEST(SumsDiff, ArgumentChecks) {
    for (const auto& form : kForms8u) CheckNullPointers(form);
    for (const auto& form : kForms16u) CheckNullPointers(form);
}

// One difference at row 5, column 2 of an 8x8 block lies in 4x4 block 2 (rows
// 4-7, columns 0-3), at difference index 16 * 2 + 4 * 1 + 2 = 38. The 16-bit
// difference 100 - 40100 wraps to 25536.
TEST(SumsDiff, SumsDiff8x8Placement) {
    // The inner lambda copies base and odd; held by reference they would be gone once the outer
    // one returns. x is the column and y the row.
    auto with = [](int base, int odd) { return [=](int x, int y) { return x == 2 && y == 5 ? odd : base; }; };
    const Operand<uint8_t> src8(8, 8, true, with(9, 3));
    const Operand<uint8_t> pred8(8, 8, false, with(9, 250));
    const Operand<uint16_t> src16(8, 8, false, with(500, 100));
    const Operand<uint16_t> pred16(8, 8, true, with(500, 40100));
    int16_t sums8[4], diff8[64], diff16[64];
    int32_t sums16[4];
    ASSERT_EQ(zvoiSumsDiff8x8Blocks4x4_8u16s_C1(src8.base(), src8.pitch(), pred8.base(), pred8.pitch(), sums8, diff8),
              StatusOk);
    ASSERT_EQ(zvoiSumsDiff8x8Blocks4x4_16u32s_C1R(src16.base(), src16.pitch(), pred16.base(), pred16.pitch(), sums16,
                                                  diff16),
              StatusOk);
    std::vector<int16_t> expected8(64, 0), expected16(64, 0);
    // 3 - 250 = -247 needs no wrapping, unlike the 16-bit difference. The other samples of block 2
    // are equal in both operands, so its sum is this same number.
    expected8[38] = -247;
    expected16[38] = 25536;
    EXPECT_EQ(std::vector<int16_t>(diff8, diff8 + 64), expected8);
    EXPECT_EQ(std::vector<int16_t>(diff16, diff16 + 64), expected16);
    // The extra parentheses keep the commas of the braced list from splitting it into several
    // macro arguments.
    EXPECT_EQ(std::vector<int16_t>(sums8, sums8 + 4), (std::vector<int16_t>{0, 0, -247, 0}));
    EXPECT_EQ(std::vector<int32_t>(sums16, sums16 + 4), (std::vector<int32_t>{0, 0, 25536, 0}));
    // The sums-only 8-bit kernel gives the same sums.
    ASSERT_EQ(zvoiSumsDiff8x8Blocks4x4_8u16s_C1(src8.base(), src8.pitch(), pred8.base(), pred8.pitch(), sums8, nullptr),
              StatusOk);
    EXPECT_EQ(std::vector<int16_t>(sums8, sums8 + 4), (std::vector<int16_t>{0, 0, -247, 0}));
}

// Sums follow raster order of the 4x4 blocks: a source holding b + 1 in block b
// of a 16x16 block against a prediction of zeros sums to 16 (b + 1), and the
// differences of block b are its 16 values b + 1 in a row.
TEST(SumsDiff, SumsDiff16x16Order) {
    // The sample at x = 9, y = 5 lies in block 4 * 1 + 2 = 6 and holds 7, so that block sums to
    // 112. The + 1 makes block 0 differ from the zero prediction too.
    auto blockIndex = [](int x, int y) { return 4 * (y / 4) + x / 4 + 1; };
    const Operand<uint8_t> src8(16, 16, false, blockIndex);
    const Operand<uint8_t> pred8(16, 16, true, [](int, int) { return 0; });
    const Operand<uint16_t> src16(16, 16, true, blockIndex);
    const Operand<uint16_t> pred16(16, 16, false, [](int, int) { return 0; });
    int16_t sums8[16], diff8[256], diff16[256];
    int32_t sums16[16];
    ASSERT_EQ(zvoiSumsDiff16x16Blocks4x4_8u16s_C1(src8.base(), src8.pitch(), pred8.base(), pred8.pitch(), sums8,
                                                  diff8),
              StatusOk);
    ASSERT_EQ(zvoiSumsDiff16x16Blocks4x4_16u32s_C1R(src16.base(), src16.pitch(), pred16.base(), pred16.pitch(),
                                                    sums16, diff16),
              StatusOk);
    for (int b = 0; b < 16; ++b) {
        EXPECT_EQ(sums8[b], 16 * (b + 1)) << b;
        EXPECT_EQ(sums16[b], 16 * (b + 1)) << b;
        // Index 4 tells the two orders apart: here it is the second row of block 0 and holds 1,
        // while raster order would put the 2 of block 1 there.
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(diff8[16 * b + i], b + 1) << b << " " << i;
            EXPECT_EQ(diff16[16 * b + i], b + 1) << b << " " << i;
        }
    }
}

}  // namespace
}  // namespace zvopix::test
