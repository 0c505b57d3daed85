/*
 * Tests the sum of squared differences over 16x16 blocks, against one reference or the rounded
 * average of two, each at a full or half-sample position, and the 8x8 difference block with its
 * SAD. The model tests walk tables of rows that pair a kernel and its export with a reference
 * function: operands are built for a memory layout, the expected result is computed first, then
 * both entry points run on the same operands. The remaining tests compare with sums worked out by
 * hand, which do not depend on the reference functions. Guards around the outputs reveal stray
 * writes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_block_stats.h"
#include "tests/support/ref_sub_block.h"
#include "tests/support/rng.h"
#include "tests/support/sqr_diff_rows.h"
#include "tests/support/tight_operand.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

// Put into outputs before a call, so that a result never written, or one written by a refused
// call, can be told apart.
constexpr int32_t kSentinel = 0x5A5A5A5A;

// Bit 3 selects the half position between columns, which averages each sample with its right
// neighbour and so needs a 17th column. Other bits have no effect here: 8 and 0x78 both give 17.
int RefWidth(int32_t code) { return 16 + ((code & 8) ? 1 : 0); }
// Bit 2 does the same for rows, so code 12 needs a 17x17 reference.
int RefHeight(int32_t code) { return 16 + ((code & 4) ? 1 : 0); }

// Every row over every layout and sample pattern, kernel and export; the
// reference is exactly the area the position reads, flush against an
// inaccessible page.
TEST(SqrDiff16x16, MatchesModel) {
    Rng rng;
    SCOPED_TRACE(testing::Message() << "seed " << kDefaultSeed);
    for (const SqrDiffRow& row : SqrDiffRows())
        ForEachLayoutAndPattern([&](const Layout& l, int pattern, const std::string& where) {
            SCOPED_TRACE(row.name + " " + where);
            const int32_t code = row.param.halfCode;
            Plane<uint8_t> src = MakePlane<uint8_t>(l, 16, 16);
            // Sized from the row's shape, with no spare column or row, so reading a neighbour that
            // the position does not need leaves the operand.
            Plane<uint8_t> ref = MakePlane<uint8_t>(l, row.shape.sourceWidth(), row.shape.sourceHeight());
            FillPattern<uint8_t>(src, rng, pattern, 0, 255);
            FillPattern<uint8_t>(ref, rng, OppositePattern(pattern), 0, 255);
            int32_t expected;
            row.ref(src.base(), src.pitch(), ref.base(), ref.pitch(), code, &expected);
            for (bool viaExport : {false, true}) {
                // Each entry point gets its own output, so the export cannot pass on a value left
                // by the kernel.
                Plane<int32_t> out(1, 1, 0, l.edge);
                out.at(0, 0) = kSentinel;
                // The kernel takes no code, as its position is fixed by the row; the export
                // receives the code and must arrive at the same result.
                ASSERT_EQ(viaExport
                              ? row.param.exported(src.base(), src.pitch(), ref.base(), ref.pitch(), code, out.base())
                              : row.fn(src.base(), src.pitch(), ref.base(), ref.pitch(), out.base()),
                          StatusOk);
                EXPECT_EQ(out.at(0, 0), expected) << (viaExport ? "export" : "kernel");
                EXPECT_TRUE(out.GuardsIntact());
            }
        });
}

// Every row (all sixteen pairs of positions) over every layout, kernel and
// export, the export's codes with bits beside bits 2-3 set.
TEST(SqrDiff16x16B, MatchesModelForEveryPairOfPositions) {
    Rng rng;
    SCOPED_TRACE(testing::Message() << "seed " << kDefaultSeed);
    // All four values have bits 2-3 clear, so OR-ing one in leaves the position alone: (8 | 0x70)
    // & 12 is still 8.
    constexpr int32_t kNoise[] = {0, 1, 16, 0x70};
    for (const SqrDiffBRow& row : SqrDiffBRows())
        for (const Layout& l : StandardLayouts()) {
            const int32_t code1 = row.param.code1, code2 = row.param.code2;
            // One pattern is drawn for each row and layout instead of looping over them all, which
            // keeps sixteen pairs of positions times the layouts affordable.
            const int pattern = static_cast<int>(rng.Range(0, kSamplePatterns - 1));
            const int32_t c1 = code1 | kNoise[rng.Range(0, 3)], c2 = code2 | kNoise[rng.Range(0, 3)];
            SCOPED_TRACE(testing::Message() << row.name << " codes " << c1 << ", " << c2 << " pitch sign "
                                            << l.pitchSign << " misalign " << l.misalign << " pattern " << pattern);
            Plane<uint8_t> src = MakePlane<uint8_t>(l, 16, 16);
            // The reference sizes come from the plain codes. An entry point misled by the extra
            // bits would need samples outside these planes or give another sum.
            Plane<uint8_t> ref1 = MakePlane<uint8_t>(l, RefWidth(code1), RefHeight(code1));
            Plane<uint8_t> ref2 = MakePlane<uint8_t>(l, RefWidth(code2), RefHeight(code2));
            FillPattern<uint8_t>(src, rng, pattern, 0, 255);
            FillPattern<uint8_t>(ref1, rng, pattern, 0, 255);
            // The backward reference takes the mirrored pattern, 0 with 3 and 1 with 2, so the two
            // references are not filled alike.
            FillPattern<uint8_t>(ref2, rng, 3 - pattern, 0, 255);
            int32_t expected;
            // The model gets the codes without noise while the calls below get them with noise, so
            // equal results show that the extra bits are ignored.
            row.ref(src.base(), src.pitch(), ref1.base(), ref1.pitch(), code1, ref2.base(), ref2.pitch(), code2,
                    &expected);
            // Here kernel and export share one signature, codes included, so a single loop covers
            // both.
            for (auto fn : {row.fn, row.param.exported}) {
                Plane<int32_t> out(1, 1, 0, l.edge);
                ASSERT_EQ(fn(src.base(), src.pitch(), ref1.base(), ref1.pitch(), c1, ref2.base(), ref2.pitch(), c2,
                             out.base()),
                          StatusOk);
                EXPECT_EQ(out.at(0, 0), expected) << (fn == row.fn ? "kernel" : "export");
                EXPECT_TRUE(out.GuardsIntact());
            }
        }
}

// The full-sample pair's kernel never reads the codes.
TEST(SqrDiff16x16B, FullSampleKernelIgnoresCodes) {
    Rng rng;
    std::vector<uint8_t> src(256), r1(256), r2(256);
    for (auto* v : {&src, &r1, &r2})
        for (auto& b : *v) b = rng.Byte();
    int32_t expected, got;
    RefSqrDiff16x16B(src.data(), 16, r1.data(), 16, 0, r2.data(), 16, 0, &expected);
    // Code 12 would ask for interpolation in both directions, yet the result must equal the one
    // for code 0. The buffers hold exactly 16x16 samples, with no 17th row to interpolate from.
    SqrDiff16x16BKernels[0](src.data(), 16, r1.data(), 16, 12, r2.data(), 16, 12, &got);
    EXPECT_EQ(got, expected);
}

TEST(SqrDiff16x16, KnownAnswers) {
    // 17x17 samples leave room for the extra column and row of the half positions.
    std::vector<uint8_t> zeros(17 * 17, 0), ones(17 * 17, 1), twos(17 * 17, 2), full(17 * 17, 255);
    std::vector<uint8_t> stripes(17 * 17);  // each row 0, 1, 0, 1, ...
    // i % 17 is the column, so the stripes line up only when the buffer is read with a pitch of
    // 17; with another pitch they would shift from row to row.
    for (size_t i = 0; i < stripes.size(); ++i) stripes[i] = static_cast<uint8_t>(i % 17 % 2);
    int32_t r = -1;
    EXPECT_EQ(zvoiSqrDiff16x16_8u32s(zeros.data(), 16, full.data(), 16, HalfSampleFull, &r), StatusOk);
    // The largest possible result: 256 samples times 255 * 255 = 65025.
    EXPECT_EQ(r, 16646400);
    EXPECT_EQ(zvoiSqrDiff16x16_8u32s(zeros.data(), 16, stripes.data(), 17, HalfSampleHorizontal, &r), StatusOk);
    EXPECT_EQ(r, 256);  // (0 + 1 + 1) >> 1 = 1 everywhere
    EXPECT_EQ(zvoiSqrDiff16x16B_8u32s(zeros.data(), 16, stripes.data(), 17, 8, zeros.data(), 16, 0, &r), StatusOk);
    // The forward prediction is 1 everywhere, and averaging with 0 rounds up: (1 + 0 + 1) >> 1 =
    // 1, giving 256 again.
    EXPECT_EQ(r, 256);
    EXPECT_EQ(zvoiSqrDiff16x16B_8u32s(zeros.data(), 16, stripes.data(), 17, 0, zeros.data(), 16, 0, &r), StatusOk);
    // At the full position the stripes stay 0 and 1. Averaged with 0 they remain 0 and 1, so 8
    // samples in each of 16 rows count.
    EXPECT_EQ(r, 128);
    // Codes 1 and 16 have bits 2-3 clear, so the sum must be that of the full positions above.
    EXPECT_EQ(zvoiSqrDiff16x16B_8u32s(zeros.data(), 16, stripes.data(), 17, 1, zeros.data(), 16, 16, &r), StatusOk);
    EXPECT_EQ(r, 128);
    EXPECT_EQ(zvoiSqrDiff16x16B_8u32s(twos.data(), 16, ones.data(), 16, 0, twos.data(), 16, 0, &r), StatusOk);
    EXPECT_EQ(r, 0);  // (1 + 2 + 1) >> 1 = 2
}

TEST(SubSad8x8, MatchesModel) {
    Rng rng;
    SCOPED_TRACE(testing::Message() << "seed " << kDefaultSeed);
    for (const SubSadRow& row : SubSadRows())
        ForEachLayoutAndPattern([&](const Layout& l, int pattern, const std::string& where) {
            SCOPED_TRACE(row.name + " " + where);
            Plane<uint8_t> a = MakePlane<uint8_t>(l, 8, 8), b = MakePlane<uint8_t>(l, 8, 8);
            FillPattern<uint8_t>(a, rng, pattern, 0, 255);
            FillPattern<uint8_t>(b, rng, OppositePattern(pattern), 0, 255);
            std::vector<int16_t> expected(64);
            int32_t expectedSad;
            // The model writes its differences tightly, eight 16-bit values or 16 bytes to a row,
            // whatever pitch the tested plane has.
            row.ref(a.base(), a.pitch(), b.base(), b.pitch(), expected.data(), 16, &expectedSad);
            for (SubSadKernel fn : {row.fn, row.param.exported}) {
                Plane<int16_t> dst = MakePlane<int16_t>(l, 8, 8);
                Plane<int32_t> sad(1, 1, 0, l.edge);
                ASSERT_EQ(fn(a.base(), a.pitch(), b.base(), b.pitch(), dst.base(), dst.pitch(), sad.base()), StatusOk);
                // Compared by value and not by raw memory, because the plane's rows may lie at a
                // different pitch from the model's.
                EXPECT_EQ(Values(dst), expected);
                EXPECT_EQ(sad.at(0, 0), expectedSad);
                EXPECT_TRUE(dst.GuardsIntact());
                EXPECT_TRUE(sad.GuardsIntact());
            }
        });
}

TEST(SubSad8x8, ExtremesKnownAnswer) {
    std::vector<uint8_t> zeros(64, 0), full(64, 255);
    int16_t dst[64];
    int32_t sad = 0;
    ASSERT_EQ(zvoiSubSAD8x8_8u16s_C1R(zeros.data(), 8, full.data(), 8, dst, 16, &sad), StatusOk);
    // The difference is first source minus second, so swapping the operands flips its sign, while
    // the SAD stays at 64 * 255 = 16320.
    EXPECT_EQ(std::vector<int16_t>(dst, dst + 64), std::vector<int16_t>(64, -255));
    EXPECT_EQ(sad, 16320);
    ASSERT_EQ(zvoiSubSAD8x8_8u16s_C1R(full.data(), 8, zeros.data(), 8, dst, 16, &sad), StatusOk);
    EXPECT_EQ(std::vector<int16_t>(dst, dst + 64), std::vector<int16_t>(64, 255));
    EXPECT_EQ(sad, 16320);
}

// Argument checks: the status, and that no output changed.
TEST(SqrDiffSubSad, ArgumentChecks) {
    uint8_t a[17 * 17] = {}, b[17 * 17] = {}, c[17 * 17] = {};
    struct Case {
        const char* name;
        const uint8_t *src, *ref;
        int32_t code;
        bool nullOut;
        StatusCode expected;
    };
    // The call with one reference accepts no stray bits, unlike the one with two: 13 and -4 both
    // have bits 2-3 set, as in 12, and are still refused. The fourth row shows that null pointers
    // are reported before a bad position.
    const Case sqr[] = {
        {"null source", nullptr, b, 0, false, StatusNullPointer},
        {"null reference", a, nullptr, 0, false, StatusNullPointer},
        {"null result", a, b, 0, true, StatusNullPointer},
        {"null before bad position", nullptr, b, 13, false, StatusNullPointer},
        {"position 1", a, b, 1, false, StatusBadArgument},
        {"position 2", a, b, 2, false, StatusBadArgument},
        {"position 5", a, b, 5, false, StatusBadArgument},
        {"position 13", a, b, 13, false, StatusBadArgument},
        {"position 16", a, b, 16, false, StatusBadArgument},
        {"position -4", a, b, -4, false, StatusBadArgument},
    };
    for (const Case& t : sqr) {
        SCOPED_TRACE(t.name);
        int32_t out = kSentinel;
        EXPECT_EQ(zvoiSqrDiff16x16_8u32s(t.src, 16, t.ref, 17, t.code, t.nullOut ? nullptr : &out), t.expected);
        EXPECT_EQ(out, kSentinel);
    }

    // There is no column for codes, since stray bits are ignored here; every call passes 12, for
    // which the 17x17 arrays are large enough.
    struct CaseB {
        const char* name;
        const uint8_t *src, *ref1, *ref2;
        bool nullOut;
    };
    const CaseB sqrB[] = {
        {"null source", nullptr, b, c, false},
        {"null forward", a, nullptr, c, false},
        {"null backward", a, b, nullptr, false},
        {"null result", a, b, c, true},
    };
    for (const CaseB& t : sqrB) {
        SCOPED_TRACE(t.name);
        int32_t out = kSentinel;
        EXPECT_EQ(zvoiSqrDiff16x16B_8u32s(t.src, 16, t.ref1, 17, 12, t.ref2, 17, 12, t.nullOut ? nullptr : &out),
                  StatusNullPointer);
        EXPECT_EQ(out, kSentinel);
    }

    struct CaseSub {
        const char* name;
        const uint8_t *src1, *src2;
        bool nullDst, nullSad;
    };
    const CaseSub sub[] = {
        {"null first source", nullptr, b, false, false},
        {"null second source", a, nullptr, false, false},
        {"null difference block", a, b, true, false},
        {"null SAD", a, b, false, true},
    };
    for (const CaseSub& t : sub) {
        SCOPED_TRACE(t.name);
        int16_t dst[64];
        // 0x1234 is 4660, far outside -255..255, so no difference of two 8-bit samples can be
        // mistaken for it.
        for (auto& v : dst) v = 0x1234;
        int32_t sad = kSentinel;
        EXPECT_EQ(
            zvoiSubSAD8x8_8u16s_C1R(t.src1, 8, t.src2, 8, t.nullDst ? nullptr : dst, 16, t.nullSad ? nullptr : &sad),
            StatusNullPointer);
        // Checked for a null SAD too: the difference block must not be written before all the
        // pointers have been examined.
        EXPECT_EQ(std::vector<int16_t>(dst, dst + 64), std::vector<int16_t>(64, 0x1234));
        EXPECT_EQ(sad, kSentinel);
    }
}

// SqrDiff against the gradient from a source of 7s: (r + k - 7)^2 summed, with
// sum(r) = 15616 and sum(r^2) = 1137536 over 16x16, so
// sum((r + k - 7)^2) = 1137536 + 2 (k - 7) 15616 + 256 (k - 7)^2.
TEST(SqrDiff16x16, SqrDiffOnAGradientAtEveryPosition) {
    // Ordered so that bit 0 of the slot means the vertical half position and bit 1 the horizontal
    // one, as the operand sizes below assume.
    const int32_t codes[4] = {HalfSampleFull, HalfSampleVertical, HalfSampleHorizontal, HalfSampleBoth};
    for (bool negative : {false, true})
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE(testing::Message() << "slot " << slot << " negative " << negative);
            const Operand<uint8_t> src(16, 16, negative, [](int, int) { return 7; });
            // Slot 2 gives 17 columns by 16 rows and slot 1 gives 16 by 17, exactly the samples
            // that each position needs.
            const Operand<uint8_t> ref(16 + ((slot & 2) ? 1 : 0), 16 + ((slot & 1) ? 1 : 0), !negative, Gradient);
            // This k already has the source value 7 taken off, so it stands for the whole (k - 7)
            // of the formula above. An offset of 7 would leave just 1137536.
            const int32_t k = kSlotOffset[slot] - 7;
            int32_t result = -1;
            ASSERT_EQ(zvoiSqrDiff16x16_8u32s(src.base(), src.pitch(), ref.base(), ref.pitch(), codes[slot], &result),
                      StatusOk);
            EXPECT_EQ(result, 1137536 + 2 * k * 15616 + 256 * k * k);
        }
}

// Two references, each predicted at its own position and rounded on its own:
// the forward gradient at slot a gives r + k_a; the backward reference is the
// gradient plus 1, whose predictions are r + 1 + k_b. Their rounded average is
// r + ((k_a + k_b + 2) >> 1), so against a source of zeros the result is
// sum((r + m)^2) = 1137536 + 2 m 15616 + 256 m^2 with m = (k_a + k_b + 2) >> 1.
// Codes carry noise outside bits 2-3, which is ignored.
TEST(SqrDiff16x16B, SqrDiffTwoReferencesAtEveryPairOfPositions) {
    // Bits 2-3 are clear in all four values, 0x73 included, so they cannot change a position.
    const int32_t noise[4] = {0, 1, 16, 0x73};
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            SCOPED_TRACE(testing::Message() << "forward slot " << a << " backward slot " << b);
            const Operand<uint8_t> src(16, 16, (a + b) % 2, [](int, int) { return 0; });
            const Operand<uint8_t> fwd(16 + ((a & 2) ? 1 : 0), 16 + ((a & 1) ? 1 : 0), a % 2, Gradient);
            const Operand<uint8_t> bwd(16 + ((b & 2) ? 1 : 0), 16 + ((b & 1) ? 1 : 0), b % 2,
                                       [](int x, int y) { return Gradient(x, y) + 1; });
            // One of the added 2 is the backward gradient's extra 1, the other is the rounding.
            // With both offsets 0, m is 1 and the result 1137536 + 31232 + 256 = 1169024.
            const int32_t m = (kSlotOffset[a] + kSlotOffset[b] + 2) >> 1;
            int32_t result = -1;
            // 4 * slot turns a slot into its code: 1 becomes 4 (vertical), 2 becomes 8
            // (horizontal) and 3 becomes 12. Each side takes the noise indexed by the other's
            // slot, so positions and noise are not tied together.
            ASSERT_EQ(zvoiSqrDiff16x16B_8u32s(src.base(), src.pitch(), fwd.base(), fwd.pitch(), 4 * a | noise[b],
                                              bwd.base(), bwd.pitch(), 4 * b | noise[a], &result),
                      StatusOk);
            EXPECT_EQ(result, 1137536 + 2 * m * 15616 + 256 * m * m);
        }
}

}  // namespace
}  // namespace zvopix::test
