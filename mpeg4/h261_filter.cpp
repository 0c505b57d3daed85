// H.261 loop filter: the export over its kernel.
#include "mpeg4/h261_filter.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiFilter8x8_H261_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                   int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return Filter8x8_H261_8u(src, srcPitch, dst, dstPitch);
}
