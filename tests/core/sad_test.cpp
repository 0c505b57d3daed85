/*
 * Checks the block metrics, which sum absolute or squared differences between a current block and
 * a reference taken at a full or half-sample position. Tables list each exported function with its
 * block size, and shared helpers build the operands, make the call and compare the result. One
 * group of tests compares against a reference model on random and extreme samples in varied memory
 * layouts; the other compares against sums worked out by hand. Bits 2-3 of the position code give
 * a slot from 0 to 3, in the order full, vertical, horizontal, both, and the expected values are
 * indexed by it. Random tests pass one generator by reference through the helpers, so the order of
 * calls decides which samples each block gets.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_sad.h"
#include "tests/support/sad_rows.h"
#include "tests/support/tight_operand.h"
#include "zvopix.h"

namespace {

using zvopix::test::FillExtremes;
using zvopix::test::Layout;
using zvopix::test::MakePlane;
using zvopix::test::Plane;
using zvopix::HalfSample;
using zvopix::kHalfCodeOrder;
using zvopix::test::Rng;
using zvopix::test::StandardLayouts;
using zvopix::test::Gradient;
using zvopix::test::kSlotOffset;
using zvopix::test::Operand;
using zvopix::test::MetricRow;
using zvopix::test::SadRows8u;
using zvopix::test::SadRows16u;

// The arguments are the current block and its pitch, the reference and its pitch, the result, and
// the position code. Pitches are in bytes for both sample types.
template <class T>
using MetricExport = StatusCode (*)(const T*, int32_t, const T*, int32_t, int32_t*, int32_t);

// One exported metric with what is needed to predict its result: the block size sets the operands,
// and the two flags select the model and the position it is asked for.
template <class T>
struct MetricCase {
    const char* name;
    MetricExport<T> fn;
    int width, height;
    bool squared;
    bool fullOnly;  // measures at the full-sample position whatever the code
};

const MetricCase<uint8_t> kCases8u[] = {
    {"SAD16x16_8u", zvoiSAD16x16_8u32s, 16, 16, false, false},
    {"SAD16x8_8u", zvoiSAD16x8_8u32s_C1R, 16, 8, false, false},
    {"SAD8x8_8u", zvoiSAD8x8_8u32s_C1R, 8, 8, false, false},
    {"SAD4x4_8u", zvoiSAD4x4_8u32s, 4, 4, false, true},
    {"SSD8x8_8u", zvoiSSD8x8_8u32s_C1R, 8, 8, true, false},
    {"SSD4x4_8u", zvoiSSD4x4_8u32s_C1R, 4, 4, true, false},
};
const MetricCase<uint16_t> kCases16u[] = {
    {"SAD16x16_16u", zvoiSAD16x16_16u32s_C1R, 16, 16, false, false},
    {"SAD8x8_16u", zvoiSAD8x8_16u32s_C1R, 8, 8, false, false},
    {"SAD4x4_16u", zvoiSAD4x4_16u32s_C1R, 4, 4, false, false},
};

// The overload is chosen by sample type. This one honours the squared flag, and it takes the
// position from the caller, who must pass Full for a fullOnly case.
int32_t Reference(const MetricCase<uint8_t>& c, const Plane<uint8_t>& cur, const Plane<uint8_t>& ref,
                  HalfSample pos) {
    return c.squared ? zvopix::test::RefHalfSampleSsd_8u(cur.base(), cur.pitch(), ref.base(), ref.pitch(), c.width,
                                                         c.height, pos)
                     : zvopix::test::RefHalfSampleSad_8u(cur.base(), cur.pitch(), ref.base(), ref.pitch(), c.width,
                                                         c.height, pos);
}

// Ignores the squared flag and always uses the sum of absolute differences, so entries of the
// 16-bit table have to keep that flag false.
int32_t Reference(const MetricCase<uint16_t>& c, const Plane<uint16_t>& cur, const Plane<uint16_t>& ref,
                  HalfSample pos) {
    return zvopix::test::RefHalfSampleSad_16u(cur.base(), cur.pitch(), ref.base(), ref.pitch(), c.width, c.height,
                                              pos);
}

// Gives 255 for 8-bit and 65535 for 16-bit samples, held in 64 bits so that the shift and the
// products built on it have room.
template <class T>
constexpr int64_t kMax = (int64_t{1} << (8 * sizeof(T))) - 1;

// The numeric value enters the seed in CheckEveryRowEveryLayout, so reordering the names changes
// the samples of those tests.
enum class Fill { Random, Extremes, MaxOverZero, ZeroOverMax };

// The current block is filled before the reference from the same generator, and swapping them
// would give other samples for the same seed. The two constant fills draw nothing from it.
template <class T>
void FillOperands(Plane<T>& cur, Plane<T>& ref, Fill fill, Rng& rng) {
    switch (fill) {
        case Fill::Random: cur.Fill(rng, 0, kMax<T>); ref.Fill(rng, 0, kMax<T>); break;
        case Fill::Extremes: FillExtremes(cur, rng, kMax<T>); FillExtremes(ref, rng, kMax<T>); break;
        case Fill::MaxOverZero: cur.FillValue(static_cast<T>(kMax<T>)); ref.FillValue(0); break;
        case Fill::ZeroOverMax: cur.FillValue(0); ref.FillValue(static_cast<T>(kMax<T>)); break;
    }
}

// One call of the export at `code` on operands in the given layouts: the
// reference exactly as large as the position reads, the result in a guarded
// word. Returns the measured value after checking it against the model.
template <class T>
int32_t ExpectMatchesReference(const MetricCase<T>& c, int32_t code, HalfSample pos, const Layout& curLayout,
                               const Layout& refLayout, Fill fill, Rng& rng) {
    // A horizontal half needs one more column and a vertical half one more row. The flags are
    // added below as 0 or 1, so an 8x8 block at Both gets a 9x9 reference.
    const bool right = pos == HalfSample::Horizontal || pos == HalfSample::Both;
    const bool below = pos == HalfSample::Vertical || pos == HalfSample::Both;
    Plane<T> cur = MakePlane<T>(c.width, c.height, curLayout);
    Plane<T> ref = MakePlane<T>(c.width + right, c.height + below, refLayout);
    Plane<int32_t> result(1, 1, 0, curLayout.edge);
    FillOperands(cur, ref, fill, rng);
    // No sum of absolute or squared differences is negative, so this value still being there shows
    // that the call stored nothing.
    result.at(0, 0) = -12345;
    // These checks are the non-fatal kind because the function returns a value, and the fatal
    // ASSERT macros compile only in functions returning void.
    EXPECT_EQ(c.fn(cur.base(), cur.pitch(), ref.base(), ref.pitch(), result.base(), code), StatusOk);
    EXPECT_EQ(result.at(0, 0), Reference(c, cur, ref, pos));
    EXPECT_TRUE(result.GuardsIntact());
    return result.at(0, 0);
}

// One row on operands in the given layouts, the reference exactly as large as
// its position reads: the kernel of the table's slot and the export at `code`
// both against the model, the result in a guarded word.
template <class T>
void ExpectRowMatchesModel(const MetricRow<T>& row, int32_t code, const Layout& curLayout, const Layout& refLayout,
                           Fill fill, Rng& rng) {
    Plane<T> cur = MakePlane<T>(row.shape.width, row.shape.height, curLayout);
    Plane<T> ref = MakePlane<T>(row.shape.sourceWidth(), row.shape.sourceHeight(), refLayout);
    FillOperands(cur, ref, fill, rng);
    // Computed once, before either call, so the kernel and the export are held to the same number.
    const int32_t expected = row.ref(cur.base(), cur.pitch(), ref.base(), ref.pitch(), row.shape.width,
                                     row.shape.height, row.param.position);
    for (bool viaExport : {false, true}) {
        // A fresh result for each pass, so that a sum left by the kernel cannot pass for the
        // export's.
        Plane<int32_t> result(1, 1, 0, curLayout.edge);
        result.at(0, 0) = -12345;
        // The kernel takes no position code, since its row already stands for one position. Only
        // the export has to decode one.
        EXPECT_EQ(viaExport ? row.param.exported(cur.base(), cur.pitch(), ref.base(), ref.pitch(), result.base(), code)
                            : row.fn(cur.base(), cur.pitch(), ref.base(), ref.pitch(), result.base()),
                  StatusOk);
        EXPECT_EQ(result.at(0, 0), expected) << (viaExport ? "export" : "kernel");
        EXPECT_TRUE(result.GuardsIntact());
    }
}

// Every row over every layout; the reference takes another layout than the
// current block, and the export's code carries bits 0-1, which are ignored.
template <class T>
void CheckEveryRowEveryLayout(const std::vector<MetricRow<T>>& rows, Fill fill) {
    const std::vector<Layout>& layouts = StandardLayouts();
    for (const MetricRow<T>& row : rows) {
        const int slot = zvopix::HalfCodeIndex(row.param.halfCode);
        for (size_t i = 0; i < layouts.size(); ++i) {
            // Each combination gets a seed that can be rebuilt from the trace. Slot 2, layout 3
            // and Extremes, whose value is 1, give 2000 + 3 + 17 = 2020.
            const uint64_t seed = 1000 * static_cast<uint64_t>(slot) + i + 17 * static_cast<uint64_t>(fill);
            SCOPED_TRACE(testing::Message() << row.name << " layout " << i << " seed " << seed);
            Rng rng(seed);
            // Drawn before the operands are filled, so removing this draw would also change every
            // sample that follows.
            const int32_t code = row.param.halfCode + static_cast<int32_t>(rng.Range(0, 3));
            // The index wraps around the list. The two layouts differ as long as the list does not
            // have exactly 1 or 3 entries.
            ExpectRowMatchesModel(row, code, layouts[i], layouts[(i + 3) % layouts.size()], fill, rng);
        }
    }
}

TEST(HalfSampleMetrics, EveryRowEveryLayout8u) {
    // The constant fills are left to FullScaleBlocks, where the sums are also known in closed
    // form.
    CheckEveryRowEveryLayout(SadRows8u(), Fill::Random);
    CheckEveryRowEveryLayout(SadRows8u(), Fill::Extremes);
}

TEST(HalfSampleMetrics, EveryRowEveryLayout16u) {
    CheckEveryRowEveryLayout(SadRows16u(), Fill::Random);
    CheckEveryRowEveryLayout(SadRows16u(), Fill::Extremes);
}

// Many random blocks on one layout: the two-axis rounding correction and the
// carried row groups meet every combination of parities.
TEST(HalfSampleMetrics, ManyRandomBlocksAtEveryPosition) {
    const Layout layout = StandardLayouts()[4];
    // One generator serves all the blocks, so a failing block can be reproduced only by repeating
    // the calls before it. Adding a case or changing the loop order gives all later blocks other
    // samples.
    Rng rng(99);
    SCOPED_TRACE("seed 99");
    for (int iter = 0; iter < 40; ++iter) {
        // The code still runs through all four slots for a fullOnly case, while the model stays at
        // Full. This shows that such a metric ignores the code.
        for (const auto& c : kCases8u)
            for (int slot = 0; slot < 4; ++slot)
                ExpectMatchesReference(c, 4 * slot, c.fullOnly ? HalfSample::Full : kHalfCodeOrder[slot], layout, layout,
                                       iter % 2 ? Fill::Extremes : Fill::Random, rng);
        for (const auto& c : kCases16u)
            for (int slot = 0; slot < 4; ++slot)
                ExpectMatchesReference(c, 4 * slot, kHalfCodeOrder[slot], layout, layout,
                                       iter % 2 ? Fill::Extremes : Fill::Random, rng);
    }
}

// The largest differences give the largest sums at every position, exactly,
// also for 16-bit samples of 32768 and more.
TEST(HalfSampleMetrics, FullScaleBlocks) {
    const Layout layout = StandardLayouts()[0];
    // Needed only for the helper's signature, as the constant fills draw no numbers.
    Rng rng(5);
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        const HalfSample pos = kHalfCodeOrder[slot];
        for (const auto& c : kCases8u) {
            const HalfSample p = c.fullOnly ? HalfSample::Full : pos;
            const int64_t n = c.width * c.height;
            // Averaging a constant plane returns the constant, for example (4 * 255 + 2) >> 2 =
            // 255, so one value holds for all slots. For 8x8 it is 64 * 255 = 16320 absolute and
            // 64 * 65025 = 4161600 squared.
            const int64_t expected = c.squared ? n * 255 * 255 : n * 255;
            EXPECT_EQ(ExpectMatchesReference(c, 4 * slot, p, layout, layout, Fill::MaxOverZero, rng), expected) << c.name;
            EXPECT_EQ(ExpectMatchesReference(c, 4 * slot, p, layout, layout, Fill::ZeroOverMax, rng), expected) << c.name;
        }
        for (const auto& c : kCases16u) {
            // The largest case, 256 * 65535 = 16776960, still fits the 32-bit result.
            const int64_t expected = int64_t{c.width} * c.height * 65535;
            EXPECT_EQ(ExpectMatchesReference(c, 4 * slot, pos, layout, layout, Fill::MaxOverZero, rng), expected) << c.name;
            EXPECT_EQ(ExpectMatchesReference(c, 4 * slot, pos, layout, layout, Fill::ZeroOverMax, rng), expected) << c.name;
        }
    }
}

// Hand-made blocks whose sums show the rounding of each position.
TEST(HalfSampleMetrics, KnownAnswers) {
    int32_t sad = -1;
    // An 8x8 block of zeros against a reference of zeros with a 1 at column 1, row 1.
    uint8_t zeros[8 * 8] = {};
    uint8_t dot[9 * 9] = {};
    dot[9 + 1] = 1;
    // In slot order. Full sees the 1 once. A vertical or horizontal half covers it from two
    // positions, each (0 + 1 + 1) >> 1 = 1, so the sum is 2. At Both each of the four touched
    // positions gives (1 + 2) >> 2 = 0.
    const int32_t dotSad[4] = {1, 2, 2, 0};
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_EQ(zvoiSAD8x8_8u32s_C1R(zeros, 8, dot, 9, &sad, 4 * slot), StatusOk);
        EXPECT_EQ(sad, dotSad[slot]) << "slot " << slot;
    }
    // (0 + 0 + 0 + 1 + 2) >> 2 is 0, where averaging pair averages would give 1.
    uint8_t cur4[4 * 4] = {};
    uint8_t ref4[5 * 5] = {};
    // Row 1, column 1 touches four predicted samples at Both. With averages of averages each of
    // them would be 1 and the sum 4, so the expected 0 tells the two roundings apart.
    ref4[5 * 1 + 1] = 1;
    int32_t ssd = -1;
    ASSERT_EQ(zvoiSSD4x4_8u32s_C1R(cur4, 4, ref4, 5, &ssd, HalfSampleBoth), StatusOk);
    EXPECT_EQ(ssd, 0);
    // Vertical halves round up: 1 above 2 predicts 2.
    uint8_t ones[4 * 4], twos[4 * 4], vert[4 * 5];
    for (int i = 0; i < 16; ++i) ones[i] = 1, twos[i] = 2;
    // Five rows of four, alternating 1, 2, 1, 2, 1, because a vertical half on four rows reads a
    // fifth. Each neighbouring pair gives (1 + 2 + 1) >> 1 = 2, so the block of twos measures 0
    // and the block of ones 16 * 1.
    for (int i = 0; i < 20; ++i) vert[i] = static_cast<uint8_t>(i / 4 % 2 ? 2 : 1);
    ASSERT_EQ(zvoiSSD4x4_8u32s_C1R(twos, 4, vert, 4, &ssd, HalfSampleVertical), StatusOk);
    EXPECT_EQ(ssd, 0);
    ASSERT_EQ(zvoiSSD4x4_8u32s_C1R(ones, 4, vert, 4, &ssd, HalfSampleVertical), StatusOk);
    EXPECT_EQ(ssd, 16);
    // 16-bit halves are exact at the top of the range: 65535 over 65535 predicts
    // 65535, and (2 x 65535 + 2 x 65534 + 2) >> 2 is 65535.
    uint16_t top[8 * 8], refTop[9 * 9];
    for (uint16_t& v : top) v = 65535;
    for (uint16_t& v : refTop) v = 65535;
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_EQ(zvoiSAD8x8_16u32s_C1R(top, 16, refTop, 18, &sad, 4 * slot), StatusOk);
        EXPECT_EQ(sad, 0) << "slot " << slot;
    }
    // With an odd width of 9 the alternation becomes a chequerboard, so each 2x2 group holds two
    // of each value. Its rounded sum, 262140, needs more than 16 bits before the shift.
    for (int i = 0; i < 81; ++i) refTop[i] = static_cast<uint16_t>(i % 2 ? 65534 : 65535);
    ASSERT_EQ(zvoiSAD8x8_16u32s_C1R(top, 16, refTop, 18, &sad, HalfSampleBoth), StatusOk);
    EXPECT_EQ(sad, 0);
    // At the full position half of the 64 samples are 65534 against 65535, which gives 32
    // differences of 1.
    ASSERT_EQ(zvoiSAD8x8_16u32s_C1R(top, 16, refTop, 18, &sad, HalfSampleFull), StatusOk);
    EXPECT_EQ(sad, 32);
    // Pitches count bytes for 16-bit samples: a packed 16x16 block has a pitch of 32.
    uint16_t packed[16 * 16], packedRef[16 * 16] = {};
    for (int i = 0; i < 256; ++i) packed[i] = static_cast<uint16_t>(i);
    // A pitch of 32 bytes is 16 samples. Taken as 32 samples, it would skip every other row and
    // run past the end of both arrays.
    ASSERT_EQ(zvoiSAD16x16_16u32s_C1R(packed, 32, packedRef, 32, &sad, HalfSampleFull), StatusOk);
    EXPECT_EQ(sad, 255 * 256 / 2);
}

// Bits 2-3 of the code select the slot, whatever the other bits hold.
TEST(HalfSampleMetrics, PositionCodeMasking) {
    struct CodeCase { int32_t code; HalfSample pos; };
    // The slot is (code >> 2) & 3 on the two's complement bits. For example, -8 ends in 1000 and
    // gives 2, horizontal; -12 ends in 0100 and gives 1, vertical; 16 has only bit 4 set and gives
    // 0, full.
    const CodeCase codes[] = {
        {0, HalfSample::Full},        {1, HalfSample::Full},        {2, HalfSample::Full},
        {3, HalfSample::Full},        {5, HalfSample::Vertical},    {6, HalfSample::Vertical},
        {7, HalfSample::Vertical},    {9, HalfSample::Horizontal},  {10, HalfSample::Horizontal},
        {11, HalfSample::Horizontal}, {13, HalfSample::Both},       {14, HalfSample::Both},
        {15, HalfSample::Both},       {16, HalfSample::Full},       {20, HalfSample::Vertical},
        {0x1C, HalfSample::Both},     {-1, HalfSample::Both},       {-8, HalfSample::Horizontal},
        {-12, HalfSample::Vertical},  {-16, HalfSample::Full},      {INT_MIN, HalfSample::Full},
        {INT_MAX, HalfSample::Both},  {0x7FFFFFF4, HalfSample::Vertical},
    };
    const Layout layout = StandardLayouts()[1];
    for (const CodeCase& cc : codes) {
        SCOPED_TRACE(testing::Message() << "code " << cc.code);
        // Going through uint32_t first keeps a negative code from being sign-extended, so -1 seeds
        // with 4294967295.
        Rng rng(static_cast<uint64_t>(static_cast<uint32_t>(cc.code)));
        for (const auto& c : kCases8u)
            ExpectMatchesReference(c, cc.code, c.fullOnly ? HalfSample::Full : cc.pos, layout, layout, Fill::Random, rng);
        for (const auto& c : kCases16u) ExpectMatchesReference(c, cc.code, cc.pos, layout, layout, Fill::Random, rng);
    }
}

// A null current block, reference or result pointer is refused before anything
// is read or written: the other operands lie on an inaccessible page.
template <class T, size_t N>
void CheckNullPointers(const MetricCase<T> (&cases)[N]) {
    zvopix::test::InaccessiblePage page;
    const T* samples = static_cast<const T*>(page.data());
    struct NullCase { bool cur, ref, result; };
    // Each pointer is null alone at least once. With only the result null, both operands point
    // into the page, so the check on the result must also come before the first sample is read.
    const NullCase nulls[] = {{true, false, false}, {false, true, false}, {false, false, true},
                              {true, true, false},  {true, true, true}};
    for (const MetricCase<T>& c : cases) {
        for (const NullCase& n : nulls) {
            for (int32_t code : {0, 12}) {
                SCOPED_TRACE(testing::Message() << c.name << " null cur " << n.cur << " ref " << n.ref << " result "
                                                << n.result << " code " << code);
                // When only an operand is null this is the real destination, and it must keep its
                // value although the call could have written to it.
                int32_t result = 777;
                EXPECT_EQ(c.fn(n.cur ? nullptr : samples, 64, n.ref ? nullptr : samples, 64,
                               n.result ? nullptr : &result, code),
                          StatusNullPointer);
                EXPECT_EQ(result, 777);
            }
        }
    }
}

TEST(HalfSampleMetrics, NullPointers) {
    CheckNullPointers(kCases8u);
    CheckNullPointers(kCases16u);
}

using Sad8Export = StatusCode (*)(const uint8_t*, int32_t, const uint8_t*, int32_t, int32_t*, int32_t);
using Sad16Export = StatusCode (*)(const uint16_t*, int32_t, const uint16_t*, int32_t, int32_t*, int32_t);

struct Metric8Case {
    const char* name;
    Sad8Export fn;
    int width, height;
    int32_t bySlot[4];  // full, vertical, horizontal, both
};

// The reference is r = 3x + 5y + 1. A vertical half gives (2r + 5 + 1) >> 1 = r + 3, a horizontal
// half (2r + 3 + 1) >> 1 = r + 2, and both (4r + 16 + 2) >> 2 = r + 4. Against a zero block this
// adds 3, 2 or 4 per sample.
const Metric8Case kMetric8Cases[] = {
    // 16x16: sum(r) = 256 * 61 = 15616; 16x8: 128 * 41 = 5248; 8x8: 64 * 29 = 1856; 4x4: 16 * 13 = 208.
    {"SAD16x16_8u", zvoiSAD16x16_8u32s, 16, 16, {15616, 15616 + 3 * 256, 15616 + 2 * 256, 15616 + 4 * 256}},
    {"SAD16x8_8u", zvoiSAD16x8_8u32s_C1R, 16, 8, {5248, 5248 + 3 * 128, 5248 + 2 * 128, 5248 + 4 * 128}},
    {"SAD8x8_8u", zvoiSAD8x8_8u32s_C1R, 8, 8, {1856, 1856 + 3 * 64, 1856 + 2 * 64, 1856 + 4 * 64}},
    // Always the full-sample position, whatever the code.
    {"SAD4x4_8u", zvoiSAD4x4_8u32s, 4, 4, {208, 208, 208, 208}},
    // sum((r + k)^2) = sum(r^2) + 2k sum(r) + k^2 W H, with sum(r^2) = 65248 (8x8), 3384 (4x4).
    {"SSD8x8_8u", zvoiSSD8x8_8u32s_C1R, 8, 8,
     {65248, 65248 + 6 * 1856 + 9 * 64, 65248 + 4 * 1856 + 4 * 64, 65248 + 8 * 1856 + 16 * 64}},
    {"SSD4x4_8u", zvoiSSD4x4_8u32s_C1R, 4, 4,
     {3384, 3384 + 6 * 208 + 9 * 16, 3384 + 4 * 208 + 4 * 16, 3384 + 8 * 208 + 16 * 16}},
};

// Needs only the full-position sum, because the test adds the slot's offset per sample itself.
struct Metric16Case {
    const char* name;
    Sad16Export fn;
    int width, height;
    int32_t sumR;  // sum of 3x + 5y + 1 over the block
};

// Every difference is 40000 or more: exact, not wrapped or clamped.
const Metric16Case kMetric16Cases[] = {
    {"SAD16x16_16u", zvoiSAD16x16_16u32s_C1R, 16, 16, 15616},
    {"SAD8x8_16u", zvoiSAD8x8_16u32s_C1R, 8, 8, 1856},
    {"SAD4x4_16u", zvoiSAD4x4_16u32s_C1R, 4, 4, 208},
};

TEST(HalfSampleMetrics, HalfSampleMetricsOnAGradientAtEveryCode) {
    for (bool negative : {false, true}) {
        for (const Metric8Case& c : kMetric8Cases) {
            const Operand<uint8_t> cur(c.width, c.height, negative, [](int, int) { return 0; });
            for (int32_t code = 0; code < 16; ++code) {
                SCOPED_TRACE(testing::Message() << c.name << " code " << code << " negative " << negative);
                // No mask is needed, since the loop stops at 15. Each slot is reached by four
                // codes that differ only in the ignored low bits.
                const int slot = code >> 2;
                // The full-only metric is recognised by its function pointer, so another one added
                // to the table would need to be named here too, or its reference would be larger
                // than what it reads.
                const bool full = c.fn == zvoiSAD4x4_8u32s;
                // The reference holds exactly the samples the position reads.
                const int w = c.width + (!full && (slot & 2) ? 1 : 0), h = c.height + (!full && (slot & 1) ? 1 : 0);
                const Operand<uint8_t> ref(w, h, negative, Gradient);
                int32_t result = -1;
                ASSERT_EQ(c.fn(cur.base(), cur.pitch(), ref.base(), ref.pitch(), &result, code), StatusOk);
                EXPECT_EQ(result, c.bySlot[slot]);
            }
        }
        for (const Metric16Case& c : kMetric16Cases) {
            const Operand<uint16_t> cur(c.width, c.height, negative, [](int, int) { return 0; });
            for (int32_t code = 0; code < 16; ++code) {
                SCOPED_TRACE(testing::Message() << c.name << " code " << code << " negative " << negative);
                const int slot = code >> 2;
                // From 40000 up the samples exceed the signed 16-bit range, so a kernel that
                // treated them as signed would give a wrong sum.
                const Operand<uint16_t> ref(c.width + ((slot & 2) ? 1 : 0), c.height + ((slot & 1) ? 1 : 0), negative,
                                            [](int x, int y) { return 40000 + Gradient(x, y); });
                int32_t result = -1;
                ASSERT_EQ(c.fn(cur.base(), cur.pitch(), ref.base(), ref.pitch(), &result, code), StatusOk);
                const int32_t n = c.width * c.height;
                // The constant 40000 passes through the averaging unchanged, leaving only the
                // gradient's offset to add. For 16x16 at the vertical slot this is 10240000 +
                // 15616 + 768 = 10256384.
                EXPECT_EQ(result, 40000 * n + c.sumR + kSlotOffset[slot] * n);
            }
        }
    }
}

TEST(HalfSampleMetrics, IdenticalBlocksMeasureZero) {
    auto pattern = [](int x, int y) { return (x * 37 + y * 91 + 13) % 256; };
    for (const Metric8Case& c : kMetric8Cases) {
        SCOPED_TRACE(c.name);
        const Operand<uint8_t> a(c.width, c.height, false, pattern);
        // Same samples as the first operand but with the opposite setting of the flag, so the two
        // blocks have to be walked independently to compare equal.
        const Operand<uint8_t> b(c.width, c.height, true, pattern);
        // Codes 0 to 3 all mean the full position. A half position would average neighbours, which
        // differ in this pattern, and would read past a reference that is no larger than the
        // block.
        for (int32_t code = 0; code < 4; ++code) {
            int32_t result = -1;
            ASSERT_EQ(c.fn(a.base(), a.pitch(), b.base(), b.pitch(), &result, code), StatusOk);
            EXPECT_EQ(result, 0);
        }
    }
    // The modulo wraps the products over the whole 16-bit range, so samples above 32767 occur as
    // well; (1, 1) gives 34117.
    auto pattern16 = [](int x, int y) { return (x * 4099 + y * 30011 + 7) % 65536; };
    for (const Metric16Case& c : kMetric16Cases) {
        SCOPED_TRACE(c.name);
        const Operand<uint16_t> a(c.width, c.height, false, pattern16);
        const Operand<uint16_t> b(c.width, c.height, true, pattern16);
        int32_t result = -1;
        ASSERT_EQ(c.fn(a.base(), a.pitch(), b.base(), b.pitch(), &result, 3), StatusOk);
        EXPECT_EQ(result, 0);
    }
}

}  // namespace
