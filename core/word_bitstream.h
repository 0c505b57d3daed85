// Bitstreams held as 32-bit words: the reader behind every word-bitstream
// decoder of the library (generic VLC, H.264 CAVLC and Exp-Golomb, MPEG-1/2,
// AVS) and the writer of the MPEG-2 block writers.
//
// Words are native 32-bit values; the stream's bits run from bit 31 down to
// bit 0 of each word, words in rising address order.
//
// Reading. The caller's position is a WordReadCursor: the address of its
// pointer to the current word and the address of the index (31..0) of the next
// unread bit of that word. A decoder builds a BitWindow from it, reads with the
// window in registers and stores the position back once. The window loads the
// current word and the one after it, and a further word only when a read
// starts in that second word; so a caller keeps one readable word after the
// last word its codes use, and nothing beyond that is ever touched. The bit
// index is never -1: a read that ends at bit 0 moves on to the next word at
// index 31. ReadExpGolomb takes the window; the code walk of core/vlc_table.h
// reads through the free functions below, which the byte reader of
// core/byte_bitstream.h also provides.
//
// Writing. A WordWriteCursor is the address of the caller's pointer to the
// current word and the address of the count (1..32) of bits still free in it.
// Fields are ORed into the current word from the top; a field that fills the
// word exactly moves the pointer on without touching the next word, a field
// that spills over assigns the next word its low bits at the top. Callers hand
// over zeroed words from the cursor on.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

// 2^n - 1 for n = 0..32.
inline constexpr uint32_t kBitMask[33] = {
    0x00000000u, 0x00000001u, 0x00000003u, 0x00000007u, 0x0000000Fu, 0x0000001Fu, 0x0000003Fu,
    0x0000007Fu, 0x000000FFu, 0x000001FFu, 0x000003FFu, 0x000007FFu, 0x00000FFFu, 0x00001FFFu,
    0x00003FFFu, 0x00007FFFu, 0x0000FFFFu, 0x0001FFFFu, 0x0003FFFFu, 0x0007FFFFu, 0x000FFFFFu,
    0x001FFFFFu, 0x003FFFFFu, 0x007FFFFFu, 0x00FFFFFFu, 0x01FFFFFFu, 0x03FFFFFFu, 0x07FFFFFFu,
    0x0FFFFFFFu, 0x1FFFFFFFu, 0x3FFFFFFFu, 0x7FFFFFFFu, 0xFFFFFFFFu,
};

// ---- reading ----

// The read position as the exports receive it.
struct WordReadCursor {
    const uint32_t** words;  // address of the caller's pointer to the current word
    int32_t* bit;            // address of the caller's index (31..0) of the next unread bit
};

ZVOPIX_INLINE WordReadCursor MakeWordReadCursor(const uint32_t** words, int32_t* bit) {
    return WordReadCursor{words, bit};
}

// For decoders whose callers hold a pointer to non-const words.
ZVOPIX_INLINE WordReadCursor MakeWordReadCursor(uint32_t** words, int32_t* bit) {
    return WordReadCursor{const_cast<const uint32_t**>(words), bit};
}

// True when the cursor's bit index is one a reader accepts (0..31).
ZVOPIX_INLINE bool BitIndexValid(int32_t bit) { return static_cast<uint32_t>(bit) <= 31u; }

// The reader: the current word and the one after it held in registers, so
// that a read loads nothing unless the position has moved into the second
// word. That word is replaced only when a read starts in it, so no word beyond
// the one after the word holding the last bit read is ever loaded. `used`
// counts the bits taken from the top of the window; it is 0..31 whenever bits
// are looked at and at most 63 between reads. A decoder builds the window
// from the cursor (or a word and bit index), reads, and stores the position
// back once.
class BitWindow {
public:
    // Starts at bit `bit` (31..0) of `*word`.
    BitWindow(const uint32_t* word, int32_t bit) : word_(word), used_(31 - bit) { Load(); }
    explicit BitWindow(WordReadCursor c) : BitWindow(*c.words, *c.bit) {}

    // The next n bits (1..32) without moving.
    ZVOPIX_INLINE uint32_t Peek(int32_t n) {
        if (used_ >= 32) Advance();
        return Loaded(n);
    }
    // Moves past n bits; the bits skipped since the last Peek stay within 32
    // plus the peeked ones.
    ZVOPIX_INLINE void Skip(int32_t n) { used_ += n; }
    ZVOPIX_INLINE uint32_t Read(int32_t n) {
        const uint32_t v = Peek(n);
        Skip(n);
        return v;
    }
    // Steps back over u bits (0..31) that were read.
    ZVOPIX_INLINE void GiveBack(int32_t u) {
        used_ -= u;
        if (__builtin_expect(used_ < 0, 0)) Rewind();
    }
    // Moves past n bits (0..32) and loads the window afresh from memory: for a
    // rare path, so that the words held need not stay live across the common one.
    ZVOPIX_INLINE void SkipAndReload(int32_t n) {
        used_ += n;
        Rewind();
    }

