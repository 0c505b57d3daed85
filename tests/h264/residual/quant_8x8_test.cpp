// H.264 8x8 quantisers and dequantisers: against the reference models on random
// and extreme blocks and tables, the known values of their arithmetic, the
// argument checks, and the round trip residual -> transform -> quantise ->
// dequantise -> inverse transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/quant_8x8_rows.h"
#include "tests/support/ref_h264_forward.h"
#include "tests/support/rng.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

// A block is one row of 64 elements, so x in at(x, 0) is the raster position and base() can be
// handed to a kernel as a plain array. The misalignment is passed here in bytes; the callers
// multiply the layout's units by 4.
template <class T>
Plane<T> Block64(Edge edge, int misalign) {
    return Plane<T>(64, 1, 0, edge, misalign);
}

// The vector must hold at least 64 elements, since the loop always reads that many.
template <class T>
void Load(Plane<T>& p, const std::vector<T>& v) {
    for (int i = 0; i < 64; ++i) p.at(i, 0) = v[static_cast<size_t>(i)];
}

// A permutation of 0..63, or (odd trials) any 16-bit values, negative ones included.
std::vector<int16_t> RandomScan(Rng& rng, bool permutation) {
    std::vector<int16_t> s(64);
    if (permutation) {
        std::iota(s.begin(), s.end(), 0);
        // Fisher-Yates shuffle: each slot from the top swaps with one at or below it, so every
        // index from 0 to 63 stays present exactly once.
        for (int i = 63; i > 0; --i) std::swap(s[static_cast<size_t>(i)], s[static_cast<size_t>(rng.Range(0, i))]);
    } else {
        for (auto& v : s) v = rng.Short();
    }
    return s;
}

// Level-scale tables from the builder for random weights, or raw 16-bit values
// (entries beyond the builder's range, which the quantisers read as they stand).
void RandomTables(Rng& rng, bool raw, std::vector<int16_t>& fwd, std::vector<int16_t>& inv) {
    // Both tables are sized before either branch, because the builder writes through data() and
    // cannot grow a vector.
    fwd.assign(64, 0);
    inv.assign(64, 0);
    if (raw) {
        for (auto& v : fwd) v = rng.Short();
        for (auto& v : inv) v = rng.Short();
        return;
    }
    uint8_t w[64];
    // Weights start at 1, so a zero weight is left to the builder's own tests.
    for (auto& b : w) b = static_cast<uint8_t>(rng.Range(1, 255));
    // ASSERT_EQ returns from the enclosing function on failure and so needs one that returns void.
    // That is why the tables come back through reference parameters.
    ASSERT_EQ(zvoiGenScaleLevel8x8_H264_8u16s_D2(w, 8, inv.data(), fwd.data(), static_cast<int32_t>(rng.Range(0, 5))),
              StatusOk);
}

// Kind 0 gives small, mostly zero blocks, kind 1 values from the whole range of T, and any other
// kind only the boundary values and their neighbours around zero.
template <class T>
std::vector<T> RandomCoefficients(Rng& rng, int kind) {
    std::vector<T> c(64);
    // The limits are held as int64_t so that one piece of code serves both element types.
    const int64_t lo = sizeof(T) == 2 ? INT16_MIN : INT32_MIN, hi = sizeof(T) == 2 ? INT16_MAX : INT32_MAX;
    // The lowest value matters because its magnitude does not fit in T, which tests a quantiser
    // that works on magnitudes and restores the sign afterwards.
    const int64_t extremes[] = {lo, lo + 1, -1, 0, 1, hi};
    for (auto& v : c) {
        // The comparison acts as a factor of 0 or 1 and keeps about one coefficient in four.
        if (kind == 0) v = static_cast<T>(rng.Range(-4000, 4000) * (rng.Range(0, 3) == 0));
        else if (kind == 1) v = static_cast<T>(rng.Range(lo, hi));
        else v = static_cast<T>(extremes[rng.Range(0, 5)]);
    }
    return c;
}

