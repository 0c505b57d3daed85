// MPEG-4 deblocking post-filter: the exports over their kernels.
#include "mpeg4/mpeg4_deblock.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

// Checks the pointer, then that qp is 1..31, before filtering one 8-sample edge in place; srcDst
// is the first sample past the edge, so five samples before it must be readable.
ZVOPIX_EXPORT StatusCode zvoiFilterDeblocking8x8HorEdge_MPEG4_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch,
                                                                     int32_t qp, int32_t thr1, int32_t thr2) {
    if (!srcDst) return StatusNullPointer;
    if (qp < 1 || qp > 31) return StatusBadQuantiser;
    return FilterDeblocking8x8HorEdge_MPEG4_8u(srcDst, srcDstPitch, qp, thr1, thr2);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblocking8x8VerEdge_MPEG4_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch,
                                                                     int32_t qp, int32_t thr1, int32_t thr2) {
    if (!srcDst) return StatusNullPointer;
    if (qp < 1 || qp > 31) return StatusBadQuantiser;
    // Thresholds go through unchecked because the kernel clamps them, so thr2 = 12 acts as 10.
    return FilterDeblocking8x8VerEdge_MPEG4_8u(srcDst, srcDstPitch, qp, thr1, thr2);
}
