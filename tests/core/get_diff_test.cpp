/*
 * Checks routines that subtract a half-sample prediction from a current block, the prediction
 * coming from one reference or from the average of two. Kernels are called straight from their row
 * tables and compared with a reference model on random data over several plane layouts. The
 * exports are then checked for how they decode position codes, treat the optional prediction
 * output and reject null pointers. Known answers and tile values are written out here or in a
 * support table and bypass the model, so they can expose an error that kernel and model share.
 * Kernels take the reference before the current block, while exports and model take the current
 * block first.
 */
#include <gtest/gtest.h>

#include <stdint.h>

#include <climits>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/get_diff.h"
#include "tests/support/get_diff_rows.h"
#include "tests/support/phase_tiles.h"
#include "tests/support/plane.h"
#include "tests/support/ref_get_diff.h"
#include "tests/support/ref_sub_block.h"
#include "tests/support/rng.h"
#include "zvopix/core.h"

namespace zvopix::test {
namespace {

using OneRefExport = GetDiffExport;
using TwoRefExport = GetDiffBExport;

// The sizes with their exports, named "<w>x<h>".
struct BlockSize {
    std::string name;
    int width, height;
    OneRefExport oneRefExport;
    TwoRefExport twoRefExport;  // null where there is no two-reference form
};

// Built from kGetDiffSizes, with the name made from the numbers, such as "16x8". A null
// twoRefExport is carried over as it stands, so a loop over kSizes has to test it before making a
// two-reference call.
const std::vector<BlockSize> kSizes = [] {
    std::vector<BlockSize> sizes;
    for (const GetDiffSize& s : kGetDiffSizes)
        sizes.push_back({std::to_string(s.width) + "x" + std::to_string(s.height), s.width, s.height,
                         s.oneRefExport, s.twoRefExport});
    return sizes;
}();

// Rounding values beyond 0 and 1: they act through their low 16 bits.
const int32_t kOtherRoundings[] = {2, -1, 100, 0x8000, 65536, 65537, -65535, INT32_MIN, INT32_MAX};

// The index wraps round, so callers can write li + 1 or li + 3 to give the planes of one call
// different entries of the list without checking its length. The list must not be empty, as its
// size is the divisor.
const Layout& LayoutAt(size_t i) { return StandardLayouts()[i % StandardLayouts().size()]; }

// An expected output block, rows packed.
struct Expected {
    // The pitch counts bytes, not samples: a 4x4 block has 16 values and a pitch of 8. The model
    // writes through this pitch, so it has to agree with the packed layout of the vector it is
    // compared with.
    explicit Expected(const BlockSize& s) : pitch(2 * s.width), values(static_cast<size_t>(s.width * s.height)) {}
    int32_t pitch;
    std::vector<int16_t> values;
};

// A plane of the block size of a row's shape.
template <class T>
std::unique_ptr<Plane<T>> BlockPlane(const BlockShape& shape, const Layout& l) {
    // The plane is exactly as large as the block, with no spare row or column, so a write past the
    // block leaves the plane's samples and can show up in the guard check.
    return std::make_unique<Plane<T>>(shape.width, shape.height, LayoutPitch<T>(l, shape.width), l.edge, l.misalign);
}

// A reference plane holding exactly the samples that position `code` reads.
std::unique_ptr<Plane<uint8_t>> ReferencePlane(const BlockShape& block, int32_t code, const Layout& l) {
    // The size depends on the position: a horizontal half sample averages neighbouring columns, so
    // a block 16 wide reads 17, while a full-sample position reads only 16. A kernel that reads
    // more than its position needs therefore leaves the plane.
    const BlockShape s = HalfSampleShape(block.width, block.height, HalfSampleOfCode(code));
    return std::make_unique<Plane<uint8_t>>(s.sourceWidth(), s.sourceHeight(),
                                            LayoutPitch<uint8_t>(l, s.sourceWidth()), l.edge, l.misalign);
}

// Rows follow each other without gaps, so a caller must pass 2 * width bytes as the pitch. The
// samples start at zero.
std::vector<int16_t> PackedBlock(const BlockShape& s) { return std::vector<int16_t>(size_t(s.width * s.height)); }

// Runs every table row directly, without the export that would choose it, so a failure here points
// at the kernel or its table entry and not at the decoding of the code. The model gets the row's
// halfCode as an argument; the kernel has its position built in and gets none.
TEST(GetDiff, EveryOneReferenceSlotMatchesTheModel) {
    Rng rng;
    SCOPED_TRACE(testing::Message() << "seed " << kDefaultSeed);
    for (const GetDiffRow& row : GetDiffRows()) {
        const int slot = row.param.slot;
        const BlockShape& s = row.shape;
        for (size_t li = 0; li < StandardLayouts().size(); ++li) {
            SCOPED_TRACE(testing::Message() << row.name << " slot " << slot << " layout " << li);
            auto ref = ReferencePlane(s, row.param.halfCode, LayoutAt(li));
            auto cur = BlockPlane<uint8_t>(s, LayoutAt(li + 1));
            auto diff = BlockPlane<int16_t>(s, LayoutAt(li + 2));
            auto pred = BlockPlane<int16_t>(s, LayoutAt(li + 3));
            // Each slot and layout runs with 0, 1 and one further value picked by slot + li, which
            // spreads the nine others over the runs without trying all of them each time. Slot 3
            // with layout 2 takes entry 5, which is 65537.
            const int32_t roundings[] = {0, 1, kOtherRoundings[(slot + li) % std::size(kOtherRoundings)]};
            for (int32_t rounding : roundings) {
                SCOPED_TRACE(testing::Message() << "rounding " << rounding);
                ref->Fill(rng, 0, 255);
                cur->Fill(rng, 0, 255);
                // The outputs start with random values over the whole 16-bit range, so a sample
                // the kernel fails to write will almost surely differ from the model.
                FillRandom(*diff, rng, INT16_MIN, INT16_MAX);
                FillRandom(*pred, rng, INT16_MIN, INT16_MAX);
                // Taken after the fill and before the call, because a slot that does not write the
                // prediction is still handed a valid pointer and must leave that plane as it was.
                const std::vector<int16_t> predBefore = Values(*pred);
                row.fn(ref->base(), ref->pitch(), cur->base(), cur->pitch(), diff->base(), diff->pitch(),
                       pred->base(), pred->pitch(), rounding);
                std::vector<int16_t> d = PackedBlock(s), p = PackedBlock(s);
                // The model computes the prediction for every slot, whether or not the kernel
                // writes one. The check on writesPred below decides if p or the earlier content is
                // the expected result.
                row.ref(s.width, s.height, cur->base(), cur->pitch(), ref->base(), ref->pitch(), d.data(),
                        2 * s.width, p.data(), 2 * s.width, row.param.halfCode, rounding);
                EXPECT_EQ(Values(*diff), d);
                EXPECT_EQ(Values(*pred), row.param.writesPred ? p : predBefore);
                // The comparisons above see only samples inside the block. A stray write around it
                // shows only in the guards, so both checks are needed.
                EXPECT_TRUE(diff->GuardsIntact());
                EXPECT_TRUE(pred->GuardsIntact());
            }
        }
    }
}

// Works like the one-reference test, but there is no prediction output. A slot stands for a pair
// of positions, and each reference plane is sized for its own code, so a kernel that swaps the two
// positions may read outside one of them.
TEST(GetDiff, EveryTwoReferenceSlotMatchesTheModel) {
    Rng rng;
    SCOPED_TRACE(testing::Message() << "seed " << kDefaultSeed);
    for (const GetDiffBRow& row : GetDiffBRows()) {
        const int slot = row.param.slot;
        const BlockShape& s = row.shape;
        for (size_t li = 0; li < StandardLayouts().size(); ++li) {
            SCOPED_TRACE(testing::Message() << row.name << " slot " << slot << " layout " << li);
            // The two references differ in layout, pitch and guard side.
            auto ref1 = ReferencePlane(s, row.param.code1, LayoutAt(li));
            auto ref2 = ReferencePlane(s, row.param.code2, LayoutAt(li + 3));
            auto cur = BlockPlane<uint8_t>(s, LayoutAt(li + 1));
            auto diff = BlockPlane<int16_t>(s, LayoutAt(li + 2));
            const int32_t roundings[] = {0, 1, kOtherRoundings[(slot + li) % std::size(kOtherRoundings)]};
            for (int32_t rounding : roundings) {
                SCOPED_TRACE(testing::Message() << "rounding " << rounding);
                ref1->Fill(rng, 0, 255);
                ref2->Fill(rng, 0, 255);
                cur->Fill(rng, 0, 255);
                FillRandom(*diff, rng, INT16_MIN, INT16_MAX);
                // The kernel gets both references first, then the current block, and no codes. The
                // model call below takes the current block first and needs code1 and code2 beside
                // their references.
                row.fn(ref1->base(), ref1->pitch(), ref2->base(), ref2->pitch(), cur->base(), cur->pitch(),
                       diff->base(), diff->pitch(), rounding);
                std::vector<int16_t> d = PackedBlock(s);
                row.ref(s.width, s.height, cur->base(), cur->pitch(), ref1->base(), ref1->pitch(), row.param.code1,
                        ref2->base(), ref2->pitch(), row.param.code2, d.data(), 2 * s.width, rounding);
                EXPECT_EQ(Values(*diff), d);
                EXPECT_TRUE(diff->GuardsIntact());
            }
        }
    }
}

// The exports mask the position to bits 2-3 and pick the prediction output by
// the pointer alone; with a null prediction pointer its pitch is never used.
TEST(GetDiff, OneReferenceExportsPickTheirKernel) {
    Rng rng;
    SCOPED_TRACE(testing::Message() << "seed " << kDefaultSeed);
    // Covers all values of bits 0-3 and then codes with higher bits or a sign. Under the mask 12,
    // 21 becomes 4, -4 and -1 become 12, and 16 and INT32_MIN become 0.
    const int32_t codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21, -4, -1, INT32_MIN};
    for (const BlockSize& s : kSizes) {
        // One extra column and row are enough for any position, so the same plane serves all
        // codes. It is larger than a full-sample position needs, unlike the planes in the kernel
        // tests.
        Plane<uint8_t> ref(s.width + 1, s.height + 1);
        Plane<uint8_t> cur(s.width, s.height);
        Plane<int16_t> diff(s.width, s.height), pred(s.width, s.height);
        for (int32_t code : codes) {
            for (bool withPred : {false, true}) {
                SCOPED_TRACE(testing::Message() << s.name << " code " << code << " pred " << withPred);
                ref.Fill(rng, 0, 255);
                cur.Fill(rng, 0, 255);
                diff.Fill(rng, INT16_MIN, INT16_MAX);
                pred.Fill(rng, INT16_MIN, INT16_MAX);
                const std::vector<int16_t> predBefore = pred.Samples();
                const int32_t rounding = static_cast<int32_t>(rng.Range(0, 1));
                // Without a prediction pointer the pitch is a huge negative odd number, so any
                // address computed from it would land far outside the plane. The export must still
                // return StatusOk.
                ASSERT_EQ(StatusOk, s.oneRefExport(cur.base(), cur.pitch(), ref.base(), ref.pitch(), diff.base(),
                                                   diff.pitch(), withPred ? pred.base() : nullptr,
                                                   withPred ? pred.pitch() : INT32_MIN + 1, code, rounding));
                Expected d(s), p(s);
                // The export was given the raw code, but the model gets only bits 2-3. This is
                // what ties the result to the masking rule: code 21 must give the same block as
                // code 4.
                RefGetDiff_8u16s(s.width, s.height, cur.base(), cur.pitch(), ref.base(), ref.pitch(), d.values.data(),
                                 d.pitch, p.values.data(), p.pitch, code & 12, rounding);
                EXPECT_EQ(diff.Samples(), d.values);
                EXPECT_EQ(pred.Samples(), withPred ? p.values : predBefore);
            }
        }
    }
}

// Slot ((code1 & 12) >> 2) + (code2 & 12): each reference at its own code.
TEST(GetDiff, TwoReferenceExportsPickTheirKernel) {
    Rng rng;
    SCOPED_TRACE(testing::Message() << "seed " << kDefaultSeed);
    const int32_t junk[] = {0, 1, 2, 3, 16, -16};
    for (const BlockSize& s : kSizes) {
        if (!s.twoRefExport) continue;
        // The two references have different pitches, and the second is negative, so its rows run
        // towards lower addresses. Mixing up the pitches or treating one as unsigned would read
        // the wrong rows.
        Plane<uint8_t> ref1(s.width + 1, s.height + 1, s.width + 9);
        Plane<uint8_t> ref2(s.width + 1, s.height + 1, -(s.width + 3));
        Plane<uint8_t> cur(s.width, s.height);
        Plane<int16_t> diff(s.width, s.height);
        for (int pair = 0; pair < 16; ++pair) {
            // The low two bits of pair select the first position and the next two the second. The
            // junk values have bits 2-3 clear, so adding them leaves the position unchanged. For
            // pair 11, code1 is 12 - 16 = -4, which masks to 12, and code2 is 8 + 1 = 9, which
            // masks to 8; the slot is 3 + 8 = 11.
            const int32_t code1 = ((pair & 3) << 2) + junk[pair % std::size(junk)];
            const int32_t code2 = (pair & 12) + junk[(pair + 2) % std::size(junk)];
            for (int32_t rounding : {0, 1}) {
                SCOPED_TRACE(testing::Message() << s.name << " codes " << code1 << ", " << code2 << " rounding "
                                                << rounding);
                ref1.Fill(rng, 0, 255);
                ref2.Fill(rng, 0, 255);
                cur.Fill(rng, 0, 255);
                ASSERT_EQ(StatusOk, s.twoRefExport(cur.base(), cur.pitch(), ref1.base(), ref1.pitch(), code1,
                                                   ref2.base(), ref2.pitch(), code2, diff.base(), diff.pitch(),
                                                   rounding));
                Expected d(s);
                RefGetDiffB_8u16s(s.width, s.height, cur.base(), cur.pitch(), ref1.base(), ref1.pitch(), code1 & 12,
                                  ref2.base(), ref2.pitch(), code2 & 12, d.values.data(), d.pitch, rounding);
                EXPECT_EQ(diff.Samples(), d.values);
            }
        }
    }
}

using Pattern = uint8_t (*)(int x, int y);

// The patterns depend at most on whether x and y are odd, so averaging along the direction in
// which one varies gives the same value across the block. Here any two neighbouring rows sum to
// 23, whichever comes first, and one expected number can stand for the whole block.
uint8_t Ten(int, int y) { return (y & 1) ? 13 : 10; }
uint8_t TenEleven(int, int y) { return (y & 1) ? 11 : 10; }
uint8_t OneTwoColumns(int x, int) { return (x & 1) ? 2 : 1; }
uint8_t OneTwoRows(int, int y) { return (y & 1) ? 2 : 1; }
// Any 2x2 group holds two ones and two twos, so the four-sample sum is 6 everywhere.
uint8_t Checker(int x, int y) { return ((x + y) & 1) ? 2 : 1; }
uint8_t One(int, int) { return 1; }
uint8_t Two(int, int) { return 2; }
uint8_t Three(int, int) { return 3; }
uint8_t Seven(int, int) { return 7; }
uint8_t Zero(int, int) { return 0; }
uint8_t Full(int, int) { return 255; }
// Averages to 50 horizontally but keeps its 0 and 100 columns when taken vertically, so a wrong
// direction cannot pass as the right one. ZeroTwoHundredRows does the same for the other
// direction.
uint8_t ZeroHundredColumns(int x, int) { return (x & 1) ? 100 : 0; }
uint8_t ZeroTwoHundredRows(int, int y) { return (y & 1) ? 200 : 0; }

// Fills the whole plane, including the extra column and row of a reference, because the last
// samples of the block are averaged with them.
void FillPattern(Plane<uint8_t>& p, Pattern f) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) p.at(x, y) = f(x, y);
}

