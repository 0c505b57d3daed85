// H.263 block-boundary and deblocking filters: the exports over their kernels.
#include "mpeg4/h263_filter.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

// Each export refuses a null pointer and filters in place through its kernel. srcDst is the first
// sample after the edge, so the samples before it must belong to the picture too: one row or
// column for the boundary blend, two for deblocking.
ZVOPIX_EXPORT StatusCode zvoiFilterBlockBoundaryHorEdge_H263_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch) {
    if (!srcDst) return StatusNullPointer;
    return FilterBlockBoundaryHorEdge_H263_8u(srcDst, srcDstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiFilterBlockBoundaryVerEdge_H263_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch) {
    if (!srcDst) return StatusNullPointer;
    return FilterBlockBoundaryVerEdge_H263_8u(srcDst, srcDstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblocking16x16HorEdge_H263_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch) {
    if (!srcDst) return StatusNullPointer;
    // The strength 0 has no effect, as the 16x16 kernels are built without the ramp.
    return FilterDeblocking16x16HorEdge_H263_8u(srcDst, srcDstPitch, 0);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblocking16x16VerEdge_H263_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch) {
    if (!srcDst) return StatusNullPointer;
    return FilterDeblocking16x16VerEdge_H263_8u(srcDst, srcDstPitch, 0);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblocking8x8HorEdge_H263_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch,
                                                                    int32_t qp) {
    if (!srcDst) return StatusNullPointer;
    if (qp < 1 || qp > 31) return StatusBadQuantiser;
    // The range check keeps the index inside the table. For qp 10 the strength is 5: a correction
    // of 7 shrinks to 7 - 2 * (7 - 5) = 3, and from 10 on it becomes 0.
    return FilterDeblocking8x8HorEdge_H263_8u(srcDst, srcDstPitch, H263StrengthTable[qp]);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblocking8x8VerEdge_H263_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch,
                                                                    int32_t qp) {
    if (!srcDst) return StatusNullPointer;
    if (qp < 1 || qp > 31) return StatusBadQuantiser;
    return FilterDeblocking8x8VerEdge_H263_8u(srcDst, srcDstPitch, H263StrengthTable[qp]);
}
