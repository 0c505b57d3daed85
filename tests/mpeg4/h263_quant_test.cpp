// H.263 quantisers and inverse quantisers against the reference model over
// every QUANT and flag, known answers worked out from the rules, and the
// argument checks.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "tests/support/guarded_block.h"
#include "tests/support/ref_h263_quant.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

TEST(QuantH263, ForwardMatchesTheModelAtEveryQp) {
    const uint64_t seed = 0x48323633;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (int qp = 1; qp <= 31; ++qp) {
        // Bit 0 of form switches modified quantisation; form / 2 picks inter, intra or advanced
        // intra. Both branches below decode it this way.
        for (int form = 0; form < 6; ++form) {  // inter, intra, advanced intra; x modified quantisation
            for (int iter = 0; iter < 40; ++iter) {
                const bool mq = form & 1;
                // Alternating iterations place the block at either edge, so accesses beyond both
                // ends can be noticed.
                const Edge edge = iter & 1 ? Edge::High : Edge::Low;
                GuardedBlock g(edge);
                int16_t ref[64];
                // The model and the tested function work in place, so each needs its own copy of
                // the same input.
                for (int i = 0; i < 64; ++i) ref[i] = g.block[i] = RandomQuantInput(rng);
                // For plain intra the DC level is (x + 4) / 8 held within 1..254. Inputs from -4
                // to 2043 give quotients from 0 to 255, so both limits and everything between can
                // occur, which wide random values would seldom reach.
                if (iter == 0) ref[0] = g.block[0] = static_cast<int16_t>(rng.Range(-4, 2043));
                // The count starts at -1, a value no count can have, so a call that fails to store
                // it is caught.
                int32_t count = -1, refCount;
                if (form < 2) {
                    ASSERT_EQ(zvoiQuantInter_H263_16s_C1I(g.block, qp, &count, mq), StatusOk);
                    refCount = RefQuantInter_H263(ref, qp, mq);
                } else {
                    const bool adv = form >= 4;
                    ASSERT_EQ(zvoiQuantIntra_H263_16s_C1I(g.block, qp, &count, adv, mq), StatusOk);
                    refCount = RefQuantIntra_H263(ref, qp, adv, mq);
                }
                for (int i = 0; i < 64; ++i) ASSERT_EQ(g.block[i], ref[i]) << "qp " << qp << " form " << form << " at " << i;
                ASSERT_EQ(count, refCount) << "qp " << qp << " form " << form;
                ASSERT_TRUE(g.GuardsIntact());
            }
        }
    }
}

TEST(QuantH263, InverseMatchesTheModelAtEveryQpAndLastIndex) {
    const uint64_t seed = 0x69483236;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (int qp = 1; qp <= 31; ++qp) {
        for (int form = 0; form < 6; ++form) {  // inter, intra, advanced intra; x modified quantisation
            // 7 and 8 lie on either side of a row end, and 64 and 1000 must be accepted although
            // they point past the block, without touching the guards.
            for (int lastIndex : {0, 1, 5, 7, 8, 20, 63, 64, 1000}) {
                const bool mq = form & 1;
                GuardedBlock g(lastIndex & 1 ? Edge::High : Edge::Low);
                int16_t ref[64];
                // About half of the levels are zero, because zero must stay zero while other
                // levels get an offset.
                for (int i = 0; i < 64; ++i) ref[i] = g.block[i] = rng.Bit() ? RandomQuantInput(rng) : 0;
                if (form < 2) {
                    ASSERT_EQ(zvoiQuantInvInter_H263_16s_C1I(g.block, lastIndex, qp, mq), StatusOk);
                    RefQuantInvInter_H263(ref, lastIndex, qp, mq);
                } else {
                    const bool adv = form >= 4;
                    ASSERT_EQ(zvoiQuantInvIntra_H263_16s_C1I(g.block, lastIndex, qp, adv, mq), StatusOk);
                    RefQuantInvIntra_H263(ref, lastIndex, qp, adv, mq);
                }
                for (int i = 0; i < 64; ++i)
                    ASSERT_EQ(g.block[i], ref[i]) << "qp " << qp << " form " << form << " last " << lastIndex << " at " << i;
                ASSERT_TRUE(g.GuardsIntact());
            }
        }
    }
}

