// The tests' one bit writer. Writes bits most significant first, handed out in the two layouts of the
// library's readers: native 32-bit words (the word-bitstream decoders) or
// bytes (the byte-cursor decoders of MPEG-4 part 2, H.263 and H.261).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

namespace zvopix::test {

class WordBitWriter {
public:
    // Writes the low n bits of value, n up to 64.
    void Put(uint64_t value, int n) {
        for (int i = n - 1; i >= 0; --i) PutBit((value >> i) & 1);
    }
    void PutBit(uint32_t bit) {
        if (used_ % 32 == 0) words_.push_back(0);
        if (bit) words_.back() |= 1u << (31 - used_ % 32);
        ++used_;
    }
    // `zeros` 0 bits and a 1 (the prefixes of Exp-Golomb and level codes).
    void PutZerosAndOne(int zeros) {
        for (int i = 0; i < zeros; ++i) PutBit(0);
        PutBit(1);
    }
    // A string of '0' and '1'; any other character (spaces between fields) is
    // skipped.
    void PutString(const char* bits) {
        for (; *bits; ++bits)
            if (*bits == '0' || *bits == '1') PutBit(*bits == '1');
    }
    void PutString(const std::string& bits) { PutString(bits.c_str()); }
    size_t bits() const { return used_; }
    size_t BitCount() const { return used_; }
    // The bits written, one per element.
    std::vector<uint8_t> Bits() const {
        std::vector<uint8_t> b(used_);
        for (size_t i = 0; i < used_; ++i) b[i] = static_cast<uint8_t>((words_[i / 32] >> (31 - i % 32)) & 1);
        return b;
    }
    // The words written, padded with `padWords` zero words (decoders may load
    // the word after the one holding the last bit).
    std::vector<uint32_t> Words(int padWords = 2) const {
        std::vector<uint32_t> w = words_;
        w.insert(w.end(), static_cast<size_t>(padWords), 0u);
        return w;
    }

    // The bits as bytes, the first bit the most significant of byte 0, the
    // last byte zero-padded, followed by `padBytes` zero bytes.
    std::vector<uint8_t> Bytes(size_t padBytes = 4) const {
        std::vector<uint8_t> b((used_ + 7) / 8 + padBytes, 0);
        for (size_t i = 0; i < (used_ + 7) / 8; ++i)
            b[i] = static_cast<uint8_t>(words_[i / 4] >> (24 - 8 * (i % 4)));
        return b;
    }

private:
    std::vector<uint32_t> words_;
    size_t used_ = 0;
};

}  // namespace zvopix::test
