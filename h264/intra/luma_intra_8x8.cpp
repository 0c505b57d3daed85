// The 8-bit luma Intra8x8 reconstructions: per block in order, references
// gathered and filtered, the mode checked, the prediction written, then the
// residual through the 8x8 kernels. The running pointer is stored at the end.
#include "h264/intra/luma_intra_8x8.h"

#include "h264/intra/luma_8x8.h"
#include "h264/intra/recon_conventions.h"

namespace zvopix {
namespace {

// Runs kBlocks 8x8 blocks in order, each finished before the next starts, because later blocks
// take reference samples from earlier ones. Missing neighbours are replaced by substitutes and
// raise neither an error nor a warning.
template <int kBlocks>
StatusCode ReconstructIntra8x8(int16_t** coeffCursor, uint8_t* dst, int32_t pitch, const uint32_t* modes, uint32_t cbp,
                               int32_t qp, uint8_t missing, const int16_t* table, uint8_t bypassFlag) {
    const bool bypass = BypassInForce(bypassFlag, qp);
    const DequantShifts sh = Scaled8x8Shifts(qp);
    int16_t* c = *coeffCursor;
    for (int k = 0; k < kBlocks; ++k) {
        uint8_t* b = Row(dst, pitch, Block8x8Y(k)) + Block8x8X(k);
        const uint32_t avail = BlockAvailability(kBlockEdgeRules8x8[k], missing);
        Intra8x8Refs<uint8_t> refs;
        // 128 is the 8-bit mid value, used for absent samples. The filtered references are copied
        // into refs, so the prediction can then be written over the block.
        GatherIntra8x8Refs<uint8_t>(b, pitch, avail, 128, refs);
        // Needed because the predictor would treat any mode above 8 as mode 8. Returning here
        // keeps the earlier blocks' samples but leaves the caller's cursor unmoved.
        if (modes[k] > 8) return StatusOutOfRange;
        PredictIntra8x8FromRefs<uint8_t>(modes[k], refs, avail, 128, b, pitch);
        if (!(cbp & CodedBlockBits::Luma8x8(k))) continue;
        if (bypass) AddCoeffs8x8_H264_16s8u(b, c, pitch);
        else DequantScaleTransformAdd8x8_H264_16s8u(b, c, table, pitch, sh.round, sh.shiftR, sh.shiftL);
        // Only coded blocks reach this step, so the data holds 64 entries per set bit and no gaps
        // for the others.
        c += 64;
    }
    *coeffCursor = c;
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntra8x8MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                     int32_t srcDstStep, const uint32_t* pMBIntraTypes,
                                                                     uint32_t cbp8x8, int32_t QP, uint8_t edgeType,
                                                                     const int16_t* pQuantTable, uint8_t bypassFlag) {
    if (!coeffCursor || !pSrcDst || !pMBIntraTypes || !*coeffCursor || !pQuantTable) return StatusNullPointer;
    // The unsigned cast catches negative values in the same comparison: -1 becomes 4294967295,
    // which is above 51.
    if (static_cast<uint32_t>(QP) > 51) return StatusOutOfRange;
    return zvopix::ReconstructIntra8x8<4>(coeffCursor, pSrcDst, srcDstStep, pMBIntraTypes, cbp8x8, QP, edgeType,
                                          pQuantTable, bypassFlag);
}

// Covers 8x8 blocks 0 and 1, the upper 16x8 half of a macroblock; two modes are read.
ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntraHalf8x8MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                         int32_t srcDstStep,
                                                                         const uint32_t* pMBIntraTypes, uint32_t cbp8x2,
                                                                         int32_t QP, uint8_t edgeType,
                                                                         const int16_t* pQuantTable, uint8_t bypassFlag) {
    if (!coeffCursor || !pSrcDst || !pMBIntraTypes || !*coeffCursor || !pQuantTable) return StatusNullPointer;
    if (static_cast<uint32_t>(QP) > 51) return StatusOutOfRange;
    return zvopix::ReconstructIntra8x8<2>(coeffCursor, pSrcDst, srcDstStep, pMBIntraTypes, cbp8x2, QP, edgeType,
                                          pQuantTable, bypassFlag);
}
