#include <gtest/gtest.h>

#include <vector>

#include "h264/inter/expand_plane.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_weight.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// A frame inside a padded area with `extra` guard columns on the right of the
// margin; frame() points at sample (0, 0).
struct PaddedFrame {
    PaddedFrame(int w, int h, int margin, int extra, Rng& rng)
        : width(w), height(h), margin(margin), area(w + 2 * margin + extra, h + 2 * margin) {
        area.Fill(rng, 0, 255);
    }
    uint8_t* frame() const { return &area.at(margin, margin); }
    std::vector<uint8_t> Samples() const { return area.Samples(); }
    int width, height, margin;
    Plane<uint8_t> area;
};

// Every mode on small and odd-shaped frames: the frame-mode area equals the
// clamp model; the field modes write their own parity only and leave the frame.
TEST(ExpandPlaneH264, AllModesMatchClampModel) {
    const int shapes[][3] = {{4, 2, 2}, {4, 2, 1}, {4, 2, 3}, {1, 2, 5}, {7, 6, 3}, {33, 8, 17}, {16, 4, 16}};
    uint64_t seed = kDefaultSeed;
    for (const auto& s : shapes)
        for (int mode = 0; mode < 3; ++mode) {
            Rng rng(++seed);
            SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " margin " << s[2] << " mode " << mode << " seed "
                                            << seed);
            PaddedFrame f(s[0], s[1], s[2], 5, rng);
            std::vector<uint8_t> expected = f.Samples();
            const int32_t areaPitch = f.area.width();
            RefExpandPlane_8u(f.frame(), f.area.pitch(), s[0], s[1], s[2], mode, expected.data(), areaPitch);
            ASSERT_EQ(zvoiExpandPlane_H264_8u_C1R(f.frame(), s[0], s[1], f.area.pitch(), s[2], mode), StatusOk);
            EXPECT_EQ(f.Samples(), expected);
            EXPECT_TRUE(f.area.GuardsIntact());
        }
}

// Mode 1 and mode 2 with margin 3 on a 4 x 2 frame, row by row, and mode 1 with
// margin 1 (no row above).
TEST(ExpandPlaneH264, FieldModesWriteTheirRows) {
    const int w = 4, h = 2;
    Rng rng;
    const auto rowsChanged = [&](int margin, int mode) {
        PaddedFrame f(w, h, margin, 0, rng);
        const std::vector<uint8_t> before = f.Samples();
        EXPECT_EQ(zvoiExpandPlane_H264_8u_C1R(f.frame(), w, h, f.area.pitch(), margin, mode), StatusOk);
        const std::vector<uint8_t> after = f.Samples();
        std::vector<int> rows;
        const int aw = f.area.width();
        for (int r = 0; r < f.area.height(); ++r)
            for (int c = 0; c < aw; ++c)
                if (before[static_cast<size_t>(r * aw + c)] != after[static_cast<size_t>(r * aw + c)]) {
                    rows.push_back(r - margin);
                    break;
                }
        return rows;
    };
    EXPECT_EQ(rowsChanged(3, 1), (std::vector<int>{-2, 0, 2, 4}));  // rows 0 and 2 in their side margins
    EXPECT_EQ(rowsChanged(3, 2), (std::vector<int>{-3, -1, 1, 3}));
    EXPECT_EQ(rowsChanged(1, 1), (std::vector<int>{0, 2}));
}

TEST(ExpandPlaneH264, RefusalsWriteNothing) {
    struct Case {
        bool null;
        int32_t w, h, margin, mode;
        StatusCode expected;
    };
    const Case cases[] = {
        {true, 4, 2, 2, 0, StatusNullPointer}, {false, 4, 3, 2, 0, StatusBadSize},  {false, 4, 0, 2, 0, StatusBadSize},
        {false, 4, -2, 2, 0, StatusBadSize},   {false, 0, 2, 2, 0, StatusBadSize},  {false, -4, 2, 2, 0, StatusBadSize},
        {false, 4, 2, -1, 0, StatusBadSize},   {false, 4, 2, -1, 7, StatusBadSize}, {false, 4, 2, 0, 5, StatusOk},
        {false, 4, 2, 8, 3, StatusBadArgument}, {false, 4, 2, 8, -1, StatusBadArgument},
    };
    Rng rng;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " margin " << c.margin << " mode " << c.mode);
        PaddedFrame f(4, 2, 8, 0, rng);
        const std::vector<uint8_t> before = f.Samples();
        EXPECT_EQ(zvoiExpandPlane_H264_8u_C1R(c.null ? nullptr : f.frame(), c.w, c.h, f.area.pitch(), c.margin, c.mode),
                  c.expected);
        EXPECT_EQ(f.Samples(), before);
    }
}

}  // namespace
}  // namespace zvopix::test
