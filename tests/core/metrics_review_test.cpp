// Known answers for the block metrics and statistics, worked out from the
// arithmetic of each function independently of the reference models, mostly on
// fixtures whose sums have a closed form. Every operand is exactly as large as
// the function may read, flush against an inaccessible page, and half of the
// calls use negative pitches.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/support/plane.h"
#include "zvopix.h"

namespace {

using zvopix::test::Edge;
using zvopix::test::Plane;

// A width x height plane of f(x, y), rows bottom-up when `negative`.
template <class T>
class Operand : public Plane<T> {
public:
    template <class F>
    Operand(int width, int height, bool negative, F f)
        : Plane<T>(width, height, static_cast<int32_t>(width * sizeof(T)) * (negative ? -1 : 1),
                   negative ? Edge::Low : Edge::High) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) this->at(x, y) = static_cast<T>(f(x, y));
    }
};

// Reference r(x, y) = 3x + 5y + 1 (plus 40000 for 16-bit samples) against a
// current block of zeros. Per sample the prediction is r + k with k = 0 (full),
// (2r + 5 + 1) >> 1 - r = 3 (vertical), (2r + 3 + 1) >> 1 - r = 2 (horizontal)
// and (4r + 16 + 2) >> 2 - r = 4 (both; an average of the two pair averages
// would give 5). So SAD = sum(r) + k * W * H and SSD = sum((r + k)^2).
// sum(r) over W x H is W * H * (3 (W - 1) / 2 + 5 (H - 1) / 2 + 1).
int Gradient(int x, int y) { return 3 * x + 5 * y + 1; }

using Sad8Export = StatusCode (*)(const uint8_t*, int32_t, const uint8_t*, int32_t, int32_t*, int32_t);
using Sad16Export = StatusCode (*)(const uint16_t*, int32_t, const uint16_t*, int32_t, int32_t*, int32_t);

struct Metric8Case {
    const char* name;
    Sad8Export fn;
    int width, height;
    int32_t bySlot[4];  // full, vertical, horizontal, both
};

const Metric8Case kMetric8Cases[] = {
    // 16x16: sum(r) = 256 * 61 = 15616; 16x8: 128 * 41 = 5248; 8x8: 64 * 29 = 1856; 4x4: 16 * 13 = 208.
    {"SAD16x16_8u", zvoiSAD16x16_8u32s, 16, 16, {15616, 15616 + 3 * 256, 15616 + 2 * 256, 15616 + 4 * 256}},
    {"SAD16x8_8u", zvoiSAD16x8_8u32s_C1R, 16, 8, {5248, 5248 + 3 * 128, 5248 + 2 * 128, 5248 + 4 * 128}},
    {"SAD8x8_8u", zvoiSAD8x8_8u32s_C1R, 8, 8, {1856, 1856 + 3 * 64, 1856 + 2 * 64, 1856 + 4 * 64}},
    // Always the full-sample position, whatever the code.
    {"SAD4x4_8u", zvoiSAD4x4_8u32s, 4, 4, {208, 208, 208, 208}},
    // sum((r + k)^2) = sum(r^2) + 2k sum(r) + k^2 W H, with sum(r^2) = 65248 (8x8), 3384 (4x4).
    {"SSD8x8_8u", zvoiSSD8x8_8u32s_C1R, 8, 8,
     {65248, 65248 + 6 * 1856 + 9 * 64, 65248 + 4 * 1856 + 4 * 64, 65248 + 8 * 1856 + 16 * 64}},
    {"SSD4x4_8u", zvoiSSD4x4_8u32s_C1R, 4, 4,
     {3384, 3384 + 6 * 208 + 9 * 16, 3384 + 4 * 208 + 4 * 16, 3384 + 8 * 208 + 16 * 16}},
};

struct Metric16Case {
    const char* name;
    Sad16Export fn;
    int width, height;
    int32_t sumR;  // sum of 3x + 5y + 1 over the block
};

