// MPEG-4 deringing post-filter: the exports over their kernels.
#include "mpeg4/mpeg4_dering.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

// Derives six thresholds from a macroblock's luma and chroma planes, and smooths one 8x8 block
// against a threshold the caller passes in. Smoothing also reads a one-sample border around src,
// which must be readable.
ZVOPIX_EXPORT StatusCode zvoiFilterDeringingThreshold_MPEG4_8u_P3R(const uint8_t* srcY, int32_t srcYPitch,
                                                                  const uint8_t* srcCb, int32_t srcCbPitch,
                                                                  const uint8_t* srcCr, int32_t srcCrPitch,
                                                                  int32_t* thresholds) {
    if (!srcY || !srcCb || !srcCr || !thresholds) return StatusNullPointer;
    return FilterDeringingThreshold_MPEG4_8u(srcY, srcYPitch, srcCb, srcCbPitch, srcCr, srcCrPitch, thresholds);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeringingSmooth8x8_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch,
                                                                  uint8_t* dst, int32_t dstPitch, int32_t qp,
                                                                  int32_t threshold) {
    if (!src || !dst) return StatusNullPointer;
    if (qp < 1 || qp > 31) return StatusBadQuantiser;
    // The kernel limits each change to qp >> 1, which is 0 here, so smoothing would return the
    // samples unchanged; qp = 2 is the first to allow a change, of 1.
    if (qp == 1) return CopyBlock8x8_8u(src, srcPitch, dst, dstPitch);
    return FilterDeringingSmooth8x8_MPEG4_8u(src, srcPitch, dst, dstPitch, qp, threshold);
}
