/*
 * Tests the 8-bit H.264 block weighting at two levels: kernels called straight from their dispatch
 * tables, and exports with their layouts, pitches and status checks. Both are compared with one
 * model through Expected. Kernels take a single combined offset while the bi-directional explicit
 * exports take two, so the kernel test combines them itself. Where both sources must share a
 * pitch, the second is first copied into another plane, and calls that overwrite a source come
 * after those that read it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "h264/inter/weight_block.h"
#include "tests/support/block_operands.h"
#include "tests/support/ref_h264_weight.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin32 = std::numeric_limits<int32_t>::min();
// The order matters: entry i is 2 << i, and the table slots are decoded through these indexes.
constexpr int kSides[4] = {2, 4, 8, 16};

// Weights in byte range, in 16-bit range and beyond it; log2 denominators in and
// out of 0..7; offsets at the standard's and at the 32-bit extremes.
struct WeightCase {
    int32_t log2Denom, w1, o1, w2, o2;
};
// The limit offsets make o1 + o2 + 1 leave 32 bits: kMax32 + 0 + 1 is already 2147483648.
// Denominators 8, 31, 33 and -1 and weights such as 70000 lie outside the vector kernels' domain,
// so the table test hands them to generic slots only.
const WeightCase kWeightCases[] = {
    {0, 1, 0, 1, 0},          {5, 32, 0, 32, 0},        {6, 64, 0, 64, 0},          {7, 127, -128, -128, 127},
    {5, 40, -3, 24, 5},       {0, 128, 0, 0, 0},        {1, -129, 1, 0, 1},       {3, 20, 1000, 20, 1000},  {0, -3, -128, 2, -128},     {8, 100, 127, 27, 127},
    {7, 128, 10, 128, -10},   {3, -64, 127, 100, 127},  {1, 3000, -1, -20000, -2},  {0, 32767, 0, -32768, 0},
    {7, -32768, 40000, 32767, -70000},                  {2, 70000, 5, 3, 7},        {4, 9, 0, -100000, 0},
    {8, 200, 0, 100, 0},      {31, 5, 0, 5, 0},         {33, 17, 3, 11, -3},        {-1, 2, 0, 2, 0},
    {3, 20, kMax32, 20, kMax32}, {3, 20, kMin32, 20, kMin32}, {0, 1, kMax32, 1, 0},  {6, kMax32, 0, kMin32, 0},
};

// Random samples, or samples of only 0 and 255 to drive every sum to an extreme.
void FillSamples(Plane<uint8_t>& p, Rng& rng, bool extremes) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) p.at(x, y) = extremes ? (rng.Bit() ? 255 : 0) : rng.Byte();
}

// shift is the full right shift of the weighted sum: log2Denom + 1 for explicit bi-directional
// weighting, 6 for the implicit form and plain log2Denom for the weighted average. The result is
// packed without row gaps, ready to compare with Samples().
std::vector<uint8_t> Expected(const Plane<uint8_t>& a, const Plane<uint8_t>& b, int32_t w1, int32_t w2,
                              int32_t shift, int32_t offset) {
    std::vector<uint8_t> e(static_cast<size_t>(a.width() * a.height()));
    RefWeightBlock_8u(a.base(), a.pitch(), b.base(), b.pitch(), e.data(), a.width(), a.width(), a.height(), w1, w2,
                      shift, offset);
    return e;
}

// Every table slot called directly at its size, with weights of 16 bits and
// log2 denominators 0..7 (the vector kernels' domain); the generic kernel also
// with everything else.
TEST(WeightBlockH264, EveryTableSlotMatchesModel) {
    uint64_t seed = kDefaultSeed;
    for (size_t slot = 0; slot < 16; ++slot) {
        // The upper two bits of the slot pick the width and the lower two the height: slot 9
        // splits into 2 and 1, an 8x4 block.
        const int w = kSides[slot >> 2], h = kSides[slot & 3];
        // Found by comparing the function pointer in the two-pitch table. The answer also lets
        // cases through to kBiDirWeight3Table, so a slot that is generic here but a vector kernel
        // there would get weights outside that kernel's domain.
        const bool generic = kBiDirWeightTable[slot] == &BiDirWeightBlockScalar_8u<0, 0>;
        for (const WeightCase& c : kWeightCases) {
            // The cast folds both bounds of the denominator into one test: -1 becomes 4294967295
            // and fails just as 8 does.
            const bool vectorDomain = weighting::Fits16(c.w1) && weighting::Fits16(c.w2) &&
                                      static_cast<uint32_t>(c.log2Denom) <= 7u;
            if (!vectorDomain && !generic) continue;
            for (bool extremes : {false, true}) {
                Rng rng(++seed);
                SCOPED_TRACE(testing::Message() << "slot " << slot << " L " << c.log2Denom << " w " << c.w1 << ","
                                                << c.w2 << " seed " << seed);
                // Different pitches, one of them negative, so that a kernel using the wrong one
                // lands on other rows. The odd 21 also changes the alignment from row to row.
                Plane<uint8_t> a(w, h, 21), b(w, h, -18, Edge::Low, 2), d(w, h, 16 + w, Edge::High, 1);
                FillSamples(a, rng, extremes);
                FillSamples(b, rng, extremes);
                const int32_t offset = RefCombinedOffset(c.o1, c.o2);
                const auto explicitExpected = Expected(a, b, c.w1, c.w2, c.log2Denom + 1, offset);
                // The one-pitch kernels see both sources at source 1's pitch.
                Plane<uint8_t> b1(w, h, 21);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) b1.at(x, y) = b.at(x, y);
                kBiDirWeightTable[slot](a.base(), b1.base(), d.base(), 21, d.pitch(), c.log2Denom, c.w1, c.w2, offset,
                                        w, h);
                EXPECT_EQ(d.Samples(), explicitExpected);
                // Cleared so that the first kernel's samples cannot pass for the second's.
                d.FillValue(0);
                kBiDirWeight3Table[slot](a.base(), b.base(), d.base(), a.pitch(), b.pitch(), d.pitch(), c.log2Denom,
                                         c.w1, c.w2, offset, w, h);
                EXPECT_EQ(d.Samples(), explicitExpected);
                // The implicit kernels have no log2 denominator argument, so the weights alone
                // decide. A case such as log2Denom 33 with weights 17 and 11 still runs here on a
                // generic slot, while 70000 is left out even there.
                if (weighting::Fits16(c.w1) && weighting::Fits16(c.w2)) {
                    kBiDirWeightImplicitTable[slot](a.base(), b1.base(), d.base(), 21, d.pitch(), c.w1, c.w2, w, h);
                    EXPECT_EQ(d.Samples(), Expected(a, b, c.w1, c.w2, 6, 0));
                }
                EXPECT_TRUE(d.GuardsIntact());
            }
        }
    }
}

// The exports at every size class in every layout, with every weight case: the
// vector and generic paths must agree with the one model.
TEST(WeightBlockH264, ExportsMatchModel) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (int wc = 0; wc < 4; ++wc)
        for (int hc = 0; hc < 4; ++hc) {
            const int w = kSides[wc], h = kSides[hc];
            for (const WeightCase& c : kWeightCases) {
                Rng rng(++seed);
                // Layouts are picked from the seed. The second index moves on once in six seeds,
                // which varies the pairing of the two sources.
                const Layout& la = layouts[seed % layouts.size()];
                const Layout& lb = layouts[(seed / 6) % layouts.size()];
                SCOPED_TRACE(testing::Message() << w << "x" << h << " L " << c.log2Denom << " w " << c.w1 << ","
                                                << c.w2 << " o " << c.o1 << "," << c.o2 << " seed " << seed);
                auto a = LayoutPlane(la, w, h), b = LayoutPlane(lb, w, h);
                FillSamples(a, rng, seed % 3 == 0);
                FillSamples(b, rng, seed % 3 == 0);
                // May be negative, depending on the layout; the two-pitch exports read both
                // sources at it.
                const int32_t pitch = a.pitch();
                Plane<uint8_t> b1(w, h, pitch);  // the second source at the first one's pitch
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) b1.at(x, y) = b.at(x, y);
                Plane<uint8_t> d(w, h, 32, Edge::High, 5);

                // Serves the three-pitch and the two-pitch call alike, since b and b1 hold the
                // same samples.
                const auto e = Expected(a, b, c.w1, c.w2, c.log2Denom + 1, RefCombinedOffset(c.o1, c.o2));
                ASSERT_EQ(zvoiBiDirWeightBlock_H264_8u_P3P1R(a.base(), b.base(), d.base(), a.pitch(), b.pitch(), 32,
                                                             c.log2Denom, c.w1, c.o1, c.w2, c.o2, w, h),
                          StatusOk);
                EXPECT_EQ(d.Samples(), e);
                d.FillValue(0);
                // Unsigned pitch checks: a negative pitch passes.
                ASSERT_EQ(zvoiBiDirWeightBlock_H264_8u_P2P1R(a.base(), b1.base(), d.base(), pitch, 32, c.log2Denom,
                                                             c.w1, c.o1, c.w2, c.o2, w, h),
                          StatusOk);
                EXPECT_EQ(d.Samples(), e);
                ASSERT_EQ(zvoiBiDirWeightBlockImplicit_H264_8u_P2P1R(a.base(), b1.base(), d.base(), pitch, 32, c.w1,
                                                                     c.w2, w, h),
                          StatusOk);
                EXPECT_EQ(d.Samples(), Expected(a, b, c.w1, c.w2, 6, 0));
                d.FillValue(0);
                ASSERT_EQ(zvoiBiDirWeightBlockImplicit_H264_8u_P3P1R(a.base(), b.base(), d.base(), a.pitch(),
                                                                     b.pitch(), 32, c.w1, c.w2, w, h),
                          StatusOk);
                EXPECT_EQ(d.Samples(), Expected(a, b, c.w1, c.w2, 6, 0));

                // Weighted average into block 2, shift from the log2 denominator case.
                const auto avg = Expected(a, b1, c.w1, c.w2, c.log2Denom, c.o1);
                // This export checks its pitch as signed and refuses a negative one with
                // StatusBadPitch. b1 is source 2 and destination at once, which is why avg is
                // worked out before the call and b1 is not read as a source afterwards.
                if (pitch > 0) {
                    ASSERT_EQ(zvoiWeightedAverage_H264_8u_C1IR(a.base(), b1.base(), pitch, c.w1, c.w2, c.log2Denom,
                                                               c.o1, w, h),
                              StatusOk);
                    EXPECT_EQ(b1.Samples(), avg);
                }
                // One block in place, weight 1 and offset 1 of the case.
                std::vector<uint8_t> uni(static_cast<size_t>(w * h));
                const std::vector<uint8_t> zeros(uni.size(), 0);
                // With the second sample and weight at 0, what remains is w1 times the sample,
                // shifted by log2Denom, plus o1, limited to 255.
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        uni[static_cast<size_t>(y * w + x)] =
                            static_cast<uint8_t>(RefWeightSample(a.at(x, y), 0, c.w1, 0, c.log2Denom, c.o1, 255));
                // Odd seeds take the C1IR name and even ones C1R, which must give the same result.
                // This call comes last because it overwrites a, the first source of the calls
                // before it.
                ASSERT_EQ((seed % 2 ? zvoiUniDirWeightBlock_H264_8u_C1IR : zvoiUniDirWeightBlock_H264_8u_C1R)(
                              a.base(), a.pitch(), c.log2Denom, c.w1, c.o1, w, h),
                          StatusOk);
                EXPECT_EQ(a.Samples(), uni);
                EXPECT_TRUE(a.GuardsIntact());
                EXPECT_TRUE(b1.GuardsIntact());
                EXPECT_TRUE(d.GuardsIntact());
            }
        }
}


// The known answers of the formulas, worked out by hand.
TEST(WeightBlockH264, HandComputedValues) {
    Plane<uint8_t> a(4, 4), b(4, 4), d(4, 4);
    // The call is passed as a lambda so that it runs after the fills. Flat sources give one value
    // across the block, so the far corner (3, 3) stands for the rest.
    const auto run = [&](uint8_t va, uint8_t vb, auto&& call) {
        a.FillValue(va);
        b.FillValue(vb);
        EXPECT_EQ(call(), StatusOk);
        return d.at(3, 3);
    };
    // Offsets -1 and -2 combine to (-3 + 1) >> 1 = -1: 100 + 100 with L 0, w 1 is 100, less 1.
    EXPECT_EQ(run(100, 100, [&] { return zvoiBiDirWeightBlock_H264_8u_P2P1R(a.base(), b.base(), d.base(), 4, 4, 0, 1, -1, 1, -2, 4, 4); }), 99);
    // L 5 with 64/64 on 255: (32640 + 32) >> 6 = 510, clipped to 255.
    EXPECT_EQ(run(255, 255, [&] { return zvoiBiDirWeightBlock_H264_8u_P2P1R(a.base(), b.base(), d.base(), 4, 4, 5, 64, 0, 64, 0, 4, 4); }), 255);
    // Implicit 32/32 on 100 and 50: (3200 + 1600 + 32) >> 6 = 75; weights summing to 96: (4800 + 2400 + 32) >> 6 = 113.
    EXPECT_EQ(run(100, 50, [&] { return zvoiBiDirWeightBlockImplicit_H264_8u_P2P1R(a.base(), b.base(), d.base(), 4, 4, 32, 32, 4, 4); }), 75);
    EXPECT_EQ(run(100, 50, [&] { return zvoiBiDirWeightBlockImplicit_H264_8u_P2P1R(a.base(), b.base(), d.base(), 4, 4, 48, 48, 4, 4); }), 113);
    // Implicit -64/128 on 255 and 0: a negative sum, clipped to 0.
    EXPECT_EQ(run(255, 0, [&] { return zvoiBiDirWeightBlockImplicit_H264_8u_P2P1R(a.base(), b.base(), d.base(), 4, 4, -64, 128, 4, 4); }), 0);
    // Unidirectional L 0: 100 * 2 - 10 = 190 with no rounding term; 200 * 2 - 10 clips to 255; L 1: (3 + 1) >> 1 = 2.
    const auto uni = [&](uint8_t s, int32_t l, int32_t w, int32_t o) {
        d.FillValue(s);
        EXPECT_EQ(zvoiUniDirWeightBlock_H264_8u_C1IR(d.base(), 4, l, w, o, 4, 4), StatusOk);
        return d.at(2, 1);
    };
    EXPECT_EQ(uni(100, 0, 2, -10), 190);
    EXPECT_EQ(uni(200, 0, 2, -10), 255);
    EXPECT_EQ(uni(3, 1, 1, 0), 2);
    // Weighted average with shift 0: no rounding term, 10 * 3 + 20 * 2 + 5 = 75.
    a.FillValue(10);
    // d acts as source 2 and is overwritten with the result.
    d.FillValue(20);
    EXPECT_EQ(zvoiWeightedAverage_H264_8u_C1IR(a.base(), d.base(), 4, 3, 2, 0, 5, 4, 4), StatusOk);
    EXPECT_EQ(d.at(0, 0), 75);
}

// The check order of each export: nulls, pitches, height, width; nothing
// written on a refusal. The uni form weighs the destination block, the weighted
// average reads source 1 into the destination.
TEST(WeightBlockH264, RefusalsWriteNothing) {
    struct Case {
        int nulls;  // bit 0 source 1, bit 1 source 2, bit 2 destination
        int32_t pitch, w, h;
        // bidir is expected of three exports: both explicit forms and the implicit two-pitch one.
        // The implicit three-pitch form has its own test, as it accepts sizes the others refuse.
        StatusCode bidir, uni, weightedAverage;
    };
    // Width -4 tells the two kinds of pitch check apart. Read as unsigned it is 4294967292, larger
    // than pitch 16, so the unsigned forms stop with StatusBadPitch; the signed check passes 16
    // against -4, and the size check then gives StatusBadSize. Width 32 fails on the pitch before
    // its size is looked at, and the fourth case ranks a null pointer above a bad pitch and width.
    const Case cases[] = {
        {1, 16, 4, 4, StatusNullPointer, StatusOk, StatusNullPointer},
        {2, 16, 4, 4, StatusNullPointer, StatusOk, StatusOk},
        {4, 16, 4, 4, StatusNullPointer, StatusNullPointer, StatusNullPointer},
        {4, 3, 3, 4, StatusNullPointer, StatusNullPointer, StatusNullPointer},
        {0, 3, 4, 4, StatusBadPitch, StatusBadPitch, StatusBadPitch},  // pitch width - 1
        {0, -16, 4, 4, StatusOk, StatusOk, StatusBadPitch},          // unsigned and signed checks
        {0, 16, 32, 4, StatusBadPitch, StatusBadPitch, StatusBadPitch},
        {0, 16, 3, 4, StatusBadSize, StatusBadSize, StatusBadSize},
        {0, 16, 4, 6, StatusBadSize, StatusBadSize, StatusBadSize},
        {0, 16, 0, 4, StatusBadSize, StatusBadSize, StatusBadSize},
        {0, 16, 4, -4, StatusBadSize, StatusBadSize, StatusBadSize},
        {0, 16, -4, 4, StatusBadPitch, StatusBadPitch, StatusBadSize},
    };
    // Blocks start 16 rows of 64 bytes into the 33-row buffers, so that pitch -16 stays inside:
    // four rows reach back 48 bytes.
    const std::vector<uint8_t> src(64 * 33, 9), untouched(64 * 33, 77);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "nulls " << c.nulls << " pitch " << c.pitch << " size " << c.w << "x"
                                        << c.h);
        const uint8_t* s1 = c.nulls & 1 ? nullptr : src.data() + 64 * 16;
        const uint8_t* s2 = c.nulls & 2 ? nullptr : src.data() + 64 * 16;
        const auto expect = [&](StatusCode expected, auto&& call) {
            // A new copy per call keeps an accepted call's output from upsetting a later refusal
            // check.
            std::vector<uint8_t> mem(untouched);
            EXPECT_EQ(call(c.nulls & 4 ? nullptr : mem.data() + 64 * 16), expected);
            if (expected != StatusOk) {
                EXPECT_EQ(mem, untouched);
            }
        };
        expect(c.bidir, [&](uint8_t* d) {
            return zvoiBiDirWeightBlock_H264_8u_P2P1R(s1, s2, d, c.pitch, c.pitch, 5, 32, 0, 32, 0, c.w, c.h);
        });
        expect(c.bidir, [&](uint8_t* d) {
            return zvoiBiDirWeightBlock_H264_8u_P3P1R(s1, s2, d, c.pitch, c.pitch, c.pitch, 5, 32, 0, 32, 0, c.w, c.h);
        });
        expect(c.bidir, [&](uint8_t* d) {
            return zvoiBiDirWeightBlockImplicit_H264_8u_P2P1R(s1, s2, d, c.pitch, c.pitch, 32, 32, c.w, c.h);
        });
        expect(c.uni, [&](uint8_t* d) { return zvoiUniDirWeightBlock_H264_8u_C1R(d, c.pitch, 5, 32, 0, c.w, c.h); });
        expect(c.uni, [&](uint8_t* d) { return zvoiUniDirWeightBlock_H264_8u_C1IR(d, c.pitch, 5, 32, 0, c.w, c.h); });
        expect(c.weightedAverage, [&](uint8_t* d) {
            return zvoiWeightedAverage_H264_8u_C1IR(s1, d, c.pitch, 32, 32, 6, 0, c.w, c.h);
        });
    }
    // Each pitch on its own: source 2, then the destination.
    std::vector<uint8_t> mem(untouched);
    // Pitch 7 is one short of width 8 while the other pitches are 16, so the status can come from
    // this one alone.
    EXPECT_EQ(zvoiBiDirWeightBlock_H264_8u_P3P1R(src.data(), src.data(), mem.data(), 16, 7, 16, 0, 1, 0, 1, 0, 8, 4),
              StatusBadPitch);
    EXPECT_EQ(zvoiBiDirWeightBlock_H264_8u_P2P1R(src.data(), src.data(), mem.data(), 16, 7, 0, 1, 0, 1, 0, 8, 4),
              StatusBadPitch);
    EXPECT_EQ(mem, untouched);
}

// The implicit three-pitch form checks only its pointers and serves any
// positive size; an empty one writes nothing.
TEST(WeightBlockH264, ImplicitThreePitchServesAnySize) {
    const std::vector<uint8_t> untouched(32 * 20, 77);
    std::vector<uint8_t> mem(untouched);
    EXPECT_EQ(zvoiBiDirWeightBlockImplicit_H264_8u_P3P1R(nullptr, mem.data(), mem.data(), 8, 8, 8, 32, 32, 4, 4),
              StatusNullPointer);
    // An empty width counts as success here, unlike the StatusBadSize of the two-pitch form.
    EXPECT_EQ(zvoiBiDirWeightBlockImplicit_H264_8u_P3P1R(mem.data(), mem.data(), mem.data(), 8, 8, 8, 32, 32, 0, 4),
              StatusOk);
    EXPECT_EQ(zvoiBiDirWeightBlockImplicit_H264_8u_P3P1R(mem.data(), mem.data(), mem.data(), 8, 8, 8, 32, 32, 4, -1),
              StatusOk);
    EXPECT_EQ(mem, untouched);
    Rng rng;
    // 17 is one past the widest table block, and 3x6 and 1x1 are not table sizes either.
    for (const auto& size : {std::pair{3, 6}, std::pair{17, 5}, std::pair{1, 1}}) {
        Plane<uint8_t> a(size.first, size.second, 40), b(size.first, size.second, -20), d(size.first, size.second);
        a.Fill(rng, 0, 255);
        b.Fill(rng, 0, 255);
        // Weights 40 and 24 sum to 64, so the gain is 1 and the largest result is (255 * 64 + 32)
        // >> 6 = 255, with nothing to clip.
        ASSERT_EQ(zvoiBiDirWeightBlockImplicit_H264_8u_P3P1R(a.base(), b.base(), d.base(), a.pitch(), b.pitch(),
                                                             d.pitch(), 40, 24, size.first, size.second),
                  StatusOk);
        EXPECT_EQ(d.Samples(), Expected(a, b, 40, 24, 6, 0));
        EXPECT_TRUE(d.GuardsIntact());
    }
}

}  // namespace
}  // namespace zvopix::test
