// CAVLC symbol preparation: the symbol rules, the argument checks,
// hand-worked symbols of every form and every row against the model.
#include <gtest/gtest.h>

#include <stdint.h>

#include <ostream>
#include <utility>
#include <vector>

#include "tests/support/cavlc_encode_rows.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

constexpr int32_t kRaster[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

struct Symbols {
    uint8_t t1 = 0xEE, signs = 0xEE, tc = 0xEE, tz = 0xEE;
    int32_t levels[16];
    uint8_t runs[16];
    Symbols() {
        for (int32_t& l : levels) l = 0x7EEE;
        for (uint8_t& r : runs) r = 0xEE;
    }
};

TEST(CavlcSymbols, Rules) {
    // 4:2:0 (1, 0, 0, -1): -1 first in coding order.
    {
        const int32_t src[4] = {1, 0, 0, -1};
        Symbols s;
        ASSERT_EQ(zvoiEncodeCoeffsCAVLCChromaDC2x2_H264_32s(src, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, s.runs), StatusOk);
        EXPECT_EQ(s.t1, 2);
        EXPECT_EQ(s.signs, 2);
        EXPECT_EQ(s.tc, 2);
        EXPECT_EQ(s.tz, 2);
        EXPECT_EQ(s.runs[0], 2);
        EXPECT_EQ(s.runs[1], 0xEE);
        EXPECT_EQ(s.levels[0], 0x7EEE);
    }
    // Four +1 in a row: three trailing ones, the fourth a level.
    {
        const int16_t src[16] = {1, 1, 1, 1};
        int16_t levels[16] = {};
        Symbols s;
        ASSERT_EQ(zvoiEncodeCoeffsCAVLC_H264_16s(src, 0, kRaster, 15, &s.t1, &s.signs, &s.tc, &s.tz, levels, s.runs), StatusOk);
        EXPECT_EQ(s.t1, 3);
        EXPECT_EQ(s.signs, 0);
        EXPECT_EQ(s.tc, 4);
        EXPECT_EQ(s.tz, 0);
        EXPECT_EQ(levels[0], 1);
    }
    // (2, 1) then -1 in coding order: the 2 closes the trailing ones.
    {
        const int32_t src[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 1, 2};
        Symbols s;
        ASSERT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(src, 0, kRaster, 15, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, s.runs), StatusOk);
        EXPECT_EQ(s.t1, 0);
        EXPECT_EQ(s.tc, 3);
        EXPECT_EQ(s.levels[0], 2);
        EXPECT_EQ(s.levels[1], 1);
        EXPECT_EQ(s.levels[2], -1);
        EXPECT_EQ(s.tz, 13);
    }
    // All zero: total_zeros is the number of coefficients visited; nothing else written.
    {
        const int32_t src[16] = {};
        Symbols s;
        ASSERT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(src, 3, kRaster, 9, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, s.runs), StatusOk);
        EXPECT_EQ(s.tc, 0);
        EXPECT_EQ(s.tz, 7);
        EXPECT_EQ(s.levels[0], 0x7EEE);
        EXPECT_EQ(s.runs[0], 0xEE);
        const int16_t src8[8] = {};
        int16_t l8[8] = {};
        ASSERT_EQ(zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_16s(src8, &s.t1, &s.signs, &s.tc, &s.tz, l8, s.runs), StatusOk);
        EXPECT_EQ(s.tz, 8);
    }
    // startScan 1 never reads scan index 0; scan entries count by their low four bits.
    {
        const int32_t src[16] = {5, 0, 3};
        const int32_t scan[16] = {0, 1 + 16, 2 - 32, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        Symbols s;
        ASSERT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(src, 1, scan, 15, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, s.runs), StatusOk);
        EXPECT_EQ(s.tc, 1);
        EXPECT_EQ(s.levels[0], 3);
        EXPECT_EQ(s.tz, 1);
    }
}

