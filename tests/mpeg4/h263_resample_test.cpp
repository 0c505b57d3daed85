// H.263 reference picture resampling: the worked pictures (a one-sample shift
// in clip and black modes, the doubling at both accuracies, the large doubling
// whose terms pass 32 bits), random warps against the model over the layouts,
// and the refusals.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/block_operands.h"
#include "tests/support/ref_h263_resample.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// A 4:2:0 picture of three guarded planes in one layout.
struct Picture {
    // Chroma has half the luma width and height, so the sizes passed in need to be even.
    Picture(const Layout& l, int w, int h)
        : y(LayoutPlane(l, w, h)), cb(LayoutPlane(l, w / 2, h / 2)), cr(LayoutPlane(l, w / 2, h / 2)) {}
    Plane<uint8_t> y, cb, cr;
    bool GuardsIntact() const { return y.GuardsIntact() && cb.GuardsIntact() && cr.GuardsIntact(); }
};

// Spreads two pictures over the long parameter list, so that the tests name just sizes, warp and
// modes.
StatusCode Resample(const Picture& s, int sw, int sh, Picture& d, int dw, int dh, const int16_t* warp, int32_t accuracy,
               int32_t rounding, int32_t mode, const int32_t* colour) {
    return zvoiResample_H263_8u_P3R(s.y.base(), s.y.pitch(), sw, sh, s.cb.base(), s.cb.pitch(), s.cr.base(),
                                    s.cr.pitch(), d.y.base(), d.y.pitch(), dw, dh, d.cb.base(), d.cb.pitch(),
                                    d.cr.base(), d.cr.pitch(), warp, accuracy, rounding, mode, colour);
}

// Copies one row sample by sample, which leaves out whatever padding the pitch adds.
std::vector<uint8_t> RowOf(const Plane<uint8_t>& p, int y) {
    std::vector<uint8_t> out;
    for (int x = 0; x < p.width(); ++x) out.push_back(p.at(x, y));
    return out;
}

// The worked pictures share this one layout; the model test walks the whole set instead.
const Layout kPlain{Edge::High, +1, 0, 0};

// Luma rises by 10 a column and levels off at 250 from column 26, since 260 would not fit in a
// byte. Cb varies across and Cr down, so an exchange of planes or axes shows in the values.
void Ramp(Picture& p) {
    for (int y = 0; y < p.y.height(); ++y)
        for (int x = 0; x < p.y.width(); ++x) p.y.at(x, y) = static_cast<uint8_t>(x < 26 ? 10 * x : 250);
    for (int y = 0; y < p.cb.height(); ++y)
        for (int x = 0; x < p.cb.width(); ++x) {
            // Both chroma planes have the same size, so one loop fills them.
            p.cb.at(x, y) = static_cast<uint8_t>(100 + 10 * x);
            p.cr.at(x, y) = static_cast<uint8_t>(50 + y);
        }
}

// With equal sizes and no warp each output position falls on a source sample, so neither the
// accuracy nor the rounding may change anything. Mode 1 also shows that a null colour is accepted
// when the mode does not use it.
TEST(ResampleH263, ZeroWarpReproducesThePicture) {
    const int16_t zero[8] = {};
    Rng rng(kDefaultSeed);
    Picture s(kPlain, 12, 8), d(kPlain, 12, 8);
    s.y.Fill(rng, 0, 255);
    s.cb.Fill(rng, 0, 255);
    s.cr.Fill(rng, 0, 255);
    for (int32_t accuracy : {0, 1})
        for (int32_t rounding : {0, 1}) {
            ASSERT_EQ(Resample(s, 12, 8, d, 12, 8, zero, accuracy, rounding, 1, nullptr), StatusOk);
            EXPECT_EQ(d.y.Samples(), s.y.Samples());
            EXPECT_EQ(d.cb.Samples(), s.cb.Samples());
            EXPECT_EQ(d.cr.Samples(), s.cr.Samples());
        }
}

