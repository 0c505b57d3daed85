// DV and DV100 inverse quantisation and weighting exports: the aligned path
// when every pointer is on a 16-byte boundary, the same results otherwise.
#include "mpeg2dv/dv_quant_inv.h"

#include "zvopix/mpeg2dv.h"

// Scales 64 coefficients in place. For example, c 1000 with table entry 2000 gives 2000000 >> 16 =
// 30, then 30 * 4 = 120.
ZVOPIX_EXPORT StatusCode zvoiQuantInv_DV_16s_C1I(int16_t* srcDst, const int16_t* quantTable) {
    using namespace zvopix;
    if (!srcDst || !quantTable) return StatusNullPointer;
    // Aligned loads can fault off a 16-byte boundary, so one unaligned pointer is enough to send
    // the whole block down the other path.
    if (Aligned16(srcDst) && Aligned16(quantTable)) return QuantInvDv<true>(srcDst, quantTable);
    return QuantInvDv<false>(srcDst, quantTable);
}

ZVOPIX_EXPORT StatusCode zvoiQuantWeightBlockInv_DV_16s_C1I(int16_t* srcDst, const int16_t* quantTable,
                                                            const int16_t* weights) {
    using namespace zvopix;
    // The weights are required here; there is no flat default.
    if (!srcDst || !quantTable || !weights) return StatusNullPointer;
    if (Aligned16(srcDst) && Aligned16(quantTable) && Aligned16(weights))
        return QuantWeightBlockInvDv<true>(srcDst, quantTable, weights);
    return QuantWeightBlockInvDv<false>(srcDst, quantTable, weights);
}

// The first coefficient skips both quant and weight and is just c >> 5. For the others, c 640,
// quant 4 and weight 16 give 10 * 4 * 16 >> 5 = 20.
ZVOPIX_EXPORT StatusCode zvoiQuantWeightBlockInv_DV100_16s_C1I(int16_t* srcDst, const int16_t* weights,
                                                               int32_t quant) {
    using namespace zvopix;
    if (!srcDst || !weights) return StatusNullPointer;
    // Only the low 16 bits of quant take part in the product.
    if (Aligned16(srcDst) && Aligned16(weights)) return QuantWeightBlockInvDv100<true>(srcDst, weights, quant);
    return QuantWeightBlockInvDv100<false>(srcDst, weights, quant);
}
