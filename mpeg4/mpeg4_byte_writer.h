// The writer of every byte-cursor encoder (DC and coefficient codes): the
// bits of the current byte before the offset are kept, every later byte that
// the codes reach is written whole (the codes' bits at its top, zeros after
// them), no byte past the one holding the last written bit is touched, and
// the cursor is stored after the last bit.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

// Codes gathered in a 64-bit accumulator and stored byte by byte as they
// fill: the current byte first with its bits before the offset kept, at the
// end one byte holding the remaining bits followed by zeros, and nothing past
// the byte that holds the last bit.
struct BitAccumulator {
    uint8_t* p;
    uint64_t acc;  // the pending bits, right-aligned
    int32_t n;     // their count, below 8 between puts

    BitAccumulator(uint8_t* const* bitStream, const int32_t* bitOffset)
        : p(*bitStream), acc(*bitOffset ? static_cast<uint64_t>(**bitStream >> (8 - *bitOffset)) : 0), n(*bitOffset) {}

    // The low `length` bits of v, length up to 33.
    ZVOPIX_INLINE void Put(uint64_t v, int32_t length) {
        acc = (acc << length) | (v & ((uint64_t{1} << length) - 1));
        n += length;
        while (n >= 8) {
            n -= 8;
            *p++ = static_cast<uint8_t>(acc >> n);
        }
    }
    // A table code (bits << 8 | length) and then its sign bit.
    ZVOPIX_INLINE void PutCode(uint32_t code, int32_t level) {
        Put((static_cast<uint64_t>(code >> 8) << 1) | (level < 0 ? 1u : 0u), static_cast<int32_t>(code & 0xFF) + 1);
    }
    ZVOPIX_INLINE void Finish(uint8_t** bitStream, int32_t* bitOffset) {
        if (n) *p = static_cast<uint8_t>(acc << (8 - n));
        *bitStream = p;
        *bitOffset = n;
    }
};

}  // namespace zvopix