// Every difference is 40000 or more: exact, not wrapped or clamped.
const Metric16Case kMetric16Cases[] = {
    {"SAD16x16_16u", zvoiSAD16x16_16u32s_C1R, 16, 16, 15616},
    {"SAD8x8_16u", zvoiSAD8x8_16u32s_C1R, 8, 8, 1856},
    {"SAD4x4_16u", zvoiSAD4x4_16u32s_C1R, 4, 4, 208},
};

constexpr int kSlotOffset[4] = {0, 3, 2, 4};

TEST(MetricsReview, HalfSampleMetricsOnAGradientAtEveryCode) {
    for (bool negative : {false, true}) {
        for (const Metric8Case& c : kMetric8Cases) {
            const Operand<uint8_t> cur(c.width, c.height, negative, [](int, int) { return 0; });
            for (int32_t code = 0; code < 16; ++code) {
                SCOPED_TRACE(testing::Message() << c.name << " code " << code << " negative " << negative);
                const int slot = code >> 2;
                const bool full = c.fn == zvoiSAD4x4_8u32s;
                // The reference holds exactly the samples the position reads.
                const int w = c.width + (!full && (slot & 2) ? 1 : 0), h = c.height + (!full && (slot & 1) ? 1 : 0);
                const Operand<uint8_t> ref(w, h, negative, Gradient);
                int32_t result = -1;
                ASSERT_EQ(c.fn(cur.base(), cur.pitch(), ref.base(), ref.pitch(), &result, code), StatusOk);
                EXPECT_EQ(result, c.bySlot[slot]);
            }
        }
        for (const Metric16Case& c : kMetric16Cases) {
            const Operand<uint16_t> cur(c.width, c.height, negative, [](int, int) { return 0; });
            for (int32_t code = 0; code < 16; ++code) {
                SCOPED_TRACE(testing::Message() << c.name << " code " << code << " negative " << negative);
                const int slot = code >> 2;
                const Operand<uint16_t> ref(c.width + ((slot & 2) ? 1 : 0), c.height + ((slot & 1) ? 1 : 0), negative,
                                            [](int x, int y) { return 40000 + Gradient(x, y); });
                int32_t result = -1;
                ASSERT_EQ(c.fn(cur.base(), cur.pitch(), ref.base(), ref.pitch(), &result, code), StatusOk);
                const int32_t n = c.width * c.height;
                EXPECT_EQ(result, 40000 * n + c.sumR + kSlotOffset[slot] * n);
            }
        }
    }
}

TEST(MetricsReview, IdenticalBlocksMeasureZero) {
    auto pattern = [](int x, int y) { return (x * 37 + y * 91 + 13) % 256; };
    for (const Metric8Case& c : kMetric8Cases) {
        SCOPED_TRACE(c.name);
        const Operand<uint8_t> a(c.width, c.height, false, pattern);
        const Operand<uint8_t> b(c.width, c.height, true, pattern);
        for (int32_t code = 0; code < 4; ++code) {
            int32_t result = -1;
            ASSERT_EQ(c.fn(a.base(), a.pitch(), b.base(), b.pitch(), &result, code), StatusOk);
            EXPECT_EQ(result, 0);
        }
    }
    auto pattern16 = [](int x, int y) { return (x * 4099 + y * 30011 + 7) % 65536; };
    for (const Metric16Case& c : kMetric16Cases) {
        SCOPED_TRACE(c.name);
        const Operand<uint16_t> a(c.width, c.height, false, pattern16);
        const Operand<uint16_t> b(c.width, c.height, true, pattern16);
        int32_t result = -1;
        ASSERT_EQ(c.fn(a.base(), a.pitch(), b.base(), b.pitch(), &result, 3), StatusOk);
        EXPECT_EQ(result, 0);
    }
}