TEST(ResampleH263, OneSampleShift) {
    // Warp entries count half samples: 2 moves luma by one whole sample and chroma by half a
    // sample.
    const int16_t warp[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    Picture s(kPlain, 8, 4), d(kPlain, 8, 4);
    Ramp(s);
    // In mode 0 a negative first colour asks for clipping, so this must give the same picture as
    // mode 3.
    const int32_t negativeY[3] = {-1, 7, 7};
    for (int32_t mode : {3, 4, -1, 0}) {
        ASSERT_EQ(Resample(s, 8, 4, d, 8, 4, warp, 1, 1, mode, negativeY), StatusOk);
        // The last output would read column 8 of an 8-wide source and repeats column 7 instead,
        // giving 70 twice.
        EXPECT_EQ(RowOf(d.y, 0), (std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 70})) << "mode " << mode;
        // Chroma lands midway between samples: (100 + 110 + 1) >> 1 = 105. At the right edge 130
        // is averaged with itself.
        EXPECT_EQ(RowOf(d.cb, 0), (std::vector<uint8_t>{105, 115, 125, 130})) << "mode " << mode;
    }
    ASSERT_EQ(Resample(s, 8, 4, d, 8, 4, warp, 1, 1, 1, nullptr), StatusOk);
    // Mode 1 takes outside samples as black, 16 in luma and 128 in chroma. The last luma sample is
    // therefore 16, and the last Cb sample is (130 + 128 + 1) >> 1 = 129.
    EXPECT_EQ(RowOf(d.y, 0), (std::vector<uint8_t>{10, 20, 30, 40, 50, 60, 70, 16}));
    EXPECT_EQ(RowOf(d.cb, 0), (std::vector<uint8_t>{105, 115, 125, 129}));
    const int32_t colour[3] = {300, 128, -5};  // taken as 255, 128, 0
    ASSERT_EQ(Resample(s, 8, 4, d, 8, 4, warp, 1, 1, 0, colour), StatusOk);
    EXPECT_EQ(d.y.at(7, 0), 255);  // source column 8, outside
    // Row 0 of Cr is 50 throughout, and the neighbour outside is the clamped 0, so the result is
    // 25.
    EXPECT_EQ(d.cr.at(3, 0), (50 + 0 + 1) >> 1);
}

// Output x reads source position x / 2 - 1/4. Output 1 is at 0.25, which gives 2.5 and rounds to
// 3; output 2 is at 0.75, giving 7.5 and so 8. Position -0.25 is clipped to column 0.
TEST(ResampleH263, DoublingAtBothAccuracies) {
    const int16_t zero[8] = {};
    Picture s(kPlain, 8, 4), d(kPlain, 16, 8);
    Ramp(s);
    ASSERT_EQ(Resample(s, 8, 4, d, 16, 8, zero, 1, 1, 3, nullptr), StatusOk);
    EXPECT_EQ(RowOf(d.y, 0),
              (std::vector<uint8_t>{0, 3, 8, 13, 18, 23, 28, 33, 38, 43, 48, 53, 58, 63, 68, 70}));
    // Accuracy 0 rounds positions to half samples first: 0.25 becomes 0.5 and gives 5, and 0.75
    // becomes 1 and gives 10.
    ASSERT_EQ(Resample(s, 8, 4, d, 16, 8, zero, 0, 1, 3, nullptr), StatusOk);
    EXPECT_EQ(RowOf(d.y, 0), (std::vector<uint8_t>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 70}));
    // Every row of the ramp is the same, so the rows of the average of rows 0 and 1 too.
    EXPECT_EQ(RowOf(d.y, 1), RowOf(d.y, 0));
}

// The ramp is the same in each row, so the small doubling's values must return at the left, the
// last row must equal the first and the right end must sit on the 250 plateau. A term that
// overflowed far from the origin would break one of these.
TEST(ResampleH263, LargeDoublingTermsPass32Bits) {
    const int16_t zero[8] = {};
    Picture s(kPlain, 1024, 576), d(kPlain, 2048, 1152);
    Ramp(s);
    ASSERT_EQ(Resample(s, 1024, 576, d, 2048, 1152, zero, 1, 1, 3, nullptr), StatusOk);
    const std::vector<uint8_t> row = RowOf(d.y, 0), last = RowOf(d.y, 1151);
    EXPECT_EQ(std::vector<uint8_t>(row.begin(), row.begin() + 6), (std::vector<uint8_t>{0, 3, 8, 13, 18, 23}));
    EXPECT_EQ(last, row);
    EXPECT_EQ(row[2047], 250);
}