    // The position: the word holding the next unread bit, and that bit's
    // index (31..0; a read that ends at bit 0 leaves the next word at 31).
    ZVOPIX_INLINE const uint32_t* Word() const { return word_ + (static_cast<uint32_t>(used_) >> 5); }
    ZVOPIX_INLINE int32_t Bit() const { return 31 - (used_ & 31); }
    ZVOPIX_INLINE void Store(WordReadCursor c) const {
        *c.words = Word();
        *c.bit = Bit();
    }

private:
    ZVOPIX_INLINE void Load() {
#if defined(__x86_64__)
        window_ = (static_cast<uint64_t>(word_[0]) << 32) | word_[1];
#else
        high_ = word_[0];
        low_ = word_[1];
#endif
    }
    ZVOPIX_INLINE void Advance() {
        ++word_;
        used_ -= 32;
#if defined(__x86_64__)
        window_ = (window_ << 32) | word_[1];
#else
        high_ = low_;
        low_ = word_[1];
#endif
    }
    // Loads the window at the position (after a step back before the
    // current word, or on request).
    void Rewind() {
        word_ += used_ >> 5;
        used_ &= 31;
        Load();
    }
    ZVOPIX_INLINE uint32_t Loaded(int32_t n) const {
#if defined(__x86_64__)
        return static_cast<uint32_t>((window_ << used_) >> (64 - n));
#else
        // Eight registers: keep to 32-bit shifts.
        const uint32_t top = (high_ << used_) | ((low_ >> 1) >> (31 - used_));
        return top >> (32 - n);
#endif
    }

    const uint32_t* word_;
#if defined(__x86_64__)
    uint64_t window_;
#else
    uint32_t high_;
    uint32_t low_;
#endif
    int32_t used_;
};

// The free reading functions over a BitWindow, the names the byte reader
// uses too, so that the code walks serve either reader.
ZVOPIX_INLINE uint32_t PeekBits(BitWindow& w, int32_t n) { return w.Peek(n); }
ZVOPIX_INLINE void SkipBits(BitWindow& w, int32_t n) { w.Skip(n); }
ZVOPIX_INLINE uint32_t ReadBits(BitWindow& w, int32_t n) { return w.Read(n); }
ZVOPIX_INLINE void GiveBackBits(BitWindow& w, int32_t u) { w.GiveBack(u); }

// Reads an Exp-Golomb code of order k (0..31): z zero bits, a 1, then z + k
// more bits; the value is the z + k + 1 bits from the 1 on, less 2^k. A prefix
// of more than 31 - k zeros (a value that 32 bits cannot hold) returns false
// with the reader past the 32 - k zeros it counted.
ZVOPIX_INLINE bool ReadExpGolomb(BitWindow& r, int32_t k, uint32_t& value) {
    const uint32_t window = r.Peek(32);
    const int32_t zeros = window ? __builtin_clz(window) : 32;
    const int32_t length = 2 * zeros + k + 1;
    if (__builtin_expect(length <= 32, 1)) {  // the whole code is in the window
        value = (window >> (32 - length)) - (1u << k);
        r.Skip(length);
        return true;
    }
    if (zeros > 31 - k) {
        r.Skip(32 - k);
        return false;
    }
    r.SkipAndReload(zeros);
    value = r.Read(zeros + k + 1) - (1u << k);
    return true;
}

// ---- writing ----

// The write position as the exports receive it.
struct WordWriteCursor {
    uint32_t** words;  // address of the caller's pointer to the current word
    int32_t* freeBits; // address of the count (1..32) of bits still free in it
};

// True when the free count is one a writer accepts (1..32).
ZVOPIX_INLINE bool FreeBitsValid(int32_t freeBits) {
    return static_cast<uint32_t>(freeBits - 1) <= 31u;
}

// A working copy of a write position. The bits of the current word are built
// in `acc` and stored when the word is done or the writer is closed; `merge`
// says that the word's bits in memory belong to it too (the word the cursor
// stood on at entry, and a word entered by an exact fill, are ORed into, while
// a word entered by a spill is assigned).
struct WordWriter {
    uint32_t* word;
    int32_t freeBits;
    uint32_t acc;
    bool merge;
    bool touched;  // something was written into the current word
};

ZVOPIX_INLINE WordWriter LoadWordWriter(WordWriteCursor c) {
    return WordWriter{*c.words, *c.freeBits, 0u, true, false};
}

ZVOPIX_INLINE void FlushWord(WordWriter& w) {
    *w.word = w.merge ? (*w.word | w.acc) : w.acc;
}

// Writes the low n bits (0..32) of v.
ZVOPIX_INLINE void PutBits(WordWriter& w, uint32_t v, int32_t n) {
    if (n == 0) return;
    const int32_t f = w.freeBits;
    if (n < f) {
        w.acc |= (v & kBitMask[n]) << (f - n);
        w.freeBits = f - n;
        w.touched = true;
    } else if (n == f) {
        w.acc |= v & kBitMask[n];
        FlushWord(w);
        ++w.word;
        w.freeBits = 32;
        w.acc = 0;
        w.merge = true;
        w.touched = false;
    } else {
        const int32_t k = n - f;
        w.acc |= (v >> k) & kBitMask[f];
        FlushWord(w);
        ++w.word;
        w.acc = (v & kBitMask[k]) << (32 - k);
        w.freeBits = 32 - k;
        w.merge = false;
        w.touched = true;
    }
}

// Stores the partly written word and the position back into the cursor.
ZVOPIX_INLINE void StoreWordWriter(WordWriter& w, WordWriteCursor c) {
    if (w.touched) FlushWord(w);
    *c.words = w.word;
    *c.freeBits = w.freeBits;
}

}  // namespace zvopix
