// Known answers for the AAN inverse DCT and the 2-4-8 DCT that do not come
// from the scalar models: values worked out from the arithmetic by a separate
// derivation, the real-valued 2-4-8 transform, and the reads that the
// zero-producing paths must not make.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using zvopix::test::Edge;
using zvopix::test::GuardedMemory;
using zvopix::test::Rng;
using Block = std::vector<int16_t>;

Block AllOf(int16_t v) { return Block(64, v); }

// 1000 in the 4x4 low-frequency corner (stored rows and columns 0..3), 0 elsewhere.
Block Corner1000() {
    Block b(64, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) b[8 * r + c] = 1000;
    return b;
}

// Output rows 0 and 7 of one block, packed: out[8 * (y / 7) + x].
using TwoRows = std::vector<int>;

TwoRows Rows07(const std::vector<int>& all) {
    TwoRows r;
    for (int y : {0, 7})
        for (int x = 0; x < 8; ++x) r.push_back(all[static_cast<size_t>(8 * y + x)]);
    return r;
}

// Every form on the same block (and the same block as V): values of U, and of
// V for the pair forms, as out[8 * y + x].
struct FormOutputs {
    std::vector<int> single8u, single16s, pair8uU, pair8uV, pair16sU, pair16sV;
};

FormOutputs RunAll(const Block& b, int32_t count) {
    FormOutputs o;
    uint8_t d8[64];
    int16_t d16[64];
    uint8_t p8[128];
    int16_t p16[128];
    EXPECT_EQ(zvoiDCT8x8Inv_AANTransposed_16s8u_C1R(b.data(), d8, 8, count), StatusOk);
    EXPECT_EQ(zvoiDCT8x8Inv_AANTransposed_16s_C1R(b.data(), d16, 16, count), StatusOk);
    EXPECT_EQ(zvoiDCT8x8Inv_AANTransposed_16s8u_P2C2R(b.data(), b.data(), p8, 16, count, count), StatusOk);
    EXPECT_EQ(zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(b.data(), b.data(), p16, 32, count, count), StatusOk);
    for (int i = 0; i < 64; ++i) {
        o.single8u.push_back(d8[i]);
        o.single16s.push_back(d16[i]);
        o.pair8uU.push_back(p8[2 * i]);
        o.pair8uV.push_back(p8[2 * i + 1]);
        o.pair16sU.push_back(p16[2 * i]);
        o.pair16sV.push_back(p16[2 * i + 1]);
    }
    return o;
}

