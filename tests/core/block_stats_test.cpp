#include <gtest/gtest.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/block_stats_rows.h"
#include "tests/support/plane.h"
#include "tests/support/ref_block_stats.h"
#include "tests/support/rng.h"
#include "tests/support/tight_operand.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

constexpr int32_t kSentinel = 0x5A5A5A5A;

using VarSum8uExport = StatusCode (*)(const uint8_t*, int32_t, int32_t*, int32_t*);

// Addresses compared at run time, so that the compiler cannot fold the test.
uintptr_t Address(const volatile uintptr_t& v) { return v; }

TEST(VarSum8x8, SecondNamesAreTheSameEntryPoint) {
    const volatile uintptr_t sum8 = reinterpret_cast<uintptr_t>(&zvoiVarSum8x8_8u32s_C1R);
    const volatile uintptr_t mean8 = reinterpret_cast<uintptr_t>(&zvoiVarMean8x8_8u32s_C1R);
    const volatile uintptr_t sum16 = reinterpret_cast<uintptr_t>(&zvoiVarSum8x8_16s32s_C1R);
    const volatile uintptr_t mean16 = reinterpret_cast<uintptr_t>(&zvoiVarMean8x8_16s32s_C1R);
    EXPECT_EQ(Address(sum8), Address(mean8));
    EXPECT_EQ(Address(sum16), Address(mean16));
    EXPECT_NE(Address(sum8), Address(sum16));
}

// Single-block statistics of 8-bit samples, each row's kernel and export
// against its model; the forms with one result leave the second output pointer
// unused.
TEST(BlockStats, EightBitSingleBlockFormsMatchModel) {
    Rng rng;
    SCOPED_TRACE(testing::Message() << "seed " << kDefaultSeed);
    for (const SingleBlockRow& row : SingleBlockRows())
        ForEachLayoutAndPattern([&](const Layout& l, int pattern, const std::string& where) {
            SCOPED_TRACE(row.name + " " + where);
            Plane<uint8_t> src = MakePlane<uint8_t>(l, row.shape.width, row.shape.height);
            FillPattern<uint8_t>(src, rng, pattern, 0, 255);
            int32_t expected[2] = {kSentinel, kSentinel};
            row.ref(src.base(), src.pitch(), &expected[0], &expected[1]);
            for (SingleBlockFn fn : {row.fn, row.param.exported}) {
                Plane<int32_t> first(1, 1, 0, l.edge), second(1, 1, 0, l.edge);
                first.at(0, 0) = second.at(0, 0) = kSentinel;
                ASSERT_EQ(fn(src.base(), src.pitch(), first.base(), second.base()), StatusOk);
                EXPECT_EQ(first.at(0, 0), expected[0]);
                EXPECT_EQ(second.at(0, 0), expected[1]);
                EXPECT_TRUE(first.GuardsIntact());
                EXPECT_TRUE(second.GuardsIntact());
            }
        });
}

// The whole signed 16-bit range, extremes included, under both names: the sums
// are exact and the variance is never negative.
TEST(VarSum8x8, SixteenBitMatchesModelUnderBothNames) {
    Rng rng;
    SCOPED_TRACE(testing::Message() << "seed " << kDefaultSeed);
    for (const VarSum16sRow& row : VarSum16sRows())
        for (VarSum16sExport fn : {row.fn, row.param.exported})
            ForEachLayoutAndPattern([&](const Layout& l, int pattern, const std::string& where) {
                for (int range : {4096, 32768}) {
                    SCOPED_TRACE(row.name + (fn == row.fn ? " kernel " : " export ") + where + " range " +
                                 std::to_string(range));
                    Plane<int16_t> src = MakePlane<int16_t>(l, 8, 8);
                    FillPattern<int16_t>(src, rng, pattern, -range, range - 1);
                    Plane<int32_t> var(1, 1, 0, l.edge), sum(1, 1, 0, l.edge);
                    int32_t expectedVar, expectedSum;
                    row.ref(src.base(), src.pitch(), &expectedVar, &expectedSum);
                    ASSERT_EQ(fn(src.base(), src.pitch(), var.base(), sum.base()), StatusOk);
                    EXPECT_EQ(var.at(0, 0), expectedVar);
                    EXPECT_EQ(sum.at(0, 0), expectedSum);
                    EXPECT_GE(var.at(0, 0), 0);
                    EXPECT_TRUE(var.GuardsIntact());
                    EXPECT_TRUE(sum.GuardsIntact());
                }
            });
}