// Constant 16-bit blocks: every entry is the sub-block's sample count times the
// exact difference, also when the pair straddles 32768 or spans the whole range.
TEST(MetricsReview, SixteenBitSubBlockSadsAreExact) {
    struct Case {
        uint16_t cur, ref;
        uint32_t perSample;
    };
    const Case cases[] = {{32767, 0, 32767}, {40000, 30000, 10000}, {30000, 40000, 10000}, {0, 65535, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cur << " against " << c.ref);
        const Operand<uint16_t> cur(16, 16, true, [&](int, int) { return c.cur; });
        const Operand<uint16_t> ref(16, 16, false, [&](int, int) { return c.ref; });
        uint32_t e[16];
        ASSERT_EQ(zvoiSAD16x16Blocks4x4_16u32u_C1R(cur.base(), cur.pitch(), ref.base(), ref.pitch(), e, 0), StatusOk);
        EXPECT_EQ(std::vector<uint32_t>(e, e + 16), std::vector<uint32_t>(16, 16 * c.perSample));
        ASSERT_EQ(zvoiSAD16x16Blocks8x8_16u32u_C1R(cur.base(), cur.pitch(), ref.base(), ref.pitch(), e, 0), StatusOk);
        EXPECT_EQ(std::vector<uint32_t>(e, e + 4), std::vector<uint32_t>(4, 64 * c.perSample));
    }
}

// Sub-block entries follow raster order: the current block holds b + 1 in
// 4x4 block b against a reference of zeros, so 4x4 entry b is 16 (b + 1) and
// 8x8 entry k the sum of its four 4x4 blocks.
TEST(MetricsReview, SubBlockSadOrder) {
    auto blockIndex = [](int x, int y) { return 4 * (y / 4) + x / 4 + 1; };
    const Operand<uint8_t> cur8(16, 16, true, blockIndex);
    const Operand<uint8_t> ref8(16, 16, false, [](int, int) { return 0; });
    const Operand<uint16_t> cur16(16, 16, false, blockIndex);
    const Operand<uint16_t> ref16(16, 16, true, [](int, int) { return 0; });
    uint16_t e8[16];
    uint32_t e16[16];
    ASSERT_EQ(zvoiSAD16x16Blocks4x4_8u16u(cur8.base(), cur8.pitch(), ref8.base(), ref8.pitch(), e8, 12), StatusOk);
    ASSERT_EQ(zvoiSAD16x16Blocks4x4_16u32u_C1R(cur16.base(), cur16.pitch(), ref16.base(), ref16.pitch(), e16, 12),
              StatusOk);
    for (int b = 0; b < 16; ++b) {
        EXPECT_EQ(e8[b], 16 * (b + 1)) << b;
        EXPECT_EQ(e16[b], static_cast<uint32_t>(16 * (b + 1))) << b;
    }
    // 8x8 block k = 2 by + bx covers 4x4 blocks 8 by + 2 bx + {0, 1, 4, 5}.
    const int expected8x8[4] = {16 * (1 + 2 + 5 + 6), 16 * (3 + 4 + 7 + 8), 16 * (9 + 10 + 13 + 14),
                                16 * (11 + 12 + 15 + 16)};
    ASSERT_EQ(zvoiSAD16x16Blocks8x8_8u16u(cur8.base(), cur8.pitch(), ref8.base(), ref8.pitch(), e8, 4), StatusOk);
    ASSERT_EQ(zvoiSAD16x16Blocks8x8_16u32u_C1R(cur16.base(), cur16.pitch(), ref16.base(), ref16.pitch(), e16, 4),
              StatusOk);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(e8[k], expected8x8[k]) << k;
        EXPECT_EQ(e16[k], static_cast<uint32_t>(expected8x8[k])) << k;
    }
}

