// Intra16x16 and chroma 8x8 prediction: kernels and exports against the model
// under every availability, groups marked missing inaccessible; the generic
// templates; the checks and the known answers.
#include <gtest/gtest.h>

#include <vector>

#include "h264/intra/predict_intra_16x16.h"
#include "h264/intra/predict_intra_chroma.h"
#include "tests/support/intra_area.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"

namespace zvopix::test {
namespace {

// Drives the two prediction exports through one table and compares them with a reference model
// that runs on a snapshot of the area. Availability flags say which neighbours exist; their
// inverse selects the groups to protect, which has to wait until the snapshot is taken. A mode
// whose required flags are not all set must be refused and leave the samples alone. Further tests
// run the templates on 16-bit samples holding 8-bit values, check hand-computed results and fix
// the order of the argument checks.
uint32_t Missing(uint32_t f) {
    return (f & NeighbourAbove ? 0u : uint32_t{AreaAbove}) | (f & NeighbourLeft ? 0u : uint32_t{AreaLeft}) |
           (f & NeighbourAboveLeft ? 0u : uint32_t{AreaCorner});
}

// The first eight values are all combinations of above (0x01), left (0x02) and above-left (0x20).
// The rest add bits that these predictions must ignore, such as 0x40.
constexpr uint32_t kFlagSets[] = {0x00, 0x01, 0x02, 0x03, 0x20, 0x21, 0x22, 0x23, 0x40, 0x63, 0xFFFFFFFF};

// One row per export, holding what the shared loop needs to drive it and to work out the expected
// result.
struct Case {
    const char* name;
    int size;
    StatusCode (*fn)(uint8_t*, int32_t, int32_t, NeighbourAvailability);
    // Returns the availability bits that must all be set for a mode; extra bits do no harm.
    uint32_t (*needs)(int mode);
    void (*model)(uint8_t*, int32_t, int, uint32_t);
};

void Model16(uint8_t* p, int32_t s, int m, uint32_t f) { ref::PredictIntra16x16_8u(p, s, m, f); }
// The final 8 is the block height, fixed here so that both models fit one function pointer type.
void ModelChroma(uint8_t* p, int32_t s, int m, uint32_t f) { ref::PredictChroma_8u(p, s, m, f, 8); }

// Mode numbers differ between the two: DC is 2 for 16x16 but 0 for chroma, so each row brings its
// own requirement function. The lambdas capture nothing and therefore convert to plain function
// pointers.
const Case kCases[] = {
    {"16x16", 16, zvoiPredictIntra_16x16_H264_8u_C1IR,
     [](int m) { return Intra16x16Needs(static_cast<Intra16x16Mode>(m)); }, Model16},
    {"chroma", 8, zvoiPredictIntraChroma8x8_H264_8u_C1IR, [](int m) { return ChromaNeeds(static_cast<ChromaMode>(m)); },
     ModelChroma},
};

TEST(PredictIntra16x16AndChroma, EveryModeAndAvailabilityAgainstModel) {
    Rng rng(0x1616);
    SCOPED_TRACE("seed 0x1616");
    for (const Case& c : kCases)
        for (int mode = 0; mode < 4; ++mode)
            for (uint32_t flags : kFlagSets) {
                SCOPED_TRACE(testing::Message() << c.name << " mode " << mode << " flags " << flags);
                IntraArea<uint8_t> area(c.size, c.size, Geometry::LeftEdge);
                area.Fill(rng, 0);
                std::vector<uint8_t> snap = area.Snapshot();
                const std::vector<uint8_t> before = area.Samples();
                // Plane needs 0x23, for example: with flags 0x22 the masked value is 0x22, so a
                // refusal is expected.
                const bool ok = (flags & c.needs(mode)) == c.needs(mode);
                // The offset skips the row above and the left column. The model runs only for
                // accepted modes, as a refused one has no expected samples.
                if (ok) c.model(snap.data() + 1 + area.Stride(), area.Stride(), mode, flags);
                area.Protect(Missing(flags));
                EXPECT_EQ(c.fn(area.block(), area.pitch(), mode, flags), ok ? StatusOk : StatusMissingNeighbour);
                if (!ok) {
                    // A refusal must come before the first write.
                    EXPECT_EQ(area.Samples(), before);
                    continue;
                }
                for (int y = 0; y < c.size; ++y)
                    for (int x = 0; x < c.size; ++x)
                        ASSERT_EQ(area.at(x, y), snap[static_cast<size_t>(x + 1 + (y + 1) * area.Stride())]) << x << "," << y;
            }
}

// The templates over any sample type give the model's samples for 8-bit input,
// and the 4:2:2 chroma height follows the standard's formulas.
TEST(PredictIntra16x16AndChroma, TemplatesAgainstModel) {
    Rng rng(0x1617);
    for (int mode = 0; mode < 4; ++mode)
        for (uint32_t flags : {0x00u, 0x01u, 0x02u, 0x23u}) {
            IntraArea<uint16_t> wide(16, 16, Geometry::LeftEdge);
            wide.Fill(rng, 0);
            // The 8-bit twin is filled by a cast, which loses nothing only as long as the wide
            // samples stay at or below 255.
            IntraArea<uint8_t> narrow(16, 16, Geometry::LeftEdge);
            for (int y = -1; y < 16; ++y)
                for (int x = -1; x < 16; ++x) narrow.at(x, y) = static_cast<uint8_t>(wide.at(x, y));
            const uint32_t need16 = Intra16x16Needs(static_cast<Intra16x16Mode>(mode));
            if ((flags & need16) == need16) {
                // This template takes inverted flags, true where the above or left neighbours are
                // missing. 128 and 255 are the middle and the largest 8-bit values, which keeps
                // the result comparable with the 8-bit model.
                PredictIntra16x16<uint16_t>(static_cast<Intra16x16Mode>(mode), wide.block(), wide.pitch(),
                                            !(flags & 1), !(flags & 2), 128, 255);
                ref::PredictIntra16x16_8u(narrow.block(), narrow.pitch(), mode, flags);
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x) ASSERT_EQ(wide.at(x, y), narrow.at(x, y)) << mode << " " << flags;
            }
            const uint32_t needC = ChromaNeeds(static_cast<ChromaMode>(mode));
            // Comes after the 16x16 part on purpose: the same mode number has different needs
            // there, so skipping earlier would drop valid 16x16 cases.
            if ((flags & needC) != needC) continue;
            for (int height : {8, 16}) {
                // Prediction overwrites the block, so each height starts from newly filled areas.
                IntraArea<uint16_t> w(8, height, Geometry::LeftEdge);
                w.Fill(rng, 0);
                IntraArea<uint8_t> n(8, height, Geometry::LeftEdge);
                for (int y = -1; y < height; ++y)
                    for (int x = -1; x < 8; ++x) n.at(x, y) = static_cast<uint8_t>(w.at(x, y));
                // The height is a template argument and must be a constant, hence one call for
                // each value.
                if (height == 8) PredictChroma<uint16_t, 8>(static_cast<ChromaMode>(mode), w.block(), w.pitch(), flags, 128, 255);
                else PredictChroma<uint16_t, 16>(static_cast<ChromaMode>(mode), w.block(), w.pitch(), flags, 128, 255);
                ref::PredictChroma_8u(n.block(), n.pitch(), mode, flags, height);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < 8; ++x) ASSERT_EQ(w.at(x, y), n.at(x, y)) << mode << " " << flags << " " << height;
            }
        }
}

