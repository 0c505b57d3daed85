// The four 8-bit luma Intra4x4 reconstructions. Each block's mode is checked
// when its turn comes: a mode above 8 ends the call with the earlier blocks
// written and the running pointer not stored.
#include "h264/intra/luma_intra_4x4.h"

namespace zvopix {

// Multiplies by the prepared factors, applies the inverse transform and adds the result onto the
// prediction already in block. The aligned loads rely on the alignas(16) members of
// PreparedFactors4x4; the coefficients may have any alignment.
void DequantPreparedTransformAdd4x4_H264_16s8u(const int16_t* coeffs, uint8_t* block, const PreparedFactors4x4* f,
                                               int32_t pitch) {
    // Only the low 16 bits of each product are kept, so a product outside the int16_t range wraps
    // instead of saturating.
    const __m128i d01 = _mm_mullo_epi16(simd::Load16(coeffs), simd::Load16Aligned(f->factors));
    const __m128i d23 = _mm_mullo_epi16(simd::Load16(coeffs + 8), simd::Load16Aligned(f->factors + 8));
    // Each product register holds two rows of four; the byte shifts bring the second row into the
    // low half, giving the transform one row per register.
    __m128i r0 = d01, r1 = _mm_srli_si128(d01, 8), r2 = d23, r3 = _mm_srli_si128(d23, 8);
    residual4x4::InverseTransformSat<4>(r0, r1, r2, r3, simd::Load16Aligned(f->round));
    residual4x4::AddRows<4>(block, pitch, block, pitch, r0, r1, r2, r3);
}

namespace {

// Selects the residual path at compile time, so each export's instance contains just its own
// branch. Prepared also switches the prediction from the kernel table to the inlined bodies.
enum class Residual { Scaled, Flat, Prepared };

// The exports fill this by position, so reordering the fields means changing all four
// initialisers.
struct Intra4x4Args {
    int16_t** coeffCursor;
    uint8_t* dst;
    int32_t pitch;
    // One mode per block in block order; 16 or 8 entries are read, depending on the block count.
    const uint32_t* modes;
    uint32_t cbp;
    int32_t qp;
    // Set bits mark macroblock edges that are absent. They are turned into availability flags
    // separately for each block, since inner blocks have neighbours inside the macroblock.
    uint32_t missing;
    // Null for the Flat and Prepared forms; the Scaled branch alone reads it.
    const int16_t* table;
    uint8_t bypass;
};

// The prediction of one block: through the table, or with the kernel bodies
// inlined (the flat half form).
template <bool kInline>
ZVOPIX_INLINE int32_t Predict(uint32_t mode, uint8_t* b, int32_t pitch, uint32_t avail) {
    // Neither branch checks the mode: a value above 8 would index past the nine table entries or
    // be taken as HorizontalUp. The caller must reject it first.
    if constexpr (!kInline) {
        return LumaIntra4x4PredTable_8u[mode](b, pitch, avail);
    } else {
        switch (mode) {
            case 0: return PredictIntra4x4Body_8u<Intra4x4Mode::Vertical>(b, pitch, avail);
            case 1: return PredictIntra4x4Body_8u<Intra4x4Mode::Horizontal>(b, pitch, avail);
            case 2: return PredictIntra4x4Body_8u<Intra4x4Mode::DC>(b, pitch, avail);
            case 3: return PredictIntra4x4Body_8u<Intra4x4Mode::DiagDownLeft>(b, pitch, avail);
            case 4: return PredictIntra4x4Body_8u<Intra4x4Mode::DiagDownRight>(b, pitch, avail);
            case 5: return PredictIntra4x4Body_8u<Intra4x4Mode::VerticalRight>(b, pitch, avail);
            case 6: return PredictIntra4x4Body_8u<Intra4x4Mode::HorizontalDown>(b, pitch, avail);
            case 7: return PredictIntra4x4Body_8u<Intra4x4Mode::VerticalLeft>(b, pitch, avail);
            default: return PredictIntra4x4Body_8u<Intra4x4Mode::HorizontalUp>(b, pitch, avail);
        }
    }
}

// Blocks 0..kBlocks-1 after the checks; block n is coded when bit n + kBitBase is set.
template <int kBlocks, int kBitBase, Residual R>
StatusCode ReconstructIntra4x4(const Intra4x4Args& a) {
    const bool bypass = BypassInForce(a.bypass, a.qp);
    const DequantShifts sh = Scaled4x4Shifts(a.qp);
    PreparedFactors4x4 prepared;
    if constexpr (R == Residual::Prepared) {
        // 32 is half of 64, the rounding term for the transform's final shift by 6.
        for (int i = 0; i < 8; ++i) prepared.round[i] = 32;
        memcpy(prepared.factors, FlatDequant4x4Table[a.qp].data(), sizeof prepared.factors);
    }
    // The position is tracked locally and written back after the loop, so an early return leaves
    // the caller's cursor at the start of the data.
    int16_t* c = *a.coeffCursor;
    int32_t warn = 0;
    for (int n = 0; n < kBlocks; ++n) {
        const uint32_t mode = a.modes[n];
        if (mode > 8) return StatusOutOfRange;
        uint8_t* b = Row(a.dst, a.pitch, Block4x4Y(n)) + Block4x4X(n);
        // A non-zero result is only remembered: the remaining blocks are still reconstructed and
        // the call ends with a warning. The prediction must precede the residual, which is added
        // on top of it in place.
        warn |= Predict<R == Residual::Prepared>(mode, b, a.pitch, BlockAvailability(kBlockEdgeRules4x4[n], a.missing));
        // An uncoded block keeps its bare prediction and consumes no coefficients. To code blocks
        // 0 and 2, the mask is binary 1010 with kBitBase 1 and binary 101 with kBitBase 0.
        if (!(a.cbp & (1u << (n + kBitBase)))) continue;
        if constexpr (R == Residual::Scaled) {
            // Intra4x4 has no separate DC block, so c is passed as the DC source as well and entry
            // 0 comes from the block's own data.
            if (bypass) BypassAdd4x4_H264_16s8u(b, c, c, b, a.pitch, a.pitch, 1);
            else
                DequantScaleTransformAdd4x4_H264_16s8u(b, c, a.table, nullptr, b, a.pitch, a.pitch, sh.round, sh.shiftR,
                                                       sh.shiftL, 1);
        } else if constexpr (R == Residual::Flat) {
            DequantFlatTransformAdd4x4_H264_16s8u(b, a.pitch, b, a.pitch, c, a.qp);
        } else {
            DequantPreparedTransformAdd4x4_H264_16s8u(c, b, &prepared, a.pitch);
        }
        c += 16;
    }
    *a.coeffCursor = c;
    return warn ? StatusWarnMissingNeighbour : StatusOk;
}

}  // namespace
}  // namespace zvopix

