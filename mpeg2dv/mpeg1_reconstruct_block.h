// MPEG-1 block reconstruction from a word bitstream, and the pieces that the
// MPEG-2 block reconstruction shares with it: the clearing of the block,
// the DC differential and the two-bit first code of non-intra blocks.
//
// Run-level tables carry the sign bit inside every code; run 254 is the end
// of block and run 255 the escape. The invalid-code marker reads as run 241,
// which always carries the position past 63.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"
#include "core/vlc_table.h"
#include "core/word_bitstream.h"

namespace zvopix {

inline constexpr int32_t kRunEndOfBlock = 254;
inline constexpr int32_t kRunEscape = 255;

// Sets the 64 coefficients to 0 with 16-byte stores at any alignment.
ZVOPIX_INLINE void ClearBlock64_16s(int16_t* coeffs) {
    const __m128i z = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 8) simd::Store16(coeffs + i, z);
}

// The DC differential of s (1..31) bits v: v when its top bit is 1, else v + 1 - 2^s.
ZVOPIX_INLINE int32_t DcDifferential(uint32_t v, int32_t s) {
    const int32_t x = static_cast<int32_t>(v);
    return (v >> (s - 1)) & 1 ? x : x + 1 - (int32_t{1} << s);
}

// The first code of a non-intra block when its first bit is 1: two bits, the
// 1 and a sign bit, run 0 and level +1 or -1. Returns false (nothing read)
// when the first bit is 0 and the code is to be looked up.
template <class Reader>
ZVOPIX_INLINE bool ReadShortFirstCode(Reader& r, int32_t& level) {
    const uint32_t two = r.Peek(2);
    if (two < 2) return false;
    r.Skip(2);
    level = 1 - 2 * static_cast<int32_t>(two & 1);
    return true;
}

}  // namespace zvopix