// Each case has one expected prediction and one expected difference for the whole block, and is
// run at every size.
TEST(GetDiff, OneReferenceKnownAnswers) {
    struct Case {
        const char* what;
        Pattern ref;
        int32_t code, rounding;
        uint8_t cur;
        // The difference is the current sample minus the prediction: 20 - 12 = 8 in the first
        // case.
        int16_t pred, diff;
    };
    // Two samples give (a + b + 1 - t) >> 1: 10 and 13 become 24 >> 1 = 12 for rounding 0 and 23
    // >> 1 = 11 for 1. Four samples use the offset 2 - t: a sum of 6 gives 8 >> 2 = 2 or 7 >> 2 =
    // 1, and with rounding -1 it gives 9 >> 2 = 2. For rounding 100 the sum is 65437 + 23 = 65460,
    // half of which is 32730, and 20 - 32730 = -32710.
    const Case cases[] = {
        {"vertical 10|13 halves up", Ten, 4, 0, 20, 12, 8},
        {"vertical 10|13 halves down", Ten, 4, 1, 20, 11, 9},
        {"vertical 10|11 halves up", TenEleven, 4, 0, 10, 11, -1},
        {"vertical 10|11 halves down", TenEleven, 4, 1, 10, 10, 0},
        {"horizontal 1|2 halves up", OneTwoColumns, 8, 0, 0, 2, -2},
        {"horizontal 1|2 halves down", OneTwoColumns, 8, 1, 0, 1, -1},
        {"both 1,2|2,1 halves up", Checker, 12, 0, 0, 2, -2},
        {"both 1,2|2,1 halves down", Checker, 12, 1, 0, 1, -1},
        {"full ignores rounding 0", Seven, 0, 0, 5, 7, -2},
        {"full ignores rounding 1", Seven, 0, 1, 5, 7, -2},
        {"full 255 against 0", Full, 0, 0, 0, 255, -255},
        {"full 0 against 255", Zero, 0, 1, 255, 0, 255},
        {"code 13 acts as 12", Checker, 13, 0, 0, 2, -2},
        {"code 5 acts as 4", TenEleven, 5, 1, 10, 10, 0},
        {"code 3 acts as 0", Seven, 3, 0, 5, 7, -2},
        {"code 16 acts as 0", Seven, 16, 1, 5, 7, -2},
        // Rounding values beyond 0 and 1 act through their low 16 bits: the
        // offset 1 - t is taken modulo 2^16 before the unsigned shift.
        {"rounding 65537 acts as 1", Ten, 4, 65537, 20, 11, 9},
        {"rounding INT32_MIN acts as 0", Ten, 4, INT32_MIN, 20, 12, 8},
        {"rounding 100: offset 65437", Ten, 4, 100, 20, 32730, -32710},
        {"rounding -1: offset 3 in the four-sample sum", Checker, 12, -1, 0, 2, -2},
    };
    for (const BlockSize& s : kSizes) {
        Plane<uint8_t> ref(s.width + 1, s.height + 1);
        Plane<uint8_t> cur(s.width, s.height);
        // The prediction rows lie 6 bytes further apart than packed rows, 38 bytes instead of 32
        // at width 16, so code that ignored the pitch would put the second row in the wrong place.
        Plane<int16_t> diff(s.width, s.height), pred(s.width, s.height, 2 * s.width + 6);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << s.name << ": " << c.what);
            FillPattern(ref, c.ref);
            cur.FillValue(c.cur);
            ASSERT_EQ(StatusOk, s.oneRefExport(cur.base(), cur.pitch(), ref.base(), ref.pitch(), diff.base(),
                                               diff.pitch(), pred.base(), pred.pitch(), c.code, c.rounding));
            EXPECT_EQ(diff.Samples(), std::vector<int16_t>(static_cast<size_t>(s.width * s.height), c.diff));
            EXPECT_EQ(pred.Samples(), std::vector<int16_t>(static_cast<size_t>(s.width * s.height), c.pred));
            EXPECT_TRUE(pred.GuardsIntact());
        }
    }
}

