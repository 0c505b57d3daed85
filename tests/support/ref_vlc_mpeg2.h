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

// A run-level code without its sign bit (0 positive, 1 negative, appended).
struct Mpeg2RunLevelCode {
    int32_t run;
    int32_t level;
    const char* bits;
};

struct Mpeg2AcTable {
    const Mpeg2RunLevelCode* codes;
    int32_t count;
    const char* escape;
    const char* endOfBlock;
};

extern const Mpeg2DcSizeCode kMpeg2DcSizeLuma[12];
extern const Mpeg2DcSizeCode kMpeg2DcSizeChroma[12];
extern const Mpeg2AcTable kMpeg2TableZero;
extern const Mpeg2AcTable kMpeg2TableOne;

// The run-level entries of a table with the sign bit in each code, both signs,
// then the end-of-block code as run 254 and the escape code as run 255.
std::vector<VlcEntry> Mpeg2RunLevelEntries(const Mpeg2AcTable& table);

// The DC size codes as (code, size) entries.
std::vector<VlcEntry> Mpeg2DcSizeEntries(const Mpeg2DcSizeCode* codes);

// The writers' DcSizeTable: (code, length) per size 0..11.
std::vector<int32_t> Mpeg2DcSizeTable(const Mpeg2DcSizeCode* codes);

inline constexpr int32_t kRunEndOfBlock = 254;
inline constexpr int32_t kRunEscape = 255;

}  // namespace zvopix::test
