// The encode side of the run-level tables of MPEG-4 part 2, H.263 and H.261,
// built at compile time from the same code lists as the decoders' lookup
// tables.
#pragma once

#include <stdint.h>

#include <array>

#include "core/base.h"
#include "mpeg4/mpeg4_byte_writer.h"
#include "mpeg4/mpeg4_coef_code_lists.h"

namespace zvopix {

// Code of (last, run, level): bits << 8 | length (sign bit not included), 0
// where the table has none. Levels 1..31, runs 0..63.
struct RunLevelEncodeTable {
    uint32_t code[2][64][32];
    uint8_t maxLevel[2][64];  // the largest level with a code, 0 where none
};

template <size_t N>
constexpr RunLevelEncodeTable MakeEncodeTable(const RunLevelCode (&codes)[N]) {
    RunLevelEncodeTable t{};
    for (const RunLevelCode& c : codes) {
        t.code[c.last][c.run][c.level] = (static_cast<uint32_t>(c.bits) << 8) | c.length;
        if (c.level > t.maxLevel[c.last][c.run]) t.maxLevel[c.last][c.run] = c.level;
    }
    return t;
}

// The reversible column: inter or intra meanings of the shared code words.
// The intra pair (last 1, run 44) keeps no largest level, so it goes out as
// the escape although its code word exists.
template <bool kIntra, size_t N>
constexpr RunLevelEncodeTable MakeReversibleEncodeTable(const ReversibleCode (&codes)[N]) {
    RunLevelEncodeTable t{};
    for (const ReversibleCode& c : codes) {
        const uint8_t last = kIntra ? c.intraLast : c.interLast;
        const uint8_t run = kIntra ? c.intraRun : c.interRun;
        const uint8_t level = kIntra ? c.intraLevel : c.interLevel;
        t.code[last][run][level] = (static_cast<uint32_t>(c.bits) << 8) | c.length;
        if (level > t.maxLevel[last][run]) t.maxLevel[last][run] = level;
    }
    if (kIntra) t.maxLevel[1][44] = 0;
    return t;
}

inline constexpr RunLevelEncodeTable Mpeg4IntraTcoefEncode = MakeEncodeTable(Mpeg4IntraTcoefCodes);
// Also the TCOEF table of H.263.
inline constexpr RunLevelEncodeTable Mpeg4InterTcoefEncode = MakeEncodeTable(Mpeg4InterTcoefCodes);
inline constexpr RunLevelEncodeTable H263AdvancedIntraTcoefEncode = MakeEncodeTable(H263AdvancedIntraTcoefCodes);
inline constexpr RunLevelEncodeTable H261TcoefEncode = MakeEncodeTable(H261TcoefCodes);
inline constexpr RunLevelEncodeTable Mpeg4IntraReversibleEncode = MakeReversibleEncodeTable<true>(Mpeg4ReversibleTcoefCodes);
inline constexpr RunLevelEncodeTable Mpeg4InterReversibleEncode = MakeReversibleEncodeTable<false>(Mpeg4ReversibleTcoefCodes);

static_assert(Mpeg4InterTcoefEncode.maxLevel[0][0] == 12 && Mpeg4InterTcoefEncode.maxLevel[1][40] == 1);
static_assert(H263AdvancedIntraTcoefEncode.maxLevel[0][0] == 25 && H263AdvancedIntraTcoefEncode.maxLevel[1][0] == 10);
static_assert(Mpeg4InterReversibleEncode.maxLevel[0][38] == 1 && Mpeg4InterReversibleEncode.maxLevel[1][44] == 1);
static_assert(Mpeg4IntraReversibleEncode.maxLevel[0][19] == 1 && Mpeg4IntraReversibleEncode.maxLevel[1][44] == 0);

// The pointer and offset checks of every coefficient encoder, in their order.
ZVOPIX_INLINE StatusCode CheckEncodeArgs(const int16_t* coeffs, uint8_t* const* bitStream, const int32_t* bitOffset) {
    if (!coeffs || !bitStream || !bitOffset || !*bitStream) return StatusNullPointer;
    return static_cast<uint32_t>(*bitOffset) <= 7u ? StatusOk : StatusBadBitOffset;
}

// True when the scan from position `first` holds `count` non-zero levels and
// every one of them up to the count-th lies within -limit..limit.
ZVOPIX_INLINE bool CodedLevelsValid(const int16_t* coeffs, const uint8_t* scan, int32_t first, int32_t count,
                                    int32_t lo, int32_t hi) {
    for (int32_t p = first; p < 64 && count > 0; ++p) {
        const int32_t v = coeffs[scan[p]];
        if (!v) continue;
        if (v < lo || v > hi) return false;
        --count;
    }
    return count == 0;
}

// Walks the scan from `first`, handing put(last, run, level) each non-zero
// level up to the count-th, which goes out with last 1. The caller has made
// sure that the block holds `count` of them.
template <class Put>
ZVOPIX_INLINE void WalkCodedLevels(const int16_t* coeffs, const uint8_t* scan, int32_t first, int32_t count, Put put) {
    int32_t run = 0;
    for (int32_t p = first;; ++p) {
        const int32_t v = coeffs[scan[p]];
        if (!v) {
            ++run;
            continue;
        }
        const int32_t last = --count == 0;
        put(last, run, v);
        if (last) return;
        run = 0;
    }
}

}  // namespace zvopix
