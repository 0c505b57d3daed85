// The 8-bit 4x4 residual kernels of the H.264 reconstructions: dequantise (with
// a caller's InvLevelScale or the flat factors) or bypass, inverse-transform
// with saturating 16-bit sums, add to the prediction and clip. Prediction and
// destination are separate operands with their own pitches (bytes); every
// caller passes the same block for both. The kernels check nothing.
#pragma once

#include "core/base.h"
#include "core/simd.h"
#include "h264/intra/recon_conventions.h"

namespace zvopix {

// (pred, coeffs, table, dc or null, dst, predPitch, dstPitch, round, shiftR,
// shiftL, full-block flag): scaled dequantisation, residual written back over
// the coefficients; with the flag 0 a DC-only block, coefficients untouched.
void DequantScaleTransformAdd4x4_H264_16s8u(const uint8_t* pred, int16_t* coeffs, const int16_t* table,
                                            const int16_t* dc, uint8_t* dst, int32_t predPitch, int32_t dstPitch,
                                            int32_t round, int32_t shiftR, int32_t shiftL, int32_t full);
// (pred, coeffs, dc or null, dst, predPitch, dstPitch, full-block flag): the
// coefficients as they stand with entry 0 from dc (0 when null); with the flag
// 0 only the top-left sample, clip(p + *dc).
void BypassAdd4x4_H264_16s8u(const uint8_t* pred, const int16_t* coeffs, const int16_t* dc, uint8_t* dst,
                             int32_t predPitch, int32_t dstPitch, int32_t full);
// (dst, dstPitch, pred, predPitch, coeffs): clip(p + c).
void AddCoeffs4x4_H264_16s8u(uint8_t* dst, int32_t dstPitch, const uint8_t* pred, int32_t predPitch,
                             const int16_t* coeffs);
// (pred, predPitch, dst, dstPitch, coeffs, QP): flat dequantisation of all 16
// entries, transform, addition; the coefficients are only read.
void DequantFlatTransformAdd4x4_H264_16s8u(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch,
                                           const int16_t* coeffs, int32_t QP);
// The same for two side-by-side blocks (32 entries, left block first).
void DequantFlatTransformAdd8x4_H264_16s8u(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch,
                                           const int16_t* coeffs, int32_t QP);

namespace residual4x4 {

// A W x 4 block (W 4 or 8) of 16-bit values, one row per register (lanes
// 0..W-1). The 4x4 inverse core transform of every 4-wide block in it, rows
// first, every sum saturating, 32 added (saturating) to the two even column
// sums, results shifted right by 6.
template <int W>
ZVOPIX_INLINE void InverseTransformSat(__m128i& r0, __m128i& r1, __m128i& r2, __m128i& r3,
                                       __m128i k32 = _mm_set1_epi16(32)) {
    auto butterfly = [k32](__m128i& x0, __m128i& x1, __m128i& x2, __m128i& x3, bool round) {
        __m128i e0 = _mm_adds_epi16(x0, x2), e1 = _mm_subs_epi16(x0, x2);
        const __m128i e2 = _mm_subs_epi16(_mm_srai_epi16(x1, 1), x3);
        const __m128i e3 = _mm_adds_epi16(x1, _mm_srai_epi16(x3, 1));
        if (round) {
            e0 = _mm_adds_epi16(e0, k32);
            e1 = _mm_adds_epi16(e1, k32);
        }
        x0 = _mm_adds_epi16(e0, e3);
        x1 = _mm_adds_epi16(e1, e2);
        x2 = _mm_subs_epi16(e1, e2);
        x3 = _mm_subs_epi16(e0, e3);
    };
    auto transpose = [](__m128i& a, __m128i& b, __m128i& c, __m128i& d) {
        if constexpr (W == 4) {
            simd::Transpose4x4_16(a, b, c, d);
        } else {
            // Two 4x4 transposes side by side: register j = [left col j | right col j].
            const __m128i a0 = _mm_unpacklo_epi16(a, b), a1 = _mm_unpacklo_epi16(c, d);
            const __m128i a2 = _mm_unpackhi_epi16(a, b), a3 = _mm_unpackhi_epi16(c, d);
            const __m128i b0 = _mm_unpacklo_epi32(a0, a1), b1 = _mm_unpackhi_epi32(a0, a1);
            const __m128i b2 = _mm_unpacklo_epi32(a2, a3), b3 = _mm_unpackhi_epi32(a2, a3);
            a = _mm_unpacklo_epi64(b0, b2);
            b = _mm_unpackhi_epi64(b0, b2);
            c = _mm_unpacklo_epi64(b1, b3);
            d = _mm_unpackhi_epi64(b1, b3);
        }
    };
    transpose(r0, r1, r2, r3);
    butterfly(r0, r1, r2, r3, false);
    transpose(r0, r1, r2, r3);
    butterfly(r0, r1, r2, r3, true);
    r0 = _mm_srai_epi16(r0, 6);
    r1 = _mm_srai_epi16(r1, 6);
    r2 = _mm_srai_epi16(r2, 6);
    r3 = _mm_srai_epi16(r3, 6);
}

// W samples of a row.
template <int W>
ZVOPIX_INLINE __m128i LoadSamples(const uint8_t* p) {
    if constexpr (W == 4) return simd::Load4(p);
    else return simd::Load8(p);
}
template <int W>
ZVOPIX_INLINE void StoreSamples(uint8_t* p, __m128i v) {
    if constexpr (W == 4) simd::Store4(p, v);
    else simd::Store8(p, v);
}

// dst row y = clip(pred row y + r_y) for four rows; every prediction row is
// read before the first destination row is written.
template <int W>
ZVOPIX_INLINE void AddRows(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch, __m128i r0,
                           __m128i r1, __m128i r2, __m128i r3) {
    const __m128i p0 = simd::WidenLo8(LoadSamples<W>(Row(pred, predPitch, 0)));
    const __m128i p1 = simd::WidenLo8(LoadSamples<W>(Row(pred, predPitch, 1)));
    const __m128i p2 = simd::WidenLo8(LoadSamples<W>(Row(pred, predPitch, 2)));
    const __m128i p3 = simd::WidenLo8(LoadSamples<W>(Row(pred, predPitch, 3)));
    const __m128i o01 = _mm_packus_epi16(_mm_adds_epi16(p0, r0), _mm_adds_epi16(p1, r1));
    const __m128i o23 = _mm_packus_epi16(_mm_adds_epi16(p2, r2), _mm_adds_epi16(p3, r3));
    StoreSamples<W>(Row(dst, dstPitch, 0), o01);
    StoreSamples<W>(Row(dst, dstPitch, 1), _mm_srli_si128(o01, 8));
    StoreSamples<W>(Row(dst, dstPitch, 2), o23);
    StoreSamples<W>(Row(dst, dstPitch, 3), _mm_srli_si128(o23, 8));
}

// The residual of a DC-only block: min(dc + 32, 32767) >> 6 (dc + 32 cannot
// fall below -32768).
ZVOPIX_INLINE int16_t DcOnlyResidual(int16_t dc) { return static_cast<int16_t>(SatS16(dc + 32) >> 6); }

// Flat dequantisation (the low 16 bits of c * f) of a W x 4 block, the factors
// f of one 4x4 block in raster order serving every block; with kDc entry 0 of
// block b is dc[b] instead, unscaled. Then the transform and the addition.
template <int W, bool kDc>
ZVOPIX_INLINE void FlatTransformAdd(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch,
                                    const int16_t* coeffs, const int16_t* f, const int16_t* dc) {
    const __m128i f01 = simd::Load16Aligned(f), f23 = simd::Load16Aligned(f + 8);
    __m128i r0, r1, r2, r3;
    if constexpr (W == 4) {
        const __m128i d01 = _mm_mullo_epi16(simd::Load16(coeffs), f01);
        const __m128i d23 = _mm_mullo_epi16(simd::Load16(coeffs + 8), f23);
        r0 = d01;
        r1 = _mm_srli_si128(d01, 8);
        r2 = d23;
        r3 = _mm_srli_si128(d23, 8);
        if constexpr (kDc) r0 = _mm_insert_epi16(r0, dc[0], 0);
    } else {
        // Row i of both blocks in one register, each with its row of factors.
        const __m128i a01 = simd::Load16(coeffs), a23 = simd::Load16(coeffs + 8);
        const __m128i b01 = simd::Load16(coeffs + 16), b23 = simd::Load16(coeffs + 24);
        r0 = _mm_mullo_epi16(_mm_unpacklo_epi64(a01, b01), _mm_unpacklo_epi64(f01, f01));
        r1 = _mm_mullo_epi16(_mm_unpackhi_epi64(a01, b01), _mm_unpackhi_epi64(f01, f01));
        r2 = _mm_mullo_epi16(_mm_unpacklo_epi64(a23, b23), _mm_unpacklo_epi64(f23, f23));
        r3 = _mm_mullo_epi16(_mm_unpackhi_epi64(a23, b23), _mm_unpackhi_epi64(f23, f23));
        if constexpr (kDc) r0 = _mm_insert_epi16(_mm_insert_epi16(r0, dc[0], 0), dc[1], 4);
    }
    InverseTransformSat<W>(r0, r1, r2, r3);
    AddRows<W>(pred, predPitch, dst, dstPitch, r0, r1, r2, r3);
}

}  // namespace residual4x4
}  // namespace zvopix
