// The run-level encode table: for a run of zeros and a signed level, the code
// and its length with two reads and one bound test.
//
// Layout, in 32-bit words: word 0 the header (bits 20-31 the largest run R,
// bits 10-19 the (code << 4) | length of the run-254 code, bits 0-9 that of the
// run-255 code); words 1 .. R+1 the byte offset, from the table start, of each
// run's centre word; then the runs' sub-tables, each h entry words for the
// levels -h .. -1, the centre word holding the largest level magnitude of the
// run (-1 for a run without codes) and h entry words for the levels 1 .. h.
// An entry word holds the code in bits 16-31 and its length in bits 0-15.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

// The run field that marks the two special codes of a list.
inline constexpr int32_t kRunListEndOfBlock = 254;
inline constexpr int32_t kRunListEscape = 255;
// Regular runs a table can hold.
inline constexpr int32_t kRunLevelMaxRun = 63;

// Validates a run-level code list and builds its table: StatusOk;
// StatusBadArgument for a list the table cannot represent exactly (fewer
// than one level, a regular run outside 0..63, a level 0, a run whose levels
// are not each of +-1 .. +-m exactly once, a code at or above 2^16, a code
// length outside 1..32, a special code at or above 64 or of a length outside
// 1..15, a second code of one special run); StatusNoMemory when the
// allocation fails. Nothing is allocated for a refused list, nothing stored
// through `table` on failure. Pointers are the caller's to check.
StatusCode BuildRunLevelEncodeTable(const int32_t* codeList, int32_t** table);

// The code of (run, level), run 0 or more and level non-zero: true with the
// entry word, or false when the pair has no code and is escaped.
ZVOPIX_INLINE bool LookupRunLevelCode(const int32_t* table, int32_t run, int32_t level, uint32_t& entry) {
    if (run > (table[0] >> 20)) return false;
    const int32_t* centre = ByteOffset(table, table[1 + run]);
    const int32_t magnitude = level < 0 ? -level : level;
    if (magnitude > *centre) return false;
    entry = static_cast<uint32_t>(centre[level]);
    return true;
}

}  // namespace zvopix
