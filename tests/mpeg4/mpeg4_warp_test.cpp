// Sprite and global motion compensation: the luma and chroma warps against the
// sample-by-sample model over random records of 0 to 4 points (reference
// planes flush against inaccessible pages, guarded destinations), the worked
// cases of the sampler and every refusal.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "mpeg4/mpeg4_warp_record.h"
#include "tests/mpeg4/mpeg4_warp_init_test.h"
#include "tests/support/block_operands.h"
#include "tests/support/ref_mpeg4_warp.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// One point on a 48x40 sprite and VOP at the origin.
Init Small() {
    Init i;
    i.points = 1;
    i.sprite = i.vop = {0, 0, 48, 40};
    return i;
}

// A luma (or chroma) reference plane of exactly the record's rectangle against
// an inaccessible page, and a guarded destination, in one layout.
struct Operands {
    Plane<uint8_t> ref, ref2, dst, dst2, want, want2;
    Operands(const Layout& l, int refW, int refH, int w, int h, Rng& rng)
        : ref(LayoutPlane(l, refW, refH)), ref2(LayoutPlane(l, refW, refH)), dst(LayoutPlane(l, w, h)),
          dst2(LayoutPlane(l, w, h)), want(w, h), want2(w, h) {
        ref.Fill(rng, 0, 255);
        ref2.Fill(rng, 0, 255);
    }
};

StatusCode Luma(Operands& o, const PlaneRect& rect, const void* record) {
    return zvoiWarpLuma_MPEG4_8u_C1R(o.ref.base(), o.ref.pitch(), o.dst.base(), o.dst.pitch(), &rect, record);
}
StatusCode Chroma(Operands& o, const PlaneRect& rect, const void* record) {
    return zvoiWarpChroma_MPEG4_8u_P2R(o.ref.base(), o.ref.pitch(), o.ref2.base(), o.ref2.pitch(), o.dst.base(),
                                       o.dst.pitch(), o.dst2.base(), o.dst2.pitch(), &rect, record);
}

// Luma and chroma of `rect` (chroma at half its corner and size) against the model.
void ExpectMatchesModel(const Init& init, const PlaneRect& rect, const Layout& l, Rng& rng, const char* what,
                        int offset = 0) {
    Buffer b;
    ASSERT_EQ(init.Run(b.bytes + offset), StatusOk) << what;
    const SpriteWarpRecord& r = *WarpRecordAt(b.bytes + offset);
    {
        Operands o(l, r.spriteRect.width, r.spriteRect.height, rect.width, rect.height, rng);
        ASSERT_EQ(Luma(o, rect, b.bytes + offset), StatusOk) << what;
        RefWarpLuma(o.ref.base(), o.ref.pitch(), o.want.base(), o.want.pitch(), rect, r);
        EXPECT_EQ(o.dst.Samples(), o.want.Samples()) << what << " luma";
        EXPECT_TRUE(o.dst.GuardsIntact()) << what;
    }
    const PlaneRect c = {rect.x / 2, rect.y / 2, (rect.width + 1) / 2, (rect.height + 1) / 2};
    Operands o(l, r.chromaRect.width, r.chromaRect.height, c.width, c.height, rng);
    ASSERT_EQ(Chroma(o, c, b.bytes + offset), StatusOk) << what;
    RefWarpChroma(o.ref.base(), o.ref.pitch(), o.ref2.base(), o.ref2.pitch(), o.want.base(), o.want.pitch(),
                  o.want2.base(), o.want2.pitch(), c, r);
    EXPECT_EQ(o.dst.Samples(), o.want.Samples()) << what << " Cb";
    EXPECT_EQ(o.dst2.Samples(), o.want2.Samples()) << what << " Cr";
    EXPECT_TRUE(o.dst.GuardsIntact() && o.dst2.GuardsIntact()) << what;
}

