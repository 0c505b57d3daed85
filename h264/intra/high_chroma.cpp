// The nine High-profile chroma exports: 4:2:0 inter, intra and half-edge
// intra with 16-bit samples, and 4:2:2 inter, intra and half-edge intra in both
// sample families. Each intra form predicts both planes and then runs the
// residual stage of its family's inter form.
#include "h264/intra/high_chroma.h"

namespace zvopix {
namespace {

using high_chroma::Family16;
using high_chroma::Family32;

// Record checks in order: the array and both record pointers, each record's
// pointer fields (U, then V), the steps (where checked), the bit depth of U
// (16-bit samples), then each QP.
template <class F, bool kStepCheck>
StatusCode CheckChromaRecords(const HighReconParams* const* records, int32_t& bitDepth) {
    // The array is tested before its two entries are read, and both entries before the loops below
    // dereference them.
    if (!records || !records[0] || !records[1]) return StatusNullPointer;
    for (int pl = 0; pl < 2; ++pl)
        if (!HighRecordPointersSet<typename F::Coeff>(records[pl])) return StatusNullPointer;
    // The 4:2:2 forms with 16-bit samples are instantiated without this check and use the step as
    // given. The step counts samples; the later stages multiply it by the sample size to get
    // bytes.
    if constexpr (kStepCheck)
        for (int pl = 0; pl < 2; ++pl)
            if (records[pl]->step < 1) return StatusBadPitch;
    // These values stand for 8-bit samples, where the bitDepth field of the records is not read.
    int32_t qpMax = 39;
    bitDepth = 8;
    if constexpr (sizeof(typename F::Sample) == 2) {
        // Only the U record supplies the depth, which then applies to both planes.
        bitDepth = records[0]->bitDepth;
        if (!HighBitDepthValid(bitDepth)) return StatusOutOfRange;
        // Each extra bit of depth raises the limit by 6: 8 bits give 39, the same as the 8-bit
        // family, and 10 bits give 51.
        qpMax = 6 * bitDepth - 9;
    }
    for (int pl = 0; pl < 2; ++pl)
        if (records[pl]->qp < 0 || records[pl]->qp > qpMax) return StatusOutOfRange;
    return StatusOk;
}

// Decides from the flags alone whether a mode can be predicted, because PredictPlanes returns no
// status and expects the neighbours to have been checked.
ZVOPIX_INLINE StatusCode CheckChromaMode(int32_t mode, uint32_t missing) {
    if (static_cast<uint32_t>(mode) > 3) return StatusOutOfRange;
    // Indexed by mode in the order DC, horizontal, vertical, plane. Mode 1 with only MissingAbove
    // set passes, while mode 3 with the same flag fails. The range test above keeps the index
    // within the array.
    const uint32_t needs[4] = {0, MissingLeft, MissingAbove, MissingLeft | MissingAbove | MissingAboveLeft};
    return (missing & needs[mode]) ? StatusMissingNeighbour : StatusOk;
}

// Chosen at compile time, so each export contains just its own prediction branch. With None, the
// mode and the flags are ignored and the residual is added to the samples already in the planes.
enum class Prediction { None, Mode, HalfEdge };

// One export: checks, the prediction where there is one, the residual stage.
template <class F, int kBlocks, bool kStepCheck, Prediction P>
StatusCode ReconstructHighChroma(const HighReconParams* const* records, int32_t mode, uint32_t missing,
                                 uint32_t missingLower, int32_t dcScaleU, int32_t dcScaleV) {
    // CheckChromaRecords fills this in before it can return StatusOk, so the uses below see a set
    // value.
    int32_t bitDepth;
    if (const StatusCode s = CheckChromaRecords<F, kStepCheck>(records, bitDepth); s != StatusOk) return s;
    if constexpr (P == Prediction::Mode) {
        if (const StatusCode s = CheckChromaMode(mode, missing); s != StatusOk) return s;
        // Each plane is two 4x4 blocks wide, so its height is 2 * kBlocks rows: 4 blocks give 8
        // rows and 8 blocks give 16. The flags are passed twice because both halves share one left
        // edge.
        high_chroma::PredictPlanes<typename F::Sample, 2 * kBlocks>(records, static_cast<ChromaMode>(mode), missing,
                                                                      missing, bitDepth);
    } else if constexpr (P == Prediction::HalfEdge) {
        // Half-edge prediction exists for DC only, so other modes, including out-of-range ones,
        // get this status.
        if (mode != 0) return StatusMissingNeighbour;
        high_chroma::PredictPlanes<typename F::Sample, 2 * kBlocks>(records, ChromaMode::DC, missing, missingLower,
                                                                      bitDepth);
    }
    // Only the 4:2:2 DC transform reads these. For 4:2:0, TransformDC scales by the first entry of
    // the record's levelScale, which is why those exports pass 0.
    const int32_t dcScales[2] = {dcScaleU, dcScaleV};
    // Must follow the prediction, since it adds to the samples in place. It returns at once when
    // neither record has a coded chroma bit, leaving the prediction as the result.
    high_chroma::ResidualStage<F, kBlocks>(records, dcScales, bitDepth);
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

using zvopix::Family16;
using zvopix::Family32;
using zvopix::Prediction;
using zvopix::ReconstructHighChroma;

// No prediction runs, so the planes must already hold the samples to which the residual is added.
ZVOPIX_EXPORT StatusCode zvoiReconstructChromaInter4x4_H264High_32s16u_IP2R(const HighReconParams* const* params) {
    return ReconstructHighChroma<Family32, 4, true, Prediction::None>(params, 0, 0, 0, 0, 0);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructChromaIntra4x4_H264High_32s16u_IP2R(const HighReconParams* const* params,
                                                                           int32_t mode, uint32_t edgeFlags) {
    // The second edgeFlags fills missingLower, which the Mode branch does not read.
    return ReconstructHighChroma<Family32, 4, true, Prediction::Mode>(params, mode, edgeFlags, edgeFlags, 0, 0);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructChromaIntraHalf4x4_H264High_32s16u_IP2R(const HighReconParams* const* params,
                                                                               int32_t mode, uint32_t edgeFlagsUpper,
                                                                               uint32_t edgeFlagsLower) {
    return ReconstructHighChroma<Family32, 4, true, Prediction::HalfEdge>(params, mode, edgeFlagsUpper, edgeFlagsLower,
                                                                           0, 0);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructChroma422Inter4x4_H264High_32s16u_IP2R(const HighReconParams* const* params,
                                                                              int32_t dcScaleU, int32_t dcScaleV) {
    return ReconstructHighChroma<Family32, 8, false, Prediction::None>(params, 0, 0, 0, dcScaleU, dcScaleV);
}

// The 16-bit coefficient family fixes the depth at 8 and the QP limit at 39, and unlike its 32-bit
// 4:2:2 counterpart it checks the steps.
ZVOPIX_EXPORT StatusCode zvoiReconstructChroma422Inter4x4_H264High_16s8u_IP2R(const HighReconParams* const* params,
                                                                             int32_t dcScaleU, int32_t dcScaleV) {
    return ReconstructHighChroma<Family16, 8, true, Prediction::None>(params, 0, 0, 0, dcScaleU, dcScaleV);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructChroma422Intra4x4_H264High_32s16u_IP2R(const HighReconParams* const* params,
                                                                              int32_t mode, uint32_t edgeFlags,
                                                                              int32_t dcScaleU, int32_t dcScaleV) {
    return ReconstructHighChroma<Family32, 8, false, Prediction::Mode>(params, mode, edgeFlags, edgeFlags, dcScaleU,
                                                                        dcScaleV);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructChroma422Intra4x4_H264High_16s8u_IP2R(const HighReconParams* const* params,
                                                                             int32_t mode, uint32_t edgeFlags,
                                                                             int32_t dcScaleU, int32_t dcScaleV) {
    return ReconstructHighChroma<Family16, 8, true, Prediction::Mode>(params, mode, edgeFlags, edgeFlags, dcScaleU,
                                                                       dcScaleV);
}

// The lower flags affect only the left edge of the lower half of the 16 rows; the row above is
// judged from the upper flags.
ZVOPIX_EXPORT StatusCode zvoiReconstructChroma422IntraHalf4x4_H264High_32s16u_IP2R(
    const HighReconParams* const* params, int32_t mode, uint32_t edgeFlagsUpper, uint32_t edgeFlagsLower,
    int32_t dcScaleU, int32_t dcScaleV) {
    return ReconstructHighChroma<Family32, 8, false, Prediction::HalfEdge>(params, mode, edgeFlagsUpper, edgeFlagsLower,
                                                                            dcScaleU, dcScaleV);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructChroma422IntraHalf4x4_H264High_16s8u_IP2R(
    const HighReconParams* const* params, int32_t mode, uint32_t edgeFlagsUpper, uint32_t edgeFlagsLower,
    int32_t dcScaleU, int32_t dcScaleV) {
    return ReconstructHighChroma<Family16, 8, true, Prediction::HalfEdge>(params, mode, edgeFlagsUpper, edgeFlagsLower,
                                                                           dcScaleU, dcScaleV);
}
