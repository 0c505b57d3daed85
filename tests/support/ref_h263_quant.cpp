/*
 * Quantises and restores H.263 blocks in place, working on magnitudes and putting the sign back
 * afterwards. The forward functions return the number of nonzero levels; the inverse ones process
 * whole rows of eight up to the last index.
 */
#include "tests/support/ref_h263_quant.h"

namespace zvopix::test {
namespace {

// Used with a 16-bit right shift, this divides by 2 * qp: qp = 5 gives 6554, and 98 * 6554 >> 16
// is 9. qp must not be 0.
int32_t Reciprocal(int32_t qp) { return 32768 / qp + 1; }

int32_t Magnitude(int32_t c) { return c < 0 ? -c : c; }

int32_t Signed(int32_t c, int32_t m) { return c < 0 ? -m : m; }

int32_t Sat16(int64_t v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : static_cast<int32_t>(v); }

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Odd rule: sat(2 qp c) + sign(c) q' with saturation; even rule: sat(2 qp c).
int32_t Reconstruct(int32_t c, int32_t qp, bool odd) {
    if (c == 0) return 0;
    const int32_t product = Sat16(int64_t{2} * qp * c);
    if (!odd) return product;
    // The offset is qp made odd: level 3 gives 24 + 3 = 27 at qp = 4, and level -3 gives -30 - 5 =
    // -35 at qp = 5.
    const int32_t q1 = (qp & 1) ? qp : qp - 1;
    return Sat16(int64_t{product} + (c < 0 ? -q1 : q1));
}

// Rounds up to the end of a row, so index 10 gives 15; indices above 63 are capped.
int32_t LastPosition(int32_t lastIndex) { return 8 * ((lastIndex > 63 ? 63 : lastIndex) / 8) + 7; }

}  // namespace

int32_t RefQuantInter_H263(int16_t* block, int32_t qp, bool modifiedQuant) {
    int32_t count = 0;
    for (int i = 0; i < 64; ++i) {
        const int32_t a = Magnitude(block[i]);
        int32_t m = qp == 1 ? a >> 1 : ((a - (qp >> 1) > 0 ? a - (qp >> 1) : 0) * Reciprocal(qp)) >> 16;
        // From qp = 8 on, magnitudes up to 2047 already give at most 127.
        if (qp < 8 && !modifiedQuant && m > 127) m = 127;
        block[i] = static_cast<int16_t>(Signed(block[i], m));
        count += m != 0;
    }
    return count;
}

int32_t RefQuantIntra_H263(int16_t* block, int32_t qp, bool advancedIntra, bool modifiedQuant) {
    int32_t count = 0;
    if (advancedIntra) {
        for (int i = 0; i < 64; ++i) {
            const int32_t a = Magnitude(block[i]);
            const int32_t t = a + ((3 * qp) >> 2) < 32767 ? a + ((3 * qp) >> 2) : 32767;
            int32_t m = qp == 1 ? a >> 1 : (t * Reciprocal(qp)) >> 16;
            // The clamp applies at every qp here because of the added offset: at qp = 8, 2047 + 6
            // gives 128.
            if (!modifiedQuant && m > 127) m = 127;
            block[i] = static_cast<int16_t>(Signed(block[i], m));
            count += m != 0;
        }
        return count;
    }
    const int32_t dc = Clamp((block[0] + 4) >> 3, 1, 254);
    for (int i = 1; i < 64; ++i) {
        const int32_t a = Magnitude(block[i]);
        int32_t m = qp == 1 ? a >> 1 : (a * Reciprocal(qp)) >> 16;
        if (qp < 8 && !modifiedQuant && m > 127) m = 127;
        block[i] = static_cast<int16_t>(Signed(block[i], m));
        count += m != 0;
    }
    block[0] = static_cast<int16_t>(dc);
    // The DC level is at least 1, so it always counts.
    return count + 1;
}

void RefQuantInvInter_H263(int16_t* block, int32_t lastIndex, int32_t qp, bool modifiedQuant) {
    for (int i = 0; i <= LastPosition(lastIndex); ++i) {
        int32_t rec = Reconstruct(block[i], qp, true);
        if (!modifiedQuant) rec = Clamp(rec, -2048, 2047);
        block[i] = static_cast<int16_t>(rec);
    }
}

void RefQuantInvIntra_H263(int16_t* block, int32_t lastIndex, int32_t qp, bool advancedIntra, bool modifiedQuant) {
    if (advancedIntra) {
        for (int i = 0; i <= LastPosition(lastIndex); ++i) block[i] = static_cast<int16_t>(Reconstruct(block[i], qp, false));
        return;
    }
    // DC is saved first because the inter routine would overwrite block[0] with its own rule.
    const uint32_t dc = static_cast<uint16_t>(block[0]);
    if (lastIndex > 0) RefQuantInvInter_H263(block, lastIndex, qp, modifiedQuant);
    // DC is scaled by 8 modulo 2^16, without saturation.
    block[0] = static_cast<int16_t>(static_cast<uint16_t>(8 * dc));
}

}  // namespace zvopix::test