TEST(PredictIntra16x16AndChroma, KnownAnswers) {
    // Plane: M, T0..T7 and the left column 0, T8..T15 255 (H = 9180, V = 0).
    IntraArea<uint8_t> area(16, 16, Geometry::LeftEdge);
    // x < 8 includes x = -1, so the corner is 0 as well.
    for (int x = -1; x < 16; ++x) area.at(x, -1) = x < 8 ? 0 : 255;
    for (int y = 0; y < 16; ++y) area.at(-1, y) = 0;
    ASSERT_EQ(zvoiPredictIntra_16x16_H264_8u_C1IR(area.block(), area.pitch(), 3, 0x23), StatusOk);
    // b = (5 x 9180 + 32) >> 6 = 717 and a = 16 x 255 = 4080, so a sample is (4096 + 717 x (x -
    // 7)) >> 5. That gives 511 >> 5 = 15 at x = 2 and 128 at x = 7. At x = 0 the sum is negative
    // and clips to 0, and at x = 13 the result 262 clips to 255.
    const uint8_t row[16] = {0, 0, 15, 38, 60, 83, 105, 128, 150, 172, 195, 217, 240, 255, 255, 255};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(area.at(x, y), row[x]) << x << "," << y;
    // DC rules with one or no neighbour.
    for (int y = 0; y < 16; ++y) area.at(-1, y) = static_cast<uint8_t>(y);
    ASSERT_EQ(zvoiPredictIntra_16x16_H264_8u_C1IR(area.block(), area.pitch(), 2, 0x02), StatusOk);
    // The left column 0 to 15 sums to 120, so the result is 8.
    EXPECT_EQ(area.at(5, 5), (120 + 8) >> 4);
    // 0x40 names neither the row above nor the left column, so the middle value is used.
    ASSERT_EQ(zvoiPredictIntra_16x16_H264_8u_C1IR(area.block(), area.pitch(), 2, 0x40), StatusOk);
    EXPECT_EQ(area.at(15, 15), 128);
    ASSERT_EQ(zvoiPredictIntra_16x16_H264_8u_C1IR(area.block(), area.pitch(), 2, 0x01), StatusOk);
    // The row above still holds eight samples of 255: (2040 + 8) >> 4 = 128.
    EXPECT_EQ(area.at(0, 0), (8 * 255 + 8) >> 4);
    // Chroma DC with above only: left quadrants (ST0 + 2) >> 2, right (ST1 + 2) >> 2.
    IntraArea<uint8_t> c(8, 8, Geometry::LeftEdge);
    // The sums are 40 and 200, giving 42 >> 2 = 10 and 202 >> 2 = 50.
    for (int x = 0; x < 8; ++x) c.at(x, -1) = static_cast<uint8_t>(x < 4 ? 10 : 50);
    ASSERT_EQ(zvoiPredictIntraChroma8x8_H264_8u_C1IR(c.block(), c.pitch(), 0, 0x01), StatusOk);
    // A sample of the lower left quadrant, which falls back to the row above because the left
    // column is missing.
    EXPECT_EQ(c.at(0, 7), 10);
    EXPECT_EQ(c.at(7, 0), 50);
    ASSERT_EQ(zvoiPredictIntraChroma8x8_H264_8u_C1IR(c.block(), c.pitch(), 0, 0x40), StatusOk);
    EXPECT_EQ(c.at(3, 3), 128);
}