// The prediction is made in two steps: each reference is interpolated using the rounding value,
// then the two results are averaged as (a + b + 1) >> 1. The rounding value has no effect on the
// second step, which is why the first two cases expect the same answer.
TEST(GetDiff, TwoReferenceKnownAnswers) {
    struct Case {
        const char* what;
        Pattern ref1;
        int32_t code1;
        Pattern ref2;
        int32_t code2, rounding;
        uint8_t cur;
        int16_t diff;
    };
    // With columns 1|2 against 3, rounding 1 gives 3 >> 1 = 1 and then (1 + 3 + 1) >> 1 = 2, so
    // the difference is -2; rounding 0 gives 2 and then 3, so it is -3. The 0|100 columns and
    // 0|200 rows give 50 and 100, whose average (50 + 100 + 1) >> 1 is 75, equal to the current
    // sample.
    const Case cases[] = {
        {"full 1 and 2 average up, rounding 0", One, 0, Two, 0, 0, 0, -2},
        {"full 1 and 2 average up, rounding 1", One, 0, Two, 0, 1, 0, -2},
        {"first horizontal 1|2, second full 3, rounding 1", OneTwoColumns, 8, Three, 0, 1, 0, -2},
        {"first horizontal 1|2, second full 3, rounding 0", OneTwoColumns, 8, Three, 0, 0, 0, -3},
        {"code1 5 acts as 4, code2 16 as 0", OneTwoRows, 5, Three, 16, 1, 0, -2},
        // Each reference at its own position: a swapped slot order would take
        // the first reference vertically and the second horizontally.
        {"first horizontal, second vertical, rounding 0", ZeroHundredColumns, 8, ZeroTwoHundredRows, 4, 0, 75, 0},
        {"first horizontal, second vertical, rounding 1", ZeroHundredColumns, 8, ZeroTwoHundredRows, 4, 1, 75, 0},
        {"first vertical, second horizontal", ZeroTwoHundredRows, 4, ZeroHundredColumns, 8, 0, 75, 0},
    };
    for (const BlockSize& s : kSizes) {
        if (!s.twoRefExport) continue;
        Plane<uint8_t> ref1(s.width + 1, s.height + 1), ref2(s.width + 1, s.height + 1, 3 * s.width);
        Plane<uint8_t> cur(s.width, s.height);
        Plane<int16_t> diff(s.width, s.height);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << s.name << ": " << c.what);
            FillPattern(ref1, c.ref1);
            FillPattern(ref2, c.ref2);
            cur.FillValue(c.cur);
            ASSERT_EQ(StatusOk, s.twoRefExport(cur.base(), cur.pitch(), ref1.base(), ref1.pitch(), c.code1,
                                               ref2.base(), ref2.pitch(), c.code2, diff.base(), diff.pitch(),
                                               c.rounding));
            EXPECT_EQ(diff.Samples(), std::vector<int16_t>(static_cast<size_t>(s.width * s.height), c.diff));
        }
    }
}