TEST(VarSum8x8, KnownAnswers) {
    struct Case8 {
        const char* name;
        std::vector<uint8_t> block;
        int32_t var, sum;
    };
    std::vector<uint8_t> one255(64, 0), one100(64, 0), checker255(64), checker2(64);
    one255[27] = 255;
    one100[9] = 100;
    for (int i = 0; i < 64; ++i) {
        checker255[i] = ((i / 8 + i) & 1) ? 255 : 0;
        checker2[i] = ((i / 8 + i) & 1) ? 2 : 0;
    }
    const Case8 cases8[] = {
        {"all 255", std::vector<uint8_t>(64, 255), 0, 16320},
        {"one 255", one255, 1001, 255},
        {"checkerboard 0/255", checker255, 127 * 127 + 127, 8160},
        {"checkerboard 0/2", checker2, 1, 64},
        {"one 100", one100, 154, 100},
    };
    for (const Case8& c : cases8) {
        SCOPED_TRACE(c.name);
        int32_t var = -1, sum = -1;
        ASSERT_EQ(zvoiVarSum8x8_8u32s_C1R(c.block.data(), 8, &var, &sum), StatusOk);
        EXPECT_EQ(var, c.var);
        EXPECT_EQ(sum, c.sum);
    }

    struct Case16 {
        const char* name;
        std::vector<int16_t> block;
        int32_t var, sum;
    };
    std::vector<int16_t> s100(64, 0), column30000(64, 0), alternating(64);
    s100[9] = 100;
    for (int y = 0; y < 8; ++y) column30000[8 * y + 3] = 30000;
    for (int i = 0; i < 64; ++i) alternating[i] = (i & 1) ? 32767 : -32768;
    const Case16 cases16[] = {
        {"one 100", s100, 155, 100},
        {"all -1", std::vector<int16_t>(64, -1), 0, -64},
        {"all 4095", std::vector<int16_t>(64, 4095), 0, 64 * 4095},
        // Exact sums and squares: no column saturates, no square wraps.
        {"all -32768", std::vector<int16_t>(64, -32768), 0, -2097152},
        {"column of 30000", column30000, 112500000 - 3750 * 3750, 240000},
        {"alternating extremes", alternating, 1073709056, -32},
    };
    for (const Case16& c : cases16) {
        SCOPED_TRACE(c.name);
        int32_t var = -1, sum = -1;
        ASSERT_EQ(zvoiVarSum8x8_16s32s_C1R(c.block.data(), 16, &var, &sum), StatusOk);
        EXPECT_EQ(var, c.var);
        EXPECT_EQ(sum, c.sum);
    }
}

TEST(Variance16x16, KnownAnswers) {
    std::vector<uint8_t> full(256, 255), checker255(256), checker2(256);
    for (int i = 0; i < 256; ++i) {
        checker255[i] = ((i / 16 + i) & 1) ? 255 : 0;
        checker2[i] = ((i / 16 + i) & 1) ? 2 : 0;
    }
    int32_t var = -1;
    ASSERT_EQ(zvoiVariance16x16_8u32s(full.data(), 16, &var), StatusOk);
    EXPECT_EQ(var, 0);  // S^2 = 65280^2 is beyond the signed 32-bit range
    ASSERT_EQ(zvoiVariance16x16_8u32s(checker255.data(), 16, &var), StatusOk);
    EXPECT_EQ(var, 64 * 255 * 255);
    ASSERT_EQ(zvoiVariance16x16_8u32s(checker2.data(), 16, &var), StatusOk);
    EXPECT_EQ(var, 256);
}

TEST(MeanAbsDev, RoundedMeanKnownAnswers) {
    std::vector<uint8_t> one96(64, 0), half255(256, 0);
    one96[10] = 96;                                      // mean 1.5 rounds up to 2: 63 * 2 + 94
    for (int i = 0; i < 128; ++i) half255[2 * i] = 255;  // mean 127.5 rounds up to 128
    int32_t r = -1;
    ASSERT_EQ(zvoiMeanAbsDev8x8_8u32s_C1R(one96.data(), 8, &r), StatusOk);
    EXPECT_EQ(r, 220);
    ASSERT_EQ(zvoiMeanAbsDev16x16_8u32s_C1R(half255.data(), 16, &r), StatusOk);
    EXPECT_EQ(r, 32640);
}