TEST(WarpMPEG4, MatchesModelOnRandomRecords) {
    const uint64_t seed = kDefaultSeed + 37;
    printf("seed %llu\n", static_cast<unsigned long long>(seed));
    Rng rng(seed);
    const auto& layouts = StandardLayouts();
    for (int trial = 0; trial < 1200; ++trial) {
        Init i = Small();
        i.points = static_cast<int32_t>(rng.Range(0, 4));
        i.spriteType = i.points == 4 ? 1 : static_cast<int32_t>(rng.Range(0, 1));
        i.accuracy = static_cast<int32_t>(rng.Range(0, 3));
        i.rounding = static_cast<int32_t>(rng.Range(0, 1));
        i.sprite = {static_cast<int32_t>(rng.Range(-9, 9)), static_cast<int32_t>(rng.Range(-9, 9)),
                    static_cast<int32_t>(rng.Range(1, 70)), static_cast<int32_t>(rng.Range(1, 60))};
        i.vop = {static_cast<int32_t>(rng.Range(-4, 20)), static_cast<int32_t>(rng.Range(-4, 20)),
                 static_cast<int32_t>(rng.Range(1, 80)), static_cast<int32_t>(rng.Range(1, 70))};
        const int32_t spread = trial % 3 == 0 ? 3 : 40;
        for (int k = 0; k < 4; ++k) {
            i.du[k] = static_cast<int32_t>(rng.Range(-spread, spread));
            i.dv[k] = static_cast<int32_t>(rng.Range(-spread, spread));
        }
        // The fast sizes inside and across the rectangle's edges, and odd sizes.
        const int shape = static_cast<int>(rng.Range(0, 2));
        const int32_t w = shape == 0 ? 16 : (shape == 1 ? static_cast<int32_t>(rng.Range(1, 24)) : 16);
        const int32_t h = shape == 0 ? 16 : (shape == 1 ? static_cast<int32_t>(rng.Range(1, 24)) : 16);
        const PlaneRect rect = {static_cast<int32_t>(rng.Range(-24, 80)), static_cast<int32_t>(rng.Range(-24, 70)),
                                w, h};
        ExpectMatchesModel(i, rect, layouts[static_cast<size_t>(trial) % layouts.size()], rng, "random record",
                           trial & 1);
        if (HasFailure()) {
            printf("trial %d points %d\n", trial, i.points);
            return;
        }
    }
}

// The block copies of 0 and 1 points give the bytes of the general path: every
// half-sample translation, both roundings, at the rectangle's far edge.
TEST(WarpMPEG4, CopiesMatchTheGeneralPath) {
    Rng rng(kDefaultSeed);
    for (int32_t points : {0, 1})
        for (int32_t du = -1; du <= 1; ++du)
            for (int32_t dv = -1; dv <= 1; ++dv)
                for (int32_t rounding : {0, 1})
                    for (int32_t accuracy : {1, 2, 3})
                        for (int32_t x : {0, 8, 16, 31, 32}) {
                            Init i = Small();
                            i.points = points, i.du[0] = du, i.dv[0] = dv, i.rounding = rounding;
                            i.accuracy = accuracy;
                            ExpectMatchesModel(i, {x, 8, 16, 16}, StandardLayouts()[static_cast<size_t>(x) % 6],
                                               rng, "copy");
                        }
}

