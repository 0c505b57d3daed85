// The shared reconstruction conventions: block order, the availability tables
// against a derivation from the block geometry, the built-in tables and the
// rule parameters.
#include <gtest/gtest.h>

#include "h264/intra/recon_conventions.h"
#include "tests/support/ref_h264_intra.h"

namespace zvopix::test {
namespace {

// Availability of a block of `size` at (bx, by) in the macroblock under the
// MissingEdgeFlags `missing`, from where each neighbour sample lies: in a
// neighbouring macroblock (present unless flagged), or in this macroblock, where
// it is present only when its block comes earlier in decoding order.
uint32_t Derived(int size, int bx, int by, uint32_t missing, int (*order)(int x, int y), int index) {
    auto present = [&](int x, int y) {
        if (y < 0 && x >= 16) return !(missing & MissingAboveRight);
        if (y < 0 && x < 0) return !(missing & MissingAboveLeft);
        if (y < 0) return !(missing & MissingAbove);
        if (x < 0) return !(missing & MissingLeft);
        if (x >= 16) return false;
        return order(x, y) < index;
    };
    uint32_t a = 0;
    if (present(bx, by - 1)) a |= NeighbourAbove;
    if (present(bx - 1, by)) a |= NeighbourLeft;
    if (present(bx - 1, by - 1)) a |= NeighbourAboveLeft;
    if (present(bx + size, by - 1)) a |= NeighbourAboveRight;
    return a;
}

int Order4x4(int x, int y) {
    for (int n = 0; n < 16; ++n)
        if (x >= Block4x4X(n) && x < Block4x4X(n) + 4 && y >= Block4x4Y(n) && y < Block4x4Y(n) + 4) return n;
    return 99;
}
int Order8x8(int x, int y) { return (y / 8) * 2 + x / 8; }

TEST(ReconConventions, BlockOrder) {
    const int raster[16] = {0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15};
    for (int n = 0; n < 16; ++n) EXPECT_EQ(Block4x4Raster(n), raster[n]) << n;
    EXPECT_EQ(Block4x4X(5), 12);
    EXPECT_EQ(Block4x4Y(5), 0);
    EXPECT_EQ(Block4x4X(10), 0);
    EXPECT_EQ(Block4x4Y(10), 12);
}

TEST(ReconConventions, AvailabilityTablesAgainstGeometry) {
    for (uint32_t missing = 0; missing < 256; ++missing) {
        for (int n = 0; n < 16; ++n)
            EXPECT_EQ(BlockAvailability(kBlockEdgeRules4x4[n], missing),
                      Derived(4, Block4x4X(n), Block4x4Y(n), missing, Order4x4, n))
                << "4x4 block " << n << " flags " << missing;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(BlockAvailability(kBlockEdgeRules8x8[k], missing),
                      Derived(8, Block8x8X(k), Block8x8Y(k), missing, Order8x8, k))
                << "8x8 block " << k << " flags " << missing;
    }
    // Block 5 takes its above-right group from 0x20 alone.
    EXPECT_EQ(BlockAvailability(kBlockEdgeRules4x4[5], MissingAbove), 0x42u);
    EXPECT_EQ(BlockAvailability(kBlockEdgeRules4x4[5], MissingAboveRight), 0x23u);
    EXPECT_EQ(BlockAvailability(kBlockEdgeRules8x8[1], MissingAbove), 0x42u);
}

TEST(ReconConventions, BuiltInTables) {
    const int16_t row0[16] = {10, 13, 10, 13, 13, 16, 13, 16, 10, 13, 10, 13, 13, 16, 13, 16};
    const int16_t row51[16] = {3584, 4608, 3584, 4608, 4608, 5888, 4608, 5888,
                               3584, 4608, 3584, 4608, 4608, 5888, 4608, 5888};
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(FlatDequant4x4Table[0][i], row0[i]);
        EXPECT_EQ(FlatDequant4x4Table[51][i], row51[i]);
    }
    for (int qp = 0; qp < 52; ++qp)
        for (int i = 0; i < 16; ++i) EXPECT_EQ(FlatDequant4x4Table[qp][i], ref::FlatDequant4x4(qp, i));
    const int16_t dc[] = {10, 11, 13, 14, 16, 18};
    for (int qp = 0; qp < 18; ++qp) EXPECT_EQ(FlatLumaDCScaleTable[qp], dc[qp % 6]) << qp;
    EXPECT_EQ(FlatLumaDCScaleTable[18], 20);
    EXPECT_EQ(FlatLumaDCScaleTable[23], 36);
    EXPECT_EQ(FlatLumaDCScaleTable[51], 896);
    for (int16_t v : ZeroDCBlock) EXPECT_EQ(v, 0);
}

TEST(ReconConventions, RuleParameters) {
    struct Row { int qp; DequantShifts s4, s8; int k; };
    const Row rows[] = {
        {0, {8, 4, 0}, {32, 6, 0}, 2},  {6, {4, 3, 0}, {16, 5, 0}, 1},   {23, {1, 1, 0}, {4, 3, 0}, 0},
        {24, {0, 0, 0}, {2, 2, 0}, 0},  {35, {0, 0, 1}, {1, 1, 0}, 0},   {36, {0, 0, 2}, {0, 0, 0}, 0},
        {48, {0, 0, 4}, {0, 0, 2}, 0},  {51, {0, 0, 4}, {0, 0, 2}, 0},
    };
    for (const Row& r : rows) {
        const DequantShifts s4 = Scaled4x4Shifts(r.qp), s8 = Scaled8x8Shifts(r.qp);
        EXPECT_EQ(s4.round, r.s4.round) << r.qp;
        EXPECT_EQ(s4.shiftR, r.s4.shiftR) << r.qp;
        EXPECT_EQ(s4.shiftL, r.s4.shiftL) << r.qp;
        EXPECT_EQ(s8.round, r.s8.round) << r.qp;
        EXPECT_EQ(s8.shiftR, r.s8.shiftR) << r.qp;
        EXPECT_EQ(s8.shiftL, r.s8.shiftL) << r.qp;
        EXPECT_EQ(FlatLumaDCShift(r.qp), r.k) << r.qp;
    }
    // The flat product keeps its low 16 bits: 6 x 5888 = 35328 reads as -30208.
    EXPECT_EQ(DequantFlat(6, 5888), -30208);
    // Entry 0 of the scaled rule is formed in 32 bits and then cut: 16384 << 2 is 0.
    EXPECT_EQ(DequantScaledEntry0(1024, 16, Scaled4x4Shifts(48)), 0);
}

}  // namespace
}  // namespace zvopix::test
