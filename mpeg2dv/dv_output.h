// DV output conversion to packed 4:2:2 (Y Cb Y Cr bytes): the pieces every
// form shares (the sample conversion, the packing of a row, the 4:1:1 chroma
// up-sampling, the entry rules of the macroblock arrays) and the macroblock
// kernels of the full-size and half-size forms.
//
// A sample v becomes clamp(v + 128, 0, 255): packsswb saturates to -128..127
// and the xor with 0x80 adds 128. Blocks are 64 values (128 bytes) apart; a
// macroblock kernel takes (source macroblock, destination, pitch in bytes).
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"
#include "mpeg2dv/dv_quant_inv.h"

namespace zvopix {

// Row r of block b of a macroblock (8 values), or of a reduced block (4 values).
ZVOPIX_INLINE const int16_t* BlockRow(const int16_t* mb, int b, int r) { return mb + 64 * b + 8 * r; }
ZVOPIX_INLINE const int16_t* ReducedRow(const int16_t* mb, int b, int r) { return mb + 64 * b + 4 * r; }

ZVOPIX_INLINE __m128i SignBits8() { return _mm_set1_epi8(static_cast<char>(0x80)); }

// Bytes of the packed row from luma bytes (as signed, before the offset) and
// interleaved chroma bytes: Y0 Cb0 Y1 Cr0 ...
template <bool Aligned>
ZVOPIX_INLINE void StorePacked32(uint8_t* d, __m128i luma, __m128i chroma) {
    StoreBlock16<Aligned>(d, _mm_xor_si128(_mm_unpacklo_epi8(luma, chroma), SignBits8()));
    StoreBlock16<Aligned>(d + 16, _mm_xor_si128(_mm_unpackhi_epi8(luma, chroma), SignBits8()));
}

// One output row of 16 luma samples (two vectors of 16-bit values) and 8
// chroma pairs (Cb and Cr, 8 values each): 32 bytes.
template <bool Aligned>
ZVOPIX_INLINE void PackRow32(uint8_t* d, __m128i y0, __m128i y1, __m128i cb, __m128i cr) {
    const __m128i chroma = _mm_packs_epi16(_mm_unpacklo_epi16(cb, cr), _mm_unpackhi_epi16(cb, cr));
    StorePacked32<Aligned>(d, _mm_packs_epi16(y0, y1), chroma);
}

// One output row of 8 luma samples and 4 chroma pairs (the low four lanes of
// cb and cr): 16 bytes.
template <bool Aligned>
ZVOPIX_INLINE void PackRow16(uint8_t* d, __m128i y, __m128i cb, __m128i cr) {
    const __m128i chroma = _mm_packs_epi16(_mm_unpacklo_epi16(cb, cr), _mm_setzero_si128());
    StoreBlock16<Aligned>(d, _mm_xor_si128(_mm_unpacklo_epi8(_mm_packs_epi16(y, y), chroma), SignBits8()));
}

// floor((a + b) / 2) per lane; a sum saturated at 16 bits gives the same byte.
ZVOPIX_INLINE __m128i AverageDown16(__m128i a, __m128i b) { return _mm_srai_epi16(_mm_adds_epi16(a, b), 1); }

// 4:1:1 chroma of 8 values up-sampled to 16: c(k/2) at even k, the average of
// neighbours at odd k, the last value repeated. Pairs 0..7 in lo, 8..15 in hi.
ZVOPIX_INLINE void Upsample411(__m128i c, __m128i& lo, __m128i& hi) {
    const __m128i next = _mm_shufflehi_epi16(_mm_srli_si128(c, 2), _MM_SHUFFLE(2, 2, 1, 0));
    const __m128i avg = AverageDown16(c, next);
    lo = _mm_unpacklo_epi16(c, avg);
    hi = _mm_unpackhi_epi16(c, avg);
}

// The same for four values (the low lanes of c) up-sampled to eight.
ZVOPIX_INLINE __m128i Upsample411Half(__m128i c) {
    const __m128i next = _mm_shufflelo_epi16(_mm_srli_si128(c, 2), _MM_SHUFFLE(2, 2, 1, 0));
    return _mm_unpacklo_epi16(c, AverageDown16(c, next));
}

// ---- full size, 8x8 blocks ----

// 4:1:1, 32x8: the four luma blocks side by side, chroma up-sampled.
template <bool Aligned>
ZVOPIX_INLINE void Convert411Mb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 8; ++y) {
        __m128i cbLo, cbHi, crLo, crHi;
        Upsample411(LoadBlock16<Aligned>(BlockRow(s, 5, y)), cbLo, cbHi);
        Upsample411(LoadBlock16<Aligned>(BlockRow(s, 4, y)), crLo, crHi);
        uint8_t* row = Row(d, pitch, y);
        PackRow32<Aligned>(row, LoadBlock16<Aligned>(BlockRow(s, 0, y)), LoadBlock16<Aligned>(BlockRow(s, 1, y)),
                           cbLo, crLo);
        PackRow32<Aligned>(row + 32, LoadBlock16<Aligned>(BlockRow(s, 2, y)), LoadBlock16<Aligned>(BlockRow(s, 3, y)),
                           cbHi, crHi);
    }
}