// Worked answers of the sampler on a small reference.
TEST(WarpMPEG4, WorkedSamples) {
    Rng rng(kDefaultSeed);
    Plane<uint8_t> ref(48, 40);
    ref.Fill(rng, 0, 255);
    const auto luma = [&](const Init& i, const PlaneRect& rect) {
        Buffer b;
        EXPECT_EQ(i.Run(b.bytes), StatusOk);
        Plane<uint8_t> dst(rect.width, rect.height);
        EXPECT_EQ(zvoiWarpLuma_MPEG4_8u_C1R(ref.base(), ref.pitch(), dst.base(), dst.pitch(), &rect, b.bytes),
                  StatusOk);
        return dst.Samples();
    };
    // 0 points, left of the rectangle: column 0 of the clamped rows; beyond the
    // top-left corner: the corner sample.
    Init still = Small();
    still.points = 0;
    std::vector<uint8_t> got = luma(still, {-20, 36, 4, 6});
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(got[static_cast<size_t>(y * 4 + x)], ref.at(0, y + 36 > 39 ? 39 : y + 36));
    got = luma(still, {-30, -30, 3, 3});
    for (uint8_t v : got) EXPECT_EQ(v, ref.at(0, 0));
    // 1 point, half a sample to the right: the rounding type for GMC, always up
    // for a static sprite.
    for (int32_t type : {0, 1})
        for (int32_t rounding : {0, 1}) {
            Init half = Small();
            half.du[0] = 1, half.spriteType = type, half.rounding = rounding;
            got = luma(half, {4, 4, 16, 16});
            const int down = type == 0 && rounding == 1;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    EXPECT_EQ(got[static_cast<size_t>(y * 16 + x)],
                              (ref.at(4 + x, 4 + y) + ref.at(5 + x, 4 + y) + 1 - down) >> 1);
        }
    // At the far edge (ox + 15 = maxX) the last column averages the edge sample
    // with itself.
    Init edge = Small();
    edge.du[0] = 1;
    got = luma(edge, {32, 4, 16, 16});
    for (int y = 0; y < 16; ++y) EXPECT_EQ(got[static_cast<size_t>(y * 16 + 15)], ref.at(47, 4 + y));
    // 2 and 3 points without trajectories: the co-located samples, clamped.
    for (int32_t points : {2, 3}) {
        Init id = Small();
        id.points = points;
        got = luma(id, {40, 30, 16, 16});
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(got[static_cast<size_t>(y * 16 + x)], ref.at(40 + x > 47 ? 47 : 40 + x, 30 + y > 39 ? 39 : 30 + y));
    }
    Buffer b;
    // A block of height 0 or width -1 writes nothing.
    for (const PlaneRect& empty : {PlaneRect{0, 0, 16, 0}, PlaneRect{0, 0, -1, 8}}) {
        Plane<uint8_t> dst(16, 16);
        dst.FillValue(0x77);
        ASSERT_EQ(edge.Run(b.bytes), StatusOk);
        EXPECT_EQ(zvoiWarpLuma_MPEG4_8u_C1R(ref.base(), ref.pitch(), dst.base(), dst.pitch(), &empty, b.bytes),
                  StatusOk);
        EXPECT_EQ(zvoiWarpChroma_MPEG4_8u_P2R(ref.base(), ref.pitch(), ref.base(), ref.pitch(), dst.base(),
                                              dst.pitch(), dst.base(), dst.pitch(), &empty, b.bytes),
                  StatusOk);
        EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(256, 0x77));
    }
}

