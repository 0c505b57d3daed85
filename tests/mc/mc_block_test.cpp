/*
 * Checks motion compensation of small blocks, from one reference or the average of two, plus a
 * residual, with the result clamped to 8 bits. Random operands go through the exported function
 * and, in the model tests, also straight through the kernel table, and both outputs must equal a
 * reference model. Further tests pin hand-computed rounding corners, in-place operation and null
 * pointers. A position index from 0 to 3 is shared throughout: bit 0 asks for a vertical half
 * sample, bit 1 for a horizontal one, and the exports take it multiplied by 4.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "mc/mc_block.h"
#include "tests/mc/mc_operands.h"
#include "tests/support/ref_mc.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// Ties one block size to its two exports and their kernel tables, so each test can loop over
// sizes. An entry that paired an export with another size's table would make the model tests fail,
// since both are compared with the same expected block.
struct BlockSize {
    const char* name;
    int w, h;
    MCExport one;
    const std::array<MCBlockKernel, 16>* oneTable;
    MCBExport two;
    const std::array<MCBlockBKernel, 16>* twoTable;
};
const BlockSize kSizes[] = {
    {"4x8", 4, 8, zvoiMC4x8_8u_C1, &MCBlockKernels4x8, zvoiMC4x8B_8u_C1, &MCBlockBKernels4x8},
    {"4x4", 4, 4, zvoiMC4x4_8u_C1, &MCBlockKernels4x4, zvoiMC4x4B_8u_C1, &MCBlockBKernels4x4},
    {"4x2", 4, 2, zvoiMC4x2_8u_C1, &MCBlockKernels4x2, zvoiMC4x2B_8u_C1, &MCBlockBKernels4x2},
    {"2x4", 2, 4, zvoiMC2x4_8u_C1, &MCBlockKernels2x4, zvoiMC2x4B_8u_C1, &MCBlockBKernels2x4},
    {"2x2", 2, 2, zvoiMC2x2_8u_C1, &MCBlockKernels2x2, zvoiMC2x2B_8u_C1, &MCBlockBKernels2x2},
};

// The whole rounding control counts here, the extremes included.
constexpr int32_t kRoundings[] = {0, 1, 2, 3, 4, 7, -1, -2, INT_MIN, INT_MAX, INT_MIN + 1, 1 << 30, -(1 << 30)};

// The first 26 values of k walk the 13-entry list twice, and later ones draw random values.
// Because 13 is odd, an entry comes up once with k even and once with k odd, so a caller that
// picks its residual range by the parity of k pairs the rounding value with both ranges once it
// has made 26 calls.
int32_t RoundingFor(size_t k, Rng& rng) {
    const size_t n = sizeof kRoundings / sizeof kRoundings[0];
    return k < 2 * n ? kRoundings[k % n] : static_cast<int32_t>(rng.Next());
}

// Sizes a reference to exactly what position i may read: one more column for a horizontal half,
// one more row for a vertical half. For a 4x8 block, index 1 gives 4x9, index 2 gives 5x8 and
// index 3 gives 5x9. A larger plane would hide a kernel that reads too far.
Plane<uint8_t> Footprint(const Layout& l, const BlockSize& s, int i) {
    return LayoutPlane(l, s.w + (i & 2 ? 1 : 0), s.h + (i & 1));
}

// Every kernel of the five one-reference tables, through the export (position
// codes with other bits set) and through the table, for every rounding value
// of the list and random ones, over pairs of layouts (odd and negative pitches,
// unaligned pointers, operands against inaccessible pages).
TEST(MCBlock, OneReferenceMatchesModelForEveryRounding) {
    const auto& layouts = StandardLayouts();
    uint64_t seed = kDefaultSeed;
    for (const BlockSize& s : kSizes)
        for (int i = 0; i < 4; ++i) {
            size_t k = 0;
            for (const LayoutPair& pair : AllLayoutPairs()) {
                Rng rng(++seed);
                const int32_t rc = RoundingFor(k++, rng);
                // Clearing bits 2 and 3 leaves room for the position, so adding 4 * i cannot carry
                // into other bits. With i = 2 and junk = 49 the code is 57, and 57 & 12 is still
                // 8.
                const int32_t junk = static_cast<int32_t>(rng.Next()) & ~12;
                SCOPED_TRACE(testing::Message() << s.name << " index " << i << " rounding " << rc << " layouts "
                                                << pair.first << "," << pair.second << " seed " << seed);
                auto ref = Footprint(layouts[pair.first], s, i);
                ref.Fill(rng, 0, 255);
                auto residual = LayoutResidual(layouts[pair.second], s.w, s.h);
                // k was already advanced above, so the first pair gets the full 16-bit range,
                // which mostly saturates the output. The narrow range keeps more results between 0
                // and 255, where a rounding error of one shows.
                FillResidual(residual, rng, k & 1 ? -32768 : -300, k & 1 ? 32767 : 300);
                auto dst = LayoutPlane(layouts[(pair.first + pair.second) % layouts.size()], s.w, s.h);
                std::vector<uint8_t> expected(static_cast<size_t>(s.w * s.h));
                // The model writes rows s.w bytes apart, without padding, so its output can be
                // compared directly with dst.Samples().
                RefMC(s.w, s.h, 1, i, rc, ref.base(), ref.pitch(), Residual(residual), residual.pitch(),
                      expected.data(), s.w);

                ASSERT_EQ(s.one(ref.base(), ref.pitch(), Residual(residual), residual.pitch(), dst.base(),
                                dst.pitch(), 4 * i + junk, rc),
                          StatusOk);
                EXPECT_EQ(dst.Samples(), expected);
                EXPECT_TRUE(dst.GuardsIntact());
                // Clearing the destination stops the export's correct output from hiding a kernel
                // that writes nothing. The table is indexed by the low four bits of the position
                // code, so junk & 3 picks one of the four entries that must act alike for index i.
                dst.FillValue(0);
                (*s.oneTable)[static_cast<size_t>(4 * i + (junk & 3))](ref.base(), ref.pitch(), Residual(residual),
                                                                      residual.pitch(), dst.base(), dst.pitch(), rc);
                EXPECT_EQ(dst.Samples(), expected);
            }
        }
}

// Every kernel of the five two-reference tables likewise; the references hold
// different samples in different layouts, so a swapped forward and backward
// index fails.
TEST(MCBlock, TwoReferencesMatchModelForEveryRounding) {
    const auto& layouts = StandardLayouts();
    const size_t n = layouts.size();
    uint64_t seed = kDefaultSeed;
    for (const BlockSize& s : kSizes)
        for (int slot = 0; slot < 16; ++slot) {
            // The slot packs the forward index in its low two bits and the backward index above
            // them: slot 6 is forward 2, horizontal, with backward 1, vertical.
            const int iF = slot & 3, iB = slot >> 2;
            size_t k = 0;
            for (const LayoutPair& pair : AllLayoutPairs()) {
                Rng rng(++seed);
                const int32_t rc = RoundingFor(k++, rng);
                const int32_t junkF = static_cast<int32_t>(rng.Next()) & ~12;
                const int32_t junkB = static_cast<int32_t>(rng.Next()) & ~12;
                SCOPED_TRACE(testing::Message() << s.name << " slot " << slot << " rounding " << rc << " layouts "
                                                << pair.first << "," << pair.second << " seed " << seed);
                auto refF = Footprint(layouts[pair.first], s, iF);
                auto refB = Footprint(layouts[pair.second], s, iB);
                refF.Fill(rng, 0, 255);
                refB.Fill(rng, 0, 255);
                auto residual = LayoutResidual(layouts[(pair.first + pair.second) % n], s.w, s.h);
                FillResidual(residual, rng, k & 1 ? -32768 : -300, k & 1 ? 32767 : 300);
                // Weighting pair.second by 2 gives the destination a different layout from the
                // residual unless pair.second is a multiple of n.
                auto dst = LayoutPlane(layouts[(pair.first + 2 * pair.second) % n], s.w, s.h);
                std::vector<uint8_t> expected(static_cast<size_t>(s.w * s.h));
                RefMCB(s.w, s.h, 1, iF, iB, rc, refF.base(), refF.pitch(), refB.base(), refB.pitch(),
                       Residual(residual), residual.pitch(), expected.data(), s.w);

                ASSERT_EQ(s.two(refF.base(), refF.pitch(), 4 * iF + junkF, refB.base(), refB.pitch(), 4 * iB + junkB,
                                Residual(residual), residual.pitch(), dst.base(), dst.pitch(), rc),
                          StatusOk);
                EXPECT_EQ(dst.Samples(), expected);
                EXPECT_TRUE(dst.GuardsIntact());
                // The table call below passes 0 for both position codes, so the slot alone has to
                // select the interpolation. A kernel that relied on those arguments would fail for
                // the half-sample slots.
                dst.FillValue(0);
                (*s.twoTable)[static_cast<size_t>(slot)](refF.base(), refF.pitch(), 0, refB.base(), refB.pitch(), 0,
                                                         Residual(residual), residual.pitch(), dst.base(),
                                                         dst.pitch(), rc);
                EXPECT_EQ(dst.Samples(), expected);
            }
        }
}

// Hand-computed corners: truncation toward zero, rounding values beyond 0 and
// 1, the wrap of INT_MIN and INT_MAX, and two-stage rounding. Uniform planes,
// or a forward reference whose row 0 and row 1 (or byte parities) differ.
TEST(MCBlock, HandComputedRoundingCorners) {
    // One row of inputs with the value expected at sample (0, 0). A half-sample prediction is (a +
    // b + 1 - rc) / 2, or (a + b + c + d + 2 - rc) / 4 with both halves, truncated toward zero.
    // Two predictions are then averaged with (pF + pB + 1) >> 1, whatever rc is, before the
    // residual is added and the sum clamped.
    struct Case {
        int iF, iB;  // iB < 0: one reference
        int32_t rc;
        uint8_t f[2][2], b;  // forward [row parity][byte parity], backward uniform
        int16_t residual;
        uint8_t expected;
    };
    // For {2, 0, 0}, pF = (0 + 1 + 1) / 2 = 1 and (1 + 0 + 1) >> 1 = 1; with rc = 1, pF drops to 0
    // and so does the result. For index 1 at INT_MIN on a plane of 255, 511 - INT_MIN wraps to
    // -2147483137, half of that is -1073741568, and even a residual of 32767 leaves it far below
    // 0, so 0 is stored.
    const Case cases[] = {
        {1, -1, 3, {{0, 0}, {0, 0}}, 0, 5, 4},           // (0 + 0 + 1 - 3) / 2 = -1
        {1, -1, 4, {{0, 0}, {0, 0}}, 0, 2, 1},           // -3 / 2 truncates to -1, not -2
        {3, -1, 3, {{0, 0}, {0, 0}}, 0, 1, 1},           // -1 / 4 truncates to 0
        {1, -1, 2, {{1, 1}, {0, 0}}, 0, 0, 0},           // (1 + 0 - 1) / 2 = 0
        {1, -1, -1, {{1, 1}, {2, 2}}, 0, 0, 2},          // (1 + 2 + 2) / 2 = 2
        {0, -1, 1, {{255, 255}, {255, 255}}, 0, -32768, 0},
        {0, -1, 0, {{0, 0}, {0, 0}}, 0, 32767, 255},     {0, -1, 5, {{10, 10}, {10, 10}}, 0, -11, 0},
        {1, -1, INT_MIN, {{255, 255}, {255, 255}}, 0, 32767, 0},
        {2, -1, INT_MIN, {{0, 0}, {0, 0}}, 0, 0, 0},     {3, -1, INT_MIN, {{9, 9}, {9, 9}}, 0, 300, 0},
        {1, -1, INT_MAX, {{255, 255}, {255, 255}}, 0, 32767, 0},
        {2, -1, INT_MAX, {{0, 0}, {0, 0}}, 0, 0, 0},     {3, -1, INT_MAX, {{9, 9}, {9, 9}}, 0, 300, 0},
        {1, 0, 4, {{0, 0}, {0, 0}}, 0, 1, 1},            // pF = -1: (-1 + 0 + 2 + 1) >> 1 = 1
        {3, 0, 7, {{0, 0}, {0, 0}}, 0, 1, 1},            // pF = -5 / 4 = -1
        {1, 0, -1, {{0, 0}, {0, 0}}, 0, 0, 1},           // pF = 1
        {2, 0, 0, {{0, 1}, {0, 1}}, 0, 0, 1},            {2, 0, 1, {{0, 1}, {0, 1}}, 0, 0, 0},
        {3, 0, 0, {{1, 1}, {0, 0}}, 0, 0, 1},            {3, 0, 1, {{1, 1}, {0, 0}}, 0, 0, 0},
        {0, 0, 0, {{10, 10}, {10, 10}}, 11, 0, 11},      {0, 0, 1, {{10, 10}, {10, 10}}, 11, 0, 11},
        {0, 0, INT_MIN, {{10, 10}, {10, 10}}, 11, 0, 11}, {0, 0, 77, {{0, 0}, {0, 0}}, 1, 0, 1},
        {0, 0, 0, {{255, 255}, {255, 255}}, 255, 1, 255}, {0, 0, 0, {{255, 255}, {255, 255}}, 255, -32768, 0},
        {0, 0, 0, {{0, 0}, {0, 0}}, 0, -1, 0},
    };
    for (const BlockSize& s : kSizes)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << s.name << " forward " << c.iF << " backward " << c.iB << " rounding "
                                            << c.rc << " residual " << c.residual);
            Plane<uint8_t> refF(s.w + 1, s.h + 1), refB(s.w + 1, s.h + 1), dst(s.w, s.h);
            for (int y = 0; y <= s.h; ++y)
                for (int x = 0; x <= s.w; ++x) refF.at(x, y) = c.f[y & 1][x & 1];
            refB.FillValue(c.b);
            // The residual is uniform and tightly packed. Its pitch is in bytes, hence 2 * s.w for
            // s.w 16-bit values.
            const std::vector<int16_t> residual(static_cast<size_t>(s.w * s.h), c.residual);
            const StatusCode status =
                c.iB < 0 ? s.one(refF.base(), refF.pitch(), residual.data(), 2 * s.w, dst.base(), dst.pitch(),
                                 4 * c.iF, c.rc)
                         : s.two(refF.base(), refF.pitch(), 4 * c.iF, refB.base(), refB.pitch(), 4 * c.iB,
                                 residual.data(), 2 * s.w, dst.base(), dst.pitch(), c.rc);
            ASSERT_EQ(status, StatusOk);
            EXPECT_EQ(dst.at(0, 0), c.expected);
            // At INT_MIN and INT_MAX every half-sample sample stores 0.
            if (c.rc == INT_MIN || (c.rc == INT_MAX && c.iB < 0 && c.iF != 0)) {
                // The row with full-sample positions and INT_MIN must ignore the rounding value:
                // its uniform 10 and 11 average to 11 over the whole block.
                EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(static_cast<size_t>(s.w * s.h), c.iF ? 0 : c.expected));
            }
        }
}

// In place: the destination is the reference (or the forward or the backward
// reference) block itself, for every kernel, in every layout.
TEST(MCBlock, InPlaceMatchesSeparateBuffers) {
    uint64_t seed = kDefaultSeed;
    for (const BlockSize& s : kSizes)
        for (int slot = 0; slot < 16; ++slot)
            for (int into = 0; into < 3; ++into)  // 0 the one reference, 1 forward, 2 backward
                for (const Layout& l : StandardLayouts()) {
                    // With one reference there are four positions, and slot itself serves as the
                    // index. Slots 4 to 15 would have no second reference to apply to.
                    if (into == 0 && slot >= 4) continue;
                    const int iF = slot & 3, iB = slot >> 2;
                    Rng rng(++seed);
                    // seed % 26 stays below the random range of RoundingFor, so this test uses the
                    // listed rounding values alone.
                    const int32_t rc = RoundingFor(seed % 26, rng);
                    SCOPED_TRACE(testing::Message() << s.name << " slot " << slot << " into " << into << " rounding "
                                                    << rc << " seed " << seed);
                    // The block has the extra column and row for every slot, since it is both a
                    // source, which may need them, and the destination, which covers just the
                    // top-left s.w x s.h samples.
                    auto block = LayoutPlane(l, s.w + 1, s.h + 1);
                    block.Fill(rng, 0, 255);
                    Plane<uint8_t> other(s.w + 1, s.h + 1, -7, Edge::Low, 1);
                    other.Fill(rng, 0, 255);
                    auto residual = LayoutResidual(StandardLayouts()[4], s.w, s.h);
                    FillResidual(residual, rng, -300, 300);
                    // Aliasing one side at a time matters because a kernel that stores a sample
                    // before its last read from either reference would corrupt later sums. For
                    // into = 0 both names are set but unused.
                    const Plane<uint8_t>& f = into == 2 ? other : block;
                    const Plane<uint8_t>& b = into == 2 ? block : other;
                    std::vector<uint8_t> out(static_cast<size_t>(s.w * s.h));
                    if (into == 0)
                        RefMC(s.w, s.h, 1, slot, rc, block.base(), block.pitch(), Residual(residual),
                              residual.pitch(), out.data(), s.w);
                    else
                        RefMCB(s.w, s.h, 1, iF, iB, rc, f.base(), f.pitch(), b.base(), b.pitch(), Residual(residual),
                               residual.pitch(), out.data(), s.w);
                    // This has to be built before the call, while block still holds the source
                    // samples. The model's output replaces the top-left area and the rest keeps
                    // its old values, so the comparison also catches writes into the extra column
                    // or row.
                    const std::vector<uint8_t> expected = WithBlock(block.Samples(), s.w + 1, out, s.w, s.h);
                    const StatusCode status =
                        into == 0 ? s.one(block.base(), block.pitch(), Residual(residual), residual.pitch(),
                                          block.base(), block.pitch(), 4 * slot, rc)
                                  : s.two(f.base(), f.pitch(), 4 * iF, b.base(), b.pitch(), 4 * iB, Residual(residual),
                                          residual.pitch(), block.base(), block.pitch(), rc);
                    ASSERT_EQ(status, StatusOk);
                    EXPECT_EQ(block.Samples(), expected);
                    EXPECT_TRUE(block.GuardsIntact());
                }
}

// The first null pointer in check order gives StatusNullPointer with nothing
// written: ref, residual, dst; and refF, refB, residual, dst.
TEST(MCBlock, NullPointersWriteNothing) {
    // Stands in for whichever operand a run keeps non-null. At a pitch of 32, 1088 bytes cover the
    // largest case, a 4x8 block with its extra row and column or its 16-bit residual.
    const std::vector<uint8_t> valid(64 * 17, 5);
    const auto residual = [](const uint8_t* p) { return reinterpret_cast<const int16_t*>(p); };
    for (const BlockSize& s : kSizes) {
        // The helper supplies byte pointers, so the residual goes through the cast above, which
        // turns a null pointer into a null pointer.
        ExpectNullPointersWriteNothing(s.name, 7, [&](const uint8_t* ref, const uint8_t* e, uint8_t* dst) {
            return s.one(ref, 32, residual(e), 32, dst, 16, HalfSampleBoth, 0);
        });
        // The helper varies three pointers but this export takes four, so two runs share the work.
        // This one varies both references and the destination with a valid residual; the next
        // holds the backward reference valid and varies the residual instead. Position 12 is 4 *
        // 3, both halves.
        ExpectNullPointersWriteNothing(s.name, 7, [&](const uint8_t* f, const uint8_t* b, uint8_t* dst) {
            return s.two(f, 32, 12, b, 32, 12, residual(valid.data()), 32, dst, 16, 0);
        });
        ExpectNullPointersWriteNothing(s.name, 7, [&](const uint8_t* f, const uint8_t* e, uint8_t* dst) {
            return s.two(f, 32, 12, valid.data(), 32, 12, residual(e), 32, dst, 16, 0);
        });
    }
}

}  // namespace
}  // namespace zvopix::test
