// The DV code as source against the facts of IEC 61834-2, the built-in table
// against one built from the code lists, and the table builder's cases.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "mpeg2dv/dv_code_table.h"
#include "zvopix.h"

namespace {

using zvopix::kDvAcCodes;
using zvopix::kDvBuiltInCodeTable;

TEST(DvCodeTable, CodeFacts) {
    std::map<int, int> byLength;  // with the sign bit
    std::map<int, int> largest;   // by run
    int pairs = 0;
    for (const auto& c : kDvAcCodes) {
        if (c.amplitude == 0) continue;
        ++pairs;
        ++byLength[c.length + 1];
        largest[c.run] = std::max(largest[c.run], static_cast<int>(c.amplitude));
    }
    EXPECT_EQ(pairs, 82);
    EXPECT_EQ(byLength, (std::map<int, int>{{3, 1}, {4, 1}, {5, 3}, {6, 4}, {7, 4}, {8, 8}, {9, 16}, {10, 16},
                                            {11, 7}, {12, 6}, {13, 16}}));
    EXPECT_EQ(largest, (std::map<int, int>{{0, 22}, {1, 17}, {2, 11}, {3, 7}, {4, 5}, {5, 3}, {6, 3}, {7, 3},
                                           {8, 3}, {9, 2}, {10, 2}, {11, 1}, {12, 1}, {13, 1}, {14, 1}}));
    // The nine shortest, sign bit 0: 00s (0, 1), 010s (0, 2), 0111s (1, 1), 1000s (0, 3), 1001s (0, 4),
    // 10100s (2, 1), 10101s (1, 2), 10110s (0, 5), 10111s (0, 6).
    struct Short {
        uint32_t index;  // the code and its sign bit 0, as the top bits of 9
        int length, run, amplitude;
    };
    for (const Short s : {Short{0b000u << 6, 3, 0, 1}, Short{0b0100u << 5, 4, 0, 2}, Short{0b01110u << 4, 5, 1, 1},
                          Short{0b10000u << 4, 5, 0, 3}, Short{0b10010u << 4, 5, 0, 4}, Short{0b101000u << 3, 6, 2, 1},
                          Short{0b101010u << 3, 6, 1, 2}, Short{0b101100u << 3, 6, 0, 5},
                          Short{0b101110u << 3, 6, 0, 6}}) {
        const DvCodeTable& e = kDvBuiltInCodeTable[s.index];
        EXPECT_EQ(e.length, s.length) << s.index;
        EXPECT_EQ(e.run, s.run + 1) << s.index;
        EXPECT_EQ(e.level, 64 * s.amplitude) << s.index;
        // The sign bit 1 gives the negative amplitude.
        EXPECT_EQ(kDvBuiltInCodeTable[s.index | (1u << (9 - s.length))].level, -64 * s.amplitude);
    }
    // End of block, the amplitude-0 codes of runs 0 and 1, and 1111110 followed by run 63.
    EXPECT_EQ(kDvBuiltInCodeTable[0b0110u << 5].length, 4);
    EXPECT_EQ(kDvBuiltInCodeTable[0b0110u << 5].run, 64);
    EXPECT_EQ(kDvBuiltInCodeTable[512 + (0b1001110u << 2)].run, 1);  // 1111 1001110
    EXPECT_EQ(kDvBuiltInCodeTable[512 + (0b1001111u << 2)].run, 2);
    EXPECT_EQ(kDvBuiltInCodeTable[512 + 0b110111111u].run, 64);
    EXPECT_EQ(kDvBuiltInCodeTable[512 + 0b110111111u].length, 13);
    // Complete: every index is filled except those of the 1111 prefix (first part) and the escape (second part).
    for (uint32_t i = 0; i < 1024; ++i) {
        const bool unused = (i < 512 && (i >> 5) == 0xF) || (i >= 512 && ((i - 512) >> 6) == 7);
        EXPECT_EQ(kDvBuiltInCodeTable[i].length == 255, unused) << i;
    }
}

// A code list of width 9 from (code, length, run word, level) entries.
std::vector<int32_t> List(int width, const std::vector<std::array<int32_t, 4>>& codes) {
    std::vector<int32_t> w = {width, 0, 0};
    for (int l = 1; l <= width; ++l) {
        std::vector<int32_t> triples;
        for (const auto& c : codes)
            if (c[1] == l) triples.insert(triples.end(), {c[0], c[2], c[3]});
        w.push_back(static_cast<int32_t>(triples.size() / 3));
        w.insert(w.end(), triples.begin(), triples.end());
    }
    return w;
}

struct Built {
    DvCodeTable* t = nullptr;
    StatusCode s;
    Built(const std::vector<int32_t>& a, const std::vector<int32_t>& b)
        : s(zvoiInitAllocHuffmanTable_DV_32u(a.data(), b.data(), &t)) {}
    ~Built() {
        if (t) {
            EXPECT_EQ(zvoiFreeHuffmanTable_DV_32u(t), StatusOk);
        }
    }
};

TEST(DvCodeTable, ListsOfTheCodeGiveTheBuiltInTable) {
    std::vector<std::array<int32_t, 4>> first, second;
    auto add = [&](uint32_t code, int32_t length, int32_t run1, int32_t level) {
        if (length >= 4 && (code >> (length - 4)) == 0xF) second.push_back({static_cast<int32_t>(code & 0x1FF), length - 4, run1, level});
        else first.push_back({static_cast<int32_t>(code), length, run1, level});
    };
    for (const auto& c : kDvAcCodes) {
        if (c.amplitude == 0) {
            add(c.code, c.length, c.run + 1, 0);
        } else {
            add(uint32_t{c.code} << 1, c.length + 1, c.run + 1, c.amplitude);
            add((uint32_t{c.code} << 1) | 1, c.length + 1, c.run + 1, -c.amplitude);
        }
    }
    add(0b0110, 4, 64, 0);
    const Built b(List(9, first), List(9, second));
    ASSERT_EQ(b.s, StatusOk);
    int filled = 0;
    for (uint32_t i = 0; i < 1024; ++i) {
        if (b.t[i].length == 255) continue;
        ++filled;
        EXPECT_EQ(b.t[i].length, kDvBuiltInCodeTable[i].length) << i;
        EXPECT_EQ(b.t[i].run, kDvBuiltInCodeTable[i].run) << i;
        EXPECT_EQ(b.t[i].level, kDvBuiltInCodeTable[i].level) << i;
    }
    // All but the unused ranges and the 1111110 codes of runs 0..5, 62 and 63 (one entry each).
    EXPECT_EQ(filled, 1024 - 32 - 64 - 8);
}

TEST(DvCodeTable, BuilderCases) {
    const std::vector<int32_t> empty = {0};
    {
        const Built b(empty, empty);
        ASSERT_EQ(b.s, StatusOk);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(b.t[i].length, 255);
            EXPECT_EQ(b.t[i].run, 0);
            EXPECT_EQ(b.t[i].level, 0);
        }
    }
    for (const auto& [n1, n2] : {std::pair{28, 28}, std::pair{29, 0}, std::pair{0, 29}, std::pair{255, 255},
                                 std::pair{0x1C + 0x100 * 7, 0x1C}}) {
        SCOPED_TRACE(testing::Message() << n1 << " " << n2);
        const std::vector<int32_t> a = {n1}, b = {n2};
        DvCodeTable* t = reinterpret_cast<DvCodeTable*>(&t);
        EXPECT_EQ(zvoiInitAllocHuffmanTable_DV_32u(a.data(), b.data(), &t), StatusNoMemory);
        EXPECT_EQ(t, nullptr);
    }
    // A length-1 code 1 in each part; code masking (0b1010 for length 3 is 010); levels -3 and 600, run 300;
    // a count of -7 adds nothing.
    {
        // Counts for lengths 1..9: one code of length 1, none of 2, one of 3, -7 for length 5.
        const std::vector<int32_t> l1 = {9, 0, 0, 1, 1, 5, -3, 0, 1, 0b1010, 300, 600, 0, -7, 0, 0, 0, 0};
        const std::vector<int32_t> l2 = {9 | 0x7700, 0, 0, 1, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0};
        const Built b(l1, l2);
        ASSERT_EQ(b.s, StatusOk);
        for (int i = 0; i < 1024; ++i) {
            SCOPED_TRACE(i);
            if (i >= 256 && i < 512) {
                EXPECT_EQ(b.t[i].length, 1);
                EXPECT_EQ(b.t[i].run, 5);
                EXPECT_EQ(b.t[i].level, -192);
            } else if (i >= 128 && i < 192) {
                EXPECT_EQ(b.t[i].length, 3);
                EXPECT_EQ(b.t[i].run, 44);
                EXPECT_EQ(b.t[i].level, -27136);
            } else if (i >= 512 + 256) {
                EXPECT_EQ(b.t[i].length, 5);
                EXPECT_EQ(b.t[i].run, 2);
                EXPECT_EQ(b.t[i].level, 192);
            } else {
                EXPECT_EQ(b.t[i].length, 255);
            }
        }
    }
    // A longer code overwrites the entries of a shorter one that it starts with.
    {
        const std::vector<int32_t> l1 = {2, 0, 0, 1, 0, 1, 1, 1, 0b01, 2, 2};
        const Built b(l1, empty);
        ASSERT_EQ(b.s, StatusOk);
        EXPECT_EQ(b.t[0].length, 1);
        EXPECT_EQ(b.t[1].length, 2);
        EXPECT_EQ(b.t[1].run, 2);
        EXPECT_EQ(b.t[4].length, 255);
    }
}

TEST(DvCodeTable, NullArguments) {
    const std::vector<int32_t> empty = {0};
    DvCodeTable* t = reinterpret_cast<DvCodeTable*>(&t);
    DvCodeTable* const before = t;
    EXPECT_EQ(zvoiInitAllocHuffmanTable_DV_32u(nullptr, empty.data(), &t), StatusNullPointer);
    EXPECT_EQ(zvoiInitAllocHuffmanTable_DV_32u(empty.data(), nullptr, &t), StatusNullPointer);
    EXPECT_EQ(zvoiInitAllocHuffmanTable_DV_32u(empty.data(), empty.data(), nullptr), StatusNullPointer);
    EXPECT_EQ(t, before);
    EXPECT_EQ(zvoiFreeHuffmanTable_DV_32u(nullptr), StatusNullPointer);
}

}  // namespace