// 4:1:1 edge macroblock, 16x16: each half of a chroma row up-sampled by itself.
ZVOPIX_INLINE StatusCode ConvertEdge411Mb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 16; ++y) {
        const int h = y >> 3, r = y & 7;
        __m128i cb = simd::Load16(BlockRow(s, 5, r)), cr = simd::Load16(BlockRow(s, 4, r));
        if (h) {
            cb = _mm_srli_si128(cb, 8);
            cr = _mm_srli_si128(cr, 8);
        }
        PackRow32<false>(Row(d, pitch, y), simd::Load16(BlockRow(s, 2 * h, r)), simd::Load16(BlockRow(s, 2 * h + 1, r)),
                         Upsample411Half(cb), Upsample411Half(cr));
    }
    return StatusOk;
}

// 4:2:0, 16x16: chroma row 2 (y >> 2) + (y & 1) serves luma rows y.
template <bool Aligned>
ZVOPIX_INLINE void Convert420Mb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 16; ++y) {
        const int h = y >> 3, r = y & 7, c = 2 * (y >> 2) + (y & 1);
        PackRow32<Aligned>(Row(d, pitch, y), LoadBlock16<Aligned>(BlockRow(s, 2 * h, r)),
                           LoadBlock16<Aligned>(BlockRow(s, 2 * h + 1, r)), LoadBlock16<Aligned>(BlockRow(s, 5, c)),
                           LoadBlock16<Aligned>(BlockRow(s, 4, c)));
    }
}

// 16x8 of two luma blocks and two chroma blocks: the 4:2:2 macroblock (0, 2,
// 5, 4) and each half of a DV100 macroblock.
template <bool Aligned>
ZVOPIX_INLINE void Convert16x8(const int16_t* s, int left, int right, int cb, int cr, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 8; ++y)
        PackRow32<Aligned>(Row(d, pitch, y), LoadBlock16<Aligned>(BlockRow(s, left, y)),
                           LoadBlock16<Aligned>(BlockRow(s, right, y)), LoadBlock16<Aligned>(BlockRow(s, cb, y)),
                           LoadBlock16<Aligned>(BlockRow(s, cr, y)));
}

// ---- half size, reduced blocks ----

ZVOPIX_INLINE __m128i LoadReduced(const int16_t* mb, int b, int r) { return simd::Load8(ReducedRow(mb, b, r)); }
ZVOPIX_INLINE __m128i LoadReducedPair(const int16_t* mb, int b0, int b1, int r) {
    return _mm_unpacklo_epi64(LoadReduced(mb, b0, r), LoadReduced(mb, b1, r));
}
// Each of four values twice.
ZVOPIX_INLINE __m128i Twice(__m128i v) { return _mm_unpacklo_epi16(v, v); }

