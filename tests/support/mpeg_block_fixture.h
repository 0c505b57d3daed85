// Code tables of the MPEG-1 and MPEG-2 block reconstruction tests, built by
// the library's table builders from the MPEG-2 code lists, and streams placed
// flush against an inaccessible page.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_mpeg_block.h"
#include "zvopix.h"

namespace zvopix::test {

// The words of a stream copied flush against an inaccessible page: the last
// readable word is the pad word after the one that holds the last bit.
class GuardedStream {
public:
    explicit GuardedStream(const WordBitWriter& w) : words_(w.Words(1)), mem_(words_.size() * 4, Edge::High, 0) {
        memcpy(mem_.data(), words_.data(), words_.size() * 4);
    }
    const uint32_t* words() const { return reinterpret_cast<const uint32_t*>(mem_.data()); }
    const std::vector<uint32_t>& copy() const { return words_; }

private:
    std::vector<uint32_t> words_;
    GuardedMemory mem_;
};

// A 64-coefficient output block with guard bytes on both sides, at any misalignment.
class GuardedBlock {
public:
    explicit GuardedBlock(int misalign = 0) : mem_(128 + 32, Edge::High, 0), misalign_(misalign) {
        memset(mem_.data(), kGuardByte, 160);
    }
    int16_t* data() const { return reinterpret_cast<int16_t*>(mem_.data() + 16 + misalign_); }
    void Fill(int16_t v) {
        for (int i = 0; i < 64; ++i) memcpy(data() + i, &v, 2);
    }
    std::vector<int16_t> Values() const {
        std::vector<int16_t> v(64);
        memcpy(v.data(), data(), 128);
        return v;
    }
    bool GuardsIntact() const {
        for (int i = 0; i < 160; ++i) {
            const bool inside = i >= 16 + misalign_ && i < 16 + misalign_ + 128;
            if (!inside && mem_.data()[i] != kGuardByte) return false;
        }
        return true;
    }

private:
    GuardedMemory mem_;
    int misalign_;
};

// Random (run, level) pairs of a block that stay within 64 positions; levels
// mostly small, some beyond the tables and some forced to the escape.
inline std::vector<RunLevel> RandomPairs(Rng& rng, bool intra, int32_t maxLevel) {
    std::vector<RunLevel> pairs;
    int32_t p = intra ? 0 : -1;
    const int n = static_cast<int>(rng.Range(intra ? 0 : 1, 20));
    for (int i = 0; i < n; ++i) {
        const int32_t run = rng.Bit() ? 0 : static_cast<int32_t>(rng.Range(0, 12));
        if (p + run + 1 > 63) break;
        int32_t level = static_cast<int32_t>(rng.Range(1, rng.Range(0, 7) == 0 ? maxLevel : 4));
        if (rng.Bit()) level = -level;
        pairs.push_back({run, level, rng.Range(0, 9) == 0});
        p += run + 1;
    }
    if (pairs.empty()) pairs.push_back({0, 1, false});
    return pairs;
}

}  // namespace zvopix::test
