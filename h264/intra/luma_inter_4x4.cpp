// The 8-bit 4x4 residual kernels and the two luma inter 4x4 reconstructions.
#include "h264/intra/luma_inter_4x4.h"

#include "h264/residual/inverse_4x4_simd.h"

namespace zvopix {

using namespace residual4x4;

void DequantScaleTransformAdd4x4_H264_16s8u(const uint8_t* pred, int16_t* coeffs, const int16_t* table,
                                            const int16_t* dc, uint8_t* dst, int32_t predPitch, int32_t dstPitch,
                                            int32_t round, int32_t shiftR, int32_t shiftL, int32_t full) {
    // A DC supplied by the caller is used as it stands, already dequantised; otherwise entry 0 is
    // scaled here on its own. Both paths below rely on d.
    const int16_t d = dc ? *dc : DequantScaledEntry0(coeffs[0], table[0], DequantShifts{round, shiftR, shiftL});
    // A DC-only block gets one residual for all 16 samples: d = 100 gives 132 >> 6 = 2. The table
    // is not applied to the other entries, and the buffer is not written.
    if (!full) {
        const __m128i r = _mm_set1_epi16(DcOnlyResidual(d));
        AddRows<4>(pred, predPitch, dst, dstPitch, r, r, r, r);
        return;
    }
    // ((c * s + round) >> shiftR) saturated to 16 bits, then << shiftL in 16 bits.
    const __m128i vRound = _mm_set1_epi32(round), vShiftR = _mm_cvtsi32_si128(shiftR), vShiftL = _mm_cvtsi32_si128(shiftL);
    auto dequant = [&](__m128i c, __m128i s) {
        // The products are formed in 32 bits so that the rounding and right shift work on the full
        // value before narrowing.
        __m128i lo, hi;
        inv4x4::MulWide16(c, s, lo, hi);
        lo = _mm_sra_epi32(_mm_add_epi32(lo, vRound), vShiftR);
        hi = _mm_sra_epi32(_mm_add_epi32(hi, vRound), vShiftR);
        // The pack saturates but the left shift wraps in 16 bits, so the order matters: a value of
        // 40000 becomes 32767, and a shift by 1 then turns it into -2.
        return _mm_sll_epi16(_mm_packs_epi32(lo, hi), vShiftL);
    };
    // Lane 0 is overwritten after the scaling, so a caller's DC is not multiplied by the table
    // entry.
    const __m128i d01 = _mm_insert_epi16(dequant(simd::Load16(coeffs), simd::Load16(table)), d, 0);
    const __m128i d23 = dequant(simd::Load16(coeffs + 8), simd::Load16(table + 8));
    // Each register holds two rows. The transform and AddRows use only the low four lanes, so the
    // second row is shifted down into them; the leftovers in the high lanes do no harm.
    __m128i r0 = d01, r1 = _mm_srli_si128(d01, 8), r2 = d23, r3 = _mm_srli_si128(d23, 8);
    InverseTransformSat<4>(r0, r1, r2, r3);
    // Packs the rows in pairs again and stores the rounded residual over the coefficients, so the
    // block cannot be dequantised a second time.
    simd::Store16(coeffs, _mm_unpacklo_epi64(r0, r1));
    simd::Store16(coeffs + 8, _mm_unpacklo_epi64(r2, r3));
    AddRows<4>(pred, predPitch, dst, dstPitch, r0, r1, r2, r3);
}

void BypassAdd4x4_H264_16s8u(const uint8_t* pred, const int16_t* coeffs, const int16_t* dc, uint8_t* dst,
                             int32_t predPitch, int32_t dstPitch, int32_t full) {
    if (!full) {
        // Only this sample is written. The other 15 are not copied from pred, which relies on pred
        // and dst being the same block.
        dst[0] = dc ? ClipU8(pred[0] + *dc) : pred[0];
        return;
    }
    // Entry 0 of the buffer is ignored even when dc is null; the top-left residual is then 0.
    const __m128i c01 = _mm_insert_epi16(simd::Load16(coeffs), dc ? *dc : 0, 0);
    const __m128i c23 = simd::Load16(coeffs + 8);
    AddRows<4>(pred, predPitch, dst, dstPitch, c01, _mm_srli_si128(c01, 8), c23, _mm_srli_si128(c23, 8));
}

void AddCoeffs4x4_H264_16s8u(uint8_t* dst, int32_t dstPitch, const uint8_t* pred, int32_t predPitch,
                             const int16_t* coeffs) {
    const __m128i c01 = simd::Load16(coeffs), c23 = simd::Load16(coeffs + 8);
    AddRows<4>(pred, predPitch, dst, dstPitch, c01, _mm_srli_si128(c01, 8), c23, _mm_srli_si128(c23, 8));
}

void DequantFlatTransformAdd4x4_H264_16s8u(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch,
                                           const int16_t* coeffs, int32_t QP) {
    // QP indexes the table unchecked, so the caller must have limited it to the table's range.
    // With the template flag false, entry 0 is scaled like the rest and the null dc is never read.
    FlatTransformAdd<4, false>(pred, predPitch, dst, dstPitch, coeffs, FlatDequant4x4Table[QP].data(), nullptr);
}

void DequantFlatTransformAdd8x4_H264_16s8u(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch,
                                           const int16_t* coeffs, int32_t QP) {
    // One set of 16 factors serves both blocks, which are transformed together in one register per
    // row.
    FlatTransformAdd<8, false>(pred, predPitch, dst, dstPitch, coeffs, FlatDequant4x4Table[QP].data(), nullptr);
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaInter4x4MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                     int32_t srcDstStep, uint32_t cbp4x4, int32_t QP,
                                                                     const int16_t* pQuantTable, uint8_t bypassFlag) {
    using namespace zvopix;
    if (!coeffCursor || !pSrcDst || !*coeffCursor || !pQuantTable) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    if (!(cbp4x4 & CodedBlockBits::LumaAll4x4)) return StatusOk;
    const bool bypass = BypassInForce(bypassFlag, QP);
    const DequantShifts sh = Scaled4x4Shifts(QP);
    int16_t* c = *coeffCursor;
    for (int n = 0; n < 16; ++n) {
        // Only coded blocks occupy the buffer, 16 entries each in coding order, so a skipped block
        // must not move the pointer.
        if (!(cbp4x4 & CodedBlockBits::Luma4x4(n))) continue;
        uint8_t* b = Row(pSrcDst, srcDstStep, Block4x4Y(n)) + Block4x4X(n);
        if (bypass) AddCoeffs4x4_H264_16s8u(b, srcDstStep, b, srcDstStep, c);
        else
            DequantScaleTransformAdd4x4_H264_16s8u(b, c, pQuantTable, nullptr, b, srcDstStep, srcDstStep, sh.round,
                                                   sh.shiftR, sh.shiftL, 1);
        *coeffCursor = c += 16;
    }
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaInterMB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                  int32_t srcDstStep, uint32_t cbp4x4, int32_t QP) {
    using namespace zvopix;
    if (!coeffCursor || !pSrcDst || !*coeffCursor) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    if (!(cbp4x4 & CodedBlockBits::LumaAll4x4)) return StatusOk;
    int16_t* c = *coeffCursor;
    for (int n = 0; n < 16; n += 2) {
        // Blocks n and n + 1 are side by side in coding order, and block n has its flag at bit n +
        // 1. For n = 2 the shift by 3 brings block 2 to bit 0 and block 3 to bit 1, so 1 means
        // left only, 2 right only and 3 both.
        const uint32_t pair = (cbp4x4 >> (n + 1)) & 3;
        if (!pair) continue;
        uint8_t* b = Row(pSrcDst, srcDstStep, Block4x4Y(n)) + Block4x4X(n);
        if (pair == 3) {
            // Both blocks are coded, so their 32 entries are consecutive, left block first, and
            // one 8-wide call handles them.
            DequantFlatTransformAdd8x4_H264_16s8u(b, srcDstStep, b, srcDstStep, c, QP);
            *coeffCursor = c += 32;
        } else {
            // Only the right block is coded: the target moves four samples right, while c already
            // points at its entries because the left block stored none.
            if (pair == 2) b += 4;
            DequantFlatTransformAdd4x4_H264_16s8u(b, srcDstStep, b, srcDstStep, c, QP);
            *coeffCursor = c += 16;
        }
    }
    return StatusOk;
}