TEST(CavlcSymbols, ArgumentChecks) {
    const int32_t src[16] = {1};
    Symbols s;
    struct Case { int32_t start, last; StatusCode want; };
    for (const Case& c : {Case{0, 16, StatusOutOfRange}, Case{5, 4, StatusOutOfRange}, Case{-1, 3, StatusOutOfRange},
                          Case{7, 7, StatusOk}}) {
        EXPECT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(src, c.start, kRaster, c.last, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, s.runs),
                  c.want) << c.start << " " << c.last;
    }
    EXPECT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(src, 0, nullptr, 15, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, s.runs), StatusNullPointer);
    EXPECT_EQ(zvoiEncodeCoeffsCAVLC_H264_32s(src, 0, kRaster, 16, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, nullptr), StatusNullPointer);
    const int16_t src16[16] = {1};
    int16_t l16[16];
    EXPECT_EQ(zvoiEncodeCoeffsCAVLC_H264_16s(src16, 9, kRaster, 8, &s.t1, &s.signs, &s.tc, &s.tz, l16, s.runs), StatusOutOfRange);
    EXPECT_EQ(zvoiEncodeChromaDcCoeffsCAVLC_H264_16s(src16, &s.t1, nullptr, &s.tc, &s.tz, l16, s.runs), StatusNullPointer);
    EXPECT_EQ(zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_32s(src, &s.t1, &s.signs, &s.tc, &s.tz, s.levels, nullptr), StatusNullPointer);
    EXPECT_EQ(s.tc, 0);  // written by the one successful call above (one zero visited), by no other
}

// The outputs of one symbol preparation, every level and run entry included:
// entries the call does not write keep their fill.
struct Prepared {
    int t1, signs, tc, tz;
    std::vector<int32_t> levels;
    std::vector<int> runs;
    bool operator==(const Prepared&) const = default;
};

void PrintTo(const Prepared& p, std::ostream* os) {
    *os << "t1 " << p.t1 << " signs " << p.signs << " tc " << p.tc << " tz " << p.tz << " levels";
    for (int32_t l : p.levels) *os << ' ' << l;
    *os << " runs";
    for (int r : p.runs) *os << ' ' << r;
}

constexpr int32_t kLevelFill = 0x7EE;
constexpr uint8_t kRunFill = 0xEE;

template <class Coeff, class Call>
Prepared Prepare(Call call) {
    uint8_t t1 = kRunFill, signs = kRunFill, tc = kRunFill, tz = kRunFill, runs[16];
    Coeff levels[16];
    for (Coeff& l : levels) l = kLevelFill;
    for (uint8_t& r : runs) r = kRunFill;
    EXPECT_EQ(call(&t1, &signs, &tc, &tz, levels, runs), StatusOk);
    return {t1, signs, tc, tz, std::vector<int32_t>(levels, levels + 16), std::vector<int>(runs, runs + 16)};
}

// Expected outputs: the written levels and runs, the rest left at their fill.
Prepared Want(int t1, int signs, int tc, int tz, std::vector<int32_t> levels, std::vector<int> runs) {
    levels.resize(16, kLevelFill);
    runs.resize(16, kRunFill);
    return {t1, signs, tc, tz, levels, runs};
}

// Hand-worked symbols: zeros between trailing ones do not end them, the third
// one does, the sign bits run first-to-last from bit TrailingOnes - 1, zeros
// above the first coefficient are not counted, and the last run is not written.
TEST(CavlcSymbols, PreparedSymbols) {
    // Raster scan, values by scan index: 14: -1, 12: +1, 9: -1, 8: +1, 7: 3, 2: -5.
    int32_t src[16] = {};
    for (const auto& [scan, value] : {std::pair{14, -1}, std::pair{12, 1}, std::pair{9, -1}, std::pair{8, 1},
                                      std::pair{7, 3}, std::pair{2, -5}})
        src[scan] = value;
    int16_t src16[16];
    for (int i = 0; i < 16; ++i) src16[i] = static_cast<int16_t>(src[i]);
    const int16_t dc420[4] = {0, 3, 0, 1};
    const int32_t dc422[8] = {10, 11, 12, 13, 14, 15, 16, 17};
    const int16_t ones422[8] = {0, 0, -1, 0, 0, 1, 0, 0};

    // Whole scan: trailing ones -1 +1 -1 (signs 101) with zeros between them,
    // then the levels 1, 3, -5; runs 1, 2, 0, 0, 4 and two zeros below.
    EXPECT_EQ(Prepare<int32_t>([&](auto... out) {
                  return zvoiEncodeCoeffsCAVLC_H264_32s(src, 0, kRaster, 15, out...);
              }),
              Want(3, 0b101, 6, 9, {1, 3, -5}, {1, 2, 0, 0, 4}));
    // Scan 3..12 in the 16-bit form: +1 -1 +1 are the trailing ones (signs 010),
    // 3 a level, the zeros at 6..3 count and scan 2 is not visited.
    EXPECT_EQ(Prepare<int16_t>([&](auto... out) {
                  return zvoiEncodeCoeffsCAVLC_H264_16s(src16, 3, kRaster, 12, out...);
              }),
              Want(3, 0b010, 4, 6, {3}, {2, 0, 0}));
    // 4:2:0, coding order 3, 2, 1, 0: +1, then the level 3 after one zero.
    EXPECT_EQ(Prepare<int16_t>([&](auto... out) { return zvoiEncodeChromaDcCoeffsCAVLC_H264_16s(dc420, out...); }),
              Want(1, 0, 2, 2, {3}, {1}));
    // 4:2:2, coding order 7, 5, 3, 6, 4, 1, 2, 0.
    EXPECT_EQ(Prepare<int32_t>([&](auto... out) { return zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_32s(dc422, out...); }),
              Want(0, 0, 8, 0, {17, 15, 13, 16, 14, 11, 12, 10}, {0, 0, 0, 0, 0, 0, 0}));
    // +1 at index 5 first, -1 at index 2 after the zeros at 3, 6, 4 and 1; the
    // zero at 0 counts, the one at 7 (before the first coefficient) does not.
    EXPECT_EQ(Prepare<int16_t>([&](auto... out) { return zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_16s(ones422, out...); }),
              Want(2, 0b01, 2, 5, {}, {4}));
}