// Placement of a test array: which end of the buffer it sits against, and how far it is shifted
// from alignment.
struct ArrayLayout {
    Edge edge;
    int misalign;  // in units of 4 bytes, so that 16- and 32-bit arrays stay element-aligned
};
const ArrayLayout kArrayLayouts[] = {{Edge::High, 0}, {Edge::Low, 0}, {Edge::High, 1}, {Edge::Low, 2}};

// Runs a kernel beside its model over qpPer from 0 to maxQpPer, four intra flags and three
// coefficient kinds, which makes 12 trials per qpPer. The flags 2 and -7 are there because callers
// may pass a nonzero value other than 1.
template <class T, class Kernel, class Model>
void QuantAgainstModel(int32_t maxQpPer, Kernel kernel, Model model, uint64_t seed) {
    Rng rng(seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    int trial = 0;
    for (int32_t qpPer = 0; qpPer <= maxQpPer; ++qpPer)
        for (const int32_t intra : {0, 1, 2, -7})
            for (int kind = 0; kind < 3; ++kind) {
                SCOPED_TRACE(::testing::Message() << "qpPer " << qpPer << " intra " << intra << " kind " << kind
                                                  << " trial " << trial);
                // The first layout changes on every trial and the second on every fourth, so 16
                // consecutive trials cover all pairs of source and destination placement.
                const ArrayLayout& l = kArrayLayouts[trial % std::size(kArrayLayouts)];
                const ArrayLayout& l2 = kArrayLayouts[(trial / 4) % std::size(kArrayLayouts)];
                ++trial;
                std::vector<int16_t> fwd, inv;
                // The counter has already been advanced, so raw tables come on every fifth trial.
                // Five shares no factor with the 12 trials per qpPer, so over five values of qpPer
                // they meet each pairing of intra flag and kind.
                RandomTables(rng, trial % 5 == 0, fwd, inv);
                // Every third trial uses arbitrary scan values. The kind also repeats every three
                // trials, so these scans always go with kind 2, the extreme coefficients.
                const std::vector<int16_t> scan = RandomScan(rng, trial % 3 != 0);
                const std::vector<T> c = RandomCoefficients<T>(rng, kind);
                T expected[64];
                int32_t numRef = 0, lastRef = 0;
                // The model reads the plain vectors, so its result does not depend on how the
                // kernel's arrays are placed.
                model(c.data(), expected, qpPer, intra, scan.data(), fwd.data(), &numRef, &lastRef);

                Plane<T> src = Block64<T>(l.edge, 4 * l.misalign), dst = Block64<T>(l2.edge, 4 * l2.misalign);
                // The scan and scale arrays mix the edge of one layout with the shift of the
                // other, so the four arrays are not all placed alike.
                Plane<int16_t> scanP = Block64<int16_t>(l2.edge, 4 * l.misalign);
                Plane<int16_t> scaleP = Block64<int16_t>(l.edge, 4 * l2.misalign);
                Load(src, c);
                Load(scanP, scan);
                Load(scaleP, fwd);
                // With 64 coefficients the count can never reach 99, so a kernel that fails to
                // write it is noticed.
                int32_t num = 99, last = 99;
                ASSERT_EQ(kernel(src.base(), dst.base(), qpPer, intra, scanP.base(), scaleP.base(), &num, &last),
                          StatusOk);
                ASSERT_EQ(dst.Samples(), std::vector<T>(expected, expected + 64));
                ASSERT_EQ(num, numRef);
                ASSERT_EQ(last, lastRef);
                EXPECT_TRUE(dst.GuardsIntact());
                // The source must survive the call with a separate destination, and the in-place
                // call below depends on it still holding the input.
                EXPECT_EQ(src.Samples(), c);
                // In place: the same levels.
                ASSERT_EQ(kernel(src.base(), src.base(), qpPer, intra, scanP.base(), scaleP.base(), &num, &last),
                          StatusOk);
                ASSERT_EQ(src.Samples(), std::vector<T>(expected, expected + 64));
            }
}

TEST(QuantLuma8x8, SixteenBitAgainstTheModel) {
    for (const auto& row : QuantLuma8x8Rows<int16_t>()) {
        SCOPED_TRACE(row.name);
        // row.param is the highest qpPer the kernel is run with. The offset on the seed gives each
        // test its own random stream.
        QuantAgainstModel<int16_t>(row.param, row.fn, row.ref, kDefaultSeed + 20);
    }
}

TEST(QuantLuma8x8, ThirtyTwoBitAgainstTheModel) {
    for (const auto& row : QuantLuma8x8Rows<int32_t>()) {
        SCOPED_TRACE(row.name);
        QuantAgainstModel<int32_t>(row.param, row.fn, row.ref, kDefaultSeed + 21);
    }
}

// The dequantiser works in place, so there is one block and no separate destination. Each qpPer
// gets three kinds with two table sources, six trials in all.
template <class T, class Kernel, class Model>
void DequantAgainstModel(int32_t maxQpPer, Kernel kernel, Model model, uint64_t seed) {
    Rng rng(seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    int trial = 0;
    for (int32_t qpPer = 0; qpPer <= maxQpPer; ++qpPer)
        for (int kind = 0; kind < 3; ++kind)
            for (int rep = 0; rep < 2; ++rep) {
                SCOPED_TRACE(::testing::Message() << "qpPer " << qpPer << " kind " << kind << " trial " << trial);
                const ArrayLayout& l = kArrayLayouts[trial % std::size(kArrayLayouts)];
                ++trial;
                std::vector<int16_t> fwd, inv;
                // The first repetition uses tables from the builder and the second raw 16-bit
                // values. Only inv is used here, but fwd is filled as well.
                RandomTables(rng, rep == 1, fwd, inv);
                std::vector<T> c = RandomCoefficients<T>(rng, kind);
                Plane<T> block = Block64<T>(l.edge, 4 * l.misalign);
                Plane<int16_t> scaleP = Block64<int16_t>(l.edge, 4 * ((trial / 4) % 3));
                // The block must be loaded before the model runs, because the model overwrites c
                // with the expected result.
                Load(block, c);
                Load(scaleP, inv);
                model(c.data(), qpPer, inv.data());
                ASSERT_EQ(kernel(block.base(), qpPer, scaleP.base()), StatusOk);
                ASSERT_EQ(block.Samples(), c);
                EXPECT_TRUE(block.GuardsIntact());
            }
}

TEST(DequantLuma8x8, SixteenBitAgainstTheModel) {
    for (const auto& row : DequantLuma8x8Rows<int16_t>()) {
        SCOPED_TRACE(row.name);
        DequantAgainstModel<int16_t>(row.param, row.fn, row.ref, kDefaultSeed + 22);
    }
}

TEST(DequantLuma8x8, ThirtyTwoBitAgainstTheModel) {
    for (const auto& row : DequantLuma8x8Rows<int32_t>()) {
        SCOPED_TRACE(row.name);
        DequantAgainstModel<int32_t>(row.param, row.fn, row.ref, kDefaultSeed + 23);
    }
}

std::vector<int16_t> Zigzag8x8() {
    // Raster position -> scan index of the 8x8 zigzag scan.
    std::vector<int16_t> s(64);
    int idx = 0;
    // d is the antidiagonal i + j, from 0 to 14.
    for (int d = 0; d < 15; ++d)
        for (int k = 0; k <= d; ++k) {
            // Odd diagonals run downwards from the top row and even ones upwards. After raster 0
            // come raster 1 and 8 with indices 1 and 2, then 16, 9 and 2 with indices 3, 4 and 5.
            const int i = d % 2 ? k : d - k, j = d - i;
            // Cells outside the block are skipped without using up an index, so the indices run
            // from 0 to 63 without gaps.
            if (i < 8 && j < 8) s[static_cast<size_t>(8 * i + j)] = static_cast<int16_t>(idx++);
        }
    return s;
}

TEST(QuantLuma8x8, LevelCountAndLastScanIndex) {
    const std::vector<int16_t> scan = Zigzag8x8();
    const std::vector<int16_t> scale(64, 1000);
    struct Case {
        std::vector<int> positions;  // non-zero coefficients
        int32_t count, last;
    };
    // The count is negated when the coefficient at raster position 0 is nonzero, and last is the
    // highest scan index among the nonzero levels. Positions 1, 8 and 2 have indices 1, 2 and 5,
    // giving 3 and 5. An empty block and a lone first coefficient both give last 0, and only the
    // count tells them apart.
    const Case cases[] = {
        {{}, 0, 0}, {{0}, -1, 0}, {{0, 9, 63}, -3, 63}, {{1, 8, 2}, 3, 5}, {{7}, 1, 28},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> src(64, 0);
        std::vector<int32_t> src32(64, 0);
        // 5000 * 1000 / 4096 is about 1220, so each chosen position keeps a nonzero level that
        // also fits in 16 bits. The two widths must then agree exactly.
        for (int p : c.positions) src[static_cast<size_t>(p)] = src32[static_cast<size_t>(p)] = -5000;
        int16_t dst[64];
        int32_t dst32[64], num, last;
        ASSERT_EQ(zvoiQuantLuma8x8_H264_16s_C1(src.data(), dst, 0, 1, scan.data(), scale.data(), &num, &last),
                  StatusOk);
        EXPECT_EQ(num, c.count);
        EXPECT_EQ(last, c.last);
        ASSERT_EQ(zvoiQuantLuma8x8_H264_32s_C1(src32.data(), dst32, 0, 1, scan.data(), scale.data(), &num, &last),
                  StatusOk);
        EXPECT_EQ(num, c.count);
        EXPECT_EQ(last, c.last);
        for (int p = 0; p < 64; ++p) {
            EXPECT_EQ(dst[p] != 0, src[static_cast<size_t>(p)] != 0) << p;
            EXPECT_EQ(dst32[p], dst[p]) << p;
        }
    }
}

TEST(QuantLuma8x8, KnownLevels) {
    const std::vector<int16_t> scan = Zigzag8x8();
    struct Case {
        int32_t c, scale, qpPer, intra, level16, level32;
    };
    // The values fit a product shifted right by 12 + qpPer after rounding. 387 * 8 = 3096 reaches
    // level 1 only if at least 1000 is added before the shift by 12, which happens with a nonzero
    // intra flag and not with 0. 32767 * 16384 / 4096 = 131068 saturates in 16 bits. The 16-bit
    // form limits the magnitude before restoring the sign, so its lowest level is -32767.
    const Case cases[] = {
        {387, 8, 0, 1, 1, 1},     {387, 8, 0, 2, 1, 1},     {387, 8, 0, 0, 0, 0},
        {-387, 8, 0, 1, -1, -1},  {-387, 8, 0, 0, 0, 0},    {-32768, 4096, 0, 0, -32767, -32768},
        {32767, 16384, 0, 1, 32767, 131068},                {2000000000, 32767, 14, 1, 0, 976533},  // 64-bit product
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.c << " " << k.scale << " " << k.qpPer << " " << k.intra);
        std::vector<int16_t> scale(64, static_cast<int16_t>(k.scale));
        std::vector<int32_t> src32(64, 0);
        src32[5] = k.c;
        int32_t dst32[64], num, last;
        ASSERT_EQ(zvoiQuantLuma8x8_H264_32s_C1(src32.data(), dst32, k.qpPer, k.intra, scan.data(), scale.data(), &num,
                                               &last),
                  StatusOk);
        EXPECT_EQ(dst32[5], k.level32);
        // The 16-bit form rejects qpPer above 8, and a wider coefficient would change when
        // narrowed. The level16 of such a row is a filler and is not compared.
        if (k.qpPer > 8 || k.c < INT16_MIN || k.c > INT16_MAX) continue;
        std::vector<int16_t> src(64, 0);
        src[5] = static_cast<int16_t>(k.c);
        int16_t dst[64];
        ASSERT_EQ(zvoiQuantLuma8x8_H264_16s_C1(src.data(), dst, k.qpPer, k.intra, scan.data(), scale.data(), &num,
                                               &last),
                  StatusOk);
        EXPECT_EQ(dst[5], k.level16);
    }
}

TEST(DequantLuma8x8, KnownValues) {
    struct Case {
        int32_t level, scale, qpPer, out16, out32;
    };
    // Below qpPer 6 the product is rounded and shifted right by 6 - qpPer; from 6 upwards it is
    // shifted left by qpPer - 6. So 64 * 256 = 16384 shifted left by 1 is 32768, which wraps in 16
    // bits, while 256 * 256 = 65536 shifted right by 1 gives the same 32768 but saturates. In the
    // last row -200000 * 14790 is already beyond 32 bits before the shift.
    const Case cases[] = {
        {64, 256, 7, -32768, 32768},   // the 16-bit product keeps its low 16 bits when shifted
        {128, 256, 6, -32768, 32768},  {256, 256, 5, 32767, 32768},  // 2^15 saturated in 16 bits
        {3, 20, 0, 1, 1},              {-3, 20, 0, -1, -1},  // (60 + 32) >> 6, (-60 + 32) >> 6
        {1 << 16, 1, 6, 0, 1 << 16},   // 32-bit levels are not narrowed to 16 bits first
        {1000000, 14790, 0, 0, 231093750},  // 64-bit products
        {-200000, 14790, 3, 0, -369750000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.level << " " << k.scale << " " << k.qpPer);
        std::vector<int16_t> scale(64, static_cast<int16_t>(k.scale));
        std::vector<int32_t> b32(64, 0);
        b32[9] = k.level;
        ASSERT_EQ(zvoiQuantInvLuma8x8_H264_32s_C1I(b32.data(), k.qpPer, scale.data()), StatusOk);
        EXPECT_EQ(b32[9], k.out32);
        // Levels too wide for int16_t are checked in the 32-bit form only, so the out16 of those
        // rows is a filler.
        if (k.level < INT16_MIN || k.level > INT16_MAX) continue;
        std::vector<int16_t> b(64, 0);
        b[9] = static_cast<int16_t>(k.level);
        ASSERT_EQ(zvoiQuantLuma8x8Inv_H264_16s_C1I(b.data(), k.qpPer, scale.data()), StatusOk);
        EXPECT_EQ(b[9], k.out16);
    }
}

TEST(QuantLuma8x8, ArgumentChecks) {
    // These buffers and counters are shared by all the cases. Each rejected call must leave them
    // untouched, or the comparisons of later cases fail too.
    std::vector<int16_t> src(64, 100), dst(64, 0x5A5A), scan = Zigzag8x8(), scale(64, 500);
    std::vector<int32_t> src32(64, 100), dst32(64, 0x5A5A5A5A);
    int32_t num = 77, last = 77;
    struct Case {
        int nullArg;  // 0 none, 1..6 the pointer arguments in order
        int32_t qpPer;
        StatusCode status16, status32;
    };
    // The case with a null sixth pointer and qpPer 99 fixes the order of the checks, pointers
    // first. qpPer 9 separates the two widths: the 16-bit form stops at 8 and the 32-bit form at
    // 14.
    const Case cases[] = {
        {1, 0, StatusNullPointer, StatusNullPointer},  {2, 0, StatusNullPointer, StatusNullPointer},
        {3, 0, StatusNullPointer, StatusNullPointer},  {4, 0, StatusNullPointer, StatusNullPointer},
        {5, 0, StatusNullPointer, StatusNullPointer},  {6, 0, StatusNullPointer, StatusNullPointer},
        {6, 99, StatusNullPointer, StatusNullPointer}, {0, -1, StatusBadQuantiser, StatusBadQuantiser},
        {0, 9, StatusBadQuantiser, StatusOk},          {0, 15, StatusBadQuantiser, StatusBadQuantiser},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nullArg << " " << c.qpPer);
        // Replaces the argument numbered nullArg by a null pointer of the same type and passes the
        // others through. No argument is numbered 0, so nullArg 0 leaves them all valid.
        const auto p = [&](int i, auto* ptr) { return c.nullArg == i ? nullptr : ptr; };
        EXPECT_EQ(zvoiQuantLuma8x8_H264_16s_C1(p(1, src.data()), p(2, dst.data()), c.qpPer, 1, p(3, scan.data()),
                                               p(4, scale.data()), p(5, &num), p(6, &last)),
                  c.status16);
        EXPECT_EQ(dst, std::vector<int16_t>(64, 0x5A5A));
        EXPECT_EQ(num, 77);
        EXPECT_EQ(last, 77);
        // A successful 32-bit call would overwrite the shared fill values, so the accepted qpPer
        // of 9 is run once after the loop instead.
        if (c.status32 == StatusOk) continue;
        EXPECT_EQ(zvoiQuantLuma8x8_H264_32s_C1(p(1, src32.data()), p(2, dst32.data()), c.qpPer, 1, p(3, scan.data()),
                                               p(4, scale.data()), p(5, &num), p(6, &last)),
                  c.status32);
        EXPECT_EQ(dst32, std::vector<int32_t>(64, 0x5A5A5A5A));
        EXPECT_EQ(num, 77);
        EXPECT_EQ(last, 77);
    }
    EXPECT_EQ(zvoiQuantLuma8x8_H264_32s_C1(src32.data(), dst32.data(), 9, 1, scan.data(), scale.data(), &num, &last),
              StatusOk);

    struct InvCase {
        bool block, table;
        int32_t qpPer;
        StatusCode status16, status32;
    };
    // The second null-pointer row with qpPer 20 shows that the dequantisers also check pointers
    // before the range.
    const InvCase invCases[] = {
        {false, true, 0, StatusNullPointer, StatusNullPointer},  {true, false, 0, StatusNullPointer, StatusNullPointer},
        {false, true, 20, StatusNullPointer, StatusNullPointer}, {true, true, -1, StatusBadQuantiser, StatusBadQuantiser},
        {true, true, 9, StatusBadQuantiser, StatusOk},           {true, true, 15, StatusBadQuantiser, StatusBadQuantiser},
    };
    for (const InvCase& c : invCases) {
        // The blocks are rebuilt for each case because an accepted call changes them in place.
        std::vector<int16_t> b(64, 3);
        std::vector<int32_t> b32(64, 3);
        EXPECT_EQ(zvoiQuantLuma8x8Inv_H264_16s_C1I(c.block ? b.data() : nullptr, c.qpPer, c.table ? scale.data() : nullptr),
                  c.status16);
        EXPECT_EQ(b, std::vector<int16_t>(64, 3));
        EXPECT_EQ(
            zvoiQuantInvLuma8x8_H264_32s_C1I(c.block ? b32.data() : nullptr, c.qpPer, c.table ? scale.data() : nullptr),
            c.status32);
        // With qpPer 9 the 32-bit call succeeds and rewrites its block, so the unchanged check
        // applies only to rejected calls.
        if (c.status32 != StatusOk) {
            EXPECT_EQ(b32, std::vector<int32_t>(64, 3));
        }
    }
}

