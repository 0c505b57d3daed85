// Byte-oriented bitstreams: the readers behind the coefficient decoders, DC
// decoders and coefficient reconstruction of MPEG-4 part 2, H.263 and H.261.
//
// The caller's position is a ByteCursor: the address of its pointer to the
// current byte and the address of its count (0..7) of bits already used in
// that byte, counted from the most significant bit. Bytes follow one another
// at rising addresses, bits within a byte most significant first.
//
// A reader works on a copy of the position as one bit index from the byte the
// cursor stood on, and stores it back once.
//
// Forward reading looks at the stream through a 32-bit window loaded (with a
// byte swap) from the byte that holds the next unread bit, so it never reads
// more than three bytes past a byte whose bits it goes on to consume: callers
// keep four readable bytes after the byte holding the last bit of their data.
// A window holds at least 25 valid bits from the next unread one.
//
// Backward reading consumes bits from a designated bit towards earlier bits,
// through a 32-bit window that ends at the byte holding the next bit to
// consume: it never reads more than three bytes before a byte whose bits it
// goes on to consume, and callers keep four readable bytes before their data.
// The window holds the next bit to consume in bit 0 and at least 24 earlier
// bits above it.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

// True when a cursor's bit offset is one the readers and writers accept.
ZVOPIX_INLINE bool ByteBitOffsetValid(int32_t bitOffset) { return static_cast<uint32_t>(bitOffset) <= 7u; }

ZVOPIX_INLINE uint32_t LoadBigEndian32(const uint8_t* p) { return __builtin_bswap32(LoadUnaligned<uint32_t>(p)); }

// ---- forward reading ----

struct ByteReader {
    const uint8_t* base;  // the byte the cursor stood on
    int32_t pos;          // index of the next unread bit, 0 = most significant bit of base[0]
};

ZVOPIX_INLINE ByteReader LoadByteReader(const uint8_t* const* bitStream, const int32_t* bitOffset) {
    return ByteReader{*bitStream, *bitOffset};
}

ZVOPIX_INLINE void StoreByteReader(const ByteReader& r, const uint8_t** bitStream, int32_t* bitOffset) {
    *bitStream = r.base + (r.pos >> 3);
    *bitOffset = r.pos & 7;
}

// The next bits, most significant first; the top 25 bits at least are valid.
ZVOPIX_INLINE uint32_t PeekWindow(const ByteReader& r) {
    return LoadBigEndian32(r.base + (r.pos >> 3)) << (r.pos & 7);
}

// The next n bits (1..25) as an unsigned value.
ZVOPIX_INLINE uint32_t PeekBits(const ByteReader& r, int32_t n) { return PeekWindow(r) >> (32 - n); }

ZVOPIX_INLINE void SkipBits(ByteReader& r, int32_t n) { r.pos += n; }

ZVOPIX_INLINE uint32_t ReadBits(ByteReader& r, int32_t n) {
    const uint32_t v = PeekBits(r, n);
    SkipBits(r, n);
    return v;
}

// ---- backward reading ----

struct BackByteReader {
    const uint8_t* base;  // the byte the cursor stood on
    int32_t pos;          // index of the next bit to consume (falling), as for ByteReader
};

ZVOPIX_INLINE BackByteReader LoadBackByteReader(const uint8_t* const* bitStream, const int32_t* bitOffset) {
    return BackByteReader{*bitStream, *bitOffset};
}

ZVOPIX_INLINE void StoreBackByteReader(const BackByteReader& r, const uint8_t** bitStream, int32_t* bitOffset) {
    *bitStream = r.base + (r.pos >> 3);
    *bitOffset = r.pos & 7;
}

// The next bit to consume in bit 0, the bits before it above: 25 valid bits at least.
ZVOPIX_INLINE uint32_t PeekBackWindow(const BackByteReader& r) {
    return LoadBigEndian32(r.base + (r.pos >> 3) - 3) >> (7 - (r.pos & 7));
}

ZVOPIX_INLINE void SkipBackBits(BackByteReader& r, int32_t n) { r.pos -= n; }

}  // namespace zvopix
