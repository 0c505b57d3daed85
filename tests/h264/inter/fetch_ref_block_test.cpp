#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "h264/inter/fetch_ref_block.h"
#include "tests/support/plane.h"

namespace zvopix::test {
namespace {

struct Area {
    int32_t startX, startY, needW, needH;
};

// The frame against an inaccessible page (either side), the copy in a block
// whose rows are longer than the area and whose bytes are all checked.
template <class T>
struct FetchCase {
    Plane<T> frame;
    std::vector<T> block;
    int32_t blockStep;
    InterpKernelArgs args{};

    FetchCase(int frameW, int frameH, Edge edge, const Area& a, uint64_t seed)
        : frame(frameW, frameH, 0, edge), block(static_cast<size_t>((a.needW + 7) * a.needH + 8), T{0x5A}),
          blockStep(a.needW + 7) {
        Rng rng(seed);
        frame.Fill(rng, 0, sizeof(T) == 1 ? 255 : 65535);
        args.src = frame.base();
        args.srcStep = frame.pitch() / static_cast<int32_t>(sizeof(T));
        args.dst = block.data();
        args.dstStep = blockStep;
        args.startX = a.startX;
        args.startY = a.startY;
        args.needW = a.needW;
        args.needH = a.needH;
        args.frameW = frameW;
        args.frameH = frameH;
    }