using VarMeanDiffExport = StatusCode (*)(const uint8_t*, int32_t, const uint8_t*, int32_t, const int32_t*, int32_t*,
                                         int32_t*, int32_t);
const struct VarMeanDiffForm {
    const char* name;
    VarMeanDiffExport fn;
    int32_t height;
} kVarMeanDiffForms[] = {
    {"16x16", zvoiVarMeanDiff16x16_8u32s_C1R, 16},
    {"16x8", zvoiVarMeanDiff16x8_8u32s_C1R, 8},
};

// The sums of the source's 8x8 blocks, in block order.
std::vector<int32_t> BlockSums(const Plane<uint8_t>& src) {
    std::vector<int32_t> sums(static_cast<size_t>(src.height() / 4), 0);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < 16; ++x) sums[static_cast<size_t>(2 * (y / 8) + x / 8)] += src.at(x, y);
    return sums;
}

// Every row (size and position) over every layout and pattern, kernel and
// export, with the true block sums and with arbitrary ones (their wrap and the
// 16-bit square of the mean).
TEST(VarMeanDiff, MatchesModel) {
    Rng rng;
    SCOPED_TRACE(testing::Message() << "seed " << kDefaultSeed);
    for (const VarMeanDiffRow& row : VarMeanDiffRows())
        ForEachLayoutAndPattern([&](const Layout& l, int pattern, const std::string& where) {
            for (bool trueSums : {true, false}) {
                SCOPED_TRACE(row.name + " " + where + (trueSums ? " true sums" : " arbitrary sums"));
                const int32_t height = row.shape.height, blocks = height / 4;
                Plane<uint8_t> src = MakePlane<uint8_t>(l, 16, height);
                Plane<uint8_t> ref = MakePlane<uint8_t>(l, row.shape.sourceWidth(), row.shape.sourceHeight());
                FillPattern<uint8_t>(src, rng, pattern, 0, 255);
                FillPattern<uint8_t>(ref, rng, OppositePattern(pattern), 0, 255);
                std::vector<int32_t> sums = BlockSums(src);
                if (!trueSums)
                    for (auto& s : sums) s = static_cast<int32_t>(rng.Next());
                std::vector<int32_t> expectedVar(static_cast<size_t>(blocks)), expectedMean(static_cast<size_t>(blocks));
                row.ref(height, row.param.halfCode, src.base(), src.pitch(), ref.base(), ref.pitch(), sums.data(),
                        expectedVar.data(), expectedMean.data());
                for (bool viaExport : {false, true}) {
                    SCOPED_TRACE(viaExport ? "export" : "kernel");
                    Plane<int32_t> srcSum(blocks, 1, 0, l.edge), var(blocks, 1, 0, l.edge), mean(blocks, 1, 0, l.edge);
                    for (int32_t k = 0; k < blocks; ++k) srcSum.at(k, 0) = sums[static_cast<size_t>(k)];
                    ASSERT_EQ(viaExport ? row.param.exported(src.base(), src.pitch(), ref.base(), ref.pitch(),
                                                             srcSum.base(), var.base(), mean.base(), row.param.halfCode)
                                        : row.fn(src.base(), src.pitch(), ref.base(), ref.pitch(), srcSum.base(),
                                                 var.base(), mean.base()),
                              StatusOk);
                    EXPECT_EQ(var.Samples(), expectedVar);
                    EXPECT_EQ(mean.Samples(), expectedMean);
                    EXPECT_EQ(srcSum.Samples(), sums);
                    EXPECT_TRUE(var.GuardsIntact());
                    EXPECT_TRUE(mean.GuardsIntact());
                }
            }
        });
}

