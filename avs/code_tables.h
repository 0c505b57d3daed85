// The code tables of the AVS 2-D VLC and the 8x8 scans of the AVS decoders.
#pragma once

#include <stdint.h>

namespace zvopix {

// Run of the end-of-block entry: it ends a block from any position.
inline constexpr uint8_t kEndOfBlockRun_AVS = 64;

// One code number of a table: the zero coefficients before the coefficient in
// scan order, and its level (never 0 except in the end-of-block entry).
struct RunLevel_AVS {
    uint8_t run;
    int8_t level;
};

// A code table of the 2-D VLC: code numbers 0..58, then the largest run but the
// end of block (every run up to it occurs) and, per run 0..maxRun, one more than
// the largest magnitude the table holds for it, which escape levels start from.
struct RunLevelCodeTable_AVS {
    RunLevel_AVS entries[59];
    uint8_t maxRun;
    uint8_t escapeBase[26];
};

// The tables of the three block classes, by table number (Intra0 .. Intra6,
// Inter0 .. Inter6, Chroma0 .. Chroma4).
extern const RunLevelCodeTable_AVS IntraCodeTables_AVS[7];
extern const RunLevelCodeTable_AVS InterCodeTables_AVS[7];
extern const RunLevelCodeTable_AVS ChromaCodeTables_AVS[5];

// The zigzag (0) and field (1) scans: entry s is the raster index of scan
// position s.
extern const uint8_t ScanTables8x8_AVS[2][64];

}  // namespace zvopix
