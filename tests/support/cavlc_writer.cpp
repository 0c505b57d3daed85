/*
 * Writes the symbols of one block as CAVLC bits, in the order a decoder needs them: coefficient
 * token, trailing-one signs, levels, total zeros, runs. The token table follows from nC, and the
 * suffix length for levels adapts from one level to the next. Symbols that have no code abort the
 * process.
 */
#include "tests/support/cavlc_writer.h"

#include <cstdlib>

namespace zvopix::test {
namespace {

const CavlcCode& Find(const std::vector<CavlcCode>& rows, int a, int b) {
    for (const CavlcCode& r : rows)
        if (r.a == a && r.b == b) return r;
    std::abort();
}

void WriteCode(WordBitWriter& w, const CavlcCode& c) { w.Put(c.code, c.length); }

}  // namespace

void WriteLevel(WordBitWriter& w, int64_t levelCode, int suffixLength) {
    // Codes below the prefix-15 boundary: a prefix and suffixLength bits (with the
    // 4-bit suffix of prefix 14 when the suffix length is 0).
    if (suffixLength == 0 && levelCode < 14) {
        w.PutZerosAndOne(static_cast<int>(levelCode));
        return;
    }
    if (suffixLength == 0 && levelCode < 30) {
        // Codes 14 to 29 share prefix 14: code 20 is followed by the four bits of 6.
        w.PutZerosAndOne(14);
        w.Put(static_cast<uint32_t>(levelCode - 14), 4);
        return;
    }
    if (suffixLength > 0 && levelCode < (int64_t{15} << suffixLength)) {
        // With suffix length 2, code 13 becomes prefix 3 and suffix 1.
        w.PutZerosAndOne(static_cast<int>(levelCode >> suffixLength));
        w.Put(static_cast<uint32_t>(levelCode & ((1 << suffixLength) - 1)), suffixLength);
        return;
    }
    // The escape forms code the distance past the last regular code, 29 when the suffix length is
    // 0.
    const int64_t rest = levelCode - (suffixLength == 0 ? 30 : (int64_t{15} << suffixLength));
    if (rest < 4096) {
        w.PutZerosAndOne(15);
        w.Put(static_cast<uint32_t>(rest), 12);
        return;
    }
    for (int prefix = 16; prefix <= 31; ++prefix) {
        // The ranges join without gaps: prefix 16 has 13 suffix bits and starts at 4096, prefix 17
        // starts at 12288.
        const int64_t offset = (int64_t{1} << (prefix - 3)) - 4096;
        if (rest - offset < (int64_t{1} << (prefix - 3))) {
            w.PutZerosAndOne(prefix);
            w.Put(static_cast<uint32_t>(rest - offset), prefix - 3);
            return;
        }
    }
    std::abort();
}

void WriteCavlcBlock(WordBitWriter& w, const CavlcSymbols& s, int nC, int maxNumCoeff) {
    if (nC >= 8) {
        // Fixed six-bit token: 5 coefficients with 2 trailing ones give 18. The value 3 is free
        // for an empty block, as it would mean one coefficient with three trailing ones.
        w.Put(s.totalCoeff == 0 ? 3u : static_cast<uint32_t>(((s.totalCoeff - 1) << 2) | s.trailingOnes), 6);
    } else {
        const std::vector<CavlcCode>& t = nC == -1 ? kCoeffTokenChromaDc420
                                          : nC == -2 ? kCoeffTokenChromaDc422
                                          : nC < 2   ? kCoeffToken0
                                          : nC < 4   ? kCoeffToken2
                                                     : kCoeffToken4;
        WriteCode(w, Find(t, s.totalCoeff, s.trailingOnes));
    }
    if (s.totalCoeff == 0) return;
    w.Put(static_cast<uint32_t>(s.trailingOneSigns), s.trailingOnes);

    int suffixLength = (s.totalCoeff > 10 && s.trailingOnes < 3) ? 1 : 0;
    for (size_t i = 0; i < s.levels.size(); ++i) {
        const int64_t level = s.levels[i];
        // Interleaves the signs: 1, -1, 2, -2 become 0, 1, 2, 3.
        int64_t levelCode = level > 0 ? 2 * level - 2 : -2 * level - 1;
        // With fewer than three trailing ones the first level cannot be 1 or -1, so its codes move
        // down by two.
        if (i == 0 && s.trailingOnes < 3) levelCode -= 2;
        WriteLevel(w, levelCode, suffixLength);
        const int64_t magnitude = level < 0 ? -level : level;
        // Must precede the threshold test: a first level of 4 then raises the length from 0 to 1
        // and on to 2.
        if (suffixLength == 0) suffixLength = 1;
        if (magnitude > (int64_t{3} << (suffixLength - 1)) && suffixLength < 6) ++suffixLength;
    }

    // A full block has no zeros, so the count is left out.
    if (s.totalCoeff < maxNumCoeff) {
        const std::vector<CavlcCode>& t = nC == -1 ? kTotalZerosChromaDc420
                                          : nC == -2 ? kTotalZerosChromaDc422
                                                     : kTotalZeros4x4;
        WriteCode(w, Find(t, s.totalCoeff, s.totalZeros));
    }
    int zerosLeft = s.totalZeros;
    // The last coefficient takes the zeros that remain, so its run is not coded; nothing is coded
    // once no zeros are left.
    for (int k = 0; k + 1 < s.totalCoeff && zerosLeft > 0; ++k) {
        WriteCode(w, Find(kRunBefore, zerosLeft > 6 ? 7 : zerosLeft, s.runs[static_cast<size_t>(k)]));
        zerosLeft -= s.runs[static_cast<size_t>(k)];
    }
}

}  // namespace zvopix::test
