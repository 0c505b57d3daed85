/*
 * Tests the sums of absolute differences of a 16x16 block, reported separately for its sixteen 4x4
 * or four 8x8 sub-blocks, for 8-bit and 16-bit samples. One shared helper builds both operands and
 * a guarded output, makes the call, compares the entries with the reference model and returns
 * them. The layout test feeds it kernels and exports, and the full-scale test checks the returned
 * entries against exact values. The other tests call the exports directly, to settle the order of
 * entries, 16-bit arithmetic and the refusal of null pointers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_sad.h"
#include "tests/support/sub_block_sad_rows.h"
#include "tests/support/tight_operand.h"
#include "zvopix.h"

namespace {

using zvopix::test::FillExtremes;
using zvopix::test::Layout;
using zvopix::test::MakePlane;
using zvopix::test::Plane;
using zvopix::test::Rng;
using zvopix::test::StandardLayouts;
using zvopix::test::Operand;

// T is the sample type and E the type of an entry. Pitches are in bytes, so sixteen 16-bit samples
// in a row make a pitch of 32.
template <class T, class E>
using SubBlockExport = StatusCode (*)(const T*, int32_t, const T*, int32_t, E*, int32_t);

// The name is borrowed, not copied, so the string behind it must outlive the case.
template <class T, class E>
struct SubBlockCase {
    const char* name;
    SubBlockExport<T, E> fn;
    int sub;  // sub-block size: 4 or 8
};

// 16-bit entries are wide enough for 8-bit samples: the largest 8x8 sum is 64 * 255 = 16320.
const SubBlockCase<uint8_t, uint16_t> kCases8u[] = {
    {"Blocks4x4_8u16u", zvoiSAD16x16Blocks4x4_8u16u, 4},
    {"Blocks8x8_8u16u", zvoiSAD16x16Blocks8x8_8u16u, 8},
};
// 16-bit samples need 32-bit entries, as an 8x8 sum can reach 64 * 65535 = 4194240.
const SubBlockCase<uint16_t, uint32_t> kCases16u[] = {
    {"Blocks4x4_16u32u", zvoiSAD16x16Blocks4x4_16u32u_C1R, 4},
    {"Blocks8x8_16u32u", zvoiSAD16x16Blocks8x8_16u32u_C1R, 8},
};

// The two overloads let the generic helper below reach the right model from the sample type alone.
// out must have room for 16 entries when sub is 4, and for 4 when it is 8.
void Reference(const Plane<uint8_t>& cur, const Plane<uint8_t>& ref, int sub, uint16_t* out) {
    zvopix::test::RefSubBlockSads_8u16u(cur.base(), cur.pitch(), ref.base(), ref.pitch(), sub, out);
}
void Reference(const Plane<uint16_t>& cur, const Plane<uint16_t>& ref, int sub, uint32_t* out) {
    zvopix::test::RefSubBlockSads_16u32u(cur.base(), cur.pitch(), ref.base(), ref.pitch(), sub, out);
}

// The largest sample value, 255 or 65535. The 64-bit type keeps the shift and the subtraction
// clear of overflow for both sample widths.
template <class T>
constexpr int64_t kMax = (int64_t{1} << (8 * sizeof(T))) - 1;

// MaxOverZero gives the largest possible entries and Equal gives zeros, so their results are known
// without the model; the other two rely on it.
enum class Fill { Random, Extremes, MaxOverZero, Equal };

// One call of `call(cur, curPitch, ref, refPitch, entries)` on 16x16 operands
// in the given layouts, entries in a guarded array; returns the entries after
// checking them against the model.
template <class T, class E, class Call>
std::vector<E> ExpectCallMatchesReference(Call call, int sub, const Layout& curLayout, const Layout& refLayout,
                                          Fill fill, Rng& rng) {
    Plane<T> cur = MakePlane<T>(16, 16, curLayout);
    Plane<T> ref = MakePlane<T>(16, 16, refLayout);
    // For sub = 4 this is 4 * 4 = 16 entries, for sub = 8 it is 2 * 2 = 4. The guarded output is
    // exactly this long, so one entry too many damages a guard.
    const int entries = (16 / sub) * (16 / sub);
    Plane<E> out = MakePlane<E>(entries, 1, curLayout);
    switch (fill) {
        case Fill::Random: cur.Fill(rng, 0, kMax<T>); ref.Fill(rng, 0, kMax<T>); break;
        case Fill::Extremes: FillExtremes(cur, rng, kMax<T>); FillExtremes(ref, rng, kMax<T>); break;
        case Fill::MaxOverZero: cur.FillValue(static_cast<T>(kMax<T>)); ref.FillValue(0); break;
        case Fill::Equal:
            cur.Fill(rng, 0, kMax<T>);
            // Copied by coordinates because the two planes may have different layouts, so their
            // memory cannot be copied as one run.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) ref.at(x, y) = cur.at(x, y);
            break;
    }
    // No valid entry can equal this filler. Cut to 16 bits it is 23130, above the 8-bit maximum of
    // 16320, and at 32 bits it is far above 4194240.
    out.FillValue(static_cast<E>(0x5A5A5A5A));
    // EXPECT is used because the fatal ASSERT form returns without a value and so does not compile
    // in a function that returns a vector.
    EXPECT_EQ(call(cur.base(), cur.pitch(), ref.base(), ref.pitch(), out.base()), StatusOk);
    std::vector<E> expected(static_cast<size_t>(entries));
    Reference(cur, ref, sub, expected.data());
    EXPECT_EQ(out.Samples(), expected);
    EXPECT_TRUE(out.GuardsIntact());
    return out.Samples();
}

// The export; its last argument is not read.
template <class T, class E>
std::vector<E> ExpectMatchesReference(const SubBlockCase<T, E>& c, const Layout& curLayout, const Layout& refLayout,
                                      Fill fill, Rng& rng) {
    // A new random value for each call; if it influenced the entries, they would differ from the
    // model, which never receives it.
    const int32_t ignored = static_cast<int32_t>(rng.Next());
    return ExpectCallMatchesReference<T, E>(
        [&](const T* cur, int32_t curPitch, const T* ref, int32_t refPitch, E* out) {
            return c.fn(cur, curPitch, ref, refPitch, out, ignored);
        },
        c.sub, curLayout, refLayout, fill, rng);
}

// Every row over every layout: its kernel, and its export with an arbitrary
// last argument.
template <class T>
void CheckEveryLayout(const std::vector<zvopix::test::SubBlockSadRow<T>>& rows) {
    using E = zvopix::SubBlockSadEntry<T>;
    const std::vector<Layout>& layouts = StandardLayouts();
    for (const auto& row : rows) {
        for (size_t i = 0; i < layouts.size(); ++i) {
            for (Fill fill : {Fill::Random, Fill::Extremes}) {
                // Each pair of layout and fill gets its own seed, for example 31 * 2 + 1 = 63 for
                // layout 2 with Extremes. Rows share these seeds, and the trace prints them.
                const uint64_t seed = 31 * i + static_cast<uint64_t>(fill);
                SCOPED_TRACE(testing::Message() << row.name << " layout " << i << " seed " << seed);
                Rng rng(seed);
                // Borrowing the characters of row.name works because the row outlives this local
                // case.
                const SubBlockCase<T, E> viaExport{row.name.c_str(), row.param.exported, row.param.sub};
                // The reference takes the layout two places further on, wrapping at the end of the
                // list, so mixed pairs are covered; the next call uses the same layout for both.
                ExpectMatchesReference(viaExport, layouts[i], layouts[(i + 2) % layouts.size()], fill, rng);
                ExpectMatchesReference(viaExport, layouts[i], layouts[i], fill, rng);
                // The kernel has no unused last argument, so it goes straight to the shared helper
                // without the export's wrapper.
                ExpectCallMatchesReference<T, E>(row.fn, row.param.sub, layouts[i], layouts[(i + 2) % layouts.size()],
                                                 fill, rng);
            }
        }
    }
}

TEST(SubBlockSads, EveryRowEveryLayout8u) { CheckEveryLayout(zvopix::test::SubBlockSadRows8u()); }
TEST(SubBlockSads, EveryRowEveryLayout16u) { CheckEveryLayout(zvopix::test::SubBlockSadRows16u()); }

// Extremes give the largest entries exactly, 16-bit samples of 32768 and more
// included; identical blocks give zeros.
TEST(SubBlockSads, FullScaleAndIdenticalBlocks) {
    Rng rng(3);
    // Layouts 0 and 3 suffice here, as the test above covers them all; the list must hold at least
    // four.
    for (const Layout& layout : {StandardLayouts()[0], StandardLayouts()[3]}) {
        for (const auto& c : kCases8u) {
            SCOPED_TRACE(c.name);
            // Every entry reaches the maximum at once: 16 * 255 = 4080 for 4x4 and 16320 for 8x8.
            for (uint16_t e : ExpectMatchesReference(c, layout, layout, Fill::MaxOverZero, rng))
                EXPECT_EQ(e, c.sub * c.sub * 255);
            for (uint16_t e : ExpectMatchesReference(c, layout, layout, Fill::Equal, rng)) EXPECT_EQ(e, 0);
        }
        for (const auto& c : kCases16u) {
            SCOPED_TRACE(c.name);
            // The same at 16 bits: 16 * 65535 = 1048560 for 4x4 and 4194240 for 8x8.
            for (uint32_t e : ExpectMatchesReference(c, layout, layout, Fill::MaxOverZero, rng))
                EXPECT_EQ(e, static_cast<uint32_t>(c.sub * c.sub * 65535));
            for (uint32_t e : ExpectMatchesReference(c, layout, layout, Fill::Equal, rng)) EXPECT_EQ(e, 0u);
        }
    }
}

// One sample that differs by 1 at column 5, row 9 lands in 4x4 entry 9 and
// 8x8 entry 2 only.
TEST(SubBlockSads, OneDifferingSampleLandsInItsEntry) {
    uint8_t cur8[256] = {}, ref8[256] = {};
    uint16_t cur16[256] = {}, ref16[256] = {};
    // The entry follows from the coordinates: 4 * (9 / 4) + 5 / 4 = 9 for 4x4, and 2 * (9 / 8) + 5
    // / 8 = 2 for 8x8.
    cur8[9 * 16 + 5] = 1;
    // Both 16-bit samples lie above 32767 and differ by 1, so the top bit must count as part of
    // the value.
    ref16[9 * 16 + 5] = 40000;
    cur16[9 * 16 + 5] = 40001;
    uint16_t e8[16];
    uint32_t e16[16];
    ASSERT_EQ(zvoiSAD16x16Blocks4x4_8u16u(cur8, 16, ref8, 16, e8, 0), StatusOk);
    ASSERT_EQ(zvoiSAD16x16Blocks4x4_16u32u_C1R(cur16, 32, ref16, 32, e16, 0), StatusOk);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(e8[i], i == 9 ? 1 : 0) << i;
        EXPECT_EQ(e16[i], i == 9 ? 1u : 0u) << i;
    }
    // The arrays are reused, and entry 2 was 0 after the 4x4 calls, so the 1 expected there has to
    // come from this call. Only the first four entries belong to the 8x8 result.
    ASSERT_EQ(zvoiSAD16x16Blocks8x8_8u16u(cur8, 16, ref8, 16, e8, 0), StatusOk);
    ASSERT_EQ(zvoiSAD16x16Blocks8x8_16u32u_C1R(cur16, 32, ref16, 32, e16, 0), StatusOk);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(e8[i], i == 2 ? 1 : 0) << i;
        EXPECT_EQ(e16[i], i == 2 ? 1u : 0u) << i;
    }
}

// A null current block, reference or output pointer is refused before anything
// is read or written: the other operands lie on an inaccessible page.
template <class T, class E, size_t N>
void CheckNullPointers(const SubBlockCase<T, E> (&cases)[N]) {
    // Pointers into this page are not null but cannot be read, so a call that touches a sample
    // before checking all its pointers faults.
    zvopix::test::InaccessiblePage page;
    const T* samples = static_cast<const T*>(page.data());
    struct NullCase { bool cur, ref, out; };
    // One row for each pointer alone, then all three together.
    const NullCase nulls[] = {{true, false, false}, {false, true, false}, {false, false, true}, {true, true, true}};
    for (const auto& c : cases) {
        for (const NullCase& n : nulls) {
            SCOPED_TRACE(testing::Message() << c.name << " null cur " << n.cur << " ref " << n.ref << " out " << n.out);
            // Sixteen entries cover the larger, 4x4 result, so the same array serves both
            // sub-block sizes.
            E out[16];
            for (E& e : out) e = 77;
            const int32_t pitch = 16 * static_cast<int32_t>(sizeof(T));
            EXPECT_EQ(c.fn(n.cur ? nullptr : samples, pitch, n.ref ? nullptr : samples, pitch, n.out ? nullptr : out,
                           0),
                      StatusNullPointer);
            // The output must keep its values even when it is valid itself and only an input is
            // null.
            for (E e : out) EXPECT_EQ(e, 77);
        }
    }
}

TEST(SubBlockSads, NullPointers) {
    CheckNullPointers(kCases8u);
    CheckNullPointers(kCases16u);
}

// Constant 16-bit blocks: every entry is the sub-block's sample count times the
// exact difference, also when the pair straddles 32768 or spans the whole range.
TEST(SubBlockSads, SixteenBitSubBlockSadsAreExact) {
    struct Case {
        uint16_t cur, ref;
        uint32_t perSample;
    };
    // Read as signed, 40000 would be -25536 and its distance from 30000 would be 55536 instead of
    // 10000. Likewise 65535 would be -1, only 1 away from 0. The middle pairs swap the operands to
    // show that the sign is dropped.
    const Case cases[] = {{32767, 0, 32767}, {40000, 30000, 10000}, {30000, 40000, 10000}, {0, 65535, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cur << " against " << c.ref);
        const Operand<uint16_t> cur(16, 16, true, [&](int, int) { return c.cur; });
        const Operand<uint16_t> ref(16, 16, false, [&](int, int) { return c.ref; });
        uint32_t e[16];
        ASSERT_EQ(zvoiSAD16x16Blocks4x4_16u32u_C1R(cur.base(), cur.pitch(), ref.base(), ref.pitch(), e, 0), StatusOk);
        // For the pair 40000 and 30000 each 4x4 entry is 16 * 10000 = 160000, already too large
        // for 16 bits.
        EXPECT_EQ(std::vector<uint32_t>(e, e + 16), std::vector<uint32_t>(16, 16 * c.perSample));
        ASSERT_EQ(zvoiSAD16x16Blocks8x8_16u32u_C1R(cur.base(), cur.pitch(), ref.base(), ref.pitch(), e, 0), StatusOk);
        // Only four entries are compared, since the rest of the array still holds the 4x4 results.
        EXPECT_EQ(std::vector<uint32_t>(e, e + 4), std::vector<uint32_t>(4, 64 * c.perSample));
    }
}

// Sub-block entries follow raster order: the current block holds b + 1 in
// 4x4 block b against a reference of zeros, so 4x4 entry b is 16 (b + 1) and
// 8x8 entry k the sum of its four 4x4 blocks.
TEST(SubBlockSads, SubBlockSadOrder) {
    // The sample at column 5, row 9 gets 4 * 2 + 1 + 1 = 10. Adding 1 keeps block 0 from being
    // zero, which would look the same as an entry that was never summed.
    auto blockIndex = [](int x, int y) { return 4 * (y / 4) + x / 4 + 1; };
    const Operand<uint8_t> cur8(16, 16, true, blockIndex);
    const Operand<uint8_t> ref8(16, 16, false, [](int, int) { return 0; });
    const Operand<uint16_t> cur16(16, 16, false, blockIndex);
    const Operand<uint16_t> ref16(16, 16, true, [](int, int) { return 0; });
    uint16_t e8[16];
    uint32_t e16[16];
    // The last argument is 12 here and 4 in the 8x8 calls below; neither value may affect the
    // entries.
    ASSERT_EQ(zvoiSAD16x16Blocks4x4_8u16u(cur8.base(), cur8.pitch(), ref8.base(), ref8.pitch(), e8, 12), StatusOk);
    ASSERT_EQ(zvoiSAD16x16Blocks4x4_16u32u_C1R(cur16.base(), cur16.pitch(), ref16.base(), ref16.pitch(), e16, 12),
              StatusOk);
    for (int b = 0; b < 16; ++b) {
        // All sixteen expected values differ, from 16 up to 256, so any two entries in each
        // other's place are noticed.
        EXPECT_EQ(e8[b], 16 * (b + 1)) << b;
        EXPECT_EQ(e16[b], static_cast<uint32_t>(16 * (b + 1))) << b;
    }
    // 8x8 block k = 2 by + bx covers 4x4 blocks 8 by + 2 bx + {0, 1, 4, 5}.
    const int expected8x8[4] = {16 * (1 + 2 + 5 + 6), 16 * (3 + 4 + 7 + 8), 16 * (9 + 10 + 13 + 14),
                                16 * (11 + 12 + 15 + 16)};
    ASSERT_EQ(zvoiSAD16x16Blocks8x8_8u16u(cur8.base(), cur8.pitch(), ref8.base(), ref8.pitch(), e8, 4), StatusOk);
    ASSERT_EQ(zvoiSAD16x16Blocks8x8_16u32u_C1R(cur16.base(), cur16.pitch(), ref16.base(), ref16.pitch(), e16, 4),
              StatusOk);
    // The four sums are 224, 352, 736 and 864, again all different, so a column-first order would
    // fail at entries 1 and 2.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(e8[k], expected8x8[k]) << k;
        EXPECT_EQ(e16[k], static_cast<uint32_t>(expected8x8[k])) << k;
    }
}

}  // namespace