TEST(PredictIntra16x16AndChroma, Checks) {
    IntraArea<uint8_t> area(16, 16, Geometry::LeftEdge);
    Rng rng(3);
    area.Fill(rng, 0);
    const std::vector<uint8_t> before = area.Samples();
    struct Check {
        StatusCode (*fn)(uint8_t*, int32_t, int32_t, NeighbourAvailability);
        bool null;
        int32_t pitch, mode;
        uint32_t flags;
        StatusCode want;
    };
    const int32_t p = area.pitch();
    // Rows with several faults fix the order for chroma: null pointer, then pitch, then mode. A
    // pitch of 7 is smaller than the block width of 8. In the last row the flags 0x43 lack only
    // the corner, which plane needs.
    const Check checks[] = {
        {zvoiPredictIntra_16x16_H264_8u_C1IR, true, p, 9, 0x63, StatusNullPointer},
        {zvoiPredictIntra_16x16_H264_8u_C1IR, false, p, 4, 0x63, StatusOutOfRange},
        {zvoiPredictIntra_16x16_H264_8u_C1IR, false, p, -1, 0x63, StatusOutOfRange},
        {zvoiPredictIntra_16x16_H264_8u_C1IR, false, p, 3, 0x03, StatusMissingNeighbour},
        {zvoiPredictIntra_16x16_H264_8u_C1IR, false, p, 0, 0x62, StatusMissingNeighbour},
        {zvoiPredictIntra_16x16_H264_8u_C1IR, false, p, 1, 0x61, StatusMissingNeighbour},
        {zvoiPredictIntraChroma8x8_H264_8u_C1IR, true, 7, 9, 0x63, StatusNullPointer},
        {zvoiPredictIntraChroma8x8_H264_8u_C1IR, false, 7, 9, 0x63, StatusBadPitch},
        {zvoiPredictIntraChroma8x8_H264_8u_C1IR, false, -p, 0, 0x63, StatusBadPitch},
        {zvoiPredictIntraChroma8x8_H264_8u_C1IR, false, p, 4, 0x63, StatusOutOfRange},
        {zvoiPredictIntraChroma8x8_H264_8u_C1IR, false, p, -1, 0x63, StatusOutOfRange},
        {zvoiPredictIntraChroma8x8_H264_8u_C1IR, false, p, 2, 0x62, StatusMissingNeighbour},
        {zvoiPredictIntraChroma8x8_H264_8u_C1IR, false, p, 1, 0x61, StatusMissingNeighbour},
        {zvoiPredictIntraChroma8x8_H264_8u_C1IR, false, p, 3, 0x43, StatusMissingNeighbour},
    };
    for (const Check& c : checks) {
        EXPECT_EQ(c.fn(c.null ? nullptr : area.block(), c.pitch, c.mode, c.flags), c.want) << c.mode << " " << c.flags;
        // Checked after every row, because a refused call must not write a single sample.
        EXPECT_EQ(area.Samples(), before);
    }
    // The 16x16 export accepts any pitch.
    uint8_t small[17 * 18] = {};
    // Pitch 17 leaves room for one border column and the 16 samples of a row; with no flags set,
    // DC reads no neighbour.
    EXPECT_EQ(zvoiPredictIntra_16x16_H264_8u_C1IR(small + 17 + 1, 17, 2, 0), StatusOk);
}

}  // namespace
}  // namespace zvopix::test