    // Every area sample against the frame sample at its clamped position, and
    // every other byte of the block untouched.
    void ExpectArea(const Area& a) const {
        for (int j = 0; j < a.needH; ++j)
            for (int i = 0; i < a.needW; ++i) {
                const int64_t x = std::clamp<int64_t>(int64_t{a.startX} + i, 0, frame.width() - 1);
                const int64_t y = std::clamp<int64_t>(int64_t{a.startY} + j, 0, frame.height() - 1);
                ASSERT_EQ(block[static_cast<size_t>(j * blockStep + i)], frame.at(static_cast<int>(x), static_cast<int>(y)))
                    << "sample " << i << "," << j;
            }
        for (size_t k = 0; k < block.size(); ++k) {
            const int j = static_cast<int>(k) / blockStep, i = static_cast<int>(k) % blockStep;
            if (j < a.needH && i < a.needW) continue;
            ASSERT_EQ(block[k], T{0x5A}) << "outside the area at " << k;
        }
    }
};

template <class T>
int32_t Fetch(int32_t flags, InterpKernelArgs* a) {
    return sizeof(T) == 1 ? FetchRefBlock_8u(flags, a) : FetchRefBlock_16u(flags, a);
}

// Areas that give every flag pattern, of both sample types, in frames against
// an inaccessible page on either side; a second fetch with the record the
// first one left builds the same area.
template <class T>
void EveryFlagPattern() {
    uint64_t seed = kDefaultSeed;
    int exercised[16] = {};
    for (int flags = 0; flags < 16; ++flags)
        for (int variant = 0; variant < 6; ++variant)
            for (Edge edge : {Edge::Low, Edge::High}) {
                ++seed;
                Rng rng(seed);
                const bool wide = (flags & 3) == 3, tall = (flags & 12) == 12;
                const int frameW = wide ? static_cast<int>(rng.Range(1, 16)) : static_cast<int>(rng.Range(1, 40));
                const int frameH = tall ? static_cast<int>(rng.Range(1, 16)) : static_cast<int>(rng.Range(1, 40));
                // Along one axis: inside, crossing the low edge, the high edge, or both.
                auto axis = [&](int bits, int frame, int32_t& start, int32_t& need) {
                    const bool lo = bits & 1, hi = bits & 2;
                    if (lo && hi) {
                        need = frame + static_cast<int32_t>(rng.Range(2, 8));
                        start = -static_cast<int32_t>(rng.Range(1, need - frame - 1));
                    } else if (lo) {
                        need = static_cast<int32_t>(rng.Range(1, std::min(21, frame)));
                        start = variant & 1 ? -static_cast<int32_t>(rng.Range(need, need + 300))
                                            : -static_cast<int32_t>(rng.Range(1, need));
                        if (start + need > frame) start = frame - need - 1;
                        if (start >= 0) start = -1;
                    } else if (hi) {
                        need = static_cast<int32_t>(rng.Range(1, std::min(21, frame)));
                        start = variant & 1 ? frame + static_cast<int32_t>(rng.Range(0, 300))
                                            : frame - need + static_cast<int32_t>(rng.Range(1, need));
                        if (start < 0) start = 0;
                    } else {
                        need = static_cast<int32_t>(rng.Range(1, frame));
                        start = static_cast<int32_t>(rng.Range(0, frame - need));
                    }
                };
                Area a{};
                axis(flags & 3, frameW, a.startX, a.needW);
                axis((flags >> 2) & 3, frameH, a.startY, a.needH);
                const int64_t sx = a.startX, sy = a.startY;
                const int32_t computed = ((sx < 0) ? 1 : 0) | ((frameW < sx + a.needW) ? 2 : 0) |
                                         ((sy < 0) ? 4 : 0) | ((frameH < sy + a.needH) ? 8 : 0);
                if (computed != flags) continue;  // the frame size left no room for this pattern
                ++exercised[flags];
                SCOPED_TRACE(testing::Message() << "flags " << flags << " frame " << frameW << "x" << frameH << " area "
                                                << a.startX << "," << a.startY << " " << a.needW << "x" << a.needH
                                                << " seed " << seed);
                FetchCase<T> c(frameW, frameH, edge, a, seed);
                EXPECT_EQ(Fetch<T>(flags, &c.args), 0);
                if (flags != 0) c.ExpectArea(a);
                // The rewritten start maps every sample to the same frame sample.
                FetchCase<T> again(frameW, frameH, edge, a, seed);
                again.args.startX = c.args.startX;
                again.args.startY = c.args.startY;
                Fetch<T>(flags, &again.args);
                if (flags != 0) again.ExpectArea(a);
                EXPECT_EQ(again.block, c.block);
            }
    for (int flags = 0; flags < 16; ++flags) EXPECT_GE(exercised[flags], 4) << "flags " << flags;
}

TEST(FetchRefBlock, EveryFlagPatternMatchesClampModel8u) { EveryFlagPattern<uint8_t>(); }
TEST(FetchRefBlock, EveryFlagPatternMatchesClampModel16u) { EveryFlagPattern<uint16_t>(); }

// The edge cases with known rewrites.
TEST(FetchRefBlock, KnownAreas) {
    struct Case {
        int frameW, frameH;
        Area area;
        int32_t flags, startXAfter, startYAfter;
    };
    const Case cases[] = {
        {64, 64, {-30, 10, 21, 21}, 1, -20, 10},     // wholly left: startX becomes 1 - needW
        {64, 64, {70, 10, 21, 21}, 2, 63, 10},       // wholly right: frameW - 1
        {64, 64, {10, -40, 21, 21}, 4, 10, -20},     // wholly above
        {64, 64, {10, 69, 21, 21}, 8, 10, 63},       // wholly below: frameH - 1
        {64, 64, {-2, -2, 21, 21}, 5, -2, -2},       // top-left corner
        {16, 16, {-2, -2, 21, 21}, 15, -2, -2},      // an area wider and taller than the frame
        {16, 40, {-2, 5, 21, 8}, 3, -2, 5},
        {1, 1, {-5, -7, 21, 21}, 15, -5, -7},        // a 1 x 1 frame
        {1, 1, {3, 4, 9, 5}, 10, 0, 0},
        {64, 64, {-300, 500, 13, 9}, 9, -12, 63},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "frame " << k.frameW << "x" << k.frameH << " area " << k.area.startX << ","
                                        << k.area.startY);
        FetchCase<uint8_t> c(k.frameW, k.frameH, Edge::High, k.area, 7);
        FetchRefBlock_8u(k.flags, &c.args);
        c.ExpectArea(k.area);
        EXPECT_EQ(c.args.startX, k.startXAfter);
        EXPECT_EQ(c.args.startY, k.startYAfter);
        FetchCase<uint16_t> w(k.frameW, k.frameH, Edge::Low, k.area, 7);
        FetchRefBlock_16u(k.flags, &w.args);
        w.ExpectArea(k.area);
        EXPECT_EQ(w.args.startX, k.startXAfter);
        EXPECT_EQ(w.args.startY, k.startYAfter);
    }
}

// An empty area writes nothing; slot 0 leaves the record as it was; the flag
// index is masked to its four bits; the needed-area helper clamps far starts.
TEST(FetchRefBlock, EmptyAreasAndMaskedFlags) {
    for (int flags = 0; flags < 16; ++flags) {
        FetchCase<uint8_t> c(8, 8, Edge::High, {-3, -3, 4, 4}, 1);
        c.args.needW = flags & 1 ? 0 : -5;
        c.args.needH = flags & 2 ? 4 : 0;
        const std::vector<uint8_t> before = c.block;
        FetchRefBlock_8u(flags, &c.args);
        EXPECT_EQ(c.block, before) << "flags " << flags;
    }
    FetchCase<uint8_t> c(8, 8, Edge::High, {-3, -3, 4, 4}, 1);
    FetchRefBlock_8u(16 + 5, &c.args);
    c.ExpectArea({-3, -3, 4, 4});
    InterpKernelArgs a{};
    EXPECT_EQ(SetNeededArea(a, int64_t{INT32_MAX} + 400, -int64_t{INT32_MAX} * 3, 21, 21, 64, 48),
              OverrunRight | OverrunTop);
    EXPECT_EQ(a.startX, 63);
    EXPECT_EQ(a.startY, -20);
    EXPECT_EQ(SetNeededArea(a, 43, 27, 21, 21, 64, 48), 0);  // ends on the last column and row
}

TEST(FetchRefBlock, CopyBlockRows) {
    Plane<uint8_t> src(13, 5, 0, Edge::High), dst(13, 5, 0, Edge::Low);
    Rng rng(3);
    src.Fill(rng, 0, 255);
    dst.FillValue(1);
    InterpKernelArgs a{};
    a.src = src.base();
    a.srcStep = src.pitch();
    a.dst = dst.base();
    a.dstStep = dst.pitch();
    a.width = 13;
    a.height = 0;
    CopyBlockRows_8u(&a);
    EXPECT_EQ(dst.Samples(), std::vector<uint8_t>(65, 1));
    a.height = 5;
    CopyBlockRows_8u(&a);
    EXPECT_EQ(dst.Samples(), src.Samples());
    EXPECT_TRUE(dst.GuardsIntact());
}

}  // namespace
}  // namespace zvopix::test
