// AVS coefficient decoding: one decoder over the block class.
//
// A class is its tables, the level limit and the Exp-Golomb order of each
// table, the order of escape levels, and the table that a level magnitude
// selects. Code numbers map to (run, level) pairs through the current table;
// numbers from 59 on are escapes (run (c - 59) >> 1, negative when c is odd)
// followed by a magnitude. A level above the current table's limit moves on to
// the table its magnitude selects, never back. The pairs arrive in reverse scan
// order and are placed once the end-of-block entry is read.
#pragma once

#include <stdint.h>

#include "avs/code_tables.h"
#include "core/base.h"
#include "core/word_bitstream.h"

namespace zvopix {

struct BlockClass_AVS {
    const RunLevelCodeTable_AVS* tables;
    uint16_t limit[7];                // largest magnitude a table holds on to
    uint8_t codeOrder[7];             // Exp-Golomb order of code numbers read in each table
    uint8_t escapeOrder;              // Exp-Golomb order of escape levels
    uint8_t tableOfMagnitude[12];     // table selected by magnitudes 1..10, and 11 or more
};

inline constexpr BlockClass_AVS IntraLumaClass_AVS{
    IntraCodeTables_AVS, {0, 1, 2, 4, 7, 10, 65535}, {2, 2, 2, 2, 2, 2, 2}, 1, {0, 1, 2, 3, 3, 4, 4, 4, 5, 5, 5, 6}};
inline constexpr BlockClass_AVS InterLumaClass_AVS{
    InterCodeTables_AVS, {0, 1, 2, 3, 6, 9, 65535}, {3, 2, 2, 2, 2, 2, 2}, 0, {0, 1, 2, 3, 4, 4, 4, 5, 5, 5, 6, 6}};
inline constexpr BlockClass_AVS ChromaClass_AVS{
    ChromaCodeTables_AVS, {0, 1, 2, 4, 65535}, {2, 0, 1, 1, 0}, 0, {0, 1, 2, 3, 3, 4, 4, 4, 4, 4, 4, 4}};

// Decodes one block from the cursor into 64 raster-order coefficients and the
// coefficient count, and leaves the cursor after the code that ended it.
// StatusBadCode for a pair or escape that runs past position 63 and for an
// Exp-Golomb prefix too long for 32 bits; the outputs are written either way.
template <const BlockClass_AVS& kClass>
StatusCode DecodeBlock_AVS(WordReadCursor cursor, int32_t* numCoeff, int16_t* coeffs, int32_t scanType);

extern template StatusCode DecodeBlock_AVS<IntraLumaClass_AVS>(WordReadCursor, int32_t*, int16_t*, int32_t);
extern template StatusCode DecodeBlock_AVS<InterLumaClass_AVS>(WordReadCursor, int32_t*, int16_t*, int32_t);
extern template StatusCode DecodeBlock_AVS<ChromaClass_AVS>(WordReadCursor, int32_t*, int16_t*, int32_t);

}  // namespace zvopix
