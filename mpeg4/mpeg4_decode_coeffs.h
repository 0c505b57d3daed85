// MPEG-4 part 2 coefficient decoding: the TCOEF codes with their three escape
// forms, and the reversible codes forward and backward. The block decoders
// below take a position copied out of the caller's cursor and a zeroed block;
// they store the cursor back on success only.
#pragma once

#include <emmintrin.h>
#include <stdint.h>

#include "core/base.h"
#include "core/byte_bitstream.h"
#include "core/scan.h"
#include "mpeg4/mpeg4_tcoef_tables.h"

namespace zvopix {

// Scan position p stored at index p.
inline constexpr uint8_t TransmissionOrderTable[64] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
    44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63,
};

// The scan of the MPEG-4 decoders: 0 zigzag, 1 alternate-vertical, 2
// alternate-horizontal (intra) or transmission order (inter), any other value
// transmission order.
template <bool kIntra>
ZVOPIX_INLINE const uint8_t* Mpeg4DecodeScan(int32_t scan) {
    return scan == 0   ? ZigzagScanTable
           : scan == 1 ? AlternateVerticalScanTable
           : (kIntra && scan == 2) ? AlternateHorizontalScanTable
                                   : TransmissionOrderTable;
}

// Sets the 64 coefficients of a block to 0 (any alignment): eight stores, no
// string instruction to start up.
ZVOPIX_INLINE void ZeroCoeffBlock(int16_t* coeffs) {
    const __m128i z = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(coeffs + i), z);
}

// A decoded run-level code.
struct RunLevel {
    int32_t last;
    int32_t run;
    int32_t level;  // signed
};

// Takes the sign bit after a looked-up code of `length` bits at the top of `window`.
ZVOPIX_INLINE int32_t ApplySign(uint32_t window, int32_t length, int32_t level) {
    const int32_t s = -static_cast<int32_t>((window << length) >> 31);  // 0 or -1
    return (level ^ s) - s;
}

// Consumes the table code of leaf `e` at the top of `window` and its sign bit.
ZVOPIX_INLINE void TakeTableCode(ByteReader& r, uint32_t window, uint32_t e, RunLevel& c) {
    const int32_t len = EntryLength(e);
    c.last = EntryLast(e);
    c.run = EntryRun(e);
    c.level = ApplySign(window, len, EntryLevel(e));
    SkipBits(r, len + 1);
}

// The pointer and offset checks of every byte-cursor decoder, in their order.
ZVOPIX_INLINE StatusCode CheckDecodeArgs(const uint8_t* const* bitStream, const int32_t* bitOffset,
                                         const int16_t* coeffs, const int32_t* lastIndex) {
    if (!bitStream || !bitOffset || !*bitStream || !coeffs || !lastIndex) return StatusNullPointer;
    if (!ByteBitOffsetValid(*bitOffset)) return StatusBadBitOffset;
    return StatusOk;
}

// Decodes one MPEG-4 TCOEF code (intra or inter table) with its escapes; on
// failure returns false with r where it was.
template <bool kIntra>
ZVOPIX_INLINE bool DecodeTcoef_MPEG4(ByteReader& r, RunLevel& c) {
    const uint32_t* table = kIntra ? Mpeg4IntraTcoefLookup.data() : Mpeg4InterTcoefLookup.data();
    uint32_t w = PeekWindow(r);
    uint32_t e = LookupForward(table, w);
    if (e == 0) [[unlikely]] return false;
    if (!EntrySpecial(e)) [[likely]] {
        TakeTableCode(r, w, e, c);
        return true;
    }
    // The escape, then its form.
    ByteReader t = r;
    SkipBits(t, 7);
    w = PeekWindow(t);
    if ((w >> 30) != 3) {
        const int32_t modeBits = (w >> 31) ? 2 : 1;  // "10" second form, "0" first form
        SkipBits(t, modeBits);
        w = PeekWindow(t);
        e = LookupForward(table, w);
        if (e == 0 || EntrySpecial(e)) return false;
        const int32_t len = EntryLength(e);
        const EscapeLimits& lim = kIntra ? Mpeg4IntraEscapeLimits : Mpeg4InterEscapeLimits;
        c.last = EntryLast(e);
        int32_t level = EntryLevel(e);
        int32_t run = EntryRun(e);
        if (modeBits == 1) level += lim.lmax[c.last][run];
        else run += lim.rmax[c.last][level] + 1;
        c.run = run;
        c.level = ApplySign(w, len, level);
        SkipBits(t, len + 1);
    } else {
        // "11": last, run (6), marker, level (12, two's complement), marker.
        SkipBits(t, 2);
        w = PeekWindow(t);
        const int32_t level = static_cast<int32_t>(w << 8) >> 20;
        if (!((w >> 24) & 1) || !((w >> 11) & 1) || level == 0 || level == -2048) return false;
        c.last = static_cast<int32_t>(w >> 31);
        c.run = static_cast<int32_t>((w >> 25) & 63);
        c.level = level;
        SkipBits(t, 21);
    }
    r = t;
    return true;
}

