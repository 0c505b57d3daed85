// Writes bits most significant first into native 32-bit words, the layout the
// word-bitstream decoders read.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

namespace zvopix::test {

class WordBitWriter {
public:
    // Writes the low n bits of value, n up to 32.
    void Put(uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i) PutBit((value >> i) & 1);
    }
    void PutBit(uint32_t bit) {
        if (used_ % 32 == 0) words_.push_back(0);
        if (bit) words_.back() |= 1u << (31 - used_ % 32);
        ++used_;
    }
    size_t bits() const { return used_; }
    // The words written, padded with `padWords` zero words (decoders may load
    // the word after the one holding the last bit).
    std::vector<uint32_t> Words(int padWords = 2) const {
        std::vector<uint32_t> w = words_;
        w.insert(w.end(), static_cast<size_t>(padWords), 0u);
        return w;
    }

private:
    std::vector<uint32_t> words_;
    size_t used_ = 0;
};

}  // namespace zvopix::test
