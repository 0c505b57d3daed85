/*
 * Tests a call that shrinks a packed 4:2:2 picture by 2, 4 or 8, converts it to 16-bit RGB and
 * rotates it. Check compares it with a reference model on guarded pictures over many sizes and
 * settings. Flat gives the pixel for a uniform colour and serves both as a colour test and as the
 * yardstick of the averaging-order test. The others show which source bytes sampling depends on,
 * which kernel each zoom selects, and in which order bad arguments are reported.
 */
#include <gtest/gtest.h>

#include <vector>

#include "postproc/resize_cc_rotate.h"
#include "tests/support/plane.h"
#include "tests/support/ref_color_convert.h"
#include "zvopix/postproc.h"

namespace {

using zvopix::test::Edge;
using zvopix::test::Layout;
using zvopix::test::Plane;
using zvopix::test::Rng;
using zvopix::test::StandardLayouts;

// Pitches are in bytes for both planes, although the destination samples are 16 bits wide.
StatusCode Resize(const Plane<uint8_t>& src, int w, int h, Plane<uint16_t>& dst, int zoom, int interpolation,
                  int format, int rotation) {
    return zvoiResizeCCRotate_8u_C2R(src.base(), src.pitch(), {w, h}, dst.base(), dst.pitch(), zoom, interpolation,
                                     format, rotation);
}

// Runs one case against the model; the source holds exactly the rows and bytes
// the reduction may read, against an inaccessible page.
void Check(int w, int h, int zoom, int interpolation, int format, int rotation, const Layout& l, Rng& rng) {
    // The division drops columns and rows that do not fill a block: w = 23 at zoom 4 gives 5
    // columns, so the source is 2 * 4 * 5 = 40 bytes wide and not 46. Reading an ignored pixel
    // would leave the plane.
    const int cols = w / zoom, rows = h / zoom;
    const int usedBytes = 2 * zoom * cols, usedRows = zoom * rows;
    Plane<uint8_t> src(usedBytes, usedRows, l.pitchSign * (usedBytes + l.extraPitch), l.edge, l.misalign);
    src.Fill(rng, 0, 255);
    // Rotations 1 and 2 swap the sides of the output; 0 and 3 keep them.
    const bool turned = rotation == 1 || rotation == 2;
    const int dcols = turned ? rows : cols, drows = turned ? cols : rows;
    // The masks keep pitch and start address even, as 16-bit samples require: the extra pitch
    // becomes 0, 4, 8 or 12 bytes and the misalignment 0 or 2.
    Plane<uint16_t> dst(dcols, drows, l.pitchSign * (2 * dcols + 2 * (l.extraPitch & 6)),
                        l.edge == Edge::Low ? Edge::High : Edge::Low, l.misalign & 2);
    dst.Fill(rng, 0, 65535);
    std::vector<uint16_t> model = dst.Samples();
    const std::vector<uint8_t> plain = src.Samples();
    zvopix::test::RefResizeCCRotate(plain.data(), usedBytes, w, h, model.data(), 2 * dcols, zoom, interpolation,
                                    format, rotation);
    // An odd width or height gives a warning status, not a failure, and the output must still
    // match the model.
    ASSERT_EQ(Resize(src, w, h, dst, zoom, interpolation, format, rotation),
              ((w | h) & 1) ? StatusWarnOddSize : StatusOk);
    ASSERT_EQ(dst.Samples(), model);
    ASSERT_TRUE(dst.GuardsIntact());
}

TEST(ResizeCCRotate, MatchesModelAtEveryZoomInterpolationFormatAndRotation) {
    Rng rng;
    for (int zoom : {2, 4, 8})
        for (int interpolation : {1, 2})
            for (int format : {0, 1})
                for (int rotation = 0; rotation < 4; ++rotation)
                    for (int outCols : {1, 2, 3, 7, 8, 9, 16, 17, 23})
                        for (int outRows : {1, 2, 5}) {
                            const Layout& l = StandardLayouts()[rng.Range(0, 5)];
                            // The random remainder stays below zoom, so w / zoom is outCols again:
                            // at zoom 8, 3 columns come from a width of 24 to 31. This brings in
                            // odd sizes and partly filled blocks.
                            const int w = zoom * outCols + static_cast<int>(rng.Range(0, zoom - 1));
                            const int h = zoom * outRows + static_cast<int>(rng.Range(0, zoom - 1));
                            SCOPED_TRACE(testing::Message() << w << "x" << h << " zoom " << zoom << " interpolation "
                                                            << interpolation << " format " << format << " rotation "
                                                            << rotation);
                            Check(w, h, zoom, interpolation, format, rotation, l, rng);
                        }
}

// Every source byte at the same value: Y, Cb, Cr straight through the matrix.
uint16_t Flat(uint8_t y, uint8_t cb, uint8_t cr, int format, int zoom, int interpolation) {
    std::vector<uint8_t> src;
    // The bytes run Cb Y Cr Y, two pixels in four bytes, and 64 bytes make a row of 32 pixels.
    for (int i = 0; i < 4 * 16; ++i) src.push_back(i % 2 ? y : (i % 4 == 0 ? cb : cr));
    std::vector<uint8_t> rows;
    // Eight rows are the least that zoom 8 accepts. Zoom 2 gives the largest output, 16 x 4, which
    // just fits out at a pitch of 32 bytes.
    for (int r = 0; r < 8; ++r) rows.insert(rows.end(), src.begin(), src.end());
    uint16_t out[16 * 4] = {};
    EXPECT_EQ(zvoiResizeCCRotate_8u_C2R(rows.data(), 64, {32, 8}, out, 32, zoom, interpolation, format, 0), StatusOk);
    return out[0];
}

TEST(ResizeCCRotate, ColourCases) {
    for (int zoom : {2, 4, 8})
        for (int interpolation : {1, 2}) {
            EXPECT_EQ(Flat(16, 128, 128, 0, zoom, interpolation), 0);
            EXPECT_EQ(Flat(235, 128, 128, 0, zoom, interpolation), 0xFFFF);
            // White fills all 16 bits in format 0 and leaves the top bit clear in format 1.
            EXPECT_EQ(Flat(235, 128, 128, 1, zoom, interpolation), 0x7FFF);
            // A format other than 0 and 1 is accepted: Flat expects StatusOk. Black is 0 in both
            // formats, so this does not fix which of them 7 selects.
            EXPECT_EQ(Flat(16, 128, 128, 7, zoom, interpolation), 0);
        }
}

// The pairing order is part of the result: at zoom 4 a row of Y 100 101 102 101
// averages as A(A(100, 102), A(101, 101)) = 101, where pairing neighbours first
// would give A(A(100, 101), A(102, 101)) = 102.
TEST(ResizeCCRotate, CascadeOrder) {
    // If luma 101 and 102 gave the same pixel, the comparison below could not tell the two pairing
    // orders apart.
    ASSERT_NE(Flat(101, 128, 128, 0, 4, 2), Flat(102, 128, 128, 0, 4, 2));
    std::vector<uint8_t> src(64 * 4, 128);
    for (int r = 0; r < 4; ++r)
        for (int p = 0; p < 32; ++p) src[64 * r + 2 * p + 1] = static_cast<uint8_t>(100 + (p % 4 == 2 ? 2 : p % 2));
    uint16_t out[8] = {};
    ASSERT_EQ(zvoiResizeCCRotate_8u_C2R(src.data(), 64, {32, 4}, out, 16, 4, 2, 0, 0), StatusOk);
    for (uint16_t v : out) EXPECT_EQ(v, Flat(101, 128, 128, 0, 4, 2));
}

// Sampling reads only the first row of a block and the first group of a pair.
TEST(ResizeCCRotate, SamplingIgnoresTheRestOfEachBlock) {
    Rng rng;
    for (int zoom : {2, 4, 8}) {
        const int w = 16 * zoom, h = 2 * zoom;
        std::vector<uint8_t> src(static_cast<size_t>(2 * w) * h);
        for (auto& v : src) v = rng.Byte();
        std::vector<uint16_t> before(16 * 2), after(16 * 2);
        ASSERT_EQ(zvoiResizeCCRotate_8u_C2R(src.data(), 2 * w, {w, h}, before.data(), 32, zoom, 1, 0, 0), StatusOk);
        for (int r = 0; r < h; ++r)
            for (int b = 0; b < 2 * w; ++b) {
                // At zoom 2 the first eight bytes of a block's first row yield two output pixels:
                // luma comes from bytes 1 and 5, and both share the chroma of bytes 0 and 2. Bytes
                // 3, 4, 6 and 7 must not matter. XOR with a nonzero value changes each such byte
                // for certain.
                const bool firstRow = r % zoom == 0;
                const int pixel = b / 2, group = b / 4;
                const bool readY = (b & 1) && pixel % zoom == 0;
                const bool readC = !(b & 1) && group % zoom == 0;
                if (!firstRow || !(readY || readC)) src[static_cast<size_t>(r) * 2 * w + b] ^= 0x5A;
            }
        ASSERT_EQ(zvoiResizeCCRotate_8u_C2R(src.data(), 2 * w, {w, h}, after.data(), 32, zoom, 1, 0, 0), StatusOk);
        EXPECT_EQ(before, after) << zoom;
    }
}

TEST(ResizeCCRotate, TableHoldsEveryZoom) {
    EXPECT_EQ(zvopix::ResizeCCRotateKernels[zvopix::ResizeCCRotateSlot(2)], zvopix::ResizeCCRotateZoom2_8u16u);
    EXPECT_EQ(zvopix::ResizeCCRotateKernels[zvopix::ResizeCCRotateSlot(4)], zvopix::ResizeCCRotateZoom4_8u16u);
    EXPECT_EQ(zvopix::ResizeCCRotateKernels[zvopix::ResizeCCRotateSlot(8)], zvopix::ResizeCCRotateZoom8_8u16u);
}

TEST(ResizeCCRotate, ChecksInOrderAndWriteNothing) {
    uint8_t src[256] = {};
    uint16_t dst[64];
    struct Case {
        const char* name;
        StatusCode expected;
        int w, h, zoom, interpolation, rotation;
        bool nullSrc = false;
    };
    // Most cases hold later faults as well, and the earliest check must win: null pointer, size
    // against zoom, zoom value, interpolation, rotation. Zoom 16 on a width of 8 is thus a bad
    // size, not a bad zoom, while zoom 3 is reported ahead of interpolation 0 and rotation 4.
    const Case cases[] = {
        {"null", StatusNullPointer, 8, 8, 16, 0, 4, true},
        {"zoom 16 above w", StatusBadSize, 8, 16, 16, 0, 4},
        {"zoom above h", StatusBadSize, 16, 2, 4, 2, 0},
        {"zoom 3", StatusBadZoomFactor, 8, 8, 3, 0, 4},
        {"zoom 0", StatusBadZoomFactor, 8, 8, 0, 2, 0},
        {"interpolation 0", StatusBadInterpolation, 8, 8, 2, 0, 4},
        {"interpolation 3", StatusBadInterpolation, 8, 8, 2, 3, 0},
        {"rotation 4", StatusBadArgument, 8, 8, 2, 1, 4},
        {"rotation -1", StatusBadArgument, 8, 8, 2, 1, -1},
    };
    for (const Case& c : cases) {
        memset(dst, 0x5C, sizeof dst);
        EXPECT_EQ(zvoiResizeCCRotate_8u_C2R(c.nullSrc ? nullptr : src, 16, {c.w, c.h}, dst, 16, c.zoom,
                                            c.interpolation, 0, c.rotation),
                  c.expected)
            << c.name;
        // Two fill bytes of 0x5C read as one 16-bit sample give 0x5C5C.
        for (uint16_t v : dst) ASSERT_EQ(v, 0x5C5C) << c.name;
    }
    EXPECT_EQ(zvoiResizeCCRotate_8u_C2R(src, 16, {8, 8}, nullptr, 16, 2, 1, 0, 0), StatusNullPointer);
    // w = 12 at zoom 8: four columns ignored, sizes even: no warning.
    EXPECT_EQ(zvoiResizeCCRotate_8u_C2R(src, 24, {12, 8}, dst, 16, 8, 2, 0, 0), StatusOk);
    // Width 5 at zoom 2 leaves one column over, but the warning comes from the odd width and not
    // from the ignored column.
    EXPECT_EQ(zvoiResizeCCRotate_8u_C2R(src, 24, {5, 4}, dst, 16, 2, 2, 0, 0), StatusWarnOddSize);
}

}  // namespace