// Both references the same block at the same position give the one-reference
// difference; swapping the references with their pitches and codes changes
// nothing.
TEST(GetDiff, TwoReferenceSymmetries) {
    // Needs neither model nor fixed answers. The average (a + b + 1) >> 1 does not depend on the
    // order of a and b, and for equal inputs (a + a + 1) >> 1 is a again, which is the
    // one-reference prediction.
    Rng rng;
    SCOPED_TRACE(testing::Message() << "seed " << kDefaultSeed);
    for (const BlockSize& s : kSizes) {
        if (!s.twoRefExport) continue;
        Plane<uint8_t> ref1(s.width + 1, s.height + 1, -(s.width + 5)), ref2(s.width + 1, s.height + 1);
        Plane<uint8_t> cur(s.width, s.height);
        Plane<int16_t> single(s.width, s.height), forward(s.width, s.height), swapped(s.width, s.height);
        for (int pair = 0; pair < 16; ++pair) {
            // pair holds both positions, and its lowest bit also serves as the rounding value.
            // Pair 6 gives code1 8, code2 4 and rounding 0.
            const int32_t code1 = (pair & 3) << 2, code2 = pair & 12;
            const int32_t rounding = pair & 1;
            SCOPED_TRACE(testing::Message() << s.name << " codes " << code1 << ", " << code2);
            ref1.Fill(rng, 0, 255);
            ref2.Fill(rng, 0, 255);
            cur.Fill(rng, 0, 255);
            s.twoRefExport(cur.base(), cur.pitch(), ref1.base(), ref1.pitch(), code1, ref2.base(), ref2.pitch(),
                           code2, forward.base(), forward.pitch(), rounding);
            // Plane, pitch and code of a reference move together. Exchanging only some of them
            // would describe a different prediction, and equality would no longer be expected.
            s.twoRefExport(cur.base(), cur.pitch(), ref2.base(), ref2.pitch(), code2, ref1.base(), ref1.pitch(),
                           code1, swapped.base(), swapped.pitch(), rounding);
            EXPECT_EQ(forward.Samples(), swapped.Samples());
            // This call overwrites forward, so the comparison with swapped has to come before it.
            s.twoRefExport(cur.base(), cur.pitch(), ref1.base(), ref1.pitch(), code1, ref1.base(), ref1.pitch(),
                           code1, forward.base(), forward.pitch(), rounding);
            s.oneRefExport(cur.base(), cur.pitch(), ref1.base(), ref1.pitch(), single.base(), single.pitch(), nullptr,
                           0, code1, rounding);
            EXPECT_EQ(forward.Samples(), single.Samples());
        }
    }
}

