/*
 * Computes block differences, squared errors and variances one sample at a time, reaching samples
 * through Row so that a pitch may have either sign. Functions that compare with a reference block
 * take it through Prediction, which fixes the rounding of half samples. SumAndSquares feeds three
 * variance functions that each truncate at a different point, so their formulas are not
 * interchangeable.
 */
#include "tests/support/ref_block_stats.h"

#include "core/base.h"

namespace zvopix::test {
namespace {

int32_t At(const uint8_t* p, int32_t pitch, int32_t x, int32_t y) { return Row(p, pitch, y)[x]; }

// Goes through LoadUnaligned because an odd base or pitch can put a 16-bit sample at an odd
// address.
template <class T>
T AtWord(const T* p, int32_t pitch, int32_t x, int32_t y) {
    return LoadUnaligned<T>(Row(p, pitch, y) + x);
}

// The prediction of the families here: halves always round up.
int32_t Prediction(const uint8_t* ref, int32_t pitch, int32_t x, int32_t y, int32_t code) {
    return RefHalfSamplePrediction(ref, pitch, x, y, code, RoundingHalfUp);
}

}  // namespace

void RefSqrDiff16x16(const uint8_t* src, int32_t srcPitch, const uint8_t* ref, int32_t refPitch, int32_t code,
                     int32_t* sqrDiff) {
    // At most 256 * 255 * 255 = 16646400, so 32 bits hold the sum.
    int32_t sum = 0;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const int32_t d = At(src, srcPitch, x, y) - Prediction(ref, refPitch, x, y, code);
            sum += d * d;
        }
    *sqrDiff = sum;
}

void RefSqrDiff16x16B(const uint8_t* src, int32_t srcPitch, const uint8_t* ref1, int32_t ref1Pitch, int32_t code1,
                      const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int32_t* sqrDiff) {
    int32_t sum = 0;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const int32_t p1 = Prediction(ref1, ref1Pitch, x, y, code1);
            const int32_t p2 = Prediction(ref2, ref2Pitch, x, y, code2);
            // Each prediction is already rounded before the two are averaged, and the average
            // again rounds halves up: 10 and 11 give 11. Merging the steps would change results.
            const int32_t d = ((p1 + p2 + 1) >> 1) - At(src, srcPitch, x, y);
            sum += d * d;
        }
    *sqrDiff = sum;
}

void RefSubSad8x8(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2, int32_t src2Pitch, int16_t* dst,
                  int32_t dstPitch, int32_t* sad) {
    int32_t sum = 0;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            const int32_t d = At(src1, src1Pitch, x, y) - At(src2, src2Pitch, x, y);
            // The difference lies within -255..255 and fits 16 bits; the destination address may
            // be odd.
            StoreUnaligned<int16_t>(Row(dst, dstPitch, y) + x, static_cast<int16_t>(d));
            sum += d < 0 ? -d : d;
        }
    *sad = sum;
}

void RefSumsDiff_8u16s(int32_t size, const uint8_t* src, int32_t srcPitch, const uint8_t* pred, int32_t predPitch,
                       int16_t* sums, int16_t* diff) {
    const int32_t blocks = size / 4;
    // Blocks of 4x4 run in raster order, and diff is packed block after block, 16 values each, not
    // by picture rows. With size 16, block 5 starts at x 4, y 4 and fills diff[80..95].
    for (int32_t b = 0; b < blocks * blocks; ++b) {
        int32_t sum = 0;
        for (int32_t j = 0; j < 4; ++j)
            for (int32_t i = 0; i < 4; ++i) {
                const int32_t x = 4 * (b % blocks) + i, y = 4 * (b / blocks) + j;
                const int32_t d = At(src, srcPitch, x, y) - At(pred, predPitch, x, y);
                if (diff) diff[16 * b + 4 * j + i] = static_cast<int16_t>(d);
                sum += d;
            }
        // The sum is at most 16 * 255 = 4080 in magnitude, so the narrowing loses nothing.
        sums[b] = static_cast<int16_t>(sum);
    }
}

void RefSumsDiff_16u32s(int32_t size, const uint16_t* src, int32_t srcPitch, const uint16_t* pred,
                        int32_t predPitch, int32_t* sums, int16_t* diff) {
    const int32_t blocks = size / 4;
    // Clears the lowest bit of the pitches but leaves the pointers as they are: 33 becomes 32 and
    // -33 becomes -34.
    srcPitch &= ~1;
    predPitch &= ~1;
    for (int32_t b = 0; b < blocks * blocks; ++b) {
        int32_t sum = 0;
        for (int32_t j = 0; j < 4; ++j)
            for (int32_t i = 0; i < 4; ++i) {
                const int32_t x = 4 * (b % blocks) + i, y = 4 * (b / blocks) + j;
                // The difference modulo 65536, read as a signed 16-bit value.
                const int16_t d = static_cast<int16_t>(AtWord(src, srcPitch, x, y) - AtWord(pred, predPitch, x, y));
                if (diff) diff[16 * b + 4 * j + i] = d;
                // Adds the wrapped difference, so 65535 against 0 counts as -1. The sum can reach
                // 16 * 32768 in magnitude, hence the 32-bit output.
                sum += d;
            }
        sums[b] = sum;
    }
}

