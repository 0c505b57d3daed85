// The VC-1 bilinear interpolation export: the record and its two pointers, the
// block size, then the quarter kernel or half-sample copy of the masked
// fractions and rounding control.
#include "vc1/interpolate_bilinear.h"

#include "zvopix/vc1.h"

namespace {

using namespace zvopix;

ZVOPIX_INLINE StatusCode Predict(const InterpBlockRecord_VC1* r, const BilinearKernel_VC1* quarter,
                                 const CopyBlockKernel* half) {
    const int32_t dx = r->dx & 3, dy = r->dy & 3, rc = r->roundControl & 1;
    if ((dx | dy) & 1) return quarter[4 * dx + dy](r->src, r->srcPitch, r->dst, r->dstPitch, rc);
    return half[2 * dx + dy + rc](r->src, r->srcPitch, r->dst, r->dstPitch);
}

}  // namespace

ZVOPIX_EXPORT StatusCode zvoiInterpolateQPBilinear_VC1_8u_C1R(const InterpBlockRecord_VC1* record) {
    if (!record || !record->src || !record->dst) return StatusNullPointer;
    const int32_t w = record->width, h = record->height;
    if (w == 16 && h == 16) return Predict(record, BilinearQuarterKernels16x16_VC1.data(), BilinearHalfKernels16x16_VC1.data());
    if (w == 8 && h == 8) return Predict(record, BilinearQuarterKernels8x8_VC1.data(), BilinearHalfKernels8x8_VC1.data());
    if (w == 8 && h == 4) return Predict(record, BilinearQuarterKernels8x4_VC1.data(), BilinearHalfKernels8x4_VC1.data());
    if (w == 4 && h == 4) return Predict(record, BilinearQuarterKernels4x4_VC1.data(), BilinearHalfKernels4x4_VC1.data());
    return StatusBadSize;
}