// Decodes one reversible code forwards (intra or inter column); on failure
// returns false with r where it was.
template <bool kIntra>
ZVOPIX_INLINE bool DecodeReversible_MPEG4(ByteReader& r, RunLevel& c) {
    const uint32_t* table = kIntra ? Mpeg4IntraReversibleLookup.data() : Mpeg4InterReversibleLookup.data();
    uint32_t w = PeekWindow(r);
    const uint32_t e = LookupForward(table, w);
    if (e == 0) [[unlikely]] return false;
    if (!EntrySpecial(e)) [[likely]] {
        TakeTableCode(r, w, e, c);
        return true;
    }
    // "0000" then: 1, last, run (6), marker, magnitude (11), marker: 21 bits;
    // then "0000" and the sign.
    if (!((w >> 27) & 1)) return false;
    ByteReader t = r;
    SkipBits(t, 5);
    w = PeekWindow(t);
    const int32_t level = static_cast<int32_t>((w >> 13) & 0x7FF);
    if (!((w >> 24) & 1) || !((w >> 12) & 1) || level == 0) return false;
    c.last = static_cast<int32_t>(w >> 31);
    c.run = static_cast<int32_t>((w >> 25) & 63);
    if ((w >> 8) & 0xF) return false;
    c.level = ApplySign(w, 24, level);
    SkipBits(t, 25);
    r = t;
    return true;
}

// Decodes codes from position `pos` until one with last = 1 has been stored,
// handing each level to store(rasterIndex, level). On success the cursor is
// stored after the last code; on failure it is left alone. *lastIndex receives
// the last stored position, or the overflowing one.
template <class Step, class Store>
ZVOPIX_INLINE StatusCode DecodeRunLevelBlock(const uint8_t** bitStream, int32_t* bitOffset, int32_t* lastIndex,
                                             const uint8_t* scan, int32_t pos, Step step, Store store) {
    ByteReader r = LoadByteReader(bitStream, bitOffset);
    RunLevel c;
    for (;;) {
        if (!step(r, c)) [[unlikely]] {
            *lastIndex = pos;
            return StatusBadCoefficientSyntax;
        }
        pos += c.run + 1;
        if (pos > 63) [[unlikely]] {
            *lastIndex = pos;
            return StatusBadCoefficientSyntax;
        }
        store(scan[pos], c.level);
        if (c.last) break;
    }
    *lastIndex = pos;
    StoreByteReader(r, bitStream, bitOffset);
    return StatusOk;
}

// The forward reversible decoder, without argument checks: the block is zeroed
// and *lastIndex holds the start position (-1, or 0 with the DC coded apart);
// `scan` null is transmission order.
template <bool kIntra>
StatusCode DecodeReversibleBlock_MPEG4(const uint8_t** bitStream, int32_t* bitOffset, int16_t* coeffs,
                                       int32_t* lastIndex, const uint8_t* scan);

extern template StatusCode DecodeReversibleBlock_MPEG4<true>(const uint8_t**, int32_t*, int16_t*, int32_t*,
                                                             const uint8_t*);
extern template StatusCode DecodeReversibleBlock_MPEG4<false>(const uint8_t**, int32_t*, int16_t*, int32_t*,
                                                              const uint8_t*);

}  // namespace zvopix
