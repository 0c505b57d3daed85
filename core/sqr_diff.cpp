// Squared differences of a 16x16 block against one or two half-sample
// references, and the 8x8 difference block with its SAD: the exports over the
// tables of core/sqr_diff.h.
#include "core/sqr_diff.h"

#include "zvopix/core.h"

using namespace zvopix;

// Null pointers are turned away before a kernel runs, so a failed check leaves the outputs
// unwritten. The squared-difference exports turn half-sample codes into a table slot and dispatch
// through it. The difference-block export has one kernel and calls it directly.
ZVOPIX_EXPORT StatusCode zvoiSqrDiff16x16_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                                int32_t refStep, int32_t halfCode, int32_t* pSqrDiff) {
    if (!pSrc || !pRef || !pSqrDiff) return StatusNullPointer;
    // Must precede SqrDiffSlot, which assumes a code of 0, 4, 8 or 12.
    if (!IsHalfSampleCode(halfCode)) return StatusBadArgument;
    return TailDispatch<SqrDiff16x16Kernels>(SqrDiffSlot(halfCode), pSrc, srcStep, pRef, refStep, pSqrDiff);
}

ZVOPIX_EXPORT StatusCode zvoiSqrDiff16x16B_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef1,
                                                 int32_t ref1Step, int32_t code1, const uint8_t* pRef2,
                                                 int32_t ref2Step, int32_t code2, int32_t* pSqrDiff) {
    if (!pSrc || !pRef1 || !pRef2 || !pSqrDiff) return StatusNullPointer;
    // Unlike the single-reference export, no code is rejected: bits 2-3 alone pick the slot. Codes
    // 8 and 4 give 4 * 2 + 1 = 9.
    return TailDispatch<SqrDiff16x16BKernels>(SqrDiffBSlot(code1, code2), pSrc, srcStep, pRef1, ref1Step, code1,
                                              pRef2, ref2Step, code2, pSqrDiff);
}

ZVOPIX_EXPORT StatusCode zvoiSubSAD8x8_8u16s_C1R(const uint8_t* pSrc1, int32_t src1Step, const uint8_t* pSrc2,
                                                 int32_t src2Step, int16_t* pDst, int32_t dstStep, int32_t* pSAD) {
    if (!pSrc1 || !pSrc2 || !pDst || !pSAD) return StatusNullPointer;
    return SubSadBlock8x8_8u16s(pSrc1, src1Step, pSrc2, src2Step, pDst, dstStep, pSAD);
}
