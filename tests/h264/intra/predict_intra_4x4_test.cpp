// Intra 4x4 prediction: the nine kernels and the export against the model of
// the standard's formulas, under every availability, with the groups marked
// missing made inaccessible; the export's checks.
#include <gtest/gtest.h>

#include <vector>

#include "h264/intra/predict_intra_4x4.h"
#include "tests/support/intra_area.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"

namespace zvopix::test {
namespace {

// The groups that can be protected under each geometry for availability f.
uint32_t ProtectedGroups(Geometry g, uint32_t f) {
    uint32_t groups = 0;
    if (g == Geometry::LeftEdge) {
        if (!(f & NeighbourLeft)) groups |= AreaLeft;
        if (!(f & NeighbourAboveLeft)) groups |= AreaCorner;
        if (!(f & NeighbourAbove) && !(f & NeighbourAboveRight)) groups |= AreaAbove;
    } else if (!(f & NeighbourAboveRight)) {
        groups |= AreaAboveRight;
    }
    return groups;
}

// The model on a copy of the area.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& snap, int stride, int mode, uint32_t flags, bool& warn) {
    std::vector<uint8_t> copy = snap;
    uint8_t* block = copy.data() + 1 + stride;
    warn = ref::PredictIntra4x4_8u(block, stride, mode, flags & 0x63);
    std::vector<uint8_t> out;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) out.push_back(block[x + y * stride]);
    return out;
}

TEST(PredictIntra4x4, EveryModeAndAvailabilityAgainstModel) {
    Rng rng(0x4a4a01);
    SCOPED_TRACE("seed 0x4a4a01");
    for (Geometry g : {Geometry::LeftEdge, Geometry::RightEdge})
        for (uint32_t mode = 0; mode < 9; ++mode)
            for (uint32_t f = 0; f < 16; ++f) {
                // bits 0x01, 0x02, 0x20, 0x40 from f, plus bits without meaning on odd rounds
                const uint32_t flags = (f & 3) | ((f & 12) << 3);
                for (uint32_t noise : {0u, 0xFFFFFF9Cu}) {
                    SCOPED_TRACE(testing::Message() << "mode " << mode << " flags " << (flags | noise) << " geometry "
                                                    << static_cast<int>(g));
                    IntraArea<uint8_t> area(4, 4, g);
                    area.Fill(rng, 4);
                    bool warn;
                    const std::vector<uint8_t> want = Expected(area.Snapshot(), area.Stride(), mode, flags, warn);
                    area.Protect(ProtectedGroups(g, flags));
                    // The kernel through the table, then the export on the same block.
                    const int32_t r = Intra4x4PredTable_8u[mode](area.block(), area.pitch(), flags);
                    EXPECT_EQ(area.Samples(), want);
                    EXPECT_EQ(r != 0, warn);
                    const StatusCode s = zvoiPredictIntra_4x4_H264_8u_C1IR(area.block(), area.pitch(), mode, flags | noise);
                    EXPECT_EQ(s, warn ? StatusWarnMissingNeighbour : StatusOk);
                    // The block was rewritten from the same neighbours.
                    EXPECT_EQ(area.Samples(), want);
                }
            }
}

// The generic template over 16-bit samples and any substitute equals the model.
TEST(PredictIntra4x4, SixteenBitTemplateAgainstModel) {
    Rng rng(0x4a4a02);
    for (uint32_t mode = 0; mode < 9; ++mode)
        for (uint32_t f = 0; f < 16; ++f) {
            const uint32_t flags = (f & 3) | ((f & 12) << 3);
            IntraArea<uint16_t> area(4, 4, Geometry::LeftEdge);
            area.Fill(rng, 4, 1 << 14);
            std::vector<uint16_t> snap = area.Snapshot();
            const bool warn = ref::PredictIntra4x4_16u(snap.data() + 1 + area.Stride(), 2 * area.Stride(), mode, flags, 8192);
            area.Protect(ProtectedGroups(Geometry::LeftEdge, flags));
            const int32_t r = PredictIntra4x4<uint16_t>(static_cast<Intra4x4Mode>(mode), area.block(), area.pitch(), flags, 8192);
            EXPECT_EQ(r != 0, warn) << mode << " " << f;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(area.at(x, y), snap[static_cast<size_t>(x + 1 + (y + 1) * area.Stride())]) << mode << " " << f;
        }
}

TEST(PredictIntra4x4, KnownAnswers) {
    uint8_t plane[5 * 9] = {};
    uint8_t* b = plane + 9 + 1;
    for (int x = 0; x < 8; ++x) b[x - 9] = static_cast<uint8_t>(10 * (x + 1));  // T0..T7 = 10..80
    for (int y = 0; y < 4; ++y) b[y * 9 - 1] = static_cast<uint8_t>(200 + y);   // L0..L3
    // DC without neighbours, DC from the left column only.
    EXPECT_EQ(zvoiPredictIntra_4x4_H264_8u_C1IR(b, 9, 2, 0), StatusOk);
    EXPECT_EQ(b[0], 128);
    EXPECT_EQ(zvoiPredictIntra_4x4_H264_8u_C1IR(b, 9, 2, NeighbourLeft), StatusOk);
    EXPECT_EQ(b[3 * 9 + 3], (200 + 201 + 202 + 203 + 2) >> 2);
    // Vertical without above: 128 and a warning.
    EXPECT_EQ(zvoiPredictIntra_4x4_H264_8u_C1IR(b, 9, 0, NeighbourLeft), StatusWarnMissingNeighbour);
    EXPECT_EQ(b[9 + 2], 128);
    // Diagonal down left, above-right missing: T4..T7 are copies of T3 = 40.
    EXPECT_EQ(zvoiPredictIntra_4x4_H264_8u_C1IR(b, 9, 3, NeighbourAbove), StatusOk);
    EXPECT_EQ(b[3 * 9 + 3], 40);
    EXPECT_EQ(b[0], (10 + 40 + 30 + 2) >> 2);
    // Diagonal down right: only the corner missing warns.
    EXPECT_EQ(zvoiPredictIntra_4x4_H264_8u_C1IR(b, 9, 4, 0x43), StatusWarnMissingNeighbour);
    EXPECT_EQ(b[0], (10 + 2 * 128 + 200 + 2) >> 2);
    EXPECT_EQ(zvoiPredictIntra_4x4_H264_8u_C1IR(b, 9, 4, 0x63), StatusOk);
}

TEST(PredictIntra4x4, Checks) {
    uint8_t plane[5 * 9];
    memset(plane, 7, sizeof plane);
    uint8_t* b = plane + 9 + 1;
    EXPECT_EQ(zvoiPredictIntra_4x4_H264_8u_C1IR(nullptr, 9, 0, 0x63), StatusNullPointer);
    EXPECT_EQ(zvoiPredictIntra_4x4_H264_8u_C1IR(nullptr, 9, 9, 0x63), StatusNullPointer);
    EXPECT_EQ(zvoiPredictIntra_4x4_H264_8u_C1IR(b, 9, 9, 0x63), StatusOutOfRange);
    EXPECT_EQ(zvoiPredictIntra_4x4_H264_8u_C1IR(b, 9, 0xFFFFFFFFu, 0x63), StatusOutOfRange);
    for (uint8_t v : plane) EXPECT_EQ(v, 7);
}

}  // namespace
}  // namespace zvopix::test
