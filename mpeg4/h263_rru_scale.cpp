// H.263 reduced-resolution update scaling: the two exports over their kernels.
#include "mpeg4/h263_rru_scale.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

// Guards the two scaling kernels against null pointers, the one error reported here; pitches count
// bytes and pass through unchecked.
ZVOPIX_EXPORT StatusCode zvoiUpsampleFour8x8_H263_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                          int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return UpsampleFour8x8_H263_16s(src, srcPitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiDownsampleFour16x16_H263_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                              int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    // The sum wraps at 16 bits: four samples of 10000 add to -25536, and the stored mean is -6384.
    return DownsampleFour16x16_H263_16s(src, srcPitch, dst, dstPitch);
}
