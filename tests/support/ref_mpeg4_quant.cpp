/*
 * Quantises and reconstructs 8x8 coefficient blocks in place. The forward functions pass
 * coefficients through Level, which picks one of four arithmetic paths by matrix and bit depth,
 * and count the nonzero levels. The inverse functions go through Reconstruct and, when a matrix is
 * given, finish with a parity correction on the last coefficient. Intra blocks handle coefficient
 * 0 apart, with a scaler that depends on qp and block type.
 */
#include "tests/support/ref_mpeg4_quant.h"

#include <math.h>

namespace zvopix::test {
namespace {

// Multiplying by this and shifting by 16 divides by 2 * qp. The + 1 keeps exact multiples from
// falling short: for qp = 5, 100 * 6554 >> 16 is 10, while 6553 would give 9.
int32_t Reciprocal(int32_t qp) { return 32768 / qp + 1; }

int32_t Magnitude(int32_t c) { return c < 0 ? -c : c; }

int32_t Signed(int32_t c, int32_t m) { return c < 0 ? -m : m; }

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

int32_t Lo(int32_t d) { return -(1 << (d + 3)); }
int32_t Hi(int32_t d) { return (1 << (d + 3)) - 1; }

// Float levels: saturated to 16 bits, then clamped to -2047..2047.
int32_t FloatLevel(float x) {
    const float t = truncf(x);
    return static_cast<int32_t>(Clamp(static_cast<int64_t>(t), -2047, 2047));
}

// The level of one coefficient of a forward form.
int32_t Level(int32_t c, const uint8_t* matrix, int32_t i, int32_t d, int32_t qp, bool intra) {
    if (!matrix && d <= 8) {
        const int32_t a = Magnitude(c);
        int32_t m;
        if (qp == 1) m = a >> 1;
        else if (intra) m = (a * Reciprocal(qp)) >> 16;
        else m = ((a - (qp >> 1) > 0 ? a - (qp >> 1) : 0) * Reciprocal(qp)) >> 16;
        return Signed(c, m);
    }
    if (!matrix) {
        // The factor is slightly above one half so that exact multiples survive the truncation in
        // FloatLevel.
        const float k = static_cast<float>(0.5000001 / qp);
        int32_t cc = c;
        if (!intra) cc = c > 0 ? c - (qp >> 1) : c + (qp >> 1);
        return FloatLevel(static_cast<float>(cc) * k);
    }
    const uint32_t w = matrix[i];
    if (d <= 8) {
        const uint32_t h = w >> 1;
        // The reciprocal stays within 16 bits; for w = 1 this makes the quotient one less than a
        // nonzero a.
        const uint32_t r = w == 1 ? 65535 : 65536 / w + 1;
        // The value wraps at 16 bits, which happens from a magnitude of 4096 on.
        const uint32_t a = (16 * static_cast<uint32_t>(Magnitude(c)) + h) & 0xFFFF;
        uint32_t b = (a * r) >> 16;
        // Intra adds about three quarters of qp before the division by 2 * qp. With c = 98, w = 16
        // and qp = 5, b is 98: inter gives level 9, while intra raises b to 102 and gives 10.
        if (intra) b = (b + ((3 * qp + 2) >> 2)) & 0xFFFF;
        uint32_t m = (b * static_cast<uint32_t>(Reciprocal(qp))) >> 16;
        if (m > 2047) m = 2047;
        return Signed(c, static_cast<int32_t>(m));
    }
    const float f = static_cast<float>(1.0 / w);
    if (!intra) {
        const float k = static_cast<float>(8.00001 / qp);
        // Keep the order of the float products: regrouping them can change the rounding and so the
        // truncated level.
        const float p = static_cast<float>(c) * k;
        return FloatLevel(p * f);
    }
    const float k = 8.0f / static_cast<float>(qp);
    const float p = static_cast<float>(c) * k;
    const float q = p * f;
    return FloatLevel(q + (c >= 0 ? 0.501f : -0.501f));
}

int32_t LastPosition(int32_t lastIndex) {
    // Extends the range to the end of a row of eight: 10 gives 15. A negative index gives -1, so
    // the loops do not run.
    return lastIndex < 0 ? -1 : 8 * ((lastIndex > 63 ? 63 : lastIndex) / 8) + 7;
}

int32_t Reconstruct(int32_t c, const uint8_t* matrix, int32_t i, int32_t d, int32_t qp, bool intra) {
    if (c == 0) return 0;
    const int64_t a = Magnitude(c);
    int64_t v;
    // The result is odd before clamping: c = 3 gives 27 for qp = 4 and 35 for qp = 5.
    if (!matrix) v = 2 * qp * a + ((qp & 1) ? qp : qp - 1);
    else if (intra) v = a * matrix[i] * qp / 8;
    else v = (2 * a + 1) * matrix[i] * qp / 16;
    return static_cast<int32_t>(Clamp(c < 0 ? -v : v, Lo(d), Hi(d)));
}

void Mismatch(int16_t* block, int64_t sum) {
    // An even sum flips the lowest bit of the last coefficient, 4 to 5 or 5 to 4, which makes the
    // sum odd without leaving the range.
    if (sum % 2 == 0) block[63] = static_cast<int16_t>(block[63] % 2 != 0 ? block[63] - 1 : block[63] + 1);
}

}  // namespace

int32_t RefDcScaler_MPEG4(int32_t qp, int32_t blockType) {
    if (qp <= 4) return 8;
    if (blockType == 0) {
        if (qp <= 8) return 2 * qp;
        if (qp <= 24) return qp + 8;
        return 2 * qp - 16;
    }
    if (qp <= 24) return (qp + 13) >> 1;
    return qp - 6;
}

int32_t RefQuantInter_MPEG4(int16_t* block, const uint8_t* matrix, int32_t bitDepth, int32_t qp) {
    int32_t count = 0;
    for (int i = 0; i < 64; ++i) {
        block[i] = static_cast<int16_t>(Level(block[i], matrix, i, bitDepth, qp, false));
        count += block[i] != 0;
    }
    return count;
}

int32_t RefQuantIntra_MPEG4(int16_t* block, const uint8_t* matrix, int32_t bitDepth, int32_t qp, int32_t blockType) {
    const int32_t dc0 = block[0];
    int32_t count = 0;
    for (int i = 1; i < 64; ++i) {
        block[i] = static_cast<int16_t>(Level(block[i], matrix, i, bitDepth, qp, true));
        count += block[i] != 0;
    }
    const int32_t s = RefDcScaler_MPEG4(qp, blockType);
    int32_t dc = 0;
    // From this limit on the rounded quotient is at least 1, so counting it as nonzero is right.
    // With s = 18, -100 gives -(109 / 18) = -6.
    if (Magnitude(dc0) >= (s + 1) >> 1) {
        dc = (Magnitude(dc0) + (s >> 1)) / s;
        if (dc > 2047) dc = 2047;
        dc = Signed(dc0, dc);
        ++count;
    }
    block[0] = static_cast<int16_t>(dc);
    return count;
}

void RefQuantInvInter_MPEG4(int16_t* block, int32_t lastIndex, const uint8_t* matrix, int32_t bitDepth, int32_t qp) {
    int64_t sum = 0;
    // Coefficients past the last row are not visited or summed, so they must already be zero for
    // the parity to cover the whole block. With no coefficients the sum is 0, which is even, and a
    // matrix block still gets its correction.
    for (int i = 0; i <= LastPosition(lastIndex); ++i) {
        block[i] = static_cast<int16_t>(Reconstruct(block[i], matrix, i, bitDepth, qp, false));
        sum += block[i];
    }
    if (matrix) Mismatch(block, sum);
}

void RefQuantInvIntra_MPEG4(int16_t* block, int32_t lastIndex, const uint8_t* matrix, int32_t bitDepth, int32_t qp,
                            int32_t blockType) {
    // The reconstructed DC is kept aside to seed the parity sum and is stored last.
    const int32_t dcRec = static_cast<int32_t>(Clamp(RefDcScaler_MPEG4(qp, blockType) * block[0], Lo(bitDepth), Hi(bitDepth)));
    if (lastIndex <= 0) {
        if (matrix && dcRec % 2 == 0) block[63] = 1;
    } else {
        int64_t sum = dcRec;
        for (int i = 1; i <= LastPosition(lastIndex); ++i) {
            block[i] = static_cast<int16_t>(Reconstruct(block[i], matrix, i, bitDepth, qp, true));
            sum += block[i];
        }
        if (matrix) Mismatch(block, sum);
    }
    block[0] = static_cast<int16_t>(dcRec);
}

}  // namespace zvopix::test
