// AVS dequantisation and 8x8 inverse transform against the plain two-pass
// model: every path on random, sparse and extreme blocks, the paths against the
// full transform where the count's promise holds, the known answers, and the
// table.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "avs/dequant_transform.h"
#include "tests/support/plane.h"
#include "tests/support/ref_avs_recon.h"

namespace zvopix::test {
namespace {

// Counts on both sides of the steps where the allowed region grows (1 to 2, 10 to 11), with -7 and
// 1000 outside the 0 to 64 a block can hold.
constexpr int32_t kCounts[] = {-7, 0, 1, 2, 5, 10, 11, 12, 40, 63, 64, 1000};
// The first ten zigzag positions.
constexpr int kZigzag10[10] = {0, 1, 8, 16, 9, 2, 3, 10, 17, 24};

// Random and Extreme ignore the count, so they also put values where a short path does not look,
// and the model has to ignore the same ones. Promise keeps to the count, which makes a short path
// comparable with the full transform.
enum class Fill { Random, Extreme, Promise };

std::vector<int16_t> MakeBlock(Rng& rng, Fill fill, int32_t n) {
    std::vector<int16_t> c(64, 0);
    for (int i = 0; i < 64; ++i) {
        switch (fill) {
            case Fill::Random: c[i] = rng.Bit() ? rng.Short() : static_cast<int16_t>(rng.Range(-300, 300)); break;
            case Fill::Extreme: c[i] = static_cast<int16_t>(rng.Bit() ? 32767 : -32768); if (rng.Range(0, 3) == 0) c[i] = 0; break;
            case Fill::Promise: break;
        }
    }
    if (fill == Fill::Promise) {
        // Non-zero values only where the count allows them.
        const int limit = n == 1 ? 1 : n <= 10 ? (n < 0 ? 0 : n) : 64;
        // For n 5 the candidates are rasters 0, 1, 8, 16 and 9, and about half of them stay zero.
        // From 11 up every position is allowed, so s serves as the raster index; 0 and -7 leave
        // the block all zero.
        for (int s = 0; s < limit; ++s) {
            const int i = limit <= 10 ? kZigzag10[s] : s;
            if (rng.Bit()) c[i] = rng.Bit() ? rng.Short() : static_cast<int16_t>(rng.Range(-200, 200));
        }
    }
    return c;
}


TEST(DequantTransformAvs, EveryPathAgainstModel) {
    Rng rng(0x9102);
    SCOPED_TRACE("seed 0x9102");
    for (Fill fill : {Fill::Random, Fill::Extreme, Fill::Promise})
        for (int32_t n : kCounts)
            for (int round = 0; round < 40; ++round) {
                const int qp = static_cast<int>(rng.Range(0, 63));
                const DequantEntry_AVS& e = DequantTable_AVS[qp];
                const std::vector<int16_t> in = MakeBlock(rng, fill, n);
                SCOPED_TRACE(testing::Message() << "fill " << int(fill) << " n " << n << " qp " << qp);
                // The two spare bytes let round & 2 shift the block by one coefficient. Low with
                // offset 0 sets its start against the inaccessible page and High with offset 2
                // sets its end there, so a stray access on that side faults.
                GuardedMemory mem(130, round & 1 ? Edge::High : Edge::Low);
                int16_t* c = reinterpret_cast<int16_t*>(mem.data() + (round & 2));

                std::vector<int16_t> m = in;
                ref::AvsDequant8x8(m.data(), n, e.scale, e.shift);
                memcpy(c, in.data(), 128);
                Dequant8x8_AVS_16s(c, n, e);
                ASSERT_EQ(std::vector<int16_t>(c, c + 64), m);

                // The model transform overwrites m, so the dequantised values are kept for the
                // full-transform comparison below.
                const std::vector<int16_t> dequantised = m;
                ref::AvsTransformInv8x8(m.data(), n);
                TransformInv8x8_AVS_16s(c, n);
                ASSERT_EQ(std::vector<int16_t>(c, c + 64), m);

                // c holds residuals by now, so the input is loaded again. The combined call must
                // equal the two separate ones, 16-bit wrap between them included.
                memcpy(c, in.data(), 128);
                DequantTransformInv8x8_AVS_16s(c, n, e);
                ASSERT_EQ(std::vector<int16_t>(c, c + 64), m);

                // Model against model: with zeros outside the allowed region, the short path loses
                // nothing against count 64. The other fills would fail here, because their values
                // outside the region change the full result.
                if (fill == Fill::Promise) {
                    std::vector<int16_t> full = dequantised;
                    ref::AvsTransformInv8x8(full.data(), 64);
                    ASSERT_EQ(full, m);
                }
            }
}

TEST(DequantTransformAvs, KnownAnswers) {
    struct DC {
        int16_t dc;
        int16_t residual;
    };
    // The expected residuals fit (dc + 8) >> 4 held to -256..255: 4071 gives 4079 >> 4 = 254, 4088
    // gives 256 and is held to 255, -4089 gives -4081 >> 4 = -256.
    for (const DC& k : {DC{100, 6}, DC{4071, 254}, DC{4072, 255}, DC{4088, 255}, DC{32767, 255}, DC{-4088, -255},
                        DC{-4089, -256}, DC{-4105, -256}, DC{-32768, -256}})
        for (int32_t n : {1, 0, 64}) {
            std::vector<int16_t> c(64, 0);
            c[0] = k.dc;
            if (n == 1) c[5] = 999;  // overwritten, never read
            TransformInv8x8_AVS_16s(c.data(), n);
            EXPECT_EQ(c, std::vector<int16_t>(64, k.residual)) << k.dc << " n " << n;
        }

    // QP 0 doubles exactly; QP 63 keeps the low 16 bits.
    std::vector<int16_t> c(64);
    // Runs from -32768 to 31555, so doubling also wraps: -32768 becomes 0. Scale 32768 with shift
    // 14 is a factor of exactly 2.
    for (int i = 0; i < 64; ++i) c[i] = static_cast<int16_t>(i * 1021 - 32768);
    std::vector<int16_t> doubled = c;
    for (int16_t& v : doubled) v = static_cast<int16_t>(2 * v);
    Dequant8x8_AVS_16s(c.data(), 64, DequantTable_AVS[0]);
    EXPECT_EQ(c, doubled);
    c.assign(64, 0);
    c[0] = 100;
    c[3] = 5;  // outside the DC region: untouched
    Dequant8x8_AVS_16s(c.data(), 1, DequantTable_AVS[63]);
    // 100 * 60099 >> 7 is 46952, which as a signed 16-bit value is 46952 - 65536 = -18584.
    EXPECT_EQ(c[0], -18584);
    EXPECT_EQ(c[3], 5);
    c.assign(64, 100);
    Dequant8x8_AVS_16s(c.data(), 5, DequantTable_AVS[63]);
    // Count 5 scales a fixed region, not five coefficients: columns 0 to 3 of rows 0 to 2 plus
    // raster 24, thirteen in all, which takes in the ten of kZigzag10.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(c[i], ((i < 24 && (i & 7) < 4) || i == 24) ? -18584 : 100) << i;

    // n 5 with a coefficient at row 0, column 5: the 4x4 path ignores it.
    c.assign(64, 0);
    c[5] = 3000;
    TransformInv8x8_AVS_16s(c.data(), 5);
    EXPECT_EQ(c, std::vector<int16_t>(64, 0));

    c.assign(64, 32767);
    TransformInv8x8_AVS_16s(c.data(), 64);
    EXPECT_EQ(std::vector<int16_t>(c.begin(), c.begin() + 8), (std::vector<int16_t>{255, -256, 255, -256, 255, -256, 255, 255}));
    // Row 3 stays inside the limits, so it pins the arithmetic that clamping hides in row 0.
    EXPECT_EQ(std::vector<int16_t>(c.begin() + 24, c.begin() + 32), (std::vector<int16_t>{-96, 96, -96, 96, -96, 96, -96, -96}));
}

TEST(DequantTransformAvs, TableAsDefined) {
    const uint32_t scales[64] = {
        32768, 36061, 38968, 42495, 46341, 50535, 55437, 60424, 32932, 35734, 38968, 42495, 46177, 50535, 55109, 59933,
        65535, 35734, 38968, 42577, 46341, 50617, 55027, 60097, 32809, 35734, 38968, 42454, 46382, 50576, 55109, 60056,
        65535, 35734, 38968, 42495, 46320, 50515, 55109, 60076, 65535, 35744, 38968, 42495, 46341, 50535, 55099, 60087,
        65535, 35734, 38973, 42500, 46341, 50535, 55109, 60097, 32771, 35734, 38965, 42497, 46341, 50535, 55109, 60099};
    // The steps are not all 8 apart: where the scale at a multiple of 8 is 65535, the shift drops
    // one QP later. QP 16 has 65535 with shift 13, QP 17 has 35734 with shift 12.
    const int firstQpOfShift[8] = {0, 8, 17, 24, 33, 41, 49, 56};  // shifts 14 down to 7
    for (int qp = 0; qp < 64; ++qp) {
        int shift = 14;
        for (int k = 1; k < 8; ++k)
            if (qp >= firstQpOfShift[k]) shift = 14 - k;
        EXPECT_EQ(DequantTable_AVS[qp].scale, scales[qp]) << qp;
        EXPECT_EQ(DequantTable_AVS[qp].shift, static_cast<uint32_t>(shift)) << qp;
    }
}

}  // namespace
}  // namespace zvopix::test