// The sums are read a row of blocks at a time before that row's outputs are
// written, so the sums may be the means' or the variances' array.
TEST(VarMeanDiff, SumsMayShareAnOutputArray) {
    Rng rng;
    for (const VarMeanDiffForm& form : kVarMeanDiffForms)
        for (bool intoMeans : {true, false}) {
            SCOPED_TRACE(testing::Message() << form.name << (intoMeans ? " sums in means" : " sums in variances"));
            Plane<uint8_t> src(16, form.height), ref(17, form.height + 1);
            src.Fill(rng, 0, 255);
            ref.Fill(rng, 0, 255);
            const std::vector<int32_t> sums = BlockSums(src);
            std::vector<int32_t> var(sums.size()), mean(sums.size());
            RefVarMeanDiff(form.height, HalfSampleBoth, src.base(), 16, ref.base(), 17, sums.data(), var.data(),
                           mean.data());
            std::vector<int32_t> shared = sums, other(sums.size());
            ASSERT_EQ(form.fn(src.base(), 16, ref.base(), 17, shared.data(), intoMeans ? other.data() : shared.data(),
                              intoMeans ? shared.data() : other.data(), HalfSampleBoth),
                      StatusOk);
            EXPECT_EQ(intoMeans ? other : shared, var);
            EXPECT_EQ(intoMeans ? shared : other, mean);
        }
}

TEST(VarMeanDiff, KnownAnswers) {
    std::vector<uint8_t> block(17 * 17, 90);
    for (const VarMeanDiffForm& form : kVarMeanDiffForms) {
        SCOPED_TRACE(form.name);
        const int32_t trueSum = 64 * 90;
        // Offsets of the given sum from the true one, and the scaled means they give.
        const int32_t offsets[] = {0, 9, -9, 7, -7, 15, -15};
        const int32_t means[] = {0, 1, -1, 0, 0, 1, -1};
        for (size_t i = 0; i < sizeof offsets / sizeof offsets[0]; ++i) {
            std::vector<int32_t> sums(static_cast<size_t>(form.height / 4), trueSum), var(sums.size(), -1),
                mean(sums.size(), -1);
            sums[0] += offsets[i];
            ASSERT_EQ(form.fn(block.data(), 17, block.data(), 17, sums.data(), var.data(), mean.data(), 0), StatusOk);
            std::vector<int32_t> expectedMean(sums.size(), 0);
            expectedMean[0] = means[i];
            EXPECT_EQ(mean, expectedMean);
            EXPECT_EQ(var, std::vector<int32_t>(sums.size(), 0));
        }
    }
}

TEST(BlockStats, ArgumentChecks) {
    uint8_t a[17 * 17] = {}, b[17 * 17] = {};
    const int16_t w[64] = {};
    int32_t sums[4] = {};
    struct Outputs {
        int32_t var[4], mean[4], sum;
        Outputs() {
            for (int i = 0; i < 4; ++i) var[i] = mean[i] = kSentinel;
            sum = kSentinel;
        }
        bool Untouched() const {
            for (int i = 0; i < 4; ++i)
                if (var[i] != kSentinel || mean[i] != kSentinel) return false;
            return sum == kSentinel;
        }
    };

    // Variance and sum, under both names of each entry point.
    for (VarSum8uExport fn : {zvoiVarSum8x8_8u32s_C1R, zvoiVarMean8x8_8u32s_C1R}) {
        Outputs o;
        EXPECT_EQ(fn(nullptr, 8, o.var, &o.sum), StatusNullPointer);
        EXPECT_EQ(fn(a, 8, nullptr, &o.sum), StatusNullPointer);
        EXPECT_EQ(fn(a, 8, o.var, nullptr), StatusNullPointer);
        EXPECT_TRUE(o.Untouched());
    }
    for (VarSum16sExport fn : {zvoiVarSum8x8_16s32s_C1R, zvoiVarMean8x8_16s32s_C1R}) {
        Outputs o;
        EXPECT_EQ(fn(nullptr, 16, o.var, &o.sum), StatusNullPointer);
        EXPECT_EQ(fn(w, 16, nullptr, &o.sum), StatusNullPointer);
        EXPECT_EQ(fn(w, 16, o.var, nullptr), StatusNullPointer);
        EXPECT_TRUE(o.Untouched());
    }
    {
        Outputs o;
        EXPECT_EQ(zvoiVariance16x16_8u32s(nullptr, 16, o.var), StatusNullPointer);
        EXPECT_EQ(zvoiVariance16x16_8u32s(a, 16, nullptr), StatusNullPointer);
        EXPECT_EQ(zvoiMeanAbsDev16x16_8u32s_C1R(nullptr, 16, o.var), StatusNullPointer);
        EXPECT_EQ(zvoiMeanAbsDev16x16_8u32s_C1R(a, 16, nullptr), StatusNullPointer);
        EXPECT_EQ(zvoiMeanAbsDev8x8_8u32s_C1R(nullptr, 8, o.var), StatusNullPointer);
        EXPECT_EQ(zvoiMeanAbsDev8x8_8u32s_C1R(a, 8, nullptr), StatusNullPointer);
        EXPECT_TRUE(o.Untouched());
    }

    // Difference statistics: pointers first, in order, then the position.
    struct Case {
        const char* name;
        bool nullSrc, nullRef, nullSums, nullVar, nullMean;
        int32_t code;
        StatusCode expected;
    };
    const Case cases[] = {
        {"null source", true, false, false, false, false, 0, StatusNullPointer},
        {"null reference", false, true, false, false, false, 0, StatusNullPointer},
        {"null sums", false, false, true, false, false, 0, StatusNullPointer},
        {"null variances", false, false, false, true, false, 0, StatusNullPointer},
        {"null means", false, false, false, false, true, 0, StatusNullPointer},
        {"null means before bad position", false, false, false, false, true, 1, StatusNullPointer},
        {"position 1", false, false, false, false, false, 1, StatusBadArgument},
        {"position 2", false, false, false, false, false, 2, StatusBadArgument},
        {"position 13", false, false, false, false, false, 13, StatusBadArgument},
        {"position 16", false, false, false, false, false, 16, StatusBadArgument},
        {"position -4", false, false, false, false, false, -4, StatusBadArgument},
    };
    for (const VarMeanDiffForm& form : kVarMeanDiffForms)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << form.name << " " << c.name);
            Outputs o;
            EXPECT_EQ(form.fn(c.nullSrc ? nullptr : a, 16, c.nullRef ? nullptr : b, 17, c.nullSums ? nullptr : sums,
                              c.nullVar ? nullptr : o.var, c.nullMean ? nullptr : o.mean, c.code),
                      c.expected);
            EXPECT_TRUE(o.Untouched());
        }
}

