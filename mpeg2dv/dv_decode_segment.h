// DV and DV100 segment decoding: five macroblocks of 80 bytes into 30 or 40
// coefficient blocks and their DvBlockInfo words, in three passes (each block
// in its own area; the unfinished blocks of a macroblock in the spare bits of
// its finished ones; what is still unfinished in the spare bits left anywhere
// in the segment).
//
// Bit positions count from the first bit of the segment (0..3199). No byte
// outside the segment's 400 bytes is read.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "mpeg2dv/dv_code_table.h"

namespace zvopix {

inline constexpr int32_t kDvSegmentBytes = 400;
inline constexpr int32_t kDvMacroblockBytes = 80;

// Scan position to raster index: the zigzag order, and the 2-4-8 order in which
// positions 2i and 2i + 1 share column k of the upper and the lower half.
inline constexpr uint8_t kDvZigzagScan[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

inline constexpr uint8_t kDv248Columns[32] = {0,  1,  8,  2,  9,  16, 24, 17, 10, 3,  4,  11, 18, 25, 26, 19,
                                              12, 5,  6,  13, 20, 27, 28, 21, 14, 7,  15, 22, 29, 30, 23, 31};

constexpr std::array<uint8_t, 64> MakeDv248Scan() {
    std::array<uint8_t, 64> s{};
    for (int i = 0; i < 32; ++i) {
        s[static_cast<size_t>(2 * i)] = kDv248Columns[i];
        s[static_cast<size_t>(2 * i + 1)] = static_cast<uint8_t>(32 + kDv248Columns[i]);
    }
    return s;
}
inline constexpr std::array<uint8_t, 64> kDv248Scan = MakeDv248Scan();

// The decoding state of one block during a call. While a block is unfinished,
// `left` holds its leftover bits (the top `leftCount` bits); once finished,
// pos..end are its spare bits. `next` links the pass-2 and pass-3 lists.
struct DvBlockState {
    int16_t* coeffs;
    const uint8_t* scan;
    uint32_t left;
    int32_t leftCount;
    int32_t p;      // scan position of the last stored coefficient
    int32_t limit;  // positions at or past it end the block
    uint16_t pos, end;
    bool eob;
    DvBlockState* next;
};

// Pass 1 of one block from its own area: 1 finished with spare bits left, 0
// finished with none, -1 stopped unfinished.
int32_t DecodeBlockFirstPass_DV_8u16s(DvBlockState& b, const uint8_t* segment);

// Continues the listed unfinished blocks in the listed spare bits, both lists in
// decoding order: 1 all finished and spare bits remain (*spareHead holds what is
// left), 0 all finished and *spareHead was used up exactly (those after it are
// untouched), -1 the spare bits ran out (*unfinishedHead is the first block still
// unfinished, holding its new leftover bits).
int32_t DecodeFromSpareBits_DV_8u16s(DvBlockState** unfinishedHead, DvBlockState** spareHead,
                                     const uint8_t* segment);

}  // namespace zvopix
