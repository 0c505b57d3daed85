/*
 * Checks the in-place forward and inverse 2-4-8 DCT of 64-value blocks against known answers, bit
 * for bit against a reference model, and, for the forward direction, against the cosine transform
 * computed in doubles. Small helpers run one direction on a copy and return it, so that whole
 * blocks compare as vectors and calls can be chained into a round trip. Elements 0 to 31 hold the
 * coefficients of the sums of paired rows, and 32 to 63 those of their differences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_dct.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using zvopix::test::Edge;
using zvopix::test::GuardedMemory;
using zvopix::test::Rng;
using Block = std::vector<int16_t>;

Block Filled(int16_t v) { return Block(64, v); }

// The block is taken by value because the transform overwrites its input, and the caller still
// needs the original. EXPECT is used because ASSERT cannot stand in a function that returns a
// value.
Block Forward(Block b) {
    EXPECT_EQ(zvoiDCT2x4x8Frw_16s_C1I(b.data()), StatusOk);
    return b;
}

Block Inverse(Block b) {
    EXPECT_EQ(zvoiDCT2x4x8Inv_16s_C1I(b.data()), StatusOk);
    return b;
}

// index is 8 * row + column, so 32 means row 4, column 0: the constant term of the row
// differences.
Block Only(int index, int16_t v) {
    Block b(64, 0);
    b[index] = v;
    return b;
}

TEST(Dct2x4x8, KnownBlocks) {
    struct Case {
        const char* what;
        Block in;
        Block forward;
    };
    Block fields(64);
    // Each row pair sums to 0 and differs by 20, so only the difference half responds: 32
    // differences of 20, times 1/2 for the two constant-term factors, divided by 4, give 80 at
    // element 32.
    for (int i = 0; i < 64; ++i) fields[i] = (i / 8) % 2 ? -10 : 10;
    const Case cases[] = {
        {"constant 100", Filled(100), Only(0, 800)},
        {"constant 255", Filled(255), Only(0, 2040)},
        {"constant -256", Filled(-256), Only(0, -2048)},
        {"fields of 10 and -10", fields, Only(32, 80)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Forward(c.in), c.forward) << c.what;
        EXPECT_EQ(Inverse(c.forward), c.in) << c.what;
    }
}

TEST(Dct2x4x8, KnownInverseBlocks) {
    Block evenOdd(64);
    for (int i = 0; i < 64; ++i) evenOdd[i] = (i / 8) % 2 ? -8 : 8;
    EXPECT_EQ(Inverse(Only(0, 64)), Filled(8));
    EXPECT_EQ(Inverse(Only(32, 64)), evenOdd);
    // 2047 / 8 is 255.875 and rounds to 256, so the inverse must not clamp its output to 255.
    EXPECT_EQ(Inverse(Only(0, 2047)), Filled(256));
    // 16 * 2048 wraps to -32768, the same as -2048.
    EXPECT_EQ(Inverse(Only(0, 2048)), Filled(-256));
    EXPECT_EQ(Inverse(Only(0, -2048)), Filled(-256));
}

// The kinds widen from samples to residuals, coefficients and arbitrary 16-bit values. The default
// kind stays within 2 of either 16-bit limit, where sums and differences overflow most readily.
Block RandomBlock(Rng& rng, int kind) {
    Block b(64);
    for (auto& v : b) {
        switch (kind) {
            case 0: v = static_cast<int16_t>(rng.Range(0, 255)); break;
            case 1: v = static_cast<int16_t>(rng.Range(-256, 255)); break;
            case 2: v = static_cast<int16_t>(rng.Range(-2048, 2047)); break;
            case 3: v = rng.Short(); break;
            default: v = static_cast<int16_t>(rng.Bit() ? 32767 - rng.Range(0, 2) : -32768 + rng.Range(0, 2)); break;
        }
    }
    return b;
}

// Both directions against the model on samples, residuals and coefficients
// that saturate and wrap, at aligned and unaligned addresses flush against an
// inaccessible page on either side.
TEST(Dct2x4x8, MatchesModel) {
    const uint64_t seed = zvopix::test::kDefaultSeed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Rng rng(seed);
    for (Edge edge : {Edge::Low, Edge::High})
        for (int misalign : {0, 2, 6}) {
            // 128 bytes hold the 64 values. A nonzero misalign moves the block off the page edge:
            // 2 starts it two bytes above a low edge or ends it two bytes short of a high one. The
            // offsets are even to suit int16_t.
            GuardedMemory mem(128 + misalign, edge, 0);
            auto* block = reinterpret_cast<int16_t*>(mem.data() + (edge == Edge::Low ? misalign : 0));
            for (int trial = 0; trial < 150; ++trial) {
                const Block in = RandomBlock(rng, trial % 5);
                for (bool forward : {true, false}) {
                    Block expect = in;
                    forward ? zvopix::ref::Dct2x4x8Forward(expect.data()) : zvopix::ref::Dct2x4x8Inverse(expect.data());
                    // Reloaded for each direction, because the previous call transformed the block
                    // in place.
                    std::memcpy(block, in.data(), 128);
                    ASSERT_EQ(forward ? zvoiDCT2x4x8Frw_16s_C1I(block) : zvoiDCT2x4x8Inv_16s_C1I(block), StatusOk);
                    ASSERT_EQ(std::memcmp(block, expect.data(), 128), 0)
                        << (forward ? "forward" : "inverse") << " trial " << trial << " misalign " << misalign;
                }
            }
        }
}

// Samples in 0..255 or -128..127 come back within 2 after forward and inverse.
TEST(Dct2x4x8, RoundTripOfSamples) {
    Rng rng(3);
    for (int trial = 0; trial < 200; ++trial) {
        const int lo = trial % 2 ? -128 : 0;
        Block in(64);
        for (auto& v : in) v = static_cast<int16_t>(rng.Range(lo, lo + 255));
        const Block out = Inverse(Forward(in));
        for (int i = 0; i < 64; ++i) ASSERT_LE(std::abs(out[i] - in[i]), 2) << "trial " << trial << " element " << i;
    }
}

TEST(Dct2x4x8, NullPointer) {
    EXPECT_EQ(zvoiDCT2x4x8Frw_16s_C1I(nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiDCT2x4x8Inv_16s_C1I(nullptr), StatusNullPointer);
}

// The forward 2-4-8 DCT of samples in -256..255 lies within 1 of the
// real-valued transform rounded to the nearest integer, at every coefficient.
TEST(Dct2x4x8, ForwardWithinOneOfTheRealTransform) {
    const uint64_t seed = zvopix::test::kDefaultSeed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Rng rng(seed);
    // basisV covers the four row pairs and basisU the eight columns. Index 0 carries the extra
    // 1/sqrt(2) of the constant term.
    double basisV[4][4], basisU[8][8];
    for (int v = 0; v < 4; ++v)
        for (int z = 0; z < 4; ++z) basisV[v][z] = std::cos(M_PI * v * (2 * z + 1) / 8.0) * (v == 0 ? M_SQRT1_2 : 1.0);
    for (int u = 0; u < 8; ++u)
        for (int x = 0; x < 8; ++x) basisU[u][x] = std::cos(M_PI * u * (2 * x + 1) / 16.0) * (u == 0 ? M_SQRT1_2 : 1.0);
    for (int trial = 0; trial < 300; ++trial) {
        Block p(64);
        const int lo = trial % 3 == 0 ? 0 : -256, hi = 255;
        // Every fifth trial draws only the two range limits, which produces the largest row sums
        // and differences.
        for (auto& x : p) x = static_cast<int16_t>(trial % 5 == 4 ? (rng.Bit() ? hi : lo) : rng.Range(lo, hi));
        Block coeffs = p;
        ASSERT_EQ(zvoiDCT2x4x8Frw_16s_C1I(coeffs.data()), StatusOk);
        for (int v = 0; v < 4; ++v)
            for (int u = 0; u < 8; ++u) {
                double sum = 0, diff = 0;
                for (int z = 0; z < 4; ++z)
                    for (int x = 0; x < 8; ++x) {
                        const double w = basisV[v][z] * basisU[u][x];
                        // z picks a row pair: z = 1 adds rows 2 and 3 here and subtracts them in
                        // the next line, with the same weight.
                        sum += (p[8 * (2 * z) + x] + p[8 * (2 * z + 1) + x]) * w;
                        diff += (p[8 * (2 * z) + x] - p[8 * (2 * z + 1) + x]) * w;
                    }
                ASSERT_LE(std::abs(coeffs[8 * v + u] - std::lround(sum / 4)), 1)
                    << "trial " << trial << " v " << v << " u " << u;
                // Difference coefficients sit four rows below the sums, so v = 0, u = 0 is element
                // 32.
                ASSERT_LE(std::abs(coeffs[8 * (v + 4) + u] - std::lround(diff / 4)), 1)
                    << "trial " << trial << " v " << v + 4 << " u " << u;
            }
    }
}

}  // namespace
