/*
 * Decodes one block in stream order: coefficient counts, signs of trailing ones, remaining levels,
 * total zeros, then runs. Each part decides how the next is read, so the order is fixed. Levels
 * wait in a local array, highest frequency first, until the zeros are known and they can be placed
 * downwards through the scan.
 */
#include "tests/support/ref_cavlc.h"

#include <vector>

#include "tests/support/h264_cavlc_tables.h"

namespace zvopix::test {
namespace {

// Holds the caller's position by reference, so every bit read moves it, including those read
// before a failure. Bits come from the top of each word: position 33 is bit 30 of word 1.
struct BitSource {
    const uint32_t* words;
    size_t& pos;
    uint32_t Bit() {
        const uint32_t b = (words[pos / 32] >> (31 - pos % 32)) & 1;
        ++pos;
        return b;
    }
    uint32_t Bits(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 1) | Bit();
        return v;
    }
};

// Reads bits one at a time until they match a row's code; returns the row or
// null when no code of the rows matches within 16 bits.
const CavlcCode* MatchCode(BitSource& bits, const std::vector<CavlcCode>& rows, int first) {
    // A negative first accepts all rows; otherwise only rows whose a equals it. Length is compared
    // too, because 01 and 001 have the same value.
    uint32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
        code = (code << 1) | bits.Bit();
        for (const CavlcCode& r : rows)
            if ((first < 0 || r.a == first) && r.length == length && r.code == code) return &r;
    }
    return nullptr;
}

}  // namespace

int RefDecodeCavlcBlock(const uint32_t* words, size_t& bitPos, int nC, int maxNumCoeff, const int32_t* scanOrder,
                        int32_t* out) {
    BitSource bits{words, bitPos};
    int totalCoeff, trailingOnes;
    if (nC >= 8) {
        // Fixed 6-bit form: the upper four bits hold the count less one, the lower two the
        // trailing ones, and 3 is set aside for an empty block. 000101 means two coefficients with
        // one trailing one.
        const uint32_t v = bits.Bits(6);
        totalCoeff = v == 3 ? 0 : static_cast<int>(v >> 2) + 1;
        trailingOnes = v == 3 ? 0 : static_cast<int>(v & 3);
    } else {
        const CavlcCode* c = MatchCode(bits, nC < 2 ? kCoeffToken0 : nC < 4 ? kCoeffToken2 : kCoeffToken4, -1);
        if (!c) return -1;
        totalCoeff = c->a;
        trailingOnes = c->b;
    }
    // An empty block returns before out is cleared, so the caller's values remain.
    if (totalCoeff == 0) return 0;
    int32_t levels[16];
    for (int i = 0; i < trailingOnes; ++i) levels[i] = bits.Bit() ? -1 : 1;
    int suffixLength = (totalCoeff > 10 && trailingOnes < 3) ? 1 : 0;
    for (int i = trailingOnes; i < totalCoeff; ++i) {
        int prefix = 0;
        while (bits.Bit() == 0) ++prefix;
        int64_t levelCode = (static_cast<int64_t>(prefix < 15 ? prefix : 15) << suffixLength);
        if (suffixLength > 0 || prefix >= 14) {
            // Without a suffix, prefix 14 takes 4 bits and covers codes 14..29; prefix 15 then
            // takes 12 bits and starts at 30 through the extra 15 below.
            const int size = prefix >= 15 ? prefix - 3 : (suffixLength == 0 && prefix == 14 ? 4 : suffixLength);
            levelCode += bits.Bits(size);
        }
        if (prefix >= 15 && suffixLength == 0) levelCode += 15;
        if (prefix >= 16) levelCode += (int64_t{1} << (prefix - 3)) - 4096;
        // With fewer than three trailing ones the next level cannot be 1 or -1, so the codes start
        // two higher: code 0 becomes 2, which is level 2.
        if (i == trailingOnes && trailingOnes < 3) levelCode += 2;
        const int64_t level = levelCode % 2 == 0 ? (levelCode + 2) / 2 : -(levelCode + 1) / 2;
        levels[i] = static_cast<int32_t>(level);
        if (suffixLength == 0) suffixLength = 1;
        const int64_t magnitude = level < 0 ? -level : level;
        // Thresholds are 3, 6, 12 and so on. A first level of 5 lifts the length from 0 to 1 and
        // at once to 2.
        if (magnitude > (int64_t{3} << (suffixLength - 1)) && suffixLength < 6) ++suffixLength;
    }
    int zerosLeft = 0;
    if (totalCoeff < maxNumCoeff) {
        const CavlcCode* c = MatchCode(bits, kTotalZeros4x4, totalCoeff);
        if (!c) return -1;
        zerosLeft = c->b;
    }
    for (int k = 0; k < 16; ++k) out[k] = 0;
    // A 15-coefficient block skips scan position 0: two coefficients with three zeros start at 1 +
    // 3 + 1 = 5.
    int scan = totalCoeff - 1 + zerosLeft + (16 - maxNumCoeff);
    for (int k = 0; k < totalCoeff; ++k) {
        out[scanOrder[scan]] = levels[k];
        int run = 0;
        // The last coefficient has no run code; the zeros still left simply lie below it.
        if (k + 1 < totalCoeff && zerosLeft > 0) {
            const CavlcCode* c = MatchCode(bits, kRunBefore, zerosLeft > 6 ? 7 : zerosLeft);
            if (!c) return -1;
            run = c->b;
        }
        zerosLeft -= run;
        scan -= 1 + run;
    }
    return totalCoeff;
}

}  // namespace zvopix::test
