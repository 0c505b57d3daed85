/*
 * Checks the forward quantisers for VC-1 coefficients at three depths: the bare kernels over the
 * whole 16-bit range, the per-step tables, and the exported functions with their argument checks.
 * Members() lists the kind and size combinations that three of the tests loop over; for one
 * member, KernelOf() looks up the kernel tables and CallExport() goes through the public entry.
 * Expected levels come from a reference model, backed by hand-computed levels. The step tables
 * start at doubleQuant 2, which is why they are indexed with d - 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/coeff_block.h"
#include "tests/support/ref_vc1_forward.h"
#include "vc1/quant_fwd.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// One quantiser under test. Intra members exist at 8x8 alone, so their export takes no size and w
// and h just shape the test block.
struct Member {
    bool nonuniform, intra;
    int w, h;
};

// Gives ten members, five per uniformity: one intra 8x8 block and the four inter sizes.
std::vector<Member> Members() {
    std::vector<Member> m;
    for (bool nonuniform : {false, true}) {
        m.push_back({nonuniform, true, 8, 8});
        for (RegionSize s : {RegionSize{4, 4}, RegionSize{4, 8}, RegionSize{8, 4}, RegionSize{8, 8}})
            m.push_back({nonuniform, false, s.width, s.height});
    }
    return m;
}

std::string Name(const Member& m) {
    return std::string(m.intra ? "intra " : "inter ") + (m.nonuniform ? "non-uniform " : "uniform ") +
           std::to_string(m.w) + "x" + std::to_string(m.h);
}

// The step's class decides the kernel: intra tables are indexed by the class itself, inter tables
// by a slot that combines size and class. d must lie in 2..62, because the class is read at d - 2
// directly.
QuantFwdKernel_VC1 KernelOf(const Member& m, int32_t d) {
    const int32_t cls = QuantStepClass_VC1[d - 2];
    if (m.intra) return (m.nonuniform ? QuantIntraNonuniformKernels_VC1 : QuantIntraUniformKernels_VC1)[static_cast<size_t>(cls)];
    const size_t slot = static_cast<size_t>(QuantInterSlot_VC1(RegionSize{m.w, m.h}, cls));
    return (m.nonuniform ? QuantInterNonuniformKernels_VC1 : QuantInterUniformKernels_VC1)[slot];
}

StatusCode CallExport(const Member& m, int16_t* p, int32_t pitch, int32_t d) {
    if (m.intra)
        return (m.nonuniform ? zvoiQuantIntraNonuniform_VC1_16s_C1IR : zvoiQuantIntraUniform_VC1_16s_C1IR)(p, pitch, d);
    return (m.nonuniform ? zvoiQuantInterNonuniform_VC1_16s_C1IR : zvoiQuantInterUniform_VC1_16s_C1IR)(
        p, pitch, d, RegionSize{m.w, m.h});
}

// Every step, every 16-bit coefficient, every kernel of the step's class:
// trunc(x / d). The intra DC position holds the sweep's values too and must stay.
TEST(QuantFwdVC1, EveryStepEveryCoefficientEveryKernelIsExact) {
    for (const Member& m : Members())
        for (int32_t d = 2; d <= 62; ++d) {
            SCOPED_TRACE(testing::Message() << Name(m) << " doubleQuant " << d << " class " << QuantStepClass_VC1[d - 2]);
            const QuantFwdKernel_VC1 kernel = KernelOf(m, d);
            ASSERT_NE(kernel, nullptr);
            const int n = m.w * m.h;
            CoeffBlock block(m.w, m.h);
            int mismatches = 0;
            // Block sizes of 16, 32 and 64 all divide 65536, so the blocks tile -32768..32767
            // exactly and the cast below never wraps. A 4x4 member takes 4096 blocks per step.
            for (int first = -32768; first < 32768; first += n) {
                std::vector<int16_t> in(static_cast<size_t>(n));
                for (int i = 0; i < n; ++i) in[static_cast<size_t>(i)] = static_cast<int16_t>(first + i);
                block.Assign(in);
                // The last argument depends on the kind: non-uniform kernels take doubleQuant
                // itself, uniform ones the table index d - 2.
                kernel(block.data(), block.pitch(), m.nonuniform ? d : d - 2);
                const std::vector<int16_t> out = block.Values();
                for (int i = 0; i < n; ++i) {
                    const int16_t c = in[static_cast<size_t>(i)];
                    const int16_t want = (m.intra && i == 0) ? c : RefQuantLevel_VC1(m.nonuniform, c, d);
                    // Counts all mismatches but prints just the first three, so that a broken
                    // kernel does not flood the log.
                    if (out[static_cast<size_t>(i)] != want && ++mismatches <= 3)
                        ADD_FAILURE() << "c " << c << " gives " << out[static_cast<size_t>(i)] << ", want " << want;
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
}

TEST(QuantFwdVC1, TellingRowsOfTheStepTables) {
    struct Row {
        int32_t d, cls, shift, stored;
    };
    // For d = 7 the shift is 2 and ceil(2^18 / 7) = 37450, which exceeds 32767 and is stored as
    // 37450 - 65536 = -28086, class 1. For d = 5, ceil(2^17 / 5) = 26215 fits, class 0.
    for (const Row& r : {Row{3, 0, 0, 21846}, Row{5, 0, 1, 26215}, Row{7, 1, 2, -28086}, Row{9, 0, 1, 14564},
                         Row{15, 1, 3, -30583}, Row{60, 1, 5, -30583}, Row{62, 0, 4, 16913}}) {
        SCOPED_TRACE(testing::Message() << "doubleQuant " << r.d);
        EXPECT_EQ(QuantStepClass_VC1[r.d - 2], r.cls);
        EXPECT_EQ(QuantStepShift_VC1[r.d - 2], r.shift);
        for (int16_t lane : QuantStepMultiplier_VC1[static_cast<size_t>(r.d - 2)].v) EXPECT_EQ(lane, r.stored);
    }
    for (int32_t d = 2; d <= 62; ++d) {
        // True for 2, 4, 8, 16 and 32, which form class 2 and are checked for shift and bias
        // instead of a multiplier.
        const bool power = (d & (d - 1)) == 0;
        EXPECT_EQ(QuantStepClass_VC1[d - 2] == 2, power) << d;
        if (power) {
            EXPECT_EQ(1 << QuantStepShift_VC1[d - 2], d);
            // Adding d - 1 to a negative value before an arithmetic right shift truncates toward
            // zero: with d = 2, (-3 + 1) >> 1 is -1, while -3 >> 1 is -2.
            EXPECT_EQ(QuantStepBias_VC1[static_cast<size_t>(d - 2)].v[5], d - 1);
        } else {
            const int64_t m = ((int64_t{1} << (16 + QuantStepShift_VC1[d - 2])) + d - 1) / d;  // the ceiling
            // The narrowing cast reproduces the stored form, in which multipliers from 32768 up
            // turn negative; the class checked next tells the two ranges apart.
            EXPECT_EQ(static_cast<int16_t>(m), QuantStepMultiplier_VC1[static_cast<size_t>(d - 2)].v[3]) << d;
            EXPECT_EQ(QuantStepClass_VC1[d - 2], m < 32768 ? 0 : 1) << d;
        }
    }
}

// Through the exports in every layout, on random blocks and the hand-computed
// non-uniform and uniform levels.
TEST(QuantFwdVC1, ExportsMatchModelInEveryLayout) {
    uint64_t seed = kDefaultSeed;
    for (const Member& m : Members())
        for (const Layout& l : StandardLayouts()) {
            // A new generator per combination lets a failure be repeated from the traced seed
            // alone.
            Rng rng(++seed);
            const int32_t d = static_cast<int32_t>(rng.Range(2, 62));
            SCOPED_TRACE(testing::Message() << Name(m) << " doubleQuant " << d << " seed " << seed);
            std::vector<int16_t> in(static_cast<size_t>(m.w * m.h));
            for (auto& x : in) x = rng.Short();
            CoeffBlock block(m.w, m.h, l);
            block.Assign(in);
            ASSERT_EQ(CallExport(m, block.data(), block.pitch(), d), StatusOk);
            std::vector<int16_t> expected = in;
            // The model works in place on the copy and takes its pitch in bytes, 2 * w for 16-bit
            // values.
            RefQuantFwd_VC1(m.nonuniform, m.intra, m.w, m.h, expected.data(), 2 * m.w, d);
            EXPECT_EQ(block.Values(), expected);
            EXPECT_TRUE(block.GuardsIntact());
        }
    struct Case {
        bool nonuniform;
        int32_t d;
        int16_t c, level;
    };
    // Uniform levels truncate: -32768 / 3 gives -10922. Non-uniform ones first take half of
    // doubleQuant off the magnitude: at 10, 14 gives 9 / 10 = 0, 15 gives 10 / 10 = 1, 24 gives 19
    // / 10 = 1 and 25 gives 20 / 10 = 2.
    const Case cases[] = {{false, 3, -32768, -10922}, {false, 62, 32767, 528}, {false, 2, -1, 0}, {false, 2, -3, -1},
                          {true, 10, 4, 0},           {true, 10, 14, 0},       {true, 10, 15, 1}, {true, 10, -15, -1},
                          {true, 10, 24, 1},          {true, 10, 25, 2},       {true, 2, 1, 0},   {true, 2, 3, 1},
                          {true, 2, -3, -1}};
    for (const Case& c : cases) {
        CoeffBlock block(4, 4);
        block.Assign(std::vector<int16_t>(16, c.c));
        // An inter member quantises position 0 like the rest, so one level describes all 16
        // outputs.
        ASSERT_EQ(CallExport({c.nonuniform, false, 4, 4}, block.data(), block.pitch(), c.d), StatusOk);
        EXPECT_EQ(block.Values(), std::vector<int16_t>(16, c.level)) << c.c << " / " << c.d;
    }
}

TEST(QuantFwdVC1, ArgumentChecksInOrderWriteNothing) {
    for (const Member& m : Members()) {
        SCOPED_TRACE(Name(m));
        CoeffBlock block(8, 8);
        block.Assign(std::vector<int16_t>(64, 99));
        // Step 1 is out of range too, so this shows that the pointer is tested before the step.
        EXPECT_EQ(CallExport(m, nullptr, 16, 1), StatusNullPointer);
        EXPECT_EQ(CallExport(m, nullptr, 16, 10), StatusNullPointer);
        for (int32_t d : {1, 63, 0, -2, 64})
            EXPECT_EQ(CallExport(m, block.data(), block.pitch(), d), StatusOutOfRange) << d;
        if (!m.intra) {
            auto inter = m.nonuniform ? zvoiQuantInterNonuniform_VC1_16s_C1IR : zvoiQuantInterUniform_VC1_16s_C1IR;
            // Both the step and the size are bad here; the status shows that the step is tested
            // first.
            EXPECT_EQ(inter(block.data(), block.pitch(), 1, RegionSize{16, 16}), StatusOutOfRange);
            for (RegionSize s : {RegionSize{16, 16}, RegionSize{8, 16}, RegionSize{2, 4}, RegionSize{4, 6}, RegionSize{0, 8}})
                EXPECT_EQ(inter(block.data(), block.pitch(), 10, s), StatusBadSize) << s.width << "x" << s.height;
        }
        EXPECT_EQ(block.Values(), std::vector<int16_t>(64, 99));
    }
}

}  // namespace
}  // namespace zvopix::test