// Difference statistics of a source of 40s against the gradient, true sums.
// 8x8 block k holds r = o_k + 3x' + 5y' (x', y' in 0..7; o = 1, 25, 41, 65 for
// top-left, top-right, bottom-left, bottom-right), so with c = 40 - o_k - k_pos
// the differences are c - 3x' - 5y': their sum is 64c - 1792, the scaled mean
// 8c - 224, and SSD - mean^2 = (64c^2 - 3584c + 61600) - (8c - 224)^2 = 11424,
// a variance of 11424 >> 6 = 178 in every block. Worked for the top-left block
// at the full-sample position: sum(39 - 3x - 5y) = 2496 - 672 - 1120 = 704,
// mean 88; sum of squares 97344 - 139776 + 10080 + 28000 + 23520 = 19168, and
// (19168 - 88^2) >> 6 = 178.
TEST(VarMeanDiff, VarMeanDiffOnAGradientAtEveryPosition) {
    const int32_t codes[4] = {HalfSampleFull, HalfSampleVertical, HalfSampleHorizontal, HalfSampleBoth};
    const int32_t blockOffset[4] = {1, 25, 41, 65};
    for (int32_t height : {16, 8})
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE(testing::Message() << "height " << height << " slot " << slot);
            const Operand<uint8_t> src(16, height, slot % 2, [](int, int) { return 40; });
            const Operand<uint8_t> ref(16 + ((slot & 2) ? 1 : 0), height + ((slot & 1) ? 1 : 0), slot / 2, Gradient);
            const size_t blocks = static_cast<size_t>(height / 4);
            std::vector<int32_t> sums(blocks, 64 * 40), var(blocks, -1), mean(blocks, -1);
            const auto fn = height == 16 ? zvoiVarMeanDiff16x16_8u32s_C1R : zvoiVarMeanDiff16x8_8u32s_C1R;
            ASSERT_EQ(fn(src.base(), src.pitch(), ref.base(), ref.pitch(), sums.data(), var.data(), mean.data(),
                         codes[slot]),
                      StatusOk);
            std::vector<int32_t> expectedMean(blocks);
            for (size_t k = 0; k < blocks; ++k) expectedMean[k] = 8 * (40 - blockOffset[k] - kSlotOffset[slot]) - 224;
            EXPECT_EQ(mean, expectedMean);
            EXPECT_EQ(var, std::vector<int32_t>(blocks, 178));
        }
}