using zvopix::Residual;

// Full macroblock with a scaling table. Bit 0 of cbp4x4 is not used for any block here: block 0
// starts at bit 1.
ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntra4x4MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                     int32_t srcDstStep, const uint32_t* pMBIntraTypes,
                                                                     uint32_t cbp4x4, int32_t QP, uint8_t edgeType,
                                                                     const int16_t* pQuantTable, uint8_t bypassFlag) {
    if (!coeffCursor || !pSrcDst || !pMBIntraTypes || !*coeffCursor || !pQuantTable) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    return zvopix::ReconstructIntra4x4<16, 1, Residual::Scaled>(
        {coeffCursor, pSrcDst, srcDstStep, pMBIntraTypes, cbp4x4, QP, edgeType, pQuantTable, bypassFlag});
}

// Reconstructs blocks 0..7, which in H.264 block order form the upper 16x8 half. Unlike the full
// form, cbp4x2 has block 0 at bit 0.
ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntraHalf4x4MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                         int32_t srcDstStep,
                                                                         const uint32_t* pMBIntraTypes, uint32_t cbp4x2,
                                                                         int32_t QP, uint8_t edgeType,
                                                                         const int16_t* pQuantTable, uint8_t bypassFlag) {
    // The table is required even if bypass ends up in force and it is never read.
    if (!coeffCursor || !pSrcDst || !pMBIntraTypes || !*coeffCursor || !pQuantTable) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    return zvopix::ReconstructIntra4x4<8, 0, Residual::Scaled>(
        {coeffCursor, pSrcDst, srcDstStep, pMBIntraTypes, cbp4x2, QP, edgeType, pQuantTable, bypassFlag});
}

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntraMB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                  int32_t srcDstStep, const uint32_t* pMBIntraTypes,
                                                                  uint32_t cbp4x4, int32_t QP, uint8_t edgeType) {
    if (!coeffCursor || !pSrcDst || !pMBIntraTypes || !*coeffCursor) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    // No table and no bypass: the flat path takes its factors from QP alone.
    return zvopix::ReconstructIntra4x4<16, 1, Residual::Flat>(
        {coeffCursor, pSrcDst, srcDstStep, pMBIntraTypes, cbp4x4, QP, edgeType, nullptr, 0});
}

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntraHalfMB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                      int32_t srcDstStep, const uint32_t* pMBIntraTypes,
                                                                      uint32_t cbp4x2, int32_t QP, uint8_t edgeType) {
    if (!coeffCursor || !pSrcDst || !pMBIntraTypes || !*coeffCursor) return StatusNullPointer;
    // This is the one form of the four that tests the pitch, refusing zero and negative values.
    // The test comes after the null checks and before QP, which decides the status when several
    // arguments are bad.
    if (srcDstStep < 1) return StatusBadPitch;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    // The Prepared form copies the QP row once per call, then reuses it for every coded block
    // among the eight.
    return zvopix::ReconstructIntra4x4<8, 0, Residual::Prepared>(
        {coeffCursor, pSrcDst, srcDstStep, pMBIntraTypes, cbp4x2, QP, edgeType, nullptr, 0});
}