// SqrDiff against the gradient from a source of 7s: (r + k - 7)^2 summed, with
// sum(r) = 15616 and sum(r^2) = 1137536 over 16x16, so
// sum((r + k - 7)^2) = 1137536 + 2 (k - 7) 15616 + 256 (k - 7)^2.
TEST(MetricsReview, SqrDiffOnAGradientAtEveryPosition) {
    const int32_t codes[4] = {HalfSampleFull, HalfSampleVertical, HalfSampleHorizontal, HalfSampleBoth};
    for (bool negative : {false, true})
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << " negative " << negative);
            const Operand<uint8_t> src(16, 16, negative, [](int, int) { return 7; });
            const Operand<uint8_t> ref(16 + ((slot & 2) ? 1 : 0), 16 + ((slot & 1) ? 1 : 0), !negative, Gradient);
            const int32_t k = kSlotOffset[slot] - 7;
            int32_t result = -1;
            ASSERT_EQ(zvoiSqrDiff16x16_8u32s(src.base(), src.pitch(), ref.base(), ref.pitch(), codes[slot], &result),
                      StatusOk);
            EXPECT_EQ(result, 1137536 + 2 * k * 15616 + 256 * k * k);
        }
}

// Two references, each predicted at its own position and rounded on its own:
// the forward gradient at slot a gives r + k_a; the backward reference is the
// gradient plus 1, whose predictions are r + 1 + k_b. Their rounded average is
// r + ((k_a + k_b + 2) >> 1), so against a source of zeros the result is
// sum((r + m)^2) = 1137536 + 2 m 15616 + 256 m^2 with m = (k_a + k_b + 2) >> 1.
// Codes carry noise outside bits 2-3, which is ignored.
TEST(MetricsReview, SqrDiffTwoReferencesAtEveryPairOfPositions) {
    const int32_t noise[4] = {0, 1, 16, 0x73};
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            SCOPED_TRACE(testing::Message() << "forward slot " << a << " backward slot " << b);
            const Operand<uint8_t> src(16, 16, (a + b) % 2, [](int, int) { return 0; });
            const Operand<uint8_t> fwd(16 + ((a & 2) ? 1 : 0), 16 + ((a & 1) ? 1 : 0), a % 2, Gradient);
            const Operand<uint8_t> bwd(16 + ((b & 2) ? 1 : 0), 16 + ((b & 1) ? 1 : 0), b % 2,
                                       [](int x, int y) { return Gradient(x, y) + 1; });
            const int32_t m = (kSlotOffset[a] + kSlotOffset[b] + 2) >> 1;
            int32_t result = -1;
            ASSERT_EQ(zvoiSqrDiff16x16B_8u32s(src.base(), src.pitch(), fwd.base(), fwd.pitch(), 4 * a | noise[b],
                                              bwd.base(), bwd.pitch(), 4 * b | noise[a], &result),
                      StatusOk);
            EXPECT_EQ(result, 1137536 + 2 * m * 15616 + 256 * m * m);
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
TEST(MetricsReview, VarMeanDiffOnAGradientAtEveryPosition) {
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
TEST(MetricsReview, VarMeanDiffTruncatedNegativeMeans) {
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
TEST(MetricsReview, VarMeanDiffMeanSquareAndWrap) {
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

// One difference at row 5, column 2 of an 8x8 block lies in 4x4 block 2 (rows
// 4-7, columns 0-3), at difference index 16 * 2 + 4 * 1 + 2 = 38. The 16-bit
// difference 100 - 40100 wraps to 25536.
TEST(MetricsReview, SumsDiff8x8Placement) {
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
    expected8[38] = -247;
    expected16[38] = 25536;
    EXPECT_EQ(std::vector<int16_t>(diff8, diff8 + 64), expected8);
    EXPECT_EQ(std::vector<int16_t>(diff16, diff16 + 64), expected16);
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
TEST(MetricsReview, SumsDiff16x16Order) {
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
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(diff8[16 * b + i], b + 1) << b << " " << i;
            EXPECT_EQ(diff16[16 * b + i], b + 1) << b << " " << i;
        }
    }
}

}  // namespace