// Non-linear operands, where the means truncate toward zero and the variances
// differ per block and position: source (5x + y^2) mod 16 (every 8x8 block of
// it sums to 480), reference (x^2 + 3y) mod 50, true sums. Values worked out
// from the definitions independently of the library and its test models; the
// block sums of the prediction give D = -812 (mean -101, not -102), -1142
// (mean -142), ... at the full-sample position.
TEST(VarMeanDiff, VarMeanDiffTruncatedNegativeMeans) {
    const int32_t codes[4] = {HalfSampleFull, HalfSampleVertical, HalfSampleHorizontal, HalfSampleBoth};
    const int32_t expectedMean[4][4] = {
        {-101, -142, -174, -128}, {-111, -149, -178, -132}, {-112, -142, -173, -137}, {-114, -141, -167, -133}};
    const int32_t expectedVar[4][4] = {
        {179, 216, 209, 253}, {155, 187, 191, 207}, {116, 83, 147, 94}, {105, 68, 141, 72}};
    for (int32_t height : {16, 8})
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE(testing::Message() << "height " << height << " slot " << slot);
            const Operand<uint8_t> src(16, height, slot / 2, [](int x, int y) { return (5 * x + y * y) % 16; });
            const Operand<uint8_t> ref(16 + ((slot & 2) ? 1 : 0), height + ((slot & 1) ? 1 : 0), slot % 2,
                                       [](int x, int y) { return (x * x + 3 * y) % 50; });
            const size_t blocks = static_cast<size_t>(height / 4);
            std::vector<int32_t> sums(blocks, 480), var(blocks, -1), mean(blocks, -1);
            const auto fn = height == 16 ? zvoiVarMeanDiff16x16_8u32s_C1R : zvoiVarMeanDiff16x8_8u32s_C1R;
            ASSERT_EQ(fn(src.base(), src.pitch(), ref.base(), ref.pitch(), sums.data(), var.data(), mean.data(),
                         codes[slot]),
                      StatusOk);
            EXPECT_EQ(mean, std::vector<int32_t>(expectedMean[slot], expectedMean[slot] + blocks));
            EXPECT_EQ(var, std::vector<int32_t>(expectedVar[slot], expectedVar[slot] + blocks));
        }
}

// The mean's square is taken of its low 16 bits, and the difference of the
// sums wraps in 32 bits: a source of 100s against a reference of 90s has
// SSD 6400 and prediction sum 5760 per block.
TEST(VarMeanDiff, VarMeanDiffMeanSquareAndWrap) {
    const Operand<uint8_t> src(16, 8, false, [](int, int) { return 100; });
    const Operand<uint8_t> ref(16, 8, true, [](int, int) { return 90; });
    // Block 0: D = 8 * 65536, mean 65536, whose low 16 bits are 0: variance 6400 >> 6 = 100.
    // Block 1: D = 2^31 - 5760 after the wrap, mean 268434736 (low 16 bits -720,
    // square 518400 > 6400): variance 0.
    int32_t sums[2] = {5760 + 8 * 65536, INT32_MIN}, var[2] = {-1, -1}, mean[2] = {-1, -1};
    ASSERT_EQ(zvoiVarMeanDiff16x8_8u32s_C1R(src.base(), src.pitch(), ref.base(), ref.pitch(), sums, var, mean,
                                            HalfSampleFull),
              StatusOk);
    EXPECT_EQ(mean[0], 65536);
    EXPECT_EQ(var[0], 100);
    EXPECT_EQ(mean[1], 268434736);
    EXPECT_EQ(var[1], 0);
    // With the true sums the mean is 80 and the variance (6400 - 6400) >> 6 = 0.
    int32_t trueSums[2] = {6400, 6400};
    ASSERT_EQ(zvoiVarMeanDiff16x8_8u32s_C1R(src.base(), src.pitch(), ref.base(), ref.pitch(), trueSums, var, mean,
                                            HalfSampleFull),
              StatusOk);
    EXPECT_EQ(mean[0], 80);
    EXPECT_EQ(var[0], 0);
}

}  // namespace
}  // namespace zvopix::test