// A null prediction pointer is missing from the one-reference cases because it is a valid way to
// ask for the difference alone. The pointers that must be present are made null one at a time and
// then all together.
TEST(GetDiff, NullPointersWriteNothing) {
    Rng rng;
    for (const BlockSize& s : kSizes) {
        Plane<uint8_t> ref1(s.width + 1, s.height + 1), ref2(s.width + 1, s.height + 1);
        Plane<uint8_t> cur(s.width, s.height);
        Plane<int16_t> diff(s.width, s.height), pred(s.width, s.height);
        ref1.Fill(rng, 0, 255);
        ref2.Fill(rng, 0, 255);
        cur.Fill(rng, 0, 255);
        diff.Fill(rng, INT16_MIN, INT16_MAX);
        pred.Fill(rng, INT16_MIN, INT16_MAX);
        // Copied once per size and used for both groups of cases. This works because no call here
        // may write, so the planes should still hold this content at the end.
        const std::vector<int16_t> diffBefore = diff.Samples(), predBefore = pred.Samples();
        struct OneRefCase {
            const char* what;
            bool cur, ref, diff;
        };
        // Every element names its type because a range-for over a braced list has to deduce the
        // element type, which plain nested braces do not allow.
        for (const OneRefCase& c :
             {OneRefCase{"current", false, true, true}, OneRefCase{"reference", true, false, true},
              OneRefCase{"difference", true, true, false}, OneRefCase{"all", false, false, false}}) {
            SCOPED_TRACE(testing::Message() << s.name << " one reference, null " << c.what);
            EXPECT_EQ(StatusNullPointer,
                      s.oneRefExport(c.cur ? cur.base() : nullptr, cur.pitch(), c.ref ? ref1.base() : nullptr,
                                     ref1.pitch(), c.diff ? diff.base() : nullptr, diff.pitch(), pred.base(),
                                     pred.pitch(), HalfSampleBoth, 0));
            // An error return alone is not enough: a call that wrote some rows before noticing the
            // null pointer would fail here. The prediction plane is passed as valid and must stay
            // untouched too.
            EXPECT_EQ(diff.Samples(), diffBefore);
            EXPECT_EQ(pred.Samples(), predBefore);
        }
        if (!s.twoRefExport) continue;
        struct TwoRefCase {
            const char* what;
            bool cur, ref1, ref2, diff;
        };
        for (const TwoRefCase& c :
             {TwoRefCase{"current", false, true, true, true}, TwoRefCase{"first reference", true, false, true, true},
              TwoRefCase{"second reference", true, true, false, true},
              TwoRefCase{"difference", true, true, true, false}, TwoRefCase{"all", false, false, false, false}}) {
            SCOPED_TRACE(testing::Message() << s.name << " two references, null " << c.what);
            EXPECT_EQ(StatusNullPointer,
                      s.twoRefExport(c.cur ? cur.base() : nullptr, cur.pitch(), c.ref1 ? ref1.base() : nullptr,
                                     ref1.pitch(), HalfSampleBoth, c.ref2 ? ref2.base() : nullptr, ref2.pitch(),
                                     HalfSampleVertical, c.diff ? diff.base() : nullptr, diff.pitch(), 0));
            EXPECT_EQ(diff.Samples(), diffBefore);
        }
    }
}

