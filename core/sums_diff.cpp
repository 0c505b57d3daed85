// Sums of the differences between a block and its prediction over each 4x4
// block: the exports over the kernels of core/sums_diff.h.
#include "core/sums_diff.h"

#include "zvopix/core.h"

using namespace zvopix;

// Sums are 32 bits wide because sixteen wrapped 16-bit differences can reach 16 * 32768 = 524288
// in magnitude. A source of 65535 against a prediction of 0 counts as -1.
ZVOPIX_EXPORT StatusCode zvoiSumsDiff16x16Blocks4x4_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep,
                                                               const uint16_t* pPred, int32_t predStep,
                                                               int32_t* pSums, int16_t* pDiff) {
    // pDiff is left out of the test because null is a valid request for the sums alone.
    if (!pSrc || !pPred || !pSums) return StatusNullPointer;
    // The kernel branches on pDiff itself, so no table slot is chosen here.
    return SumsDiff16x16Blocks4x4_16u32s(pSrc, srcStep, pPred, predStep, pSums, pDiff);
}

// Writes four sums in raster order and, when pDiff is given, 64 differences, 16 per block.
ZVOPIX_EXPORT StatusCode zvoiSumsDiff8x8Blocks4x4_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep,
                                                             const uint16_t* pPred, int32_t predStep,
                                                             int32_t* pSums, int16_t* pDiff) {
    if (!pSrc || !pPred || !pSums) return StatusNullPointer;
    return SumsDiff8x8Blocks4x4_16u32s(pSrc, srcStep, pPred, predStep, pSums, pDiff);
}

// 16-bit sums suffice, since sixteen 8-bit differences reach at most 16 * 255 = 4080.
ZVOPIX_EXPORT StatusCode zvoiSumsDiff16x16Blocks4x4_8u16s_C1(const uint8_t* pSrc, int32_t srcStep,
                                                             const uint8_t* pPred, int32_t predStep,
                                                             int16_t* pSums, int16_t* pDiff) {
    if (!pSrc || !pPred || !pSums) return StatusNullPointer;
    // A null pDiff selects slot 0, whose kernel adds column pairs without storing single
    // differences.
    return TailDispatch<SumsDiff16x16Kernels_8u16s>(SumsDiffSlot(pDiff), pSrc, srcStep, pPred, predStep, pSums,
                                                    pDiff);
}

ZVOPIX_EXPORT StatusCode zvoiSumsDiff8x8Blocks4x4_8u16s_C1(const uint8_t* pSrc, int32_t srcStep,
                                                           const uint8_t* pPred, int32_t predStep,
                                                           int16_t* pSums, int16_t* pDiff) {
    if (!pSrc || !pPred || !pSums) return StatusNullPointer;
    return TailDispatch<SumsDiff8x8Kernels_8u16s>(SumsDiffSlot(pDiff), pSrc, srcStep, pPred, predStep, pSums,
                                                  pDiff);
}
