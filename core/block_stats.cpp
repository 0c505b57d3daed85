// Block statistics: the exports over the kernels and tables of
// core/block_stats.h.
#include "core/block_stats.h"

#include "zvopix/core.h"

using namespace zvopix;

// Puts argument checks in front of the block-statistics kernels and exports them under C names. A
// null pointer ends the call before a kernel runs; steps are passed on unchecked. The two
// difference exports also validate a half-sample code and use it to choose a kernel from a table,
// while the others call one fixed kernel.
ZVOPIX_EXPORT StatusCode zvoiVarSum8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, int32_t* pVar,
                                                 int32_t* pSum) {
    if (!pSrc || !pVar || !pSum) return StatusNullPointer;
    return VarSumBlock8x8_8u(pSrc, srcStep, pVar, pSum);
}
// A second name for the function above, so both write the same values through pVar and pSum. The
// alias attribute needs its target defined in this translation unit, and copy carries over the
// target's attributes.
ZVOPIX_EXPORT StatusCode zvoiVarMean8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, int32_t* pVar,
                                                  int32_t* pSum)
    __attribute__((alias("zvoiVarSum8x8_8u32s_C1R"), copy(zvoiVarSum8x8_8u32s_C1R)));

ZVOPIX_EXPORT StatusCode zvoiVarSum8x8_16s32s_C1R(const int16_t* pSrc, int32_t srcStep, int32_t* pVar,
                                                  int32_t* pSum) {
    if (!pSrc || !pVar || !pSum) return StatusNullPointer;
    return VarSumBlock8x8_16s(pSrc, srcStep, pVar, pSum);
}
// As with the 8-bit pair, changing the body of the 16-bit sum export changes this name too.
ZVOPIX_EXPORT StatusCode zvoiVarMean8x8_16s32s_C1R(const int16_t* pSrc, int32_t srcStep, int32_t* pVar,
                                                   int32_t* pSum)
    __attribute__((alias("zvoiVarSum8x8_16s32s_C1R"), copy(zvoiVarSum8x8_16s32s_C1R)));

ZVOPIX_EXPORT StatusCode zvoiVarMeanDiff16x16_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                                        int32_t refStep, const int32_t* pSrcSum, int32_t* pVar,
                                                        int32_t* pMean, int32_t halfCode) {
    if (!pSrc || !pRef || !pSrcSum || !pVar || !pMean) return StatusNullPointer;
    // The code must be accepted before it becomes a slot, because TailDispatch indexes the table
    // without a bounds check. With both a null pointer and a bad code, the null pointer is
    // reported.
    if (!IsHalfSampleCode(halfCode)) return StatusBadArgument;
    return TailDispatch<VarMeanDiff16x16Kernels>(VarMeanDiffSlot(halfCode), pSrc, srcStep, pRef, refStep, pSrcSum,
                                                 pVar, pMean);
}

ZVOPIX_EXPORT StatusCode zvoiVarMeanDiff16x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                                       int32_t refStep, const int32_t* pSrcSum, int32_t* pVar,
                                                       int32_t* pMean, int32_t halfCode) {
    if (!pSrc || !pRef || !pSrcSum || !pVar || !pMean) return StatusNullPointer;
    if (!IsHalfSampleCode(halfCode)) return StatusBadArgument;
    // The kernel never receives halfCode; the slot chosen in the 16x8 table already carries it.
    return TailDispatch<VarMeanDiff16x8Kernels>(VarMeanDiffSlot(halfCode), pSrc, srcStep, pRef, refStep, pSrcSum,
                                                pVar, pMean);
}

ZVOPIX_EXPORT StatusCode zvoiVariance16x16_8u32s(const uint8_t* pSrc, int32_t srcStep, int32_t* pVar) {
    // With no sum output here, pVar is the one result pointer to test.
    if (!pSrc || !pVar) return StatusNullPointer;
    return VarianceBlock16x16_8u(pSrc, srcStep, pVar);
}

ZVOPIX_EXPORT StatusCode zvoiMeanAbsDev16x16_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, int32_t* pDst) {
    if (!pSrc || !pDst) return StatusNullPointer;
    return MeanAbsDevBlock16x16_8u32s(pSrc, srcStep, pDst);
}

ZVOPIX_EXPORT StatusCode zvoiMeanAbsDev8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, int32_t* pDst) {
    if (!pSrc || !pDst) return StatusNullPointer;
    return MeanAbsDevBlock8x8_8u32s(pSrc, srcStep, pDst);
}
