// The DV 2-4-8 inverse DCT to 4x4: the basis tables against their formula, the
// known answers of the arithmetic, and random blocks against the model.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "mpeg2dv/dv_idct248_to4x4.h"
#include "tests/support/mpeg_block_fixture.h"
#include "tests/support/ref_dv_output.h"

namespace {

using namespace zvopix::test;

TEST(DvIdct248To4x4, BasisTablesFollowTheFormula) {
    for (int k = 0; k < 8; ++k)
        for (int m = 0; m < 8; ++m) EXPECT_EQ(zvopix::RowBasis8[k][m], RefRowBasis8(k, m)) << k << " " << m;
    // Exact equality, so an entry off by one unit fails here even where rounding would hide it in
    // the transform's outputs.
    for (int r = 0; r < 4; ++r)
        for (int n = 0; n < 4; ++n) EXPECT_EQ(zvopix::ColumnBasis4[r][n], RefColumnBasis4(r, n)) << r << " " << n;
}

// Runs the transform in place on a guarded copy, so the caller's input stays intact for
// comparison, and returns all 64 values, not just the 16 outputs.
std::vector<int16_t> Transform(const std::vector<int16_t>& in, int misalign = 0, bool* guards = nullptr) {
    GuardedBlock b(misalign);
    memcpy(b.data(), in.data(), 128);
    // EXPECT rather than ASSERT, which needs a function returning void.
    EXPECT_EQ(zvoiDCT8x4x2To4x4Inv_DV_16s_C1I(b.data()), StatusOk);
    if (guards) *guards = b.GuardsIntact();
    return b.Values();
}

TEST(DvIdct248To4x4, KnownAnswers) {
    struct Case {
        int index;
        int16_t value;
        std::vector<int16_t> rows;  // 16 outputs, or 4 per-row values repeated across a row, or 4 columns
    };
    const auto all = [](int16_t v) { return std::vector<int16_t>(16, v); };
    // A lone DC comes out just below value / 8, rounded down: 1024 / 8 = 128 gives 127, and -8 / 8
    // = -1 gives -2. Large results wrap instead of saturating: 4000 / 8 = 500 gives 499 - 512 =
    // -13.
    const std::vector<Case> flat = {{0, 1024, all(127)}, {0, -1024, all(-129)}, {0, 8, all(0)},
                                    {0, -8, all(-2)},    {0, 2047, all(255)},   {0, 4000, all(-13)}};
    for (const auto& c : flat) {
        std::vector<int16_t> in(64, 0);
        in[static_cast<size_t>(c.index)] = c.value;
        const auto out = Transform(in);
        // The 4x4 result is packed row by row into the first 16 values.
        EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 16), c.rows) << c.value;
    }
    // X[0][1] = 1000: every output row 160, 66, -67, -161.
    std::vector<int16_t> in(64, 0);
    in[1] = 1000;
    auto out = Transform(in);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(std::vector<int16_t>(out.begin() + 4 * n, out.begin() + 4 * n + 4), (std::vector<int16_t>{160, 66, -67, -161}));
    // X[1][0] = 1000: output rows 163, 67, -68, -164, each constant.
    in.assign(64, 0);
    in[8] = 1000;
    out = Transform(in);
    const int16_t rowValue[4] = {163, 67, -68, -164};
    for (int n = 0; n < 4; ++n) EXPECT_EQ(std::vector<int16_t>(out.begin() + 4 * n, out.begin() + 4 * n + 4), std::vector<int16_t>(4, rowValue[n]));
}

TEST(DvIdct248To4x4, RandomBlocksMatchModel) {
    const uint64_t seed = kDefaultSeed + 152;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (int n = 0; n < 3000; ++n) {
        std::vector<int16_t> in(64);
        // Cycles through almost the full 16-bit range, where results can wrap, then two smaller
        // ranges.
        const int range = n % 3 == 0 ? 32767 : n % 3 == 1 ? 2047 : 200;
        for (auto& v : in) v = static_cast<int16_t>(rng.Range(-range, range));
        auto want = in;
        RefDct248To4x4Inv(want.data());
        bool guards = false;
        // The misalignment steps through 0, 2, up to 14, so the blocks do not all share one
        // alignment.
        const auto got = Transform(in, 2 * (n % 8), &guards);
        EXPECT_EQ(got, want) << "block " << n;
        EXPECT_TRUE(guards);
        // Rows 4..7 change nothing; values 16..63 are left as they were.
        EXPECT_TRUE(std::equal(got.begin() + 16, got.end(), in.begin() + 16));
        // Input rows 4..7 are values 32..63. Only the first 16 outputs are compared, since the
        // rest still hold the differing input.
        auto other = in;
        // These draws also advance the generator, so reproducing block n means running the loop
        // from its start.
        for (int i = 32; i < 64; ++i) other[static_cast<size_t>(i)] = rng.Short();
        const auto again = Transform(other);
        EXPECT_TRUE(std::equal(again.begin(), again.begin() + 16, got.begin()));
    }
}

TEST(DvIdct248To4x4, NullPointer) { EXPECT_EQ(zvoiDCT8x4x2To4x4Inv_DV_16s_C1I(nullptr), StatusNullPointer); }

}  // namespace
