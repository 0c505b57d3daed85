// The DV 2-4-8 inverse DCT to a reduced 4x4 block.
#include "mpeg2dv/dv_idct248_to4x4.h"

#include "zvopix/mpeg2dv.h"

ZVOPIX_EXPORT StatusCode zvoiDCT8x4x2To4x4Inv_DV_16s_C1I(int16_t* srcDst) {
    using namespace zvopix;
    if (!srcDst) return StatusNullPointer;
    return Aligned16(srcDst) ? DCT8x4x2To4x4Inv_DV<true>(srcDst) : DCT8x4x2To4x4Inv_DV<false>(srcDst);
}
