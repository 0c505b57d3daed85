// The two 8-bit luma Intra16x16 reconstructions and their kernels. The DC
// transforms are scalar: sixteen values once per macroblock.
#include "h264/intra/luma_intra_16x16.h"

#include "h264/intra/predict_intra_16x16.h"

namespace zvopix {

using namespace residual4x4;

// The shift count k doubles as the rounding offset. That equals half the divisor for k = 1 and k =
// 2, and adds nothing for k = 0: with f = 5, s = 3, k = 2 the result is (15 + 2) >> 2 = 4.
void TransformDequantLumaDCFlat_H264_16s(int16_t* dc, int32_t s, int32_t k) {
    int32_t f[16];
    luma_dc_detail::InverseLumaDC(dc, f);
    for (int i = 0; i < 16; ++i) dc[i] = SatS16((f[i] * s + k) >> k);
}

void TransformDequantLumaDCScale_H264_16s(int16_t* dc, int32_t s, int32_t round, int32_t shiftR, int32_t shiftL) {
    int32_t f[16];
    luma_dc_detail::InverseLumaDC(dc, f);
    // Formed in 64 bits: at QP 48..51 a large scale would wrap 32 bits before the saturation.
    for (int i = 0; i < 16; ++i) {
        // The right shift comes first and drops the fraction before the value is scaled up. The
        // scale-up is a multiplication because v can be negative. With f = -5, s = 10, round = 2,
        // shiftR = 2, shiftL = 1 this gives (-48 >> 2) * 2 = -24.
        const int64_t v = ((int64_t{f[i]} * s + round) >> shiftR) * (int64_t{1} << shiftL);
        dc[i] = static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
    }
}

void DequantFlatTransformAddDC4x4_H264_16s8u(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch,
                                             const int16_t* dc, const int16_t* coeffs, int32_t QP) {
    // QP indexes the table unchecked here, so it must already be within 0..51; both exports in
    // this file test it first.
    FlatTransformAdd<4, true>(pred, predPitch, dst, dstPitch, coeffs, FlatDequant4x4Table[QP].data(), dc);
}

void DequantFlatTransformAddDC8x4_H264_16s8u(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch,
                                             const int16_t* dc, const int16_t* coeffs, int32_t QP) {
    FlatTransformAdd<8, true>(pred, predPitch, dst, dstPitch, coeffs, FlatDequant4x4Table[QP].data(), dc);
}

void AddDC4x4_H264_16s8u(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch, const int16_t* dc) {
    // With DC as the sole coefficient, all sixteen samples get the same residual, so no transform
    // runs. A DC of 100 gives (100 + 32) >> 6 = 2.
    const __m128i r = _mm_set1_epi16(DcOnlyResidual(dc[0]));
    AddRows<4>(pred, predPitch, dst, dstPitch, r, r, r, r);
}

void AddDC8x4_H264_16s8u(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch, const int16_t* dc) {
    // The low four lanes carry the left block's residual and the high four the right block's, so
    // one 8-sample row add serves both.
    const __m128i r = _mm_unpacklo_epi64(_mm_set1_epi16(DcOnlyResidual(dc[0])), _mm_set1_epi16(DcOnlyResidual(dc[1])));
    AddRows<8>(pred, predPitch, dst, dstPitch, r, r, r, r);
}

namespace {

// Checks of the mode against MissingEdgeFlags, then the prediction.
ZVOPIX_INLINE StatusCode Predict16x16(uint8_t* dst, int32_t pitch, uint32_t mode, uint32_t missing) {
    // Each mode is refused before its kernel reads an absent edge, so a failing call has written
    // no samples. Here a set bit means the edge is missing, the reverse of the availability flags
    // taken by the prediction export.
    switch (mode) {
        case 0:
            if (missing & MissingAbove) return StatusMissingNeighbour;
            PredictIntra16x16Vertical_H264_8u(dst, pitch);
            return StatusOk;
        case 1:
            if (missing & MissingLeft) return StatusMissingNeighbour;
            PredictIntra16x16Horizontal_H264_8u(dst, pitch);
            return StatusOk;
        case 2:
            // DC cannot fail on missing edges: the kernel takes the masked bits as zero or
            // non-zero flags and adapts its average.
            PredictIntra16x16DC_H264_8u(dst, pitch, static_cast<int32_t>(missing & MissingAbove),
                                        static_cast<int32_t>(missing & MissingLeft));
            return StatusOk;
        case 3:
            if (missing & (MissingLeft | MissingAbove | MissingAboveLeft)) return StatusMissingNeighbour;
            PredictIntra16x16Plane_H264_8u(dst, pitch);
            return StatusOk;
        default: return StatusOutOfRange;
    }
}

// Bits outside this mask do not count as coded data; with none of these set, the prediction is the
// final result.
constexpr uint32_t kBits16x16 = CodedBlockBits::LumaDC | CodedBlockBits::LumaAll4x4;

}  // namespace
}  // namespace zvopix

