// The intra 4x4 prediction export.
#include "h264/intra/predict_intra_4x4.h"

ZVOPIX_EXPORT StatusCode zvoiPredictIntra_4x4_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcDstStep, uint32_t mode,
                                                          NeighbourAvailability availability) {
    if (!pSrcDst) return StatusNullPointer;
    if (mode > 8) return StatusOutOfRange;
    // The mask 0x63 leaves only the flag bits the kernels accept; a missing neighbour still gets a
    // written block and a warning.
    return zvopix::Intra4x4PredTable_8u[mode](pSrcDst, srcDstStep, availability & 0x63);
}
