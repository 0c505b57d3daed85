// AVS macroblock reconstruction: the four exports, their checks, then the
// kernels of avs/reconstruct_kernels.cpp.
#include "avs/reconstruct.h"
#include "zvopix/avs.h"

using namespace zvopix;

// On success the kernel updates the picture in place and moves the caller's cursor on by 64 values
// for each of the low four cbp bits that is set. Both early returns leave picture and cursor
// untouched.
ZVOPIX_EXPORT StatusCode zvoiReconstructLumaInter_AVS_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                int32_t srcDstStep, const int32_t* pNumCoeff,
                                                                int32_t cbp, int32_t QP) {
    // coeffCursor has to be tested before it is dereferenced, so the operand order matters. A null
    // coefficient pointer is refused even when cbp is 0 and no coefficient would be read.
    if (!coeffCursor || !pSrcDst || !*coeffCursor || !pNumCoeff) return StatusNullPointer;
    // The unsigned cast folds both bounds into one compare: -1 becomes 4294967295 and fails just
    // as 64 does. The kernel indexes its dequantisation table with QP and has no check of its own.
    if (static_cast<uint32_t>(QP) > 63) return StatusOutOfRange;
    return ReconstructLumaInter_AVS(coeffCursor, pSrcDst, srcDstStep, pNumCoeff, cbp, QP);
}

// All four modes are read whatever cbp holds, because uncoded blocks are predicted too. Mode
// values are not checked here; the kernel keeps their low three bits.
ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntra_AVS_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                int32_t srcDstStep, const int32_t* pIntraPredModes,
                                                                const int32_t* pNumCoeff, int32_t cbp, int32_t QP,
                                                                int32_t edgeFlags) {
    if (!coeffCursor || !pSrcDst || !*coeffCursor || !pIntraPredModes || !pNumCoeff) return StatusNullPointer;
    if (static_cast<uint32_t>(QP) > 63) return StatusOutOfRange;
    return ReconstructLumaIntra_AVS(coeffCursor, pSrcDst, srcDstStep, pIntraPredModes, pNumCoeff, cbp, QP, edgeFlags);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructChromaInter_AVS_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDstU,
                                                                  uint8_t* pSrcDstV, int32_t srcDstStep,
                                                                  const int32_t* pNumCoeff, int32_t cbp,
                                                                  int32_t chromaQP) {
    if (!coeffCursor || !pSrcDstU || !pSrcDstV || !*coeffCursor || !pNumCoeff) return StatusNullPointer;
    // The bound is tighter than for luma: 52 is refused here but accepted by the luma exports.
    if (static_cast<uint32_t>(chromaQP) > 51) return StatusOutOfRange;
    return ReconstructChromaInter_AVS(coeffCursor, pSrcDstU, pSrcDstV, srcDstStep, pNumCoeff, cbp, chromaQP);
}

// predMode needs no range check because the kernel keeps its low two bits, so 5 selects the same
// predictor as 1.
ZVOPIX_EXPORT StatusCode zvoiReconstructChromaIntra_AVS_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDstU,
                                                                  uint8_t* pSrcDstV, int32_t srcDstStep,
                                                                  int32_t predMode, const int32_t* pNumCoeff,
                                                                  int32_t cbp, int32_t chromaQP, int32_t edgeFlags) {
    if (!coeffCursor || !pSrcDstU || !pSrcDstV || !*coeffCursor || !pNumCoeff) return StatusNullPointer;
    if (static_cast<uint32_t>(chromaQP) > 51) return StatusOutOfRange;
    return ReconstructChromaIntra_AVS(coeffCursor, pSrcDstU, pSrcDstV, srcDstStep, predMode, pNumCoeff, cbp,
                                      chromaQP, edgeFlags);
}