// Residual -> forward 8x8 -> quantise -> dequantise -> inverse 8x8 + prediction,
// with the flat scaling matrix: the reconstruction error stays within the
// quantiser step, and the 16-bit and 32-bit roads give the same samples.
TEST(Luma8x8RoundTrip, ReconstructionWithinTheQuantiserStep) {
    Rng rng(kDefaultSeed + 24);
    SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 24);
    const std::vector<int16_t> scan = Zigzag8x8();
    uint8_t flat[64];
    std::fill(std::begin(flat), std::end(flat), 16);
    // Steps of 3 visit remainders 0 and 3 and every qpPer from 0 to 8, the whole range the 16-bit
    // quantiser accepts.
    for (int qp = 0; qp <= 51; qp += 3) {
        SCOPED_TRACE(qp);
        int16_t fwd[64], inv[64];
        ASSERT_EQ(zvoiGenScaleLevel8x8_H264_8u16s_D2(flat, 8, inv, fwd, qp % 6), StatusOk);
        // Errors are gathered over 40 blocks, 2560 samples, before the limit is applied for this
        // QP.
        ref::RoundTripError error;
        for (int trial = 0; trial < 40; ++trial) {
            uint8_t pred[64], orig[64];
            std::vector<int16_t> residual(64);
            for (int i = 0; i < 64; ++i) {
                pred[i] = rng.Byte();
                orig[i] = rng.Byte();
                // Prediction and original are drawn independently, so the residual can take any
                // value from -255 to 255.
                residual[static_cast<size_t>(i)] = static_cast<int16_t>(orig[i] - pred[i]);
            }
            std::vector<int32_t> c32(64);
            std::vector<int16_t> c16(64);
            ASSERT_EQ(zvoiTransformFwdLuma8x8_H264_16s32s_C1(residual.data(), c32.data()), StatusOk);
            ASSERT_EQ(zvoiTransformFwdLuma8x8_H264_16s_C1(residual.data(), c16.data()), StatusOk);
            int32_t num, last;
            // Both quantisers run in place, and the low bit of the trial switches between the two
            // roundings. num and last are not compared here, but the calls reject null for them.
            ASSERT_EQ(zvoiQuantLuma8x8_H264_32s_C1(c32.data(), c32.data(), qp / 6, trial & 1, scan.data(), fwd, &num,
                                                   &last),
                      StatusOk);
            ASSERT_EQ(zvoiQuantLuma8x8_H264_16s_C1(c16.data(), c16.data(), qp / 6, trial & 1, scan.data(), fwd, &num,
                                                   &last),
                      StatusOk);
            // Comparing the levels first shows whether a later difference between the samples
            // comes from the quantisers or from the inverse stages.
            for (int i = 0; i < 64; ++i) ASSERT_EQ(c16[static_cast<size_t>(i)], c32[static_cast<size_t>(i)]) << i;
            ASSERT_EQ(zvoiQuantInvLuma8x8_H264_32s_C1I(c32.data(), qp / 6, inv), StatusOk);
            ASSERT_EQ(zvoiQuantLuma8x8Inv_H264_16s_C1I(c16.data(), qp / 6, inv), StatusOk);
            uint8_t out8[64];
            uint16_t pred16[64], out16[64];
            for (int i = 0; i < 64; ++i) pred16[i] = pred[i];
            ASSERT_EQ(zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R(pred, 8, c16.data(), out8, 8), StatusOk);
            // The 16-bit samples need a step of 16 bytes for the same 8 samples per row that take
            // 8 bytes in the call above.
            ASSERT_EQ(zvoiTransformInvAddPredLuma8x8_H264_32s16u_C1R(pred16, 16, c32.data(), out16, 16, 8), StatusOk);
            for (int i = 0; i < 64; ++i) {
                ASSERT_EQ(out8[i], out16[i]) << i;
                error.Add(out8[i] - orig[i]);
            }
        }
        EXPECT_TRUE(error.WithinStep(qp)) << "rms " << error.Rms() << " worst " << error.worst;
    }
}

}  // namespace
}  // namespace zvopix::test
