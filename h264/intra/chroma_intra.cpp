// The 8-bit chroma intra reconstructions: six names on four entry points (the
// Halves names are second names of the Halfs functions).
#include "h264/intra/chroma_intra.h"

#include "h264/intra/predict_intra_chroma.h"

namespace zvopix {

// Each export here runs in three stages: CheckChromaIntra tests the arguments, a prediction
// overwrites both 8x8 planes, and an inter implementation adds the residual on top. The order
// matters because the prediction and the residual share the same memory. PredictChromaMB picks one
// of the four kernels through ChromaIntraPredTable_8u, while the half-edge forms go through
// PredictChromaHalves. The first status other than StatusOk ends the call, so the inter
// implementations, which expect checked pointers and QPs, are reached only after both earlier
// stages succeed.
int32_t PredictIntraChromaDC_H264_8u(uint8_t* u, uint8_t* v, int32_t pitch, uint32_t missing) {
    const bool above = !(missing & MissingAbove), left = !(missing & MissingLeft);
    // The left flag goes in twice because one flag set covers the upper and the lower half of the
    // left edge; PredictChromaHalves passes two different values here. DC does without whichever
    // edge is missing, so this kernel cannot fail.
    PredictChromaDC8x8_8u(u, pitch, above, left, left);
    PredictChromaDC8x8_8u(v, pitch, above, left, left);
    return 0;
}

int32_t PredictIntraChromaHorizontal_H264_8u(uint8_t* u, uint8_t* v, int32_t pitch, uint32_t missing) {
    // The test comes before either plane is written, so a failure leaves both U and V untouched. A
    // missing upper edge does not matter here.
    if (missing & MissingLeft) return 1;
    PredictChromaHorizontal8x8_8u(u, pitch);
    PredictChromaHorizontal8x8_8u(v, pitch);
    return 0;
}

int32_t PredictIntraChromaVertical_H264_8u(uint8_t* u, uint8_t* v, int32_t pitch, uint32_t missing) {
    // Only the row above is needed; a missing left edge is accepted.
    if (missing & MissingAbove) return 1;
    PredictChromaVertical8x8_8u(u, pitch);
    PredictChromaVertical8x8_8u(v, pitch);
    return 0;
}

int32_t PredictIntraChromaPlane_H264_8u(uint8_t* u, uint8_t* v, int32_t pitch, uint32_t missing) {
    // The gradient needs the row above, the left column and the corner, so one missing flag is
    // enough to refuse. With only MissingAboveLeft set, the result is 1 even though both edges
    // exist.
    if (missing & (MissingLeft | MissingAbove | MissingAboveLeft)) return 1;
    PredictChromaPlane8x8_8u(u, pitch);
    PredictChromaPlane8x8_8u(v, pitch);
    return 0;
}

namespace {

// Checks shared by the four forms, in order: pointers, QPs, then the mode.
ZVOPIX_INLINE StatusCode CheckChromaIntra(int16_t** coeffCursor, const uint8_t* u, const uint8_t* v,
                                          const int16_t* tableU, const int16_t* tableV, bool scaled, uint32_t qpU,
                                          uint32_t qpV) {
    // The cursor is tested before it is dereferenced, and short-circuit evaluation keeps that
    // order. The coefficient pointer must be non-null even when cbp4x4 has no bits set.
    if (!coeffCursor || !u || !v || !*coeffCursor) return StatusNullPointer;
    // The flat forms have no tables and pass scaled as false, so their null tables are accepted.
    if (scaled && (!tableU || !tableV)) return StatusNullPointer;
    // The QPs are unsigned, so a negative value converted by the caller becomes large and fails
    // the same test.
    if (qpU > 39 || qpV > 39) return StatusOutOfRange;
    return StatusOk;
}

// Whole-macroblock prediction by mode; StatusMissingNeighbour with nothing written.
ZVOPIX_INLINE StatusCode PredictChromaMB(uint8_t* u, uint8_t* v, int32_t pitch, int32_t mode, uint32_t missing) {
    // The cast turns a negative mode into a large number, -1 into 4294967295, so one comparison
    // covers both ends. It has to stay ahead of the table lookup below, which does no bounds
    // check.
    if (static_cast<uint32_t>(mode) > 3) return StatusOutOfRange;
    // Kernels report plain 0 or 1; this is where that becomes a StatusCode.
    return ChromaIntraPredTable_8u[static_cast<uint32_t>(mode)](u, v, pitch, missing) ? StatusMissingNeighbour : StatusOk;
}

// The half-edge DC of both planes: above from the upper flags, the left edge of
// rows 0..3 from the upper flags and of rows 4..7 from the lower ones.
ZVOPIX_INLINE StatusCode PredictChromaHalves(uint8_t* u, uint8_t* v, int32_t pitch, int32_t mode, uint32_t upper,
                                             uint32_t lower) {
    // Only DC can be predicted with different left flags per half. Every other mode gets this
    // status, even a value such as 7 for which PredictChromaMB returns StatusOutOfRange.
    if (mode != 0) return StatusMissingNeighbour;
    // The above flag of lower is ignored, since only the upper half touches the row above the
    // block. With upper 0 and lower MissingLeft, rows 0..3 may use their left samples and rows
    // 4..7 may not.
    const bool above = !(upper & MissingAbove), upperLeft = !(upper & MissingLeft), lowerLeft = !(lower & MissingLeft);
    PredictChromaDC8x8_8u(u, pitch, above, upperLeft, lowerLeft);
    PredictChromaDC8x8_8u(v, pitch, above, upperLeft, lowerLeft);
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiReconstructChromaIntra4x4MB_H264_16s8u_P2R(
    int16_t** coeffCursor, uint8_t* pSrcDstUPlane, uint8_t* pSrcDstVPlane, int32_t srcDstUVStep, int32_t intraChromaMode,
    uint32_t cbp4x4, uint32_t chromaQPU, uint32_t chromaQPV, uint8_t edgeType, const int16_t* pQuantTableU,
    const int16_t* pQuantTableV, uint8_t bypassFlag) {
    // Passing true makes both scale tables mandatory.
    StatusCode s = CheckChromaIntra(coeffCursor, pSrcDstUPlane, pSrcDstVPlane, pQuantTableU, pQuantTableV, true,
                                    chromaQPU, chromaQPV);
    if (s == StatusOk) s = PredictChromaMB(pSrcDstUPlane, pSrcDstVPlane, srcDstUVStep, intraChromaMode, edgeType);
    if (s != StatusOk) return s;
    return ReconstructChromaInter4x4MB_H264_16s8u(coeffCursor, pSrcDstUPlane, pSrcDstVPlane, srcDstUVStep, cbp4x4,
                                                  chromaQPU, chromaQPV, pQuantTableU, pQuantTableV, bypassFlag);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructChromaIntraMB_H264_16s8u_P2R(int16_t** coeffCursor, uint8_t* pSrcDstUPlane,
                                                                    uint8_t* pSrcDstVPlane, int32_t srcDstUVStep,
                                                                    int32_t intraChromaMode, uint32_t cbp4x4,
                                                                    uint32_t chromaQP, uint8_t edgeType) {
    // One QP serves both planes, so 0 stands in for the second and passes the range test.
    StatusCode s = CheckChromaIntra(coeffCursor, pSrcDstUPlane, pSrcDstVPlane, nullptr, nullptr, false, chromaQP, 0);
    if (s == StatusOk) s = PredictChromaMB(pSrcDstUPlane, pSrcDstVPlane, srcDstUVStep, intraChromaMode, edgeType);
    if (s != StatusOk) return s;
    return ReconstructChromaInterMB_H264_16s8u(coeffCursor, pSrcDstUPlane, pSrcDstVPlane, srcDstUVStep, cbp4x4, chromaQP);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructChromaIntraHalfs4x4MB_H264_16s8u_P2R(
    int16_t** coeffCursor, uint8_t* pSrcDstUPlane, uint8_t* pSrcDstVPlane, int32_t srcDstUVStep, int32_t intraChromaMode,
    uint32_t cbp4x4, uint32_t chromaQPU, uint32_t chromaQPV, uint8_t edgeTypeTop, uint8_t edgeTypeBottom,
    const int16_t* pQuantTableU, const int16_t* pQuantTableV, uint8_t bypassFlag) {
    StatusCode s = CheckChromaIntra(coeffCursor, pSrcDstUPlane, pSrcDstVPlane, pQuantTableU, pQuantTableV, true,
                                    chromaQPU, chromaQPV);
    if (s == StatusOk)
        s = PredictChromaHalves(pSrcDstUPlane, pSrcDstVPlane, srcDstUVStep, intraChromaMode, edgeTypeTop, edgeTypeBottom);
    // Leaving here on failure keeps the residual from being added to samples that were never
    // predicted.
    if (s != StatusOk) return s;
    return ReconstructChromaInter4x4MB_H264_16s8u(coeffCursor, pSrcDstUPlane, pSrcDstVPlane, srcDstUVStep, cbp4x4,
                                                  chromaQPU, chromaQPV, pQuantTableU, pQuantTableV, bypassFlag);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructChromaIntraHalfsMB_H264_16s8u_P2R(int16_t** coeffCursor, uint8_t* pSrcDstUPlane,
                                                                         uint8_t* pSrcDstVPlane, int32_t srcDstUVStep,
                                                                         int32_t intraChromaMode, uint32_t cbp4x4,
                                                                         uint32_t chromaQP, uint8_t edgeTypeTop,
                                                                         uint8_t edgeTypeBottom) {
    StatusCode s = CheckChromaIntra(coeffCursor, pSrcDstUPlane, pSrcDstVPlane, nullptr, nullptr, false, chromaQP, 0);
    if (s == StatusOk)
        s = PredictChromaHalves(pSrcDstUPlane, pSrcDstVPlane, srcDstUVStep, intraChromaMode, edgeTypeTop, edgeTypeBottom);
    if (s != StatusOk) return s;
    return ReconstructChromaInterMB_H264_16s8u(coeffCursor, pSrcDstUPlane, pSrcDstVPlane, srcDstUVStep, cbp4x4, chromaQP);
}

// The second names resolve to the same functions.
extern "C" ZVOPIX_API StatusCode zvoiReconstructChromaIntraHalves4x4MB_H264_16s8u_P2R(
    int16_t**, uint8_t*, uint8_t*, int32_t, int32_t, uint32_t, uint32_t, uint32_t, uint8_t, uint8_t, const int16_t*,
    const int16_t*, uint8_t) __attribute__((alias("zvoiReconstructChromaIntraHalfs4x4MB_H264_16s8u_P2R")));
// An alias must name a symbol defined in the same translation unit, so these declarations have to
// stay in the file with their targets. A change to a target's parameters has to be repeated here.
extern "C" ZVOPIX_API StatusCode zvoiReconstructChromaIntraHalvesMB_H264_16s8u_P2R(
    int16_t**, uint8_t*, uint8_t*, int32_t, int32_t, uint32_t, uint32_t, uint8_t, uint8_t)
    __attribute__((alias("zvoiReconstructChromaIntraHalfsMB_H264_16s8u_P2R")));