// Blocks whose stages saturate in both passes: rows 0 and 7 of each form.
TEST(AanInverseReview, SaturatingBlocksKnownAnswers) {
    struct Case {
        const char* what;
        Block block;
        int32_t count;
        TwoRows single8u, single16s, pair8u, pair16s;
    };
    const Case cases[] = {
        {"all 2047", AllOf(2047), 10,
         {255, 0, 255, 255, 0, 255, 0, 206, 0, 0, 0, 114, 0, 0, 255, 85},
         {255, -256, 255, 255, -256, 255, -256, 206, 0, 0, 0, 114, -256, -256, 255, 85},
         {255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 92, 0, 50, 0, 29, 12},
         {255, -256, 255, -256, 255, -162, 255, 255, 0, -116, 92, -33, 50, -5, 29, 13}},
        {"all -2048", AllOf(-2048), 64,
         {0, 255, 0, 0, 150, 0, 0, 0, 0, 0, 0, 0, 255, 35, 0, 0},
         {-256, 255, -256, -256, 150, -245, -256, -206, 0, 0, 0, -256, 255, 35, -60, -85},
         {0, 255, 0, 255, 0, 162, 0, 0, 0, 116, 0, 32, 0, 4, 0, 0},
         {-256, 255, -256, 255, -256, 163, -256, -256, 0, 117, -92, 33, -50, 5, -29, -13}},
        // 16 * 4095 wraps in the single-block prescale, 8 * 4095 does not.
        {"all 4095", AllOf(4095), 10,
         {0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {-8, 2, -2, 1, -1, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {255, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 255, 0, 0, 255, 169},
         {255, -256, 255, 255, -256, -256, 255, 255, 0, 0, 0, 255, -256, -256, 255, 169}},
        {"corner of 1000, full", Corner1000(), 10,
         {255, 255, 0, 0, 124, 255, 255, 0, 0, 0, 5, 26, 0, 0, 0, 8},
         {255, 255, -87, -256, 124, 255, 255, -156, 0, -78, 5, 26, -7, -34, -21, 8},
         {255, 255, 0, 0, 123, 255, 255, 0, 0, 0, 4, 26, 0, 0, 0, 8},
         {255, 255, -86, -256, 124, 255, 255, -156, -156, -78, 5, 26, -6, -34, -20, 8}},
        {"corner of 1000, reduced", Corner1000(), 9,
         {255, 255, 0, 0, 124, 255, 255, 0, 0, 0, 5, 26, 0, 0, 0, 8},
         {255, 255, -87, -256, 124, 255, 255, -156, 0, -78, 5, 26, -7, -34, -21, 8},
         {255, 255, 0, 0, 123, 255, 255, 0, 0, 0, 4, 26, 0, 0, 0, 8},
         {255, 255, -86, -256, 124, 255, 255, -156, -156, -78, 5, 26, -6, -34, -20, 8}},
    };
    for (const Case& c : cases) {
        const FormOutputs o = RunAll(c.block, c.count);
        EXPECT_EQ(Rows07(o.single8u), c.single8u) << c.what;
        EXPECT_EQ(Rows07(o.single16s), c.single16s) << c.what;
        EXPECT_EQ(Rows07(o.pair8uU), c.pair8u) << c.what;
        EXPECT_EQ(Rows07(o.pair8uV), c.pair8u) << c.what;
        EXPECT_EQ(Rows07(o.pair16sU), c.pair16s) << c.what;
        EXPECT_EQ(Rows07(o.pair16sV), c.pair16s) << c.what;
    }
}

// A block that gives zeros because of its negative count is not read: both
// sources of the 16-bit two-block form point into an inaccessible page.
TEST(AanInverseReview, NegativeCountBlocksOfThePairFormAreNotRead) {
    GuardedMemory none(0, Edge::High, 0);
    const auto* unreadable = reinterpret_cast<const int16_t*>(none.data());
    Block u(64, 0);
    u[0] = 100;
    struct Case {
        bool uReadable;
        int32_t countU, countV;
        int expectU;
    };
    const Case cases[] = {{false, -1, -1, 0}, {false, INT32_MIN, -5, 0}, {true, 0, -1, 12}, {true, 5, INT32_MIN, 13}};
    for (const Case& c : cases) {
        int16_t out[128];
        std::memset(out, 0x7F, sizeof out);
        ASSERT_EQ(zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(c.uReadable ? u.data() : unreadable, unreadable, out, 32,
                                                         c.countU, c.countV),
                  StatusOk);
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(out[2 * i], c.expectU) << "countU " << c.countU << " countV " << c.countV;
            ASSERT_EQ(out[2 * i + 1], 0) << "countU " << c.countU << " countV " << c.countV;
        }
    }
}

// The U values of the 16-bit two-block form do not depend on the sign of
// countV, on the DC-only path as on the reduced one.
TEST(AanInverseReview, PairUValuesIndependentOfCountV) {
    Rng rng(31);
    Block u(64), v(64);
    for (auto& x : u) x = static_cast<int16_t>(rng.Range(-2048, 2047));
    for (auto& x : v) x = static_cast<int16_t>(rng.Range(-2048, 2047));
    for (int32_t countU : {0, 1, 9, 10}) {
        int16_t both[128], onlyU[128];
        ASSERT_EQ(zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(u.data(), v.data(), both, 32, countU, 7), StatusOk);
        ASSERT_EQ(zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(u.data(), v.data(), onlyU, 32, countU, -1), StatusOk);
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(onlyU[2 * i], both[2 * i]) << "countU " << countU;
            ASSERT_EQ(onlyU[2 * i + 1], 0) << "countU " << countU;
        }
    }
}

// The forward 2-4-8 DCT of samples in -256..255 lies within 1 of the
// real-valued transform rounded to the nearest integer, at every coefficient.
TEST(Dct2x4x8Review, ForwardWithinOneOfTheRealTransform) {
    const uint64_t seed = zvopix::test::kDefaultSeed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Rng rng(seed);
    double basisV[4][4], basisU[8][8];
    for (int v = 0; v < 4; ++v)
        for (int z = 0; z < 4; ++z) basisV[v][z] = std::cos(M_PI * v * (2 * z + 1) / 8.0) * (v == 0 ? M_SQRT1_2 : 1.0);
    for (int u = 0; u < 8; ++u)
        for (int x = 0; x < 8; ++x) basisU[u][x] = std::cos(M_PI * u * (2 * x + 1) / 16.0) * (u == 0 ? M_SQRT1_2 : 1.0);
    for (int trial = 0; trial < 300; ++trial) {
        Block p(64);
        const int lo = trial % 3 == 0 ? 0 : -256, hi = 255;
        for (auto& x : p) x = static_cast<int16_t>(trial % 5 == 4 ? (rng.Bit() ? hi : lo) : rng.Range(lo, hi));
        Block coeffs = p;
        ASSERT_EQ(zvoiDCT2x4x8Frw_16s_C1I(coeffs.data()), StatusOk);
        for (int v = 0; v < 4; ++v)
            for (int u = 0; u < 8; ++u) {
                double sum = 0, diff = 0;
                for (int z = 0; z < 4; ++z)
                    for (int x = 0; x < 8; ++x) {
                        const double w = basisV[v][z] * basisU[u][x];
                        sum += (p[8 * (2 * z) + x] + p[8 * (2 * z + 1) + x]) * w;
                        diff += (p[8 * (2 * z) + x] - p[8 * (2 * z + 1) + x]) * w;
                    }
                ASSERT_LE(std::abs(coeffs[8 * v + u] - std::lround(sum / 4)), 1)
                    << "trial " << trial << " v " << v << " u " << u;
                ASSERT_LE(std::abs(coeffs[8 * (v + 4) + u] - std::lround(diff / 4)), 1)
                    << "trial " << trial << " v " << v + 4 << " u " << u;
            }
    }
}

}  // namespace
