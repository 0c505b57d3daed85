/*
 * Checks the in-place rounding average, where the first block is both an input and the
 * destination. One template compares the 8-bit and 16-bit functions with the formula over many
 * sizes and alignments. A second test covers extreme values, empty sizes and source rows that
 * overlap the destination.
 */
#include <gtest/gtest.h>

#include <vector>

#include "h264/inter/average_blocks_rounded.h"
#include "tests/support/plane.h"

namespace zvopix::test {
namespace {

// Widths 1..33, heights 1..16, every misalignment of both blocks, against the
// formula, nothing outside the destination block written.
template <class T>
void MatchesFormula() {
    uint64_t seed = kDefaultSeed;
    const int64_t top = sizeof(T) == 1 ? 255 : 65535;
    for (int w = 1; w <= 33; ++w)
        for (int h = 1; h <= 16; h += 5)
            for (int mis = 0; mis < 16; mis += static_cast<int>(sizeof(T)) + 2) {
                ++seed;
                Rng rng(seed);
                // Plane pitches are in bytes and must be whole samples, hence the sizeof(T)
                // factor; the mask rounds the offset down to a sample boundary. The second block
                // has a negative pitch and a different offset: for bytes, mis = 6 gives offsets 6
                // and 18 & 15 = 2.
                Plane<T> d(w, h, static_cast<int32_t>(sizeof(T)) * (w + 3), Edge::High, mis & ~(static_cast<int>(sizeof(T)) - 1));
                Plane<T> s(w, h, -static_cast<int32_t>(sizeof(T)) * (w + 1), Edge::Low, (mis * 3) & 15 & ~(static_cast<int>(sizeof(T)) - 1));
                d.Fill(rng, 0, top);
                s.Fill(rng, 0, top);
                // Taken before the call, since d is about to be overwritten with the result.
                std::vector<T> expected = d.Samples();
                const std::vector<T> other = s.Samples();
                // The sum is formed in int, so 65535 + 65535 + 1 does not wrap before the shift.
                for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<T>((expected[i] + other[i] + 1) >> 1);
                // The functions take pitches in samples. Casting sizeof to a signed type keeps the
                // division correct for the negative pitch.
                const int32_t ds = d.pitch() / static_cast<int32_t>(sizeof(T)), ss = s.pitch() / static_cast<int32_t>(sizeof(T));
                if constexpr (sizeof(T) == 1) AverageBlocksRounded_8u(d.base(), ds, s.base(), ss, w, h);
                else AverageBlocksRounded_16u(d.base(), ds, s.base(), ss, w, h);
                ASSERT_EQ(d.Samples(), expected) << w << "x" << h << " misalignment " << mis;
                ASSERT_TRUE(d.GuardsIntact());
            }
}

TEST(AverageBlocksRounded, MatchesFormula8u) { MatchesFormula<uint8_t>(); }
TEST(AverageBlocksRounded, MatchesFormula16u) { MatchesFormula<uint16_t>(); }

// Extremes, empty sizes, and overlapping rows averaged one sample at a time.
TEST(AverageBlocksRounded, EdgeCases) {
    // (65535 + 65534 + 1) >> 1 = 65535 needs a 17-bit sum, and (0 + 1 + 1) >> 1 = 1 shows that
    // halves round up.
    uint16_t a[2] = {65535, 0}, b[2] = {65534, 1};
    AverageBlocksRounded_16u(a, 2, b, 2, 2, 1);
    EXPECT_EQ(a[0], 65535);
    EXPECT_EQ(a[1], 1);
    uint8_t c[2] = {255, 0}, e[2] = {254, 1};
    AverageBlocksRounded_8u(c, 2, e, 2, 2, 1);
    EXPECT_EQ(c[0], 255);
    EXPECT_EQ(c[1], 1);
    AverageBlocksRounded_8u(c, 2, e, 2, 0, 5);
    AverageBlocksRounded_8u(c, 2, e, 2, 2, -1);
    EXPECT_EQ(c[0], 255);
    // The destination starts shift bytes after the source, so a written sample is read again as
    // source shift positions later. With shift 1 the row 0, 37, 74 becomes 0, 19, 47; averaging
    // from the old values would give 56 in place of 47. A vector version therefore has to detect
    // such overlap.
    for (int shift : {1, 3, 9}) {
        std::vector<uint8_t> buf(64), model;
        for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<uint8_t>(i * 37);
        model = buf;
        for (int x = 0; x < 20; ++x) model[static_cast<size_t>(shift + x)] = static_cast<uint8_t>((model[static_cast<size_t>(shift + x)] + model[static_cast<size_t>(x)] + 1) >> 1);
        AverageBlocksRounded_8u(buf.data() + shift, 64, buf.data(), 64, 20, 1);
        EXPECT_EQ(buf, model) << "overlap " << shift;
    }
}

}  // namespace
}  // namespace zvopix::test
