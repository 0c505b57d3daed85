/*
 * Encoding and decoding walk a block as a chain of run/level pairs in which the magnitude of each
 * level picks the table for the next pair. Both directions start at table 0, take their tables and
 * limits from Rules and move through NextTable, so they stay in step only if neither changes
 * alone. Pairs travel from the last scan position to the first: the encoder gathers them forwards
 * and emits them backwards, while the decoder stores them and places them once the loop has ended.
 */
#include "tests/support/ref_avs_vlc.h"

#include <cstdlib>

#include "avs/code_tables.h"
#include "zvopix/status.h"

namespace zvopix::test {
namespace {

// All three lists share the table index t: limits[t] is the largest magnitude that keeps table t
// current, and codeOrders[t] is the Exp-Golomb order of its codes. escapeOrder serves the second
// code of an escape in every table.
struct ClassRules {
    const RunLevelCodeTable_AVS* tables;
    std::vector<int> limits;
    std::vector<int> codeOrders;
    int escapeOrder;
};

ClassRules Rules(AvsBlockClass cls) {
    switch (cls) {
        case AvsBlockClass::IntraLuma: return {IntraCodeTables_AVS, {0, 1, 2, 4, 7, 10, 65535}, {2, 2, 2, 2, 2, 2, 2}, 1};
        case AvsBlockClass::InterLuma: return {InterCodeTables_AVS, {0, 1, 2, 3, 6, 9, 65535}, {3, 2, 2, 2, 2, 2, 2}, 0};
        default: return {ChromaCodeTables_AVS, {0, 1, 2, 4, 65535}, {2, 0, 1, 1, 0}, 0};
    }
}

// The table a magnitude above the current limit moves to: the first whose limit
// holds it.
int NextTable(const ClassRules& r, int current, int64_t magnitude) {
    // Limits ascend, so a move only goes to a higher table and small levels never lead back. For
    // IntraLuma in table 1, magnitude 5 exceeds limits 1, 2 and 4 and moves to table 4; a
    // following 1 stays there.
    if (magnitude <= r.limits[current]) return current;
    for (size_t t = 0; t < r.limits.size(); ++t)
        if (magnitude <= r.limits[t]) return static_cast<int>(t);
    // Reached for magnitudes above 65535, which an escape can give in the decoder but a 16-bit
    // level cannot give in the encoder.
    return static_cast<int>(r.limits.size()) - 1;
}

// Takes bits from the most significant end of each word. It knows no length, so the words must
// reach to the end of the block.
class BitReader {
public:
    BitReader(const uint32_t* words, int32_t bit) : words_(words), bit_(bit) {}
    int Bit() {
        const int b = (words_[index_] >> bit_) & 1;
        // The step to the next word happens right after bit 0, so a block that ends on a word
        // boundary reports bit 31 of the following word.
        if (--bit_ < 0) bit_ = 31, ++index_;
        return b;
    }
    size_t index() const { return index_; }
    int32_t bit() const { return bit_; }

private:
    const uint32_t* words_;
    size_t index_ = 0;
    int32_t bit_;
};

// Exp-Golomb of order k, bit by bit; false for more than 31 - k leading zeros
// (after reading 32 - k of them).
bool ReadExpGolomb(BitReader& r, int k, uint64_t& value) {
    int zeros = 0;
    while (true) {
        // The bound keeps zeros + k at 31 or less, so v below needs at most 32 bits.
        if (zeros == 32 - k) return false;
        if (r.Bit()) break;
        ++zeros;
    }
    uint64_t v = 1;
    for (int i = 0; i < zeros + k; ++i) v = (v << 1) | static_cast<uint64_t>(r.Bit());
    value = v - (uint64_t{1} << k);
    return true;
}

}  // namespace

void PutExpGolomb(WordBitWriter& w, uint64_t value, int k) {
    // Adding 2^k gives v at least k + 1 bits, so zeros cannot be negative. Value 7 with k 2 makes
    // v 11: one zero, then 1011. ReadExpGolomb counts the zero, takes the 1, reads 3 more bits and
    // subtracts 4 again.
    const uint64_t v = value + (uint64_t{1} << k);
    int bits = 0;
    while ((v >> bits) > 1) ++bits;  // v has bits + 1 bits
    const int zeros = bits - k;
    for (int i = 0; i < zeros; ++i) w.PutBit(0);
    for (int i = bits; i >= 0; --i) w.PutBit(static_cast<uint32_t>((v >> i) & 1));
}

void RefEncodeBlockAvs(WordBitWriter& w, AvsBlockClass cls, const int16_t coeffs[64], int scanType) {
    const ClassRules rules = Rules(cls);
    const uint8_t* scan = ScanTables8x8_AVS[scanType & 1];
    struct Pair {
        int run, level;
    };
    std::vector<Pair> forward;
    int run = 0;
    for (int s = 0; s < 64; ++s) {
        const int v = coeffs[scan[s]];
        if (v == 0) {
            ++run;
            continue;
        }
        forward.push_back({run, v});
        // Zeros after the last non-zero level stay in run and get no pair; the end of block
        // implies them.
        run = 0;
    }
    int t = 0;
    for (auto it = forward.rbegin(); it != forward.rend(); ++it) {
        const RunLevelCodeTable_AVS& table = rules.tables[t];
        int code = -1;
        // Levels are compared with their sign, so 3 and -3 need separate entries.
        for (int c = 0; c < 59; ++c)
            if (table.entries[c].run == it->run && table.entries[c].level == it->level) code = c;
        const int magnitude = std::abs(it->level);
        if (code >= 0) {
            PutExpGolomb(w, static_cast<uint64_t>(code), rules.codeOrders[t]);
        } else {
            // An escape number carries run and sign: run 3 gives 66 for a positive level and 65
            // for a negative one. Since 59 is odd, the decoder reads odd numbers as negative.
            PutExpGolomb(w, static_cast<uint64_t>(59 + 2 * it->run + (it->level > 0 ? 1 : 0)), rules.codeOrders[t]);
            // Only the excess over the base is sent, so escapeBase must not exceed a magnitude
            // that the table lacks for this run. Runs above maxRun use 1, the smallest non-zero
            // magnitude.
            const int base = it->run > table.maxRun ? 1 : table.escapeBase[it->run];
            PutExpGolomb(w, static_cast<uint64_t>(magnitude - base), rules.escapeOrder);
        }
        t = NextTable(rules, t, magnitude);
    }
    // The end of block is coded with the table the last pair led to, or table 0 for an all-zero
    // block.
    for (int c = 0; c < 59; ++c)
        if (rules.tables[t].entries[c].run == kEndOfBlockRun_AVS) PutExpGolomb(w, static_cast<uint64_t>(c), rules.codeOrders[t]);
}

RefAvsResult RefDecodeBlockAvs(const uint32_t* words, int32_t startBit, AvsBlockClass cls, int scanType) {
    const ClassRules rules = Rules(cls);
    BitReader r(words, startBit);
    RefAvsResult out{};
    out.status = StatusOk;
    std::vector<std::pair<int64_t, int64_t>> pairs;
    int64_t pos = 0;
    int t = 0;
    while (true) {
        const RunLevelCodeTable_AVS& table = rules.tables[t];
        uint64_t c;
        if (!ReadExpGolomb(r, rules.codeOrders[t], c)) {
            out.status = StatusBadCode;
            break;
        }
        int64_t run, level;
        if (c < 59) {
            run = table.entries[c].run;
            level = table.entries[c].level;
            // An entry with run 64 passes 63 from any position and so ends the block normally; any
            // other run that does so is a bad code.
            if (pos + run > 63) {
                if (run != 64) out.status = StatusBadCode;
                break;
            }
        } else {
            run = static_cast<int64_t>((c - 59) / 2);
            uint64_t e;
            // The second code is read before the run is judged, so the returned cursor lies behind
            // both codes. The range test also keeps run small before it indexes escapeBase.
            if (!ReadExpGolomb(r, rules.escapeOrder, e) || pos + run > 63) {
                out.status = StatusBadCode;
                break;
            }
            const int64_t magnitude = static_cast<int64_t>(e) + (run > table.maxRun ? 1 : table.escapeBase[run]);
            level = c % 2 ? -magnitude : magnitude;
        }
        pairs.emplace_back(run, level);
        pos += run + 1;
        t = NextTable(rules, t, level < 0 ? -level : level);
    }
    // pos counts the scan positions covered by the pairs, including those read before a bad code.
    out.numCoeff = scanType == 0 ? static_cast<int32_t>(pos) : 63;
    const uint8_t* scan = ScanTables8x8_AVS[scanType & 1];
    // Walking the pairs backwards restores ascending scan order. If (2, 5) and then (0, -1) were
    // read, -1 lands at scan position 0 and 5 at position 3.
    int64_t s = -1;
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
        s += it->first + 1;
        // Levels wider than 16 bits keep their low half: 40000 becomes -25536.
        out.coeffs[scan[s]] = static_cast<int16_t>(static_cast<uint16_t>(it->second & 0xFFFF));
    }
    out.wordIndex = r.index();
    out.bit = r.bit();
    return out;
}

}  // namespace zvopix::test