namespace {

// Exact sum and sum of squares of a size x size block.
template <class T>
void SumAndSquares(const T* src, int32_t pitch, int32_t size, int64_t& s, int64_t& q) {
    // 64 bits are needed: 64 squares of -32768 add up to 2^36.
    s = q = 0;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const int64_t v = AtWord(src, pitch, x, y);
            s += v;
            q += v * v;
        }
}

}  // namespace

// Dividing the sum by 8 before squaring stands for s * s / 64, with the remainder dropped early.
// One sample of 9 among zeros gives s 9, q 81 and (81 - 1) >> 6 = 1.
void RefVarSum8x8_8u(const uint8_t* src, int32_t pitch, int32_t* var, int32_t* sum) {
    int64_t s, q;
    SumAndSquares(src, pitch, 8, s, q);
    *sum = static_cast<int32_t>(s);
    *var = static_cast<int32_t>((q - (s >> 3) * (s >> 3)) >> 6);
}

void RefVarSum8x8_16s(const int16_t* src, int32_t pitch, int32_t* var, int32_t* sum) {
    int64_t s, q;
    SumAndSquares(src, pitch, 8, s, q);
    // Shifting the absolute value truncates the mean towards zero. For s -100 it gives 1, where
    // shifting s itself would give -2 and a larger square. Unlike the 8-bit version, q is shifted
    // before the subtraction.
    const int64_t m = (s < 0 ? -s : s) >> 6;
    *sum = static_cast<int32_t>(s);
    *var = static_cast<int32_t>((q >> 6) - m * m);
}

// The result is the total squared deviation, not divided by the 256 samples. s can reach 65280,
// whose square needs more than 31 bits.
void RefVariance16x16(const uint8_t* src, int32_t pitch, int32_t* var) {
    int64_t s, q;
    SumAndSquares(src, pitch, 16, s, q);
    *var = static_cast<int32_t>(q - s * s / 256);
}

void RefVarMeanDiff(int32_t height, int32_t code, const uint8_t* src, int32_t srcPitch, const uint8_t* ref,
                    int32_t refPitch, const int32_t* srcSum, int32_t* var, int32_t* mean) {
    for (int32_t by = 0; by < height / 8; ++by) {
        // Both sums of a block row are read before that row's results are written, so mean may be
        // the same array as srcSum.
        int32_t sums[2] = {srcSum[2 * by], srcSum[2 * by + 1]};
        int32_t means[2], vars[2];
        for (int32_t bx = 0; bx < 2; ++bx) {
            int32_t ssd = 0;
            uint32_t predSum = 0;
            for (int32_t y = 8 * by; y < 8 * by + 8; ++y)
                for (int32_t x = 8 * bx; x < 8 * bx + 8; ++x) {
                    const int32_t p = Prediction(ref, refPitch, x, y, code);
                    const int32_t d = At(src, srcPitch, x, y) - p;
                    ssd += d * d;
                    predSum += static_cast<uint32_t>(p);
                }
            // Dividing by 8 rather than 64 leaves 8 times the mean difference, whose square is the
            // term to take from ssd. The division truncates towards zero, and the unsigned
            // subtraction wraps instead of overflowing.
            const int32_t m = static_cast<int32_t>(static_cast<uint32_t>(sums[bx]) - predSum) / 8;
            // Only the square uses the low 16 bits, which keeps it within 32 bits; mean receives
            // the full m. With true block sums m stays within -2040..2040 and both agree.
            const int32_t m16 = static_cast<int16_t>(m);
            means[bx] = m;
            // True block sums never make the square exceed ssd; the zero covers a srcSum that does
            // not match the source.
            vars[bx] = ssd > m16 * m16 ? (ssd - m16 * m16) >> 6 : 0;
        }
        mean[2 * by] = means[0];
        mean[2 * by + 1] = means[1];
        var[2 * by] = vars[0];
        var[2 * by + 1] = vars[1];
    }
}

void RefMeanAbsDev(int32_t size, const uint8_t* src, int32_t pitch, int32_t* dst) {
    const int32_t count = size * size;
    int32_t s = 0;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) s += At(src, pitch, x, y);
    // The mean rounds halves up: for size 8, a sum of 96 gives (96 + 32) / 64 = 2. The output is
    // the summed deviation, not an average.
    const int32_t m = (s + count / 2) / count;
    int32_t dev = 0;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            const int32_t d = At(src, pitch, x, y) - m;
            dev += d < 0 ? -d : d;
        }
    *dst = dev;
}

}  // namespace zvopix::test