// Predicts the whole macroblock first, then adds a residual to each pair of 4x4 blocks. The
// coefficient data is read in order: the DC block if coded, then 16 entries for each coded 4x4
// block. The caller's cursor moves along with it and ends after the last entry used.
ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                       int32_t srcDstStep, uint32_t intraLumaMode,
                                                                       uint32_t cbp4x4, int32_t QP, uint8_t edgeType) {
    using namespace zvopix;
    if (!coeffCursor || !pSrcDst || !*coeffCursor) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    if (const StatusCode s = Predict16x16(pSrcDst, srcDstStep, intraLumaMode, edgeType); s != StatusOk) return s;
    if (!(cbp4x4 & kBits16x16)) return StatusOk;
    int16_t* c = *coeffCursor;
    // Used when the DC bit is clear, so that the loop below can index dc without a special case.
    const int16_t* dc = ZeroDCBlock;
    if (cbp4x4 & CodedBlockBits::LumaDC) {
        // The transform works in the caller's coefficient buffer and overwrites it. dc keeps
        // pointing there while c moves on to the first 4x4 block.
        TransformDequantLumaDCFlat_H264_16s(c, FlatLumaDCScaleTable[QP], FlatLumaDCShift(QP));
        dc = c;
        *coeffCursor = c += 16;
    }
    for (int n = 0; n < 16; n += 2) {
        uint8_t* b = Row(pSrcDst, srcDstStep, Block4x4Y(n)) + Block4x4X(n);
        // DC values lie in raster order, but blocks are visited in coding order, hence the index
        // conversion. The right block of the pair is the next raster entry, d + 1.
        const int16_t* d = dc + Block4x4Raster(n);
        // Block n is flagged by bit n + 1, so the two bits describe the pair: 1 is left only, 2 is
        // right only. For example, cbp4x4 = 8 gives (8 >> 3) & 3 = 1 at n = 2, so block 2 is coded
        // and block 3 is not.
        switch ((cbp4x4 >> (n + 1)) & 3) {
            // Uncoded blocks still need their share of the DC block, but they consume no
            // coefficients.
            case 0: AddDC8x4_H264_16s8u(b, srcDstStep, b, srcDstStep, d); break;
            case 3:
                DequantFlatTransformAddDC8x4_H264_16s8u(b, srcDstStep, b, srcDstStep, d, c, QP);
                *coeffCursor = c += 32;
                break;
            case 1:
                DequantFlatTransformAddDC4x4_H264_16s8u(b, srcDstStep, b, srcDstStep, d, c, QP);
                *coeffCursor = c += 16;
                AddDC4x4_H264_16s8u(b + 4, srcDstStep, b + 4, srcDstStep, d + 1);
                break;
            default:
                AddDC4x4_H264_16s8u(b, srcDstStep, b, srcDstStep, d);
                DequantFlatTransformAddDC4x4_H264_16s8u(b + 4, srcDstStep, b + 4, srcDstStep, d + 1, c, QP);
                *coeffCursor = c += 16;
                break;
        }
    }
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntra_16x16MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                        int32_t srcDstStep, uint32_t intraLumaMode,
                                                                        uint32_t cbp4x4, int32_t QP, uint8_t edgeType,
                                                                        const int16_t* pQuantTable, uint8_t bypassFlag) {
    using namespace zvopix;
    if (!coeffCursor || !pSrcDst || !*coeffCursor || !pQuantTable) return StatusNullPointer;
    if (QP < 0 || QP > 51) return StatusOutOfRange;
    if (const StatusCode s = Predict16x16(pSrcDst, srcDstStep, intraLumaMode, edgeType); s != StatusOk) return s;
    if (!(cbp4x4 & kBits16x16)) return StatusOk;
    const bool bypass = BypassInForce(bypassFlag, QP);
    int16_t* c = *coeffCursor;
    const int16_t* dc = ZeroDCBlock;
    if (cbp4x4 & CodedBlockBits::LumaDC) {
        int16_t* block = c;
        *coeffCursor = c += 16;
        if (!bypass) {
            // In H.264 this DC scaling changes from right to left shift at the same QP as the 8x8
            // transform, not the 4x4 one, so the 4x4 shifts below would give the wrong magnitude.
            // Under bypass the DC values are used as stored.
            const DequantShifts s8 = Scaled8x8Shifts(QP);
            TransformDequantLumaDCScale_H264_16s(block, pQuantTable[0], s8.round, s8.shiftR, s8.shiftL);
        }
        dc = block;
    }
    const DequantShifts sh = Scaled4x4Shifts(QP);
    for (int n = 0; n < 16; ++n) {
        uint8_t* b = Row(pSrcDst, srcDstStep, Block4x4Y(n)) + Block4x4X(n);
        const int16_t* d = dc + Block4x4Raster(n);
        const int32_t coded = (cbp4x4 & CodedBlockBits::Luma4x4(n)) != 0;
        // Taken before c advances. For an uncoded block it points at data belonging to a later
        // block, or past the end, so the coded flag has to go with it.
        int16_t* coeffs = c;
        if (coded) *coeffCursor = c += 16;
        // Uncoded blocks go through the kernels too, because their DC value must still be added.
        if (bypass) BypassAdd4x4_H264_16s8u(b, coeffs, d, b, srcDstStep, srcDstStep, coded);
        else
            DequantScaleTransformAdd4x4_H264_16s8u(b, coeffs, pQuantTable, d, b, srcDstStep, srcDstStep, sh.round,
                                                   sh.shiftR, sh.shiftL, coded);
    }
    return StatusOk;
}
