// VC-1 inverse quantisation of intra 8x8 and inter 4x4, 8x4, 4x8 and 8x8 blocks
// (width x height), uniform and non-uniform, with the extent of the non-zero
// results.
//
// Q is the low 16 bits of doubleQuant as a signed value. Every level c becomes
// the low 16 bits of c * Q, plus sign(c) * (Q >> 1) for the non-uniform kind;
// an intra block keeps its DC as it stands, while its scaled DC still decides
// the extent, whose height is at least 1. Each output row comes from the same
// source row alone, so the destination may be the source block itself.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"
#include "vc1/quant_kind.h"

namespace zvopix {

// (src, srcPitch, dst, dstPitch, doubleQuant, extent): pitches in bytes, any
// alignment; returns StatusOk.
using QuantInvKernel_VC1 = StatusCode (*)(const int16_t* src, int32_t srcPitch, int16_t* dst, int32_t dstPitch,
                                    int32_t doubleQuant, NonZeroExtent* extent);

// One kernel per kind and shape. A row vector holds one 8-wide row or two
// 4-wide rows. The extent comes from lane masks: the height is the largest
// (row + 1) over lanes with a non-zero result, the width the largest
// (column + 1) over lanes of the OR of all rows that are non-zero.
template <vc1::QuantKind Q, vc1::BlockKind B, int W, int H>
StatusCode QuantInv_VC1(const int16_t* src, int32_t srcPitch, int16_t* dst, int32_t dstPitch, int32_t doubleQuant,
                  NonZeroExtent* extent) {
    using namespace vc1;
    static_assert(B == BlockKind::Inter || (W == 8 && H == 8));
    constexpr int kRowsPerVector = W == 4 ? 2 : 1;
    const __m128i q = _mm_set1_epi16(static_cast<int16_t>(doubleQuant));
    const __m128i half = _mm_srai_epi16(q, 1);
    const __m128i zero = _mm_setzero_si128();
    __m128i any = zero;                                                  // OR of every result
    __m128i height = B == BlockKind::Intra ? _mm_set1_epi16(1) : zero;  // largest (row + 1) seen
#pragma GCC unroll 8
    for (int r = 0; r < H; r += kRowsPerVector) {
        const int16_t* s0 = Row(src, srcPitch, r);
        __m128i c;
        if constexpr (W == 8) c = simd::Load16(s0);
        else c = _mm_unpacklo_epi64(simd::Load8(s0), simd::Load8(Row(src, srcPitch, r + 1)));
        __m128i v = _mm_mullo_epi16(c, q);
        if constexpr (Q == QuantKind::Nonuniform) v = _mm_add_epi16(v, _mm_sign_epi16(half, c));
        any = _mm_or_si128(any, v);
        const __m128i rowIndex = W == 8 ? _mm_set1_epi16(static_cast<int16_t>(r + 1))
                                        : _mm_set_epi16(r + 2, r + 2, r + 2, r + 2, r + 1, r + 1, r + 1, r + 1);
        height = _mm_max_epi16(height, _mm_andnot_si128(_mm_cmpeq_epi16(v, zero), rowIndex));
        if (B == BlockKind::Intra && r == 0) v = _mm_insert_epi16(v, _mm_extract_epi16(c, 0), 0);
        int16_t* d0 = Row(dst, dstPitch, r);
        if constexpr (W == 8) {
            simd::Store16(d0, v);
        } else {
            simd::Store8(d0, v);
            simd::Store8(Row(dst, dstPitch, r + 1), _mm_unpackhi_epi64(v, v));
        }
    }
    const __m128i columns = W == 8 ? _mm_set_epi16(8, 7, 6, 5, 4, 3, 2, 1) : _mm_set_epi16(4, 3, 2, 1, 4, 3, 2, 1);
    const __m128i width = _mm_andnot_si128(_mm_cmpeq_epi16(any, zero), columns);
    // Both maxima at once: lanes 0-3 from the width, 4-7 from the height.
    const __m128i both = _mm_max_epi16(_mm_unpacklo_epi64(width, height), _mm_unpackhi_epi64(width, height));
    __m128i m = _mm_max_epi16(both, _mm_shuffle_epi32(both, _MM_SHUFFLE(2, 3, 0, 1)));
    m = _mm_max_epi16(m, _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, _MM_SHUFFLE(2, 3, 0, 1)), _MM_SHUFFLE(2, 3, 0, 1)));
    extent->width = _mm_extract_epi16(m, 0);
    extent->height = _mm_extract_epi16(m, 4);
    return StatusOk;
}

inline constexpr auto QuantInvIntraUniform8x8_VC1_16s =
    &QuantInv_VC1<vc1::QuantKind::Uniform, vc1::BlockKind::Intra, 8, 8>;
inline constexpr auto QuantInvIntraNonuniform8x8_VC1_16s =
    &QuantInv_VC1<vc1::QuantKind::Nonuniform, vc1::BlockKind::Intra, 8, 8>;

// Slot height / 2 + width / 4 - 3: 4x4, 8x4, 4x8, 8x8.
inline constexpr QuantInvKernel_VC1 QuantInvInterUniformKernels_VC1[4] = {
    &QuantInv_VC1<vc1::QuantKind::Uniform, vc1::BlockKind::Inter, 4, 4>,
    &QuantInv_VC1<vc1::QuantKind::Uniform, vc1::BlockKind::Inter, 8, 4>,
    &QuantInv_VC1<vc1::QuantKind::Uniform, vc1::BlockKind::Inter, 4, 8>,
    &QuantInv_VC1<vc1::QuantKind::Uniform, vc1::BlockKind::Inter, 8, 8>,
};
inline constexpr QuantInvKernel_VC1 QuantInvInterNonuniformKernels_VC1[4] = {
    &QuantInv_VC1<vc1::QuantKind::Nonuniform, vc1::BlockKind::Inter, 4, 4>,
    &QuantInv_VC1<vc1::QuantKind::Nonuniform, vc1::BlockKind::Inter, 8, 4>,
    &QuantInv_VC1<vc1::QuantKind::Nonuniform, vc1::BlockKind::Inter, 4, 8>,
    &QuantInv_VC1<vc1::QuantKind::Nonuniform, vc1::BlockKind::Inter, 8, 8>,
};

ZVOPIX_INLINE int32_t QuantInvInterSlot_VC1(RegionSize blockSize) {
    return blockSize.height / 2 + blockSize.width / 4 - 3;
}

}  // namespace zvopix
