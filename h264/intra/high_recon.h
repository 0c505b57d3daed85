// What the High-profile reconstructions share: the checks of HighReconParams,
// the addition of a residual at bit depth b, and the 32-bit 4x4 and 8x8
// dequantisation and inverse transforms (wrapping, nothing saturated), whose
// residual replaces the coefficients in the buffer.
#pragma once

#include "core/simd.h"
#include "h264/intra/recon_conventions.h"
#include "h264/residual/forward_simd.h"
#include "h264/residual/inverse_4x4_simd.h"
#include "h264/residual/inverse_8x8_simd.h"
#include "zvopix/h264_intra.h"

namespace zvopix {

static_assert(sizeof(void*) != 4 || sizeof(HighReconParams) == 32, "eight 32-bit fields on i686");

template <class C>
ZVOPIX_INLINE C** HighCursor(const HighReconParams* r) {
    return static_cast<C**>(r->coeffCursor);
}

// Checks of the pointer fields of one record: coeffCursor, plane, running
// pointer, level-scale table.
template <class C>
ZVOPIX_INLINE bool HighRecordPointersSet(const HighReconParams* r) {
    return r->coeffCursor && r->plane && *HighCursor<C>(r) && r->levelScale;
}

// A bit depth outside 1..16 makes the shifts and the QP bound meaningless.
ZVOPIX_INLINE bool HighBitDepthValid(int32_t b) { return b >= 1 && b <= 16; }

// The luma checks after the record pointer: pointers, step, bit depth, QP 0..6b+3.
template <class C>
ZVOPIX_INLINE StatusCode CheckHighLumaRecord(const HighReconParams* r) {
    if (!HighRecordPointersSet<C>(r)) return StatusNullPointer;
    if (r->step < 1) return StatusBadPitch;
    if (!HighBitDepthValid(r->bitDepth)) return StatusOutOfRange;
    if (r->qp < 0 || r->qp > 6 * r->bitDepth + 3) return StatusOutOfRange;
    return StatusOk;
}

namespace high_detail {

// clip(v, lo, hi) of signed 32-bit lanes without SSE4.1.
ZVOPIX_INLINE __m128i Clamp32(__m128i v, __m128i lo, __m128i hi) {
    const __m128i below = _mm_cmpgt_epi32(lo, v);
    v = _mm_or_si128(_mm_and_si128(below, lo), _mm_andnot_si128(below, v));
    const __m128i above = _mm_cmpgt_epi32(v, hi);
    return _mm_or_si128(_mm_and_si128(above, hi), _mm_andnot_si128(above, v));
}

// 32-bit lanes in 0..65535 packed to unsigned 16-bit lanes (packs around 32768).
ZVOPIX_INLINE __m128i PackU16(__m128i lo, __m128i hi) {
    const __m128i bias32 = _mm_set1_epi32(32768);
    const __m128i p = _mm_packs_epi32(_mm_sub_epi32(lo, bias32), _mm_sub_epi32(hi, bias32));
    return _mm_xor_si128(p, _mm_set1_epi16(static_cast<int16_t>(0x8000)));
}

}  // namespace high_detail

// The clip bounds of a bit depth: residuals to 1 - 2^b .. 2^b - 1, samples to 0 .. 2^b - 1.
struct HighClip {
    __m128i rLo, rHi, pHi;
    explicit HighClip(int32_t b)
        : rLo(_mm_set1_epi32(1 - (1 << b))), rHi(_mm_set1_epi32((1 << b) - 1)), pHi(_mm_set1_epi32((1 << b) - 1)) {}
};

// Four 16-bit samples at p become clip(p + clip(r, 1 - 2^b, 2^b - 1), 0, 2^b - 1).
ZVOPIX_INLINE void AddResidualRow4_16u(uint16_t* p, __m128i r, const HighClip& c) {
    const __m128i s = _mm_unpacklo_epi16(simd::Load8(p), _mm_setzero_si128());
    const __m128i v = high_detail::Clamp32(_mm_add_epi32(s, high_detail::Clamp32(r, c.rLo, c.rHi)), _mm_setzero_si128(), c.pHi);
    simd::Store8(p, high_detail::PackU16(v, v));
}
// Eight samples, r0 the left four residuals, r1 the right four.
ZVOPIX_INLINE void AddResidualRow8_16u(uint16_t* p, __m128i r0, __m128i r1, const HighClip& c) {
    const __m128i s = simd::Load16(p), z = _mm_setzero_si128();
    const __m128i v0 = high_detail::Clamp32(_mm_add_epi32(_mm_unpacklo_epi16(s, z), high_detail::Clamp32(r0, c.rLo, c.rHi)), z, c.pHi);
    const __m128i v1 = high_detail::Clamp32(_mm_add_epi32(_mm_unpackhi_epi16(s, z), high_detail::Clamp32(r1, c.rLo, c.rHi)), z, c.pHi);
    simd::Store16(p, high_detail::PackU16(v0, v1));
}

// The scaled rule in 32-bit lanes, wrapping: ((c * s + round) >> shiftR) << shiftL,
// with round 0 and shiftR 0 past the rounding range. s holds 32-bit table entries.
struct HighDequant {
    __m128i round, shiftR, shiftL;
    explicit HighDequant(DequantShifts sh)
        : round(_mm_set1_epi32(sh.round)), shiftR(_mm_cvtsi32_si128(sh.shiftR)), shiftL(_mm_cvtsi32_si128(sh.shiftL)) {}
    ZVOPIX_INLINE __m128i operator()(__m128i c, __m128i s) const {
        const __m128i prod = inv4x4::MulLo32(c, s);
        return _mm_sll_epi32(_mm_sra_epi32(_mm_add_epi32(prod, round), shiftR), shiftL);
    }
};

// Four signed 16-bit table entries widened to 32-bit lanes.
ZVOPIX_INLINE __m128i TableLanes(const int16_t* t) { return inv4x4::Widen16Lo(simd::Load8(t)); }

// A 4x4 block of 32-bit coefficients in place: dequantised (entry 0 replaced by
// *dc when dc is set), inverse-transformed, (v + 32) >> 6, residual written
// back; returns the residual rows in r[0..3].
ZVOPIX_INLINE void DequantTransform4x4_32s(int32_t* c, const int16_t* table, const HighDequant& dq, const int32_t* dc,
                                           __m128i* r) {
    for (int i = 0; i < 4; ++i) r[i] = dq(simd::Load16(c + 4 * i), TableLanes(table + 4 * i));
    if (dc) r[0] = inv4x4::SetLane0_32(r[0], *dc);
    inv4x4::InverseRound4x4_32(r);
    for (int i = 0; i < 4; ++i) simd::Store16(c + 4 * i, r[i]);
}

// An 8x8 block of 32-bit coefficients in place: dequantised, inverse-transformed
// (rows, then columns), (v + 32) >> 6 written back over the coefficients.
ZVOPIX_INLINE void DequantTransform8x8_32s(int32_t* c, const int16_t* table, const HighDequant& dq) {
    for (int h = 0; h < 2; ++h) {
        // Rows 4h..4h+3: columns 0..3 and 4..7 transposed into one register per column.
        __m128i v[8];
        for (int r = 0; r < 4; ++r) {
            v[r] = dq(simd::Load16(c + 8 * (4 * h + r)), TableLanes(table + 8 * (4 * h + r)));
            v[4 + r] = dq(simd::Load16(c + 8 * (4 * h + r) + 4), TableLanes(table + 8 * (4 * h + r) + 4));
        }
        inv4x4::Transpose4x4_32(v[0], v[1], v[2], v[3]);
        inv4x4::Transpose4x4_32(v[4], v[5], v[6], v[7]);
        InvButterfly8<fwd::WrapLanes32>(v);
        inv4x4::Transpose4x4_32(v[0], v[1], v[2], v[3]);
        inv4x4::Transpose4x4_32(v[4], v[5], v[6], v[7]);
        for (int r = 0; r < 4; ++r) {
            simd::Store16(c + 8 * (4 * h + r), v[r]);
            simd::Store16(c + 8 * (4 * h + r) + 4, v[4 + r]);
        }
    }
    const __m128i k32 = _mm_set1_epi32(32);
    for (int h = 0; h < 2; ++h) {
        __m128i v[8];
        for (int i = 0; i < 8; ++i) v[i] = simd::Load16(c + 8 * i + 4 * h);
        InvButterfly8<fwd::WrapLanes32>(v);
        for (int i = 0; i < 8; ++i) simd::Store16(c + 8 * i + 4 * h, _mm_srai_epi32(_mm_add_epi32(v[i], k32), 6));
    }
}

}  // namespace zvopix
