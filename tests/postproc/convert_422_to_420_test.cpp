/*
 * Runs the packed and planar 4:2:2 to 4:2:0 conversions with rotation beside a reference model and
 * compares the three output planes sample by sample. ForEachCase walks sizes and rotations and
 * hands each test body a layout and the shared generator. The body fills a source, builds a
 * Destination, runs the model on tightly packed copies, then makes the library call and ends with
 * Expect. The copies have to be taken after the random fill and before the call, or the two sides
 * would start from different bytes. Two more tests pin a hand-worked 2x2 picture and the
 * precedence of the argument checks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_color_convert.h"
#include "zvopix/postproc.h"

namespace {

using zvopix::test::Edge;
using zvopix::test::Layout;
using zvopix::test::Plane;
using zvopix::test::Rng;
using zvopix::test::StandardLayouts;

// Lets planes of the same picture sit at different edges, so a single case exercises both
// settings.
Edge Flip(Edge e) { return e == Edge::Low ? Edge::High : Edge::Low; }

// Destination planes Y, Cb, Cr for a W x H picture (even sizes) turned by `rotation`,
// with a pitch of their own each.
struct Destination {
    Destination(int W, int H, int rotation, const Layout& l, Rng& rng) {
        // Rotations 1 and 2 are the quarter turns, so columns and rows swap. A 34x16 picture with
        // rotation 1 needs a Y plane of 16 columns by 34 rows and chroma planes of 8 by 17.
        const bool turned = rotation == 1 || rotation == 2;
        const int cols[3] = {turned ? H : W, (turned ? H : W) / 2, (turned ? H : W) / 2};
        const int rows[3] = {turned ? W : H, (turned ? W : H) / 2, (turned ? W : H) / 2};
        for (int i = 0; i < 3; ++i) {
            // The 3 * i term keeps the pitches unequal even in relation to the plane widths: with
            // 16 luma columns and no extra pitch they are 16, 11 and 14. A conversion that used
            // one plane's pitch for another would then misplace rows. The mask wraps the start
            // offset into 0 to 7.
            planes[i] =
                std::make_unique<Plane<uint8_t>>(cols[i], rows[i], l.pitchSign * (cols[i] + 3 * i + l.extraPitch),
                                                 i == 1 ? l.edge : Flip(l.edge), (l.misalign + i) & 7);
            // The random bytes go in before the model copy is taken, so both sides start equal and
            // a sample that neither writes still compares equal.
            planes[i]->Fill(rng, 0, 255);
            ptr[i] = planes[i]->base();
            pitch[i] = planes[i]->pitch();
            model[i] = planes[i]->Samples();
            modelPtr[i] = model[i].data();
            // The model's rows have no padding and run downwards, whatever the sign of the real
            // pitch.
            modelPitch[i] = cols[i];
        }
    }
    // A failed ASSERT returns from this method only, not from its caller, which is why the tests
    // call it as their last step.
    void Expect() const {
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(planes[i]->Samples(), model[i]) << "plane " << i;
            ASSERT_TRUE(planes[i]->GuardsIntact()) << "plane " << i;
        }
    }
    // Owns the memory that ptr points into, as model does for modelPtr, so the object has to
    // outlive both the model run and the library call.
    std::unique_ptr<Plane<uint8_t>> planes[3];
    uint8_t* ptr[3];
    int32_t pitch[3];
    std::vector<uint8_t> model[3];
    uint8_t* modelPtr[3];
    int32_t modelPitch[3];
};

// Every width and height of the walk (odd ones, below and above one 16-sample
// step or tile), every rotation, a layout drawn per case.
template <class Body>
void ForEachCase(Body body) {
    // One generator serves the whole walk, so adding or reordering a size changes the data of the
    // cases after it.
    Rng rng;
    for (int w : {2, 3, 5, 16, 17, 18, 30, 33, 34, 40, 64, 66})
        for (int h : {2, 3, 4, 17, 32, 34, 48})
            for (int rotation = 0; rotation < 4; ++rotation) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " rotation " << rotation);
                // Range includes both ends, so the table of layouts needs at least six entries.
                body(w, h, rotation, StandardLayouts()[rng.Range(0, 5)], rng);
            }
}

TEST(Convert422To420, PackedMatchesModel) {
    ForEachCase([](int w, int h, int rotation, const Layout& l, Rng& rng) {
        // An odd last column or row is dropped: w = 17 gives W = 16. The planes are built to the
        // even size while the call still gets the odd one, so using the extra column or row would
        // leave the plane and not merely give a wrong sample.
        const int W = w & ~1, H = h & ~1;
        // Packed 4:2:2 takes two bytes per pixel, hence 2 * W columns; chroma is halved across but
        // present in each row.
        Plane<uint8_t> src(2 * W, H, l.pitchSign * (2 * W + l.extraPitch), l.edge, l.misalign);
        src.Fill(rng, 0, 255);
        Destination dst(W, H, rotation, l, rng);
        const std::vector<uint8_t> plain = src.Samples();
        const zvopix::test::Source422 model{true, {plain.data()}, {2 * W}};
        zvopix::test::RefConvert422To420(model, w, h, dst.modelPtr, dst.modelPitch, rotation);
        // An odd size is a warning and not a refusal: the even part still has to be converted, so
        // the planes are compared after either status.
        ASSERT_EQ(zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(src.base(), src.pitch(), {w, h}, dst.ptr, dst.pitch, rotation),
                  ((w | h) & 1) ? StatusWarnOddSize : StatusOk);
        dst.Expect();
    });
}

TEST(Convert422To420, PlanarMatchesModelWithAPitchPerPlane) {
    ForEachCase([](int w, int h, int rotation, const Layout& l, Rng& rng) {
        const int W = w & ~1, H = h & ~1;
        // Source planes come in the order Cb, Y, Cr, unlike the destination's Y, Cb, Cr, so the
        // full-width plane is at index 1. All three have H rows, since 4:2:2 chroma is not reduced
        // vertically.
        const int cols[3] = {W / 2, W, W / 2};
        std::unique_ptr<Plane<uint8_t>> planes[3];
        const uint8_t* ptr[3];
        int32_t pitch[3];
        std::vector<uint8_t> plain[3];
        zvopix::test::Source422 model{false, {}, {}};
        for (int i = 0; i < 3; ++i) {
            // Pitch, edge and offset vary with the plane index, so each plane has to be walked
            // with its own pitch entry.
            planes[i] = std::make_unique<Plane<uint8_t>>(cols[i], H, l.pitchSign * (cols[i] + 5 * i + l.extraPitch),
                                                         i == 1 ? Flip(l.edge) : l.edge, (l.misalign + 2 * i) & 7);
            planes[i]->Fill(rng, 0, 255);
            ptr[i] = planes[i]->base();
            pitch[i] = planes[i]->pitch();
            plain[i] = planes[i]->Samples();
            // The model keeps plain pointers into these vectors, so they must stay alive and
            // unresized until it has run.
            model.plane[i] = plain[i].data();
            model.pitch[i] = cols[i];
        }
        Destination dst(W, H, rotation, l, rng);
        zvopix::test::RefConvert422To420(model, w, h, dst.modelPtr, dst.modelPitch, rotation);
        ASSERT_EQ(zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R(ptr, pitch, {w, h}, dst.ptr, dst.pitch, rotation),
                  ((w | h) & 1) ? StatusWarnOddSize : StatusOk);
        dst.Expect();
    });
}

// A 2x2 picture: Y 1 2 / 3 4, Cb 10 and 11, Cr 10 and 10.
TEST(Convert422To420, KnownBlockAndCornerPlacements) {
    // Bytes run Cb, Y, Cr, Y, four to a row. Only Cb differs between the rows, so its average
    // shows the rounding while Cr shows that equal values stay as they are.
    const uint8_t src[8] = {10, 1, 10, 2, 11, 3, 10, 4};
    // Indexed by rotation: unchanged, a quarter turn counterclockwise (the right column 2, 4
    // becomes the top row), a quarter turn clockwise (the left column read upwards, 3, 1, becomes
    // the top row), and a half turn.
    const uint8_t expected[4][4] = {{1, 2, 3, 4}, {2, 4, 1, 3}, {3, 1, 4, 2}, {4, 3, 2, 1}};
    for (int rotation = 0; rotation < 4; ++rotation) {
        uint8_t y[4] = {}, cb = 0, cr = 0;
        uint8_t* dst[3] = {y, &cb, &cr};
        const int32_t pitch[3] = {2, 1, 1};
        ASSERT_EQ(zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(src, 4, {2, 2}, dst, pitch, rotation), StatusOk);
        EXPECT_EQ(std::vector<uint8_t>(y, y + 4), std::vector<uint8_t>(expected[rotation], expected[rotation] + 4))
            << rotation;
        EXPECT_EQ(cb, 11);  // (10 + 11 + 1) >> 1
        EXPECT_EQ(cr, 10);
    }
}

// Several cases break two rules at once to fix the precedence: null pointers, pitch arrays
// included, come before the size, and the size before the rotation. Width 1 with rotation 4 has to
// report the size. A bad rotation in turn wins over the odd-size warning, as width 5 with rotation
// -1 shows.
TEST(Convert422To420, ArgumentChecksWriteNothing) {
    uint8_t src[64] = {}, y[64], cb[16], cr[16];
    uint8_t* dst[3] = {y, cb, cr};
    uint8_t* dstNull[3] = {y, nullptr, cr};
    const uint8_t* planes[3] = {src, src, src};
    const uint8_t* planesNull[3] = {src, src, nullptr};
    const int32_t pitch[3] = {8, 4, 4};
    struct Case {
        const char* name;
        StatusCode expected, got;
    };
    // Has to come before the table, because the calls run while the table is being initialised;
    // the loops below only look at the stored results.
    memset(y, 0x5C, sizeof y);
    const Case cases[] = {
        {"packed null src", StatusNullPointer,
         zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(nullptr, 8, {4, 4}, dst, pitch, 0)},
        {"packed null dst", StatusNullPointer,
         zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(src, 8, {4, 4}, nullptr, pitch, 0)},
        {"packed null plane", StatusNullPointer,
         zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(src, 8, {1, 4}, dstNull, pitch, 0)},
        {"packed null pitches", StatusNullPointer,
         zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(src, 8, {1, 4}, dst, nullptr, 0)},
        {"packed w 1", StatusBadSize, zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(src, 8, {1, 4}, dst, pitch, 4)},
        {"packed h 1", StatusBadSize, zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(src, 8, {4, 1}, dst, pitch, 0)},
        {"packed rotation 4", StatusBadArgument, zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(src, 8, {4, 4}, dst, pitch, 4)},
        {"packed rotation -1", StatusBadArgument,
         zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(src, 8, {5, 4}, dst, pitch, -1)},
        {"planar null src", StatusNullPointer,
         zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R(nullptr, pitch, {4, 4}, dst, pitch, 0)},
        {"planar null src plane", StatusNullPointer,
         zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R(planesNull, pitch, {4, 4}, dst, pitch, 0)},
        {"planar null dst plane", StatusNullPointer,
         zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R(planes, pitch, {4, 4}, dstNull, pitch, 0)},
        {"planar null src pitches", StatusNullPointer,
         zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R(planes, nullptr, {1, 4}, dst, pitch, 0)},
        {"planar null dst pitches", StatusNullPointer,
         zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R(planes, pitch, {1, 4}, dst, nullptr, 0)},
        {"planar h 1", StatusBadSize, zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R(planes, pitch, {4, 1}, dst, pitch, 9)},
        {"planar rotation 4", StatusBadArgument,
         zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R(planes, pitch, {4, 4}, dst, pitch, 4)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    for (uint8_t v : y) ASSERT_EQ(v, 0x5C);
}

}  // namespace