TEST(ResampleH263, MatchesModelInEveryLayout) {
    uint64_t seed = kDefaultSeed;
    struct Size {
        int sw, sh, dw, dh;
    };
    // Equal size, enlargement and reduction are covered, with scale factors that are not powers of
    // two among them, such as 16 to 22.
    const Size sizes[] = {{8, 4, 8, 4}, {16, 8, 22, 10}, {20, 12, 10, 6}, {12, 12, 36, 20}, {34, 18, 30, 14}};
    for (const Layout& l : StandardLayouts())
        for (const Size& sz : sizes)
            for (int32_t mode : {0, 1, 2, 3}) {
                ++seed;
                SCOPED_TRACE(testing::Message() << sz.sw << "x" << sz.sh << " to " << sz.dw << "x" << sz.dh
                                                << " mode " << mode << " seed " << seed);
                Rng rng(seed);
                // The destination layout lies three places further on in the list, modulo six, so
                // it differs from the source layout.
                Picture s(l, sz.sw, sz.sh), d(StandardLayouts()[(&l - &StandardLayouts()[0] + 3) % 6], sz.dw, sz.dh);
                // The destination is filled too, so that samples left unwritten differ from the
                // model.
                for (Plane<uint8_t>* p : {&s.y, &s.cb, &s.cr, &d.y, &d.cb, &d.cr}) p->Fill(rng, 0, 255);
                int16_t warp[8];
                // One seed in three allows warps up to 30000, which can push positions far outside
                // the source and exercise the border handling; the others stay within 12, or six
                // samples.
                const int spread = seed % 3 == 0 ? 30000 : 12;
                for (int16_t& w : warp) w = static_cast<int16_t>(rng.Range(-spread, spread));
                // Both flags come from the low bits of the seed, so the traced seed is enough to
                // rebuild the case.
                const int32_t accuracy = static_cast<int32_t>(seed & 1), rounding = static_cast<int32_t>((seed >> 1) & 1);
                // The chroma colours 20 and 230 differ from the fixed 16 and 128, so taking the
                // wrong mode shows up.
                const int32_t colour[3] = {static_cast<int32_t>(rng.Range(0, 255)), 20, 230};
                // The model knows no modes, just one fill per plane with -1 for clipping. Mode 0
                // maps to the colour, 1 to 16, 128, 128, 2 to 128 in each plane, and 3 to -1.
                const int32_t fill[3] = {mode == 0 ? colour[0] : mode == 1 ? 16 : mode == 2 ? 128 : -1,
                                         mode == 0 ? 20 : mode == 3 ? -1 : 128, mode == 0 ? 230 : mode == 3 ? -1 : 128};
                // Each chroma plane has a quarter of the luma samples: 22x10 has 220, and its 11x5
                // chroma has 55.
                std::vector<uint8_t> ey(static_cast<size_t>(sz.dw) * sz.dh), ecb(ey.size() / 4), ecr(ey.size() / 4);
                uint8_t* const outs[3] = {ey.data(), ecb.data(), ecr.data()};
                const int32_t pitches[3] = {sz.dw, sz.dw / 2, sz.dw / 2};
                RefResample_H263({{s.y.base(), s.cb.base(), s.cr.base()}, {s.y.pitch(), s.cb.pitch(), s.cr.pitch()}},
                                 sz.sw, sz.sh, outs, pitches, sz.dw, sz.dh, warp, accuracy, rounding, fill);
                ASSERT_EQ(Resample(s, sz.sw, sz.sh, d, sz.dw, sz.dh, warp, accuracy, rounding, mode, colour), StatusOk);
                ASSERT_EQ(d.y.Samples(), ey);
                ASSERT_EQ(d.cb.Samples(), ecb);
                ASSERT_EQ(d.cr.Samples(), ecr);
                ASSERT_TRUE(d.GuardsIntact());
            }
}

TEST(ResampleH263, RefusalsWriteNothing) {
    const int16_t warp[8] = {};
    const int32_t colour[3] = {1, 2, 3};
    struct Case {
        int nullOperand;  // -1 none, 0..6 the seven pointers, 7 the colour
        int sw, sh, dw, dh, mode;
        StatusCode status;
    };
    // The cases also fix the order of checks. A null plane wins over a bad width of 3, but a bad
    // width of 7 wins over a null colour, which is reported once the sizes are good and mode 0
    // needs it.
    const Case cases[] = {
        {0, 8, 8, 8, 8, 1, StatusNullPointer},  {3, 8, 8, 8, 8, 1, StatusNullPointer},
        {6, 8, 8, 8, 8, 1, StatusNullPointer},  {5, 3, 8, 8, 8, 1, StatusNullPointer},
        {-1, 2, 8, 8, 8, 1, StatusBadSize},     {-1, 8, 5, 8, 8, 1, StatusBadSize},
        {-1, 8, 8, 6, 3, 1, StatusBadSize},     {-1, 8, 8, 9, 8, 1, StatusBadSize},
        {7, 8, 8, 7, 8, 0, StatusBadSize},      {7, 8, 8, 8, 8, 0, StatusNullPointer},
    };
    Picture s(kPlain, 8, 8), d(kPlain, 8, 8);
    for (const Case& c : cases) {
        // Refilled for each case, so one case cannot hide a write made by another.
        for (Plane<uint8_t>* p : {&d.y, &d.cb, &d.cr}) p->FillValue(77);
        // Returns null for the chosen operand and the pointer itself otherwise, keeping its type.
        // Operands are numbered in call order: source planes 0 to 2, destination planes 3 to 5,
        // warp 6, colour 7.
        auto ptr = [&](int i, auto* v) { return c.nullOperand == i ? nullptr : v; };
        EXPECT_EQ(zvoiResample_H263_8u_P3R(ptr(0, s.y.base()), 8, c.sw, c.sh, ptr(1, s.cb.base()), 4,
                                           ptr(2, s.cr.base()), 4, ptr(3, d.y.base()), 8, c.dw, c.dh,
                                           ptr(4, d.cb.base()), 4, ptr(5, d.cr.base()), 4, ptr(6, warp), 1, 0, c.mode,
                                           ptr(7, colour)),
                  c.status);
        EXPECT_EQ(d.y.Samples(), std::vector<uint8_t>(64, 77));
        EXPECT_EQ(d.cb.Samples(), std::vector<uint8_t>(16, 77));
        EXPECT_EQ(d.cr.Samples(), std::vector<uint8_t>(16, 77));
    }
}

}  // namespace
}  // namespace zvopix::test
