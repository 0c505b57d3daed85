// DV AC code tables: the code of IEC 61834-2 as source, the built-in decode
// table of the segment decoders made from it at compile time, and the entry
// filling that the table builder shares with it.
//
// A table has two parts of 2^N1 and 2^N2 entries {length, run, level << 6}.
// The built-in table has two parts of 512: the first indexed by the next 9
// bits serves every code that does not begin with 1111; the second, indexed
// by the 9 bits after a leading 1111, serves the codes that begin with 1111
// but not 1111111 (the escape, decoded arithmetically). Its entries hold the
// code length with the sign bit, run + 1 and the signed amplitude times 64;
// the end of block is {4, 64, 0}, so run + 1 takes any position past the last.
#pragma once

#include <stdint.h>

#include <array>

#include "core/base.h"
#include "zvopix/mpeg2dv.h"

namespace zvopix {

// One code: run, amplitude, length without the sign bit, code bits. A sign bit
// (0 positive) follows every code whose amplitude is not 0.
struct DvAcCode {
    uint8_t run;
    uint8_t amplitude;
    uint8_t length;
    uint16_t code;
};

// The 82 (run, amplitude) codes, then the amplitude-0 codes of runs 0..61.
inline constexpr DvAcCode kDvAcCodes[144] = {
    {0, 1, 2, 0b00}, {0, 2, 3, 0b010}, {1, 1, 4, 0b0111}, {0, 3, 4, 0b1000}, {0, 4, 4, 0b1001}, {2, 1, 5, 0b10100},
    {1, 2, 5, 0b10101}, {0, 5, 5, 0b10110}, {0, 6, 5, 0b10111}, {3, 1, 6, 0b110000}, {4, 1, 6, 0b110001},
    {0, 7, 6, 0b110010}, {0, 8, 6, 0b110011}, {5, 1, 7, 0b1101000}, {6, 1, 7, 0b1101001}, {2, 2, 7, 0b1101010},
    {1, 3, 7, 0b1101011}, {1, 4, 7, 0b1101100}, {0, 9, 7, 0b1101101}, {0, 10, 7, 0b1101110}, {0, 11, 7, 0b1101111},
    {7, 1, 8, 0b11100000}, {8, 1, 8, 0b11100001}, {9, 1, 8, 0b11100010}, {10, 1, 8, 0b11100011},
    {3, 2, 8, 0b11100100}, {4, 2, 8, 0b11100101}, {2, 3, 8, 0b11100110}, {1, 5, 8, 0b11100111},
    {1, 6, 8, 0b11101000}, {1, 7, 8, 0b11101001}, {0, 12, 8, 0b11101010}, {0, 13, 8, 0b11101011},
    {0, 14, 8, 0b11101100}, {0, 15, 8, 0b11101101}, {0, 16, 8, 0b11101110}, {0, 17, 8, 0b11101111},
    {11, 1, 9, 0b111100000}, {12, 1, 9, 0b111100001}, {13, 1, 9, 0b111100010}, {14, 1, 9, 0b111100011},
    {5, 2, 9, 0b111100100}, {6, 2, 9, 0b111100101}, {3, 3, 9, 0b111100110}, {4, 3, 9, 0b111100111},
    {2, 4, 9, 0b111101000}, {2, 5, 9, 0b111101001}, {1, 8, 9, 0b111101010}, {0, 18, 9, 0b111101011},
    {0, 19, 9, 0b111101100}, {0, 20, 9, 0b111101101}, {0, 21, 9, 0b111101110}, {0, 22, 9, 0b111101111},
    {5, 3, 10, 0b1111100000}, {3, 4, 10, 0b1111100001}, {3, 5, 10, 0b1111100010}, {2, 6, 10, 0b1111100011},
    {1, 9, 10, 0b1111100100}, {1, 10, 10, 0b1111100101}, {1, 11, 10, 0b1111100110}, {6, 3, 11, 0b11111010000},
    {4, 4, 11, 0b11111010001}, {3, 6, 11, 0b11111010010}, {1, 12, 11, 0b11111010011}, {1, 13, 11, 0b11111010100},
    {1, 14, 11, 0b11111010101}, {7, 2, 12, 0b111110110000}, {8, 2, 12, 0b111110110001}, {9, 2, 12, 0b111110110010},
    {10, 2, 12, 0b111110110011}, {7, 3, 12, 0b111110110100}, {8, 3, 12, 0b111110110101},
    {4, 5, 12, 0b111110110110}, {3, 7, 12, 0b111110110111}, {2, 7, 12, 0b111110111000}, {2, 8, 12, 0b111110111001},
    {2, 9, 12, 0b111110111010}, {2, 10, 12, 0b111110111011}, {2, 11, 12, 0b111110111100},
    {1, 15, 12, 0b111110111101}, {1, 16, 12, 0b111110111110}, {1, 17, 12, 0b111110111111},
    {0, 0, 11, 0b11111001110}, {1, 0, 11, 0b11111001111}, {2, 0, 12, 0b111110101100}, {3, 0, 12, 0b111110101101},
    {4, 0, 12, 0b111110101110}, {5, 0, 12, 0b111110101111}, {6, 0, 13, 0b1111110000110},
    {7, 0, 13, 0b1111110000111}, {8, 0, 13, 0b1111110001000}, {9, 0, 13, 0b1111110001001},
    {10, 0, 13, 0b1111110001010}, {11, 0, 13, 0b1111110001011}, {12, 0, 13, 0b1111110001100},
    {13, 0, 13, 0b1111110001101}, {14, 0, 13, 0b1111110001110}, {15, 0, 13, 0b1111110001111},
    {16, 0, 13, 0b1111110010000}, {17, 0, 13, 0b1111110010001}, {18, 0, 13, 0b1111110010010},
    {19, 0, 13, 0b1111110010011}, {20, 0, 13, 0b1111110010100}, {21, 0, 13, 0b1111110010101},
    {22, 0, 13, 0b1111110010110}, {23, 0, 13, 0b1111110010111}, {24, 0, 13, 0b1111110011000},
    {25, 0, 13, 0b1111110011001}, {26, 0, 13, 0b1111110011010}, {27, 0, 13, 0b1111110011011},
    {28, 0, 13, 0b1111110011100}, {29, 0, 13, 0b1111110011101}, {30, 0, 13, 0b1111110011110},
    {31, 0, 13, 0b1111110011111}, {32, 0, 13, 0b1111110100000}, {33, 0, 13, 0b1111110100001},
    {34, 0, 13, 0b1111110100010}, {35, 0, 13, 0b1111110100011}, {36, 0, 13, 0b1111110100100},
    {37, 0, 13, 0b1111110100101}, {38, 0, 13, 0b1111110100110}, {39, 0, 13, 0b1111110100111},
    {40, 0, 13, 0b1111110101000}, {41, 0, 13, 0b1111110101001}, {42, 0, 13, 0b1111110101010},
    {43, 0, 13, 0b1111110101011}, {44, 0, 13, 0b1111110101100}, {45, 0, 13, 0b1111110101101},
    {46, 0, 13, 0b1111110101110}, {47, 0, 13, 0b1111110101111}, {48, 0, 13, 0b1111110110000},
    {49, 0, 13, 0b1111110110001}, {50, 0, 13, 0b1111110110010}, {51, 0, 13, 0b1111110110011},
    {52, 0, 13, 0b1111110110100}, {53, 0, 13, 0b1111110110101}, {54, 0, 13, 0b1111110110110},
    {55, 0, 13, 0b1111110110111}, {56, 0, 13, 0b1111110111000}, {57, 0, 13, 0b1111110111001},
    {58, 0, 13, 0b1111110111010}, {59, 0, 13, 0b1111110111011}, {60, 0, 13, 0b1111110111100},
    {61, 0, 13, 0b1111110111101},
};

inline constexpr uint32_t kDvEndOfBlockCode = 0b0110;
inline constexpr int32_t kDvEndOfBlockLength = 4;
inline constexpr uint32_t kDvEscapePrefix = 0b1111111;
inline constexpr int32_t kDvEscapeLength = 16;  // prefix, 8 amplitude bits, sign
// 1111110 followed by 6 bits r: run r with amplitude 0, for every r (the runs
// the code leaves unassigned read the same way).
inline constexpr uint32_t kDvRunPrefix = 0b1111110;

inline constexpr DvCodeTable kDvUnfilledEntry = {255, 0, 0};

// Fills the entries of a part of width n (1..) that a code of `length` bits
// (1..n) starts: every index whose first `length` bits are the code.
constexpr void FillDvCodeEntries(DvCodeTable* part, int32_t n, uint32_t code, int32_t length, DvCodeTable entry) {
    const uint64_t first = (static_cast<uint64_t>(code) & ((uint64_t{1} << length) - 1)) << (n - length);
    const uint64_t count = uint64_t{1} << (n - length);
    for (uint64_t i = 0; i < count; ++i) part[first + i] = entry;
}

namespace detail {

// Places a full code (length with the sign bit) into its part of the built-in table.
constexpr void PlaceBuiltInCode(std::array<DvCodeTable, 1024>& t, uint32_t code, int32_t length, int32_t run1,
                                int32_t level) {
    const DvCodeTable e = {static_cast<uint8_t>(length), static_cast<uint8_t>(run1), static_cast<int16_t>(level * 64)};
    const bool second = length >= 4 && (code >> (length - 4)) == 0xF;
    if (second) FillDvCodeEntries(t.data() + 512, 9, code, length - 4, e);
    else FillDvCodeEntries(t.data(), 9, code, length, e);
}

constexpr std::array<DvCodeTable, 1024> MakeDvBuiltInTable() {
    std::array<DvCodeTable, 1024> t{};
    for (auto& e : t) e = kDvUnfilledEntry;
    for (const DvAcCode& c : kDvAcCodes) {
        if (c.amplitude == 0) {
            PlaceBuiltInCode(t, c.code, c.length, c.run + 1, 0);
        } else {
            PlaceBuiltInCode(t, uint32_t{c.code} << 1, c.length + 1, c.run + 1, c.amplitude);
            PlaceBuiltInCode(t, (uint32_t{c.code} << 1) | 1, c.length + 1, c.run + 1, -c.amplitude);
        }
    }
    for (uint32_t r = 0; r < 64; ++r) PlaceBuiltInCode(t, (kDvRunPrefix << 6) | r, 13, static_cast<int32_t>(r) + 1, 0);
    PlaceBuiltInCode(t, kDvEndOfBlockCode, kDvEndOfBlockLength, 64, 0);
    return t;
}

}  // namespace detail

inline constexpr std::array<DvCodeTable, 1024> kDvBuiltInCodeTable = detail::MakeDvBuiltInTable();

// Releases a table made by zvoiInitAllocHuffmanTable_DV_32u.
StatusCode FreeDvCodeTable(DvCodeTable* table);

}  // namespace zvopix