// Random coefficient value: zero, a trailing-one candidate, a small level or
// any value of the type.
template <class Coeff>
Coeff RandomCoeff(zvopix::test::Rng& rng) {
    const int kind = static_cast<int>(rng.Range(0, 9));
    if (kind < 4) return 0;
    if (kind < 7) return static_cast<Coeff>(rng.Bit() ? -1 : 1);
    if (kind < 9) return static_cast<Coeff>(rng.Range(-40, 40));
    return static_cast<Coeff>(rng.Range(sizeof(Coeff) == 2 ? INT16_MIN : INT32_MIN,
                                        sizeof(Coeff) == 2 ? INT16_MAX : INT32_MAX));
}

// Every row against the model on random blocks: scan ranges, scan orders (junk
// above the low four bits on odd trials) and the chroma DC shapes.
template <class Coeff, class Pos>
void BlockRowsAgainstTheModel(const std::vector<zvopix::test::EncodeCoeffsCAVLCRow<Coeff, Pos>>& rows, uint64_t seed) {
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        zvopix::test::Rng rng(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        for (int trial = 0; trial < 2000; ++trial) {
            Coeff src[16];
            for (Coeff& c : src) c = RandomCoeff<Coeff>(rng);
            int32_t scan[16];
            for (int i = 0; i < 16; ++i) scan[i] = i;
            for (int i = 15; i > 0; --i) std::swap(scan[i], scan[rng.Range(0, i)]);
            if (trial % 2)
                for (int32_t& s : scan) s += 16 * static_cast<int32_t>(rng.Range(-4, 4));
            const Pos last = static_cast<Pos>(rng.Range(0, 15));
            const Pos start = static_cast<Pos>(rng.Range(0, last));
            SCOPED_TRACE(testing::Message() << "trial " << trial << " scan " << int(start) << ".." << int(last));
            EXPECT_EQ(Prepare<Coeff>([&](auto... out) { return row.fn(src, start, scan, last, out...); }),
                      Prepare<Coeff>([&](auto... out) {
                          row.ref(src, start, scan, last, out...);
                          return StatusOk;
                      }));
        }
    }
}

template <class Coeff>
void ChromaRowsAgainstTheModel(uint64_t seed) {
    for (const auto& row : zvopix::test::EncodeChromaDCCAVLCRows<Coeff>()) {
        SCOPED_TRACE(row.name);
        zvopix::test::Rng rng(seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        for (int trial = 0; trial < 2000; ++trial) {
            Coeff src[8];
            for (int i = 0; i < row.shape.width * row.shape.height; ++i) src[i] = RandomCoeff<Coeff>(rng);
            SCOPED_TRACE(testing::Message() << "trial " << trial);
            EXPECT_EQ(Prepare<Coeff>([&](auto... out) { return row.fn(src, out...); }), Prepare<Coeff>([&](auto... out) {
                          row.ref(src, out...);
                          return StatusOk;
                      }));
        }
    }
}

TEST(CavlcSymbols, RowsAgainstTheModel) {
    BlockRowsAgainstTheModel(zvopix::test::EncodeCoeffsCAVLCRows_16s(), 2201);
    BlockRowsAgainstTheModel(zvopix::test::EncodeCoeffsCAVLCRows_32s(), 2202);
    ChromaRowsAgainstTheModel<int16_t>(2203);
    ChromaRowsAgainstTheModel<int32_t>(2204);
}

}  // namespace
