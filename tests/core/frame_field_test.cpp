/*
 * Tests two measures on 16x16 blocks of 8-bit and 16-bit samples: sums of absolute differences
 * between rows, taken as a frame and as separate fields, and a yes-or-no answer on whether enough
 * neighbouring samples differ by more than a threshold. For known answers, a pattern function
 * draws a block into a plane and a small wrapper makes the call and returns its outputs. The model
 * tests instead fill planes at random over the standard layouts and compare with reference code. A
 * last test passes null pointers and requires the outputs to stay as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/plane.h"
#include "tests/support/ref_frame_field.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using zvopix::test::Plane;
using zvopix::test::Rng;

// A layout for 16-bit samples: rows and the block stay on 16-bit boundaries.
zvopix::test::Layout Even(zvopix::test::Layout l) {
    // Adding 1 and clearing bit 0 rounds up to even: 3 becomes 4 and 4 stays 4. An odd offset or
    // pitch would put 16-bit samples on odd addresses.
    l.misalign = (l.misalign + 1) & ~1;
    l.extraPitch = (l.extraPitch + 1) & ~1;
    return l;
}

using Pattern = std::function<int64_t(int, int)>;
using Pair = std::pair<int32_t, int32_t>;

// Patterns return int64_t so that one type carries both -32768 and 65535. The cast narrows to the
// plane's type, so a pattern has to stay within that type's range.
template <class T>
void Draw(Plane<T>& p, const Pattern& value) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) p.at(x, y) = static_cast<T>(value(x, y));
}

Pair FrameField8u(const Pattern& value) {
    Plane<uint8_t> p(16, 16);
    Draw(p, value);
    // A sum of absolute differences is never negative, so a -1 left in either variable reveals an
    // output that was not written.
    int32_t frame = -1, field = -1;
    EXPECT_EQ(zvoiFrameFieldSAD16x16_8u32s_C1R(p.base(), p.pitch(), &frame, &field), StatusOk);
    return {frame, field};
}

Pair FrameField16s(const Pattern& value) {
    Plane<int16_t> p(16, 16);
    Draw(p, value);
    int32_t frame = -1, field = -1;
    EXPECT_EQ(zvoiFrameFieldSAD16x16_16s32s_C1R(p.base(), p.pitch(), &frame, &field), StatusOk);
    return {frame, field};
}

// The frame sum compares neighbouring rows within rows 0 to 7 and within rows 8 to 15, so 7 + 7 =
// 14 row pairs count and the step from row 7 to row 8 does not. The field sum compares rows two
// apart over the whole block, again 14 pairs. A block of 0 above row 8 and 255 from there on thus
// has a frame sum of 0, while the field pairs 6-8 and 7-9 give 2 * 16 * 255 = 8160.
TEST(FrameFieldSad, KnownBlocks) {
    EXPECT_EQ(FrameField8u([](int, int y) { return y % 2 ? 255 : 0; }), Pair(14 * 16 * 255, 0));
    EXPECT_EQ(FrameField8u([](int, int y) { return y < 8 ? 0 : 255; }), Pair(0, 8160));
    // Samples that change only along a row add nothing, since the differences are vertical.
    EXPECT_EQ(FrameField8u([](int x, int) { return 16 * x; }), Pair(0, 0));
    // 16-bit sums and differences are exact: no wrap at 65536 and none of a
    // difference beyond the 16-bit range.
    EXPECT_EQ(FrameField16s([](int, int y) { return y % 2 ? 300 : 0; }), Pair(14 * 16 * 300, 0));
    // Each difference is 65535, too large for int16_t; the total, 224 * 65535 = 14679840, fits in
    // int32_t.
    EXPECT_EQ(FrameField16s([](int, int y) { return y % 2 ? 32767 : -32768; }), Pair(14 * 16 * 65535, 0));
    EXPECT_EQ(FrameField16s([](int, int y) { return y < 8 ? -32768 : 32767; }), Pair(0, 2 * 16 * 65535));
    // Within each half the value flips after its second, fourth and sixth rows, giving 6 frame
    // pairs, while all 14 field pairs differ by 2000.
    EXPECT_EQ(FrameField16s([](int, int y) { return y % 4 < 2 ? 1000 : -1000; }), Pair(6 * 16 * 2000, 14 * 16 * 2000));
}

TEST(FrameFieldSad, MatchesModelOnEveryLayout) {
    const uint64_t seed = zvopix::test::kDefaultSeed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Rng rng(seed);
    for (const auto& l : zvopix::test::StandardLayouts())
        for (int trial = 0; trial < 20; ++trial) {
            Plane<uint8_t> p8(16, 16, zvopix::test::LayoutPitch<uint8_t>(l, 16), l.edge, l.misalign);
            const auto e = Even(l);
            Plane<int16_t> p16(16, 16, zvopix::test::LayoutPitch<int16_t>(e, 16), e.edge, e.misalign);
            p8.Fill(rng, 0, 255);
            // Odd trials can give differences beyond the signed 16-bit range; the narrow range of
            // the others keeps them at 600 or less.
            if (trial % 2) p16.Fill(rng, -32768, 32767);
            else p16.Fill(rng, -300, 300);
            int32_t frame, field, eFrame, eField;
            ASSERT_EQ(zvoiFrameFieldSAD16x16_8u32s_C1R(p8.base(), p8.pitch(), &frame, &field), StatusOk);
            zvopix::ref::FrameFieldSad_8u(p8.base(), p8.pitch(), &eFrame, &eField);
            ASSERT_EQ(frame, eFrame);
            ASSERT_EQ(field, eField);
            ASSERT_EQ(zvoiFrameFieldSAD16x16_16s32s_C1R(p16.base(), p16.pitch(), &frame, &field), StatusOk);
            zvopix::ref::FrameFieldSad_16s(p16.base(), p16.pitch(), &eFrame, &eField);
            ASSERT_EQ(frame, eFrame);
            ASSERT_EQ(field, eField);
        }
}

int32_t Edges8u(const Plane<uint8_t>& p, uint8_t threshold, uint8_t limit) {
    // 0xEE is neither 0 nor 1, so an answer left unwritten cannot pass for a result.
    uint8_t answer = 0xEE;
    EXPECT_EQ(zvoiEdgesDetect16x16_8u_C1R(p.base(), p.pitch(), threshold, limit, &answer), StatusOk);
    return answer;
}

int32_t Edges16u(const Plane<uint16_t>& p, int32_t threshold, int32_t limit) {
    // The answer is 32 bits wide here. With two nonzero bytes in the start value, a write of the
    // low byte alone would show too.
    int32_t answer = 0x5EEE;
    EXPECT_EQ(zvoiEdgesDetect16x16_16u_C1R(p.base(), p.pitch(), threshold, limit, &answer), StatusOk);
    return answer;
}

int32_t Edges8u(const Pattern& value, uint8_t threshold, uint8_t limit) {
    Plane<uint8_t> p(16, 16);
    Draw(p, value);
    return Edges8u(p, threshold, limit);
}

int32_t Edges16u(const Pattern& value, int32_t threshold, int32_t limit) {
    Plane<uint16_t> p(16, 16);
    Draw(p, value);
    return Edges16u(p, threshold, limit);
}

// A position counts when its difference to a neighbour is strictly above the threshold, and the
// answer is 1 when the count is strictly above the limit. Positions run over x and y from 0 to 14,
// so 15 * 15 = 225 is the largest count, and a position counts once even if more than one
// neighbour differs.
TEST(EdgesDetect, KnownBlocks) {
    const Pattern flat8 = ([](int, int) { return 77; });
    const Pattern flat16 = ([](int, int) { return 40000; });
    // Equal samples differ by 0, which is not above a threshold of 0, so the count stays 0 and
    // does not exceed a limit of 0.
    for (int t : {0, 127, 255}) EXPECT_EQ(Edges8u(flat8, static_cast<uint8_t>(t), 0), 0);
    EXPECT_EQ(Edges16u(flat16, 0, 0), 0);
    EXPECT_EQ(Edges16u(flat16, 0, -1), 1);  // the signed limit: a negative one is always exceeded

    // Only the bottom-right sample differs: it is nobody's neighbour.
    const Pattern corner8 = ([](int x, int y) { return x == 15 && y == 15 ? 255 : 0; });
    const Pattern corner16 = ([](int x, int y) { return x == 15 && y == 15 ? 65535 : 0; });
    EXPECT_EQ(Edges8u(corner8, 0, 0), 0);
    EXPECT_EQ(Edges16u(corner16, 0, 0), 0);

    // Column 15 alone differs: 15 positions count (x = 14).
    const Pattern column8 = ([](int x, int) { return x == 15 ? 9 : 0; });
    const Pattern column16 = ([](int x, int) { return x == 15 ? 9 : 0; });
    EXPECT_EQ(Edges8u(column8, 0, 14), 1);
    EXPECT_EQ(Edges8u(column8, 0, 15), 0);
    // The difference of 9 is above threshold 8 but not above 9, and the count of 15 is above limit
    // 14 but not above 15.
    EXPECT_EQ(Edges16u(column16, 8, 14), 1);
    EXPECT_EQ(Edges16u(column16, 9, 14), 0);
    EXPECT_EQ(Edges16u(column16, 0, 15), 0);

    // Checkerboards count all 225 positions.
    const Pattern checker8 = ([](int x, int y) { return (x + y) % 2 ? 255 : 0; });
    const Pattern checker16 = ([](int x, int y) { return (x + y) % 2 ? 65535 : 0; });
    // Limits 224 and 225 bracket the full count, thresholds 254 and 255 the difference. Nothing
    // counts at threshold 255, so the differences to several neighbours are not added together.
    EXPECT_EQ(Edges8u(checker8, 254, 224), 1);
    EXPECT_EQ(Edges8u(checker8, 254, 225), 0);
    EXPECT_EQ(Edges8u(checker8, 255, 0), 0);
    EXPECT_EQ(Edges16u(checker16, 65534, 224), 1);
    EXPECT_EQ(Edges16u(checker16, 65534, 225), 0);
    EXPECT_EQ(Edges16u(checker16, 65535, 0), 0);

    // 8-bit threshold 127 counts differences of 128 and more.
    const Pattern step127 = ([](int x, int) { return x == 15 ? 127 : 0; });
    const Pattern step128 = ([](int x, int) { return x == 15 ? 128 : 0; });
    EXPECT_EQ(Edges8u(step127, 127, 0), 0);
    // Read as a signed byte, 128 would be -128 and fall below 127, so this case catches a signed
    // comparison.
    EXPECT_EQ(Edges8u(step128, 127, 0), 1);
}

// A threshold above 65535 counts nothing and a limit above 256 is never
// exceeded: the answer is written as for any other value. A negative threshold
// is taken by its low 16 bits (-1 acts as 65535).
TEST(EdgesDetect, SixteenBitThresholdAndLimitRange) {
    const Pattern checker16 = ([](int x, int y) { return (x + y) % 2 ? 65535 : 0; });
    struct Case {
        int32_t threshold, limit, expect;
    };
    // With threshold 65536 the count is 0, which still exceeds limit -1. Threshold -2 acts as
    // 65534 and -65536 as 0; both lie below the checkerboard's difference of 65535, so all 225
    // positions count and exceed 224.
    const Case cases[] = {
        {65536, 0, 0},     {65536, -1, 1},   {INT32_MAX, -5, 1}, {INT32_MAX, 0, 0}, {0, 257, 0},
        {0, INT32_MAX, 0}, {0, INT32_MIN, 1}, {-1, 0, 0},        {-2, 224, 1},     {-65536, 224, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Edges16u(checker16, c.threshold, c.limit), c.expect)
            << "threshold " << c.threshold << " limit " << c.limit;
}

TEST(EdgesDetect, MatchesModelOnEveryLayout) {
    const uint64_t seed = zvopix::test::kDefaultSeed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Rng rng(seed);
    for (const auto& l : zvopix::test::StandardLayouts())
        for (int trial = 0; trial < 40; ++trial) {
            Plane<uint8_t> p8(16, 16, zvopix::test::LayoutPitch<uint8_t>(l, 16), l.edge, l.misalign);
            const auto e = Even(l);
            Plane<uint16_t> p16(16, 16, zvopix::test::LayoutPitch<uint16_t>(e, 16), e.edge, e.misalign);
            // Smooth blocks with a few steps, so that counts spread over the limits.
            const int spread = 1 << rng.Range(0, 7);
            // The upper bound keeps base8 + spread at 255 or less: a spread of 128 allows bases
            // from 0 to 127.
            const int base8 = static_cast<int>(rng.Range(0, 255 - spread));
            p8.Fill(rng, base8, base8 + spread);
            if (trial % 4 == 0) p16.Fill(rng, 0, 65535);
            else {
                const int64_t spread16 = int64_t{1} << rng.Range(0, 15);
                const int64_t base16 = rng.Range(0, 65535 - spread16);
                p16.Fill(rng, base16, base16 + spread16);
            }
            // spread is the largest difference the block can hold, so a threshold equal to it
            // makes the count 0.
            const auto t8 = static_cast<uint8_t>(rng.Range(0, spread));
            // The random shift favours small thresholds: 65535 >> 8 is 255, and a shift of 16
            // always gives 0.
            const auto t16 = static_cast<int32_t>(rng.Range(0, 65535) >> rng.Range(0, 16));
            const int32_t n8 = zvopix::ref::EdgeCount_8u(p8.base(), p8.pitch(), t8);
            const int32_t n16 = zvopix::ref::EdgeCount_16u(p16.base(), p16.pitch(), t16);
            // The limits bracket the model's count: for a count of 40, limits 38 and 39 expect 1,
            // while 40 and 41 expect 0.
            for (int32_t delta : {-2, -1, 0, 1}) {
                // Without the clamp, a count of 0 with delta -2 would reach the function as 254
                // after the cast, while the expected answer was worked out from -2.
                const int32_t limit8 = std::clamp(n8 + delta, 0, 255);
                ASSERT_EQ(Edges8u(p8, t8, static_cast<uint8_t>(limit8)), n8 > limit8 ? 1 : 0)
                    << "trial " << trial << " threshold " << int{t8} << " count " << n8;
                // No clamp is needed here because this limit is signed: a count of 0 exceeds
                // limits -2 and -1, so 1 is expected.
                ASSERT_EQ(Edges16u(p16, t16, n16 + delta), n16 > n16 + delta ? 1 : 0)
                    << "trial " << trial << " threshold " << t16 << " count " << n16;
            }
        }
}

// Null pointers, checked block first, give StatusNullPointer with no output
// written, also where the 16-bit edge arguments are out of their range.
TEST(FrameFieldAndEdges, ArgumentChecks) {
    const Plane<uint8_t> p8(16, 16);
    const Plane<int16_t> p16(16, 16);
    const Plane<uint16_t> pu(16, 16);
    // The start values all differ and are checked one by one, so a failure tells which output was
    // written.
    struct Outputs {
        int32_t frame = 7, field = 8, answer = 9;
        uint8_t answer8 = 10;
    };
    struct Case {
        const char* what;
        // The calls are stored, not made at once, so that each can run on a fresh Outputs object
        // in the loop below.
        std::function<StatusCode(Outputs&)> call;
    };
    // Each case passes exactly one null pointer, and valid outputs given beside it must keep their
    // start values. The 16-bit edge cases add threshold 70000 with limit -1 or 300, which must not
    // change the status.
    const Case cases[] = {
        {"8u frame/field, block", [&](Outputs& o) { return zvoiFrameFieldSAD16x16_8u32s_C1R(nullptr, 16, &o.frame, &o.field); }},
        {"8u frame/field, frame", [&](Outputs& o) { return zvoiFrameFieldSAD16x16_8u32s_C1R(p8.base(), 16, nullptr, &o.field); }},
        {"8u frame/field, field", [&](Outputs& o) { return zvoiFrameFieldSAD16x16_8u32s_C1R(p8.base(), 16, &o.frame, nullptr); }},
        {"16s frame/field, block", [&](Outputs& o) { return zvoiFrameFieldSAD16x16_16s32s_C1R(nullptr, 32, &o.frame, &o.field); }},
        {"16s frame/field, frame", [&](Outputs& o) { return zvoiFrameFieldSAD16x16_16s32s_C1R(p16.base(), 32, nullptr, &o.field); }},
        {"16s frame/field, field", [&](Outputs& o) { return zvoiFrameFieldSAD16x16_16s32s_C1R(p16.base(), 32, &o.frame, nullptr); }},
        {"8u edges, block", [&](Outputs& o) { return zvoiEdgesDetect16x16_8u_C1R(nullptr, 16, 0, 0, &o.answer8); }},
        {"8u edges, answer", [&](Outputs&) { return zvoiEdgesDetect16x16_8u_C1R(p8.base(), 16, 0, 0, nullptr); }},
        {"16u edges, block", [&](Outputs& o) { return zvoiEdgesDetect16x16_16u_C1R(nullptr, 32, 70000, -1, &o.answer); }},
        {"16u edges, answer", [&](Outputs&) { return zvoiEdgesDetect16x16_16u_C1R(pu.base(), 32, 70000, 300, nullptr); }},
    };
    for (const Case& c : cases) {
        Outputs o;
        EXPECT_EQ(c.call(o), StatusNullPointer) << c.what;
        EXPECT_EQ(o.frame, 7) << c.what;
        EXPECT_EQ(o.field, 8) << c.what;
        EXPECT_EQ(o.answer, 9) << c.what;
        EXPECT_EQ(o.answer8, 10) << c.what;
    }
}

}  // namespace
