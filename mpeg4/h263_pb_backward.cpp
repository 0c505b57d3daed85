// H.263 PB-frame backward prediction: the export over its four kernels.
#include "mpeg4/h263_pb_backward.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

// The half positions read past the region: horizontal halves one sample right of width, vertical
// halves one row below height, both kinds when combined. The source must be readable that far; the
// full position stays inside width x height.
ZVOPIX_EXPORT StatusCode zvoiAddBackPredPB_H263_8u_C1R(const uint8_t* src, int32_t srcPitch, int32_t width,
                                                       int32_t height, uint8_t* srcDst, int32_t srcDstPitch,
                                                       int32_t position) {
    if (!src || !srcDst) return StatusNullPointer;
    if (width < 1 || height < 1) return StatusBadSize;
    return TailDispatch<kAddBackPredPBKernels>(static_cast<uint32_t>(AxesIndex(position)), src, srcPitch, width,
                                               height, srcDst, srcDstPitch);
}