// Values worked out by hand from the rules: (export, qp, flags, input at
// position `at`, expected output there).
TEST(QuantH263, KnownAnswers) {
    enum Fn { Inter, Intra, InvInter, InvIntra };
    struct Case {
        Fn fn;
        int32_t qp, adv, mq, at, in, out;
    };
    // Inter levels are (|x| - qp / 2) / (2 * qp) with the sign put back: at qp 5, 12 gives 10 / 10
    // = 1 and 11 gives 0. They are limited to 127 unless mq is set, so 2047 at qp 4 gives 127 or
    // 255. The inverse is qp * (2 * level + 1), less 1 for an even qp: level 1 at qp 4 gives 11,
    // and level 2 at qp 5 gives 25. Level 127 at qp 31 gives 7905, cut to 2047 without mq; with mq
    // only the 16-bit range limits it.
    const Case cases[] = {
        {Inter, 5, 0, 0, 3, 12, 1},       {Inter, 5, 0, 0, 3, 11, 0},      {Inter, 5, 0, 0, 3, -12, -1},
        {Inter, 4, 0, 1, 3, 2047, 255},   {Inter, 4, 0, 0, 3, 2047, 127},  {Inter, 8, 0, 0, 3, 2047, 127},
        {Inter, 1, 0, 0, 3, 7, 3},        {Inter, 1, 0, 0, 3, -7, -3},     {Inter, 1, 0, 0, 3, 1, 0},
        {Inter, 1, 0, 0, 3, 1000, 127},   {Inter, 1, 0, 1, 3, -32768, -16384},
        {Intra, 4, 0, 0, 0, 0, 1},        {Intra, 4, 0, 0, 0, 3, 1},       {Intra, 4, 0, 0, 0, 1020, 128},
        {Intra, 4, 0, 0, 0, 2036, 254},   {Intra, 4, 0, 0, 0, 2043, 254},  {Intra, 4, 0, 0, 0, 4000, 254},
        {Intra, 4, 0, 0, 0, -100, 1},     {Intra, 31, 0, 0, 5, 1115, 18},
        {Intra, 4, 1, 0, 5, 5, 1},        {Intra, 4, 1, 0, 5, 4, 0},       {Intra, 4, 1, 0, 0, 5, 1},
        {InvInter, 4, 0, 0, 0, 1, 11},    {InvInter, 4, 0, 0, 0, -1, -11}, {InvInter, 4, 0, 0, 0, 5, 43},
        {InvInter, 5, 0, 0, 0, 2, 25},    {InvInter, 31, 0, 0, 0, 127, 2047}, {InvInter, 31, 0, 1, 0, 127, 7905},
        {InvInter, 31, 0, 1, 0, 1023, 32767}, {InvInter, 31, 0, 1, 0, -1023, -32768},
        {InvIntra, 7, 0, 0, 0, 128, 1024}, {InvIntra, 4, 1, 0, 1, 3, 24},  {InvIntra, 4, 1, 0, 1, -3, -24},
        {InvIntra, 4, 1, 0, 0, 10, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fn " << c.fn << " qp " << c.qp << " in " << c.in);
        int16_t block[64] = {};
        block[c.at] = static_cast<int16_t>(c.in);
        // Gives the intra AC cases an ordinary DC; the result is still read at c.at.
        if (c.fn == Intra && c.at != 0) block[0] = 800;
        int32_t count = -1;
        switch (c.fn) {
        case Inter: ASSERT_EQ(zvoiQuantInter_H263_16s_C1I(block, c.qp, &count, c.mq), StatusOk); break;
        case Intra: ASSERT_EQ(zvoiQuantIntra_H263_16s_C1I(block, c.qp, &count, c.adv, c.mq), StatusOk); break;
        // 63 covers the whole block, so the position under test is included wherever it is.
        case InvInter: ASSERT_EQ(zvoiQuantInvInter_H263_16s_C1I(block, 63, c.qp, c.mq), StatusOk); break;
        case InvIntra: ASSERT_EQ(zvoiQuantInvIntra_H263_16s_C1I(block, 63, c.qp, c.adv, c.mq), StatusOk); break;
        }
        EXPECT_EQ(block[c.at], c.out);
    }
    // Intra without non-zero AC levels reports the INTRADC alone; lastIndex 0
    // changes position 0 only; lastIndex 5 leaves position 8 alone.
    int16_t block[64] = {};
    block[0] = 100;
    int32_t count = 0;
    ASSERT_EQ(zvoiQuantIntra_H263_16s_C1I(block, 9, &count, 0, 0), StatusOk);
    EXPECT_EQ(count, 1);
    for (int i = 0; i < 64; ++i) block[i] = 3;
    // Plain intra scales the DC by 8 whatever the qp, so 3 becomes 24.
    ASSERT_EQ(zvoiQuantInvIntra_H263_16s_C1I(block, 0, 9, 0, 0), StatusOk);
    EXPECT_EQ(block[0], 24);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(block[i], 3);
    // Levels 6 and 7 are also converted, although lastIndex is 5: 9 * (2 * 3 + 1) = 63 for the
    // rest of the first row. Code that relies on values just past lastIndex staying unchanged
    // would go wrong.
    ASSERT_EQ(zvoiQuantInvInter_H263_16s_C1I(block, 5, 9, 0), StatusOk);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(block[i], 63);
    for (int i = 8; i < 64; ++i) EXPECT_EQ(block[i], 3);
}

TEST(QuantH263, ArgumentChecksWriteNothing) {
    struct Case {
        int fn;
        bool nullBlock, nullCount;
        int32_t qp, lastIndex;
        StatusCode status;
    };
    // Cases with several errors fix the order of the checks: a null pointer comes before a bad qp,
    // and a bad qp before a negative lastIndex. The valid qp range ends at 31, so both 0 and 32
    // are refused.
    const Case cases[] = {
        {0, true, false, 4, 0, StatusNullPointer},   {0, false, true, 4, 0, StatusNullPointer},
        {0, false, false, 0, 0, StatusBadQuantiser}, {0, false, false, 32, 0, StatusBadQuantiser},
        {1, true, false, 4, 0, StatusNullPointer},   {1, false, true, 0, 0, StatusNullPointer},
        {1, false, false, 32, 0, StatusBadQuantiser},
        {2, true, false, 0, -1, StatusNullPointer},  {2, false, false, 0, -1, StatusBadQuantiser},
        {2, false, false, 32, 5, StatusBadQuantiser}, {2, false, false, 4, -1, StatusOutOfRange},
        {3, true, false, 4, 0, StatusNullPointer},   {3, false, false, 0, -1, StatusBadQuantiser},
        {3, false, false, 4, -1, StatusOutOfRange},
    };
    for (const Case& c : cases) {
        int16_t block[64];
        // Distinct values show a write at any position, including one that only moves or clears
        // coefficients.
        for (int i = 0; i < 64; ++i) block[i] = static_cast<int16_t>(i * 7);
        int32_t count = 99;
        int16_t* b = c.nullBlock ? nullptr : block;
        int32_t* n = c.nullCount ? nullptr : &count;
        StatusCode s = StatusOk;
        // The forward functions take no lastIndex, so that column has no effect for fn 0 and 1.
        switch (c.fn) {
        case 0: s = zvoiQuantInter_H263_16s_C1I(b, c.qp, n, 0); break;
        case 1: s = zvoiQuantIntra_H263_16s_C1I(b, c.qp, n, 1, 0); break;
        case 2: s = zvoiQuantInvInter_H263_16s_C1I(b, c.lastIndex, c.qp, 0); break;
        default: s = zvoiQuantInvIntra_H263_16s_C1I(b, c.lastIndex, c.qp, 0, 0); break;
        }
        EXPECT_EQ(s, c.status) << c.fn;
        // Holds for the inverse functions trivially, as they get no count; for the forward ones it
        // shows that a refusal leaves the count alone.
        EXPECT_EQ(count, 99);
        for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], i * 7);
    }
}

}  // namespace
