// A CAVLC bit writer for the tests, written from the H.264 syntax: it codes the
// symbols of one block with the standard's code tables.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/h264_cavlc_tables.h"
#include "tests/support/word_bit_writer.h"

namespace zvopix::test {

struct CavlcSymbols {
    int trailingOnes = 0;
    int trailingOneSigns = 0;  // first trailing one in bit trailingOnes - 1, set for -1
    int totalCoeff = 0;
    int totalZeros = 0;
    std::vector<int32_t> levels;  // totalCoeff - trailingOnes, coding order
    std::vector<int> runs;        // totalCoeff - 1 entries
};

// Symbols from the outputs of the library's preparation functions.
template <class Level>
CavlcSymbols MakeSymbols(uint8_t trailingOnes, uint8_t signs, uint8_t totalCoeff, uint8_t totalZeros,
                         const Level* levels, const uint8_t* runs) {
    CavlcSymbols s;
    s.trailingOnes = trailingOnes;
    s.trailingOneSigns = signs;
    s.totalCoeff = totalCoeff;
    s.totalZeros = totalZeros;
    s.levels.assign(levels, levels + (totalCoeff - trailingOnes));
    if (totalCoeff > 1) s.runs.assign(runs, runs + totalCoeff - 1);
    return s;
}

// Block kind: nC >= 0 for 4x4 and AC blocks, -1 for 4:2:0 and -2 for 4:2:2 chroma DC.
void WriteCavlcBlock(WordBitWriter& w, const CavlcSymbols& s, int nC, int maxNumCoeff);

// Writes one level code for the given suffix length (the escape forms included).
void WriteLevel(WordBitWriter& w, int64_t levelCode, int suffixLength);

// A VlcCodeList of (code, value) entries from a code table; `value(code)` maps a
// row to its leaf value. Rows with `select(row)` false are left out.
template <class Value, class Select>
std::vector<int32_t> MakeCodeList(const std::vector<CavlcCode>& rows, Value value, Select select,
                                  std::vector<int32_t> widths = {8, 8}) {
    std::vector<int32_t> list = {0, static_cast<int32_t>(widths.size())};
    list.insert(list.end(), widths.begin(), widths.end());
    int maxLength = 0;
    for (const CavlcCode& r : rows) maxLength = r.length > maxLength ? r.length : maxLength;
    for (int length = 1; length <= maxLength; ++length) {
        std::vector<int32_t> entries;
        for (const CavlcCode& r : rows) {
            if (r.length != length || !select(r)) continue;
            entries.push_back(static_cast<int32_t>(r.code));
            entries.push_back(value(r));
        }
        list.push_back(static_cast<int32_t>(entries.size() / 2));
        list.insert(list.end(), entries.begin(), entries.end());
    }
    list.push_back(-1);
    return list;
}

}  // namespace zvopix::test