// 4:1:1, 16x4: the four reduced luma blocks side by side, each chroma value for two pairs.
template <bool Aligned>
ZVOPIX_INLINE void Convert411ReducedMb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 4; ++y)
        PackRow32<Aligned>(Row(d, pitch, y), LoadReducedPair(s, 0, 1, y), LoadReducedPair(s, 2, 3, y),
                           Twice(LoadReduced(s, 5, y)), Twice(LoadReduced(s, 4, y)));
}

// 4:1:1 edge macroblock, 8x8: chroma columns 0-1 serve the upper rows, 2-3 the lower.
ZVOPIX_INLINE StatusCode ConvertEdge411ReducedMb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 8; ++y) {
        const int h = y >> 2, r = y & 3;
        const __m128i cb = simd::Load4(ReducedRow(s, 5, r) + 2 * h), cr = simd::Load4(ReducedRow(s, 4, r) + 2 * h);
        PackRow16<false>(Row(d, pitch, y), LoadReducedPair(s, 2 * h, 2 * h + 1, r), Twice(cb), Twice(cr));
    }
    return StatusOk;
}

// 4:2:0, 8x8: each chroma row serves two consecutive output rows.
ZVOPIX_INLINE void Convert420ReducedMb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 8; ++y) {
        const int h = y >> 2, r = y & 3;
        PackRow16<false>(Row(d, pitch, y), LoadReducedPair(s, 2 * h, 2 * h + 1, r), LoadReduced(s, 5, y >> 1),
                         LoadReduced(s, 4, y >> 1));
    }
}

// 4:2:2, 8x4: reduced blocks 0 and 2, chroma 5 and 4.
template <bool Aligned>
ZVOPIX_INLINE void Convert422ReducedMb(const int16_t* s, uint8_t* d, int32_t pitch) {
    for (int y = 0; y < 4; ++y)
        PackRow16<Aligned>(Row(d, pitch, y), LoadReducedPair(s, 0, 2, y), LoadReduced(s, 5, y), LoadReduced(s, 4, y));
}

// ---- the macroblock arrays ----

// True when every one of the n pointers and the pitch are multiples of 16.
template <class P>
ZVOPIX_INLINE bool AllAligned16(const P* const* p, int n, int32_t pitch) {
    uintptr_t bits = static_cast<uint32_t>(pitch);
    for (int i = 0; i < n; ++i) bits |= reinterpret_cast<uintptr_t>(p[i]);
    return (bits & 15) == 0;
}

// How a five-macroblock form treats a null entry: NullEndsList, a null source
// entry ends the list with StatusOk (a null destination entry is refused);
// Refused, either null entry ends the call with StatusNullPointer; SkipNullDst,
// a null destination entry skips its macroblock (a null source entry with a
// destination is refused). The source entry is tested before the destination entry.
enum class NullEntry { EndsList, Refused, SkipNullDst };

template <NullEntry Rule, class Kernel>
ZVOPIX_INLINE StatusCode ForEachMacroblock(const int16_t* const* src, uint8_t* const* dst, Kernel kernel) {
    for (int i = 0; i < 5; ++i) {
        if (Rule == NullEntry::SkipNullDst && !dst[i]) continue;
        if (!src[i]) return Rule == NullEntry::EndsList ? StatusOk : StatusNullPointer;
        if (!dst[i]) return StatusNullPointer;
        kernel(src[i], dst[i]);
    }
    return StatusOk;
}

// Five macroblocks with one aligned-or-not choice for all of them, made on the
// source entries, the pitch and (when `dstTested`) the destination entries.
// K<Aligned>::Run(source, destination, pitch) converts one macroblock.
template <NullEntry Rule, template <bool> class K>
ZVOPIX_INLINE StatusCode FiveAlignedOnce(const int16_t* const* src, uint8_t* const* dst, int32_t pitch,
                                         bool dstTested = true) {
    if (AllAligned16(src, 5, pitch) && (!dstTested || AllAligned16(dst, 5, pitch)))
        return ForEachMacroblock<Rule>(src, dst, [pitch](const int16_t* s, uint8_t* d) { K<true>::Run(s, d, pitch); });
    return ForEachMacroblock<Rule>(src, dst, [pitch](const int16_t* s, uint8_t* d) { K<false>::Run(s, d, pitch); });
}

}  // namespace zvopix
