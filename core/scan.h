// Coefficient scan orders of an 8x8 block and the zero count.
//
// Entry i of a scan table is the raster index (8 * row + column) of the
// coefficient at scan position i: a forward scan is scanned[i] = block[t[i]],
// an inverse scan block[t[i]] = scanned[i]. The MPEG-4 part 2, H.263 and H.261
// coefficient functions read these tables through their own scan selectors.
#pragma once

#include <stdint.h>

#include "zvopix/status.h"

namespace zvopix {

// Zigzag scan of MPEG-1, MPEG-2 (alternate_scan 0), H.261, H.263 and MPEG-4 part 2.
inline constexpr uint8_t ZigzagScanTable[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// Alternate scan of MPEG-2 (alternate_scan 1), the alternate-vertical scan of MPEG-4 part 2.
inline constexpr uint8_t AlternateVerticalScanTable[64] = {
    0,  8,  16, 24, 1,  9,  2,  10, 17, 25, 32, 40, 48, 56, 57, 49,
    41, 33, 26, 18, 3,  11, 4,  12, 19, 27, 34, 42, 50, 58, 35, 43,
    51, 59, 20, 28, 5,  13, 6,  14, 21, 29, 36, 44, 52, 60, 37, 45,
    53, 61, 22, 30, 7,  15, 23, 31, 38, 46, 54, 62, 39, 47, 55, 63,
};

// Alternate-horizontal scan of MPEG-4 part 2: the transpose of the alternate-vertical scan.
inline constexpr uint8_t AlternateHorizontalScanTable[64] = {
    0,  1,  2,  3,  8,  9,  16, 17, 10, 11, 4,  5,  6,  7,  15, 14,
    13, 12, 19, 18, 24, 25, 32, 33, 26, 27, 20, 21, 22, 23, 28, 29,
    30, 31, 34, 35, 40, 41, 48, 49, 42, 43, 36, 37, 38, 39, 44, 45,
    46, 47, 50, 51, 56, 57, 58, 59, 52, 53, 54, 55, 60, 61, 62, 63,
};

// The table a scan selector names: 1 alternate vertical, 2 alternate
// horizontal, every other value zigzag.
inline const uint8_t* ScanTableFor(int32_t scan) {
    return scan == 1 ? AlternateVerticalScanTable
                     : scan == 2 ? AlternateHorizontalScanTable : ZigzagScanTable;
}

// Number of the 64 coefficients of the block that are 0; any alignment.
int32_t CountZeros8x8_16s(const int16_t* block);

// Forward scan of a whole block: dst[i] = src[table[i]] for all 64 positions
// (scan selector as for ScanTableFor); src and dst do not overlap.
StatusCode ScanFwdBlock_16s(const int16_t* src, int16_t* dst, int32_t scan);

// Inverse scan up to a last scan position (0..63): dst[table[i]] = src[i] for
// i = 0..last, every other raster position 0; src is read up to position last
// only; src and dst do not overlap.
StatusCode ScanInvBlock_16s(const int16_t* src, int16_t* dst, int32_t last, int32_t scan);

}  // namespace zvopix