// Hand-computed values over 2x2-tiled operands (tests/support/phase_tiles.h).
namespace hand_values {

using namespace phase_tiles;

struct OneRefSize {
    const char* name;
    int w, h;
    OneRefExport f;
};
// Sizes and exports are paired by name here instead of being read from kGetDiffSizes, so a wrong
// entry in that table cannot carry over into these tests.
const OneRefSize kOneRefSizes[] = {
    {"16x16", 16, 16, zvoiGetDiff16x16_8u16s_C1}, {"16x8", 16, 8, zvoiGetDiff16x8_8u16s_C1},
    {"8x16", 8, 16, zvoiGetDiff8x16_8u16s_C1},    {"8x8", 8, 8, zvoiGetDiff8x8_8u16s_C1},
    {"8x4", 8, 4, zvoiGetDiff8x4_8u16s_C1},       {"4x4", 4, 4, zvoiGetDiff4x4_8u16s_C1},
};

struct TwoRefSize {
    const char* name;
    int w, h;
    TwoRefExport f;
};
const TwoRefSize kTwoRefSizes[] = {
    {"16x16", 16, 16, zvoiGetDiff16x16B_8u16s_C1}, {"16x8", 16, 8, zvoiGetDiff16x8B_8u16s_C1},
    {"8x16", 8, 16, zvoiGetDiff8x16B_8u16s_C1},    {"8x8", 8, 8, zvoiGetDiff8x8B_8u16s_C1},
    {"8x4", 8, 4, zvoiGetDiff8x4B_8u16s_C1},
};

// Bits of a HalfSampleCode other than 2-3, which the exports ignore.
constexpr int32_t kCodeJunk[] = {0, 1, 2, 3, 16, -16, 0x7ffffff0 & ~12, INT32_MIN};
// Rounding values with the low 16 bits 0 and 1.
constexpr int32_t kRoundings[2][3] = {{0, 65536, INT32_MIN}, {1, 65537, -65535}};

// Goes through every source tile, size, position and rounding bit on each layout, with and without
// the prediction output. The expected values are looked up in the tile tables, so the model takes
// no part.
TEST(GetDiff, GetDiffOneReferenceHandValues) {
    for (const SourceTile& src : kSourceTiles)
        for (const OneRefSize& s : kOneRefSizes)
            for (int position = 0; position < 4; ++position)
                for (int t = 0; t < 2; ++t)
                    for (size_t li = 0; li < StandardLayouts().size(); ++li)
                        for (bool withPred : {false, true}) {
                            // Position 0-3 becomes code 0, 4, 8 or 12. The junk entries have bits
                            // 2-3 clear, so the sum neither changes the position nor overflows; 12
                            // - 16 = -4 still masks to 12. Adding li to the index gives the same
                            // position different junk from one layout to the next.
                            const int32_t code = 4 * position + kCodeJunk[(li + position) % std::size(kCodeJunk)];
                            // The three values in a row of kRoundings share their low 16 bits, so
                            // they must give the same result as plain t, and the expected tables
                            // need only the index t.
                            const int32_t rounding = kRoundings[t][(li + position) % 3];
                            SCOPED_TRACE(testing::Message() << src.name << " " << s.name << " code " << code
                                                            << " rounding " << rounding << " layout " << li
                                                            << " pred " << withPred);
                            // The qualifier selects the version that takes a position 0-3 and not
                            // the ReferencePlane defined earlier, which takes a BlockShape and a
                            // code.
                            auto ref = phase_tiles::ReferencePlane(LayoutAt(li), s.w, s.h, position);
                            auto cur = MakePlane<uint8_t>(LayoutAt(li + 1), s.w, s.h);
                            auto diff = MakePlane<int16_t>(LayoutAt(li + 2), s.w, s.h);
                            auto pred = MakePlane<int16_t>(LayoutAt(li + 3), s.w, s.h);
                            FillTile(ref, src.tile);
                            FillTile(cur, kTileCur);
                            // With the roundings used here, predictions lie in 0 to 255 and
                            // differences in -255 to 255. Neither 0x5555 nor -0x2222 falls in
                            // those ranges, so a sample left unwritten is sure to fail the
                            // comparison.
                            FillConstant<int16_t>(diff, 0x5555);
                            FillConstant<int16_t>(pred, -0x2222);
                            ASSERT_EQ(StatusOk, s.f(cur.base(), cur.pitch(), ref.base(), ref.pitch(), diff.base(),
                                                    diff.pitch(), withPred ? pred.base() : nullptr,
                                                    withPred ? pred.pitch() : 0, code, rounding));
                            // A phase numbers the four places in a 2x2 tile, with the row in bit 1
                            // and the column in bit 0, so phase 2 is row 1, column 0. Inputs that
                            // repeat every two samples give predictions that repeat the same way,
                            // so four values describe the whole block.
                            const auto p = [&](int phase) { return src.pred[position][t][phase]; };
                            EXPECT_EQ(Values(diff), PhaseBlock<int16_t>(s.w, s.h, [&](int phase) {
                                          return kTileCur[phase >> 1][phase & 1] - p(phase);
                                      }));
                            EXPECT_EQ(Values(pred), withPred ? PhaseBlock<int16_t>(s.w, s.h, p)
                                                             : std::vector<int16_t>(size_t(s.w * s.h), -0x2222));
                            EXPECT_TRUE(diff.GuardsIntact());
                            EXPECT_TRUE(pred.GuardsIntact());
                        }
}

// Tile A is the first reference, tile B the second; every pair of positions
// gives a different prediction, so a slot taken from the wrong pair shows.
TEST(GetDiff, GetDiffTwoReferencesHandValues) {
    for (const TwoRefSize& s : kTwoRefSizes)
        for (int slot = 0; slot < 16; ++slot)
            for (int t = 0; t < 2; ++t)
                for (size_t li = 0; li < StandardLayouts().size(); ++li) {
                    // The first reference's position is in the low two bits of the slot and the
                    // second's in the high two. Slot 6 means i1 = 2 and i2 = 1, so the codes are 8
                    // and 4 before junk is added.
                    const int i1 = slot & 3, i2 = slot >> 2;
                    const int32_t code1 = 4 * i1 + kCodeJunk[(li + slot) % std::size(kCodeJunk)];
                    // The shift by 3 in an eight-entry list means the two codes never carry the
                    // same junk value in one call.
                    const int32_t code2 = 4 * i2 + kCodeJunk[(li + slot + 3) % std::size(kCodeJunk)];
                    const int32_t rounding = kRoundings[t][(li + slot) % 3];
                    SCOPED_TRACE(testing::Message() << s.name << " codes " << code1 << ", " << code2
                                                    << " rounding " << rounding << " layout " << li);
                    auto ref1 = phase_tiles::ReferencePlane(LayoutAt(li), s.w, s.h, i1);
                    auto ref2 = phase_tiles::ReferencePlane(LayoutAt(li + 3), s.w, s.h, i2);
                    auto cur = MakePlane<uint8_t>(LayoutAt(li + 1), s.w, s.h);
                    auto diff = MakePlane<int16_t>(LayoutAt(li + 2), s.w, s.h);
                    FillTile(ref1, kTileA);
                    FillTile(ref2, kTileB);
                    FillTile(cur, kTileCur);
                    FillConstant<int16_t>(diff, 0x5555);
                    ASSERT_EQ(StatusOk, s.f(cur.base(), cur.pitch(), ref1.base(), ref1.pitch(), code1, ref2.base(),
                                            ref2.pitch(), code2, diff.base(), diff.pitch(), rounding));
                    const auto q = [&](int phase) {
                        // The added 1 does not depend on t: the rounding choice is already
                        // contained in the two looked-up predictions, and the final average of
                        // both references rounds up in either case.
                        return (kPredA[i1][t][phase] + kPredB[i2][t][phase] + 1) >> 1;
                    };
                    // Checks the formula in q against a separately listed value for phase 0 of
                    // this slot before q is used to judge the export. If they disagree, the
                    // assertion ends the test, since the expected block below could not be relied
                    // on.
                    ASSERT_EQ(q(0), kBiPhase0[t][slot]);
                    EXPECT_EQ(Values(diff), PhaseBlock<int16_t>(s.w, s.h, [&](int phase) {
                                  return kTileCur[phase >> 1][phase & 1] - q(phase);
                              }));
                    EXPECT_TRUE(diff.GuardsIntact());
                }
}

}  // namespace hand_values

}  // namespace
}  // namespace zvopix::test
