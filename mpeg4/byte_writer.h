// The writer of every byte-cursor encoder: the bits of the current byte
// before the offset are kept, every later byte that a field reaches is
// written whole (the field's bits at its top, zeros after them), no byte past
// the one holding the last written bit is touched, and the cursor is stored
// after the last bit.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

struct ByteWriter {
    uint8_t* base;  // the byte the cursor stood on
    int32_t pos;    // index of the next bit to write, 0 = most significant bit of base[0]
};

ZVOPIX_INLINE ByteWriter LoadByteWriter(uint8_t* const* bitStream, const int32_t* bitOffset) {
    return ByteWriter{*bitStream, *bitOffset};
}

ZVOPIX_INLINE void StoreByteWriter(const ByteWriter& w, uint8_t** bitStream, int32_t* bitOffset) {
    *bitStream = w.base + (w.pos >> 3);
    *bitOffset = w.pos & 7;
}

// Writes the low n bits of v (n 1..25), most significant first.
ZVOPIX_INLINE void PutBits(ByteWriter& w, uint32_t v, int32_t n) {
    uint8_t* p = w.base + (w.pos >> 3);
    const int32_t off = w.pos & 7;
    const uint32_t acc = (static_cast<uint32_t>(p[0] & (0xFF00u >> off)) << 24) | ((v << (32 - n)) >> off);
    const int32_t bytes = (off + n + 7) >> 3;
    for (int32_t i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(acc >> (24 - 8 * i));
    w.pos += n;
}

}  // namespace zvopix
