// MPEG-2 video code tables for the tests: DC size codes (Tables B.12, B.13)
// and the two DCT coefficient tables (B.14, B.15) with their escape and
// end-of-block codes, as code lists of the library's form.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/ref_vlc.h"

namespace zvopix::test {

struct Mpeg2DcSizeCode {
    int32_t size;
    const char* bits;
};

// One run-level pair of the two coefficient tables with its code in each,
// without the sign bit (0 positive, 1 negative, appended); bits[1] is null
// where table one has the code of table zero.
struct Mpeg2RunLevelRow {
    int32_t run;
    int32_t level;
    const char* bits[2];
};

inline constexpr int32_t kMpeg2RunLevelRowCount = 111;
extern const Mpeg2RunLevelRow kMpeg2RunLevelRows[kMpeg2RunLevelRowCount];

// A coefficient table: its code column in kMpeg2RunLevelRows, escape and
// end-of-block codes.
struct Mpeg2AcTable {
    int32_t column;
    const char* escape;
    const char* endOfBlock;
};

extern const Mpeg2DcSizeCode kMpeg2DcSizeLuma[12];
extern const Mpeg2DcSizeCode kMpeg2DcSizeChroma[12];
extern const Mpeg2AcTable kMpeg2TableZero;
extern const Mpeg2AcTable kMpeg2TableOne;

// A row's code in a table.
const char* Mpeg2RunLevelBits(const Mpeg2RunLevelRow& row, const Mpeg2AcTable& table);

// The run-level entries of a table with the sign bit in each code, both signs,
// then the end-of-block code as run 254 and the escape code as run 255.
std::vector<VlcEntry> Mpeg2RunLevelEntries(const Mpeg2AcTable& table);

// The DC size codes as (code, size) entries.
std::vector<VlcEntry> Mpeg2DcSizeEntries(const Mpeg2DcSizeCode* codes);

// The writers' DcSizeTable: (code, length) per size 0..11.
std::vector<int32_t> Mpeg2DcSizeTable(const Mpeg2DcSizeCode* codes);

// The zigzag scan: entry i is the raster index of scan position i.
inline constexpr int32_t kMpeg2Zigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                             12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                             35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                             58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

inline constexpr int32_t kRunEndOfBlock = 254;
inline constexpr int32_t kRunEscape = 255;

}  // namespace zvopix::test