// Perspective records whose denominator vanishes or whose quotients leave 32
// bits read only samples inside the rectangle (the planes sit against
// inaccessible pages) and match the model.
TEST(WarpMPEG4, DegeneratePerspective) {
    Rng rng(kDefaultSeed);
    const double kCases[][10] = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},            // 0 / 0
        {1, 0, 5, 0, 1, -5, 0, 0, 0, 0},           // x / 0
        {1e300, 0, 0, -1e300, 0, 0, 0, 0, 1, 1},   // beyond 32 bits
        {1, 2, 3, 4, 5, 6, 1, -1, 1, 0},           // denominator crossing zero
    };
    for (const auto& coefficients : kCases)
        for (const Layout& l : StandardLayouts()) {
            Init i = Small();
            i.points = 4, i.spriteType = 1;
            Buffer b;
            ASSERT_EQ(i.Run(b.bytes), StatusOk);
            SpriteWarpRecord& r = *WarpRecordAt(b.bytes);
            memcpy(r.perspective, coefficients, sizeof r.perspective);
            const PlaneRect rect = {-3, 5, 16, 16}, c = {-1, 2, 8, 8};
            Operands o(l, 48, 40, 16, 16, rng);
            ASSERT_EQ(Luma(o, rect, b.bytes), StatusOk);
            RefWarpLuma(o.ref.base(), o.ref.pitch(), o.want.base(), o.want.pitch(), rect, r);
            EXPECT_EQ(o.dst.Samples(), o.want.Samples());
            Operands oc(l, 24, 20, 8, 8, rng);
            ASSERT_EQ(Chroma(oc, c, b.bytes), StatusOk);
            RefWarpChroma(oc.ref.base(), oc.ref.pitch(), oc.ref2.base(), oc.ref2.pitch(), oc.want.base(),
                          oc.want.pitch(), oc.want2.base(), oc.want2.pitch(), c, r);
            EXPECT_EQ(oc.dst.Samples(), oc.want.Samples());
            EXPECT_EQ(oc.dst2.Samples(), oc.want2.Samples());
        }
}

TEST(WarpMPEG4, RefusalsWriteNothing) {
    Rng rng(kDefaultSeed);
    Plane<uint8_t> ref(48, 40);
    ref.Fill(rng, 0, 255);
    Init init = Small();
    Buffer good, untagged, fivePoints;
    ASSERT_EQ(init.Run(good.bytes), StatusOk);
    memcpy(untagged.bytes, good.bytes, sizeof good.bytes);
    WarpRecordAt(untagged.bytes)->tag ^= 1;
    memcpy(fivePoints.bytes, good.bytes, sizeof good.bytes);
    WarpRecordAt(fivePoints.bytes)->numPoints = 5;
    const PlaneRect rect = {0, 0, 16, 16};
    struct Case {
        const char* name;
        int nullIndex;  // luma: record, src, dst, rect; chroma: record, srcCb, dstCb, srcCr, dstCr, rect
        const void* record;
        StatusCode status;
    };
    const Case cases[] = {
        {"null record", 0, good.bytes, StatusNullPointer}, {"null source", 1, good.bytes, StatusNullPointer},
        {"null Cb or destination", 2, good.bytes, StatusNullPointer},
        {"null Cr source or rectangle", 3, good.bytes, StatusNullPointer},
        {"null Cr destination", 4, good.bytes, StatusNullPointer},
        {"null chroma rectangle", 5, good.bytes, StatusNullPointer},
        {"wrong tag", -1, untagged.bytes, StatusRecordMismatch},
        {"5 points", -1, fivePoints.bytes, StatusRecordMismatch},
    };
    for (const Case& c : cases) {
        Plane<uint8_t> d1(16, 16), d2(16, 16);
        d1.FillValue(0x5A), d2.FillValue(0x5A);
        const auto nul = [&](int k, auto p) { return c.nullIndex == k ? nullptr : p; };
        if (c.nullIndex <= 3) {
            EXPECT_EQ(zvoiWarpLuma_MPEG4_8u_C1R(nul(1, ref.base()), ref.pitch(), nul(2, d1.base()), d1.pitch(),
                                                nul(3, &rect), nul(0, c.record)),
                      c.status)
                << c.name;
        }
        EXPECT_EQ(zvoiWarpChroma_MPEG4_8u_P2R(nul(1, ref.base()), ref.pitch(), nul(3, ref.base()), ref.pitch(),
                                              nul(2, d1.base()), d1.pitch(), nul(4, d2.base()), d2.pitch(),
                                              nul(5, &rect), nul(0, c.record)),
                  c.status)
            << c.name;
        EXPECT_EQ(d1.Samples(), std::vector<uint8_t>(256, 0x5A)) << c.name;
        EXPECT_EQ(d2.Samples(), std::vector<uint8_t>(256, 0x5A)) << c.name;
    }
}

}  // namespace
}  // namespace zvopix::test
