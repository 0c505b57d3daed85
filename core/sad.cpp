// SAD and SSD of whole blocks against a reference at a full or half-sample
// position: the nine exports over the tables of core/sad.h.
#include "core/sad.h"

#include "zvopix/core.h"

using namespace zvopix;

// Steps are in bytes. A row is 32 bytes, measured as two 16-byte columns, and the largest sum, 256
// * 65535, fits the signed result.
ZVOPIX_EXPORT StatusCode zvoiSAD16x16_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pRef,
                                                 int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    if (!pSrc || !pRef || !pSAD) return StatusNullPointer;
    // The slot comes from bits 2-3 of halfCode alone, so codes 4 and 5 pick the same kernel and no
    // code needs refusing.
    return TailDispatch<SAD16x16Kernels_16u>(HalfSampleMetricSlot(halfCode), pSrc, srcStep, pRef, refStep, pSAD);
}

// Each row fills one register. The current block is read with aligned loads when both pSrc and
// srcStep are multiples of 16; the reference never needs alignment.
ZVOPIX_EXPORT StatusCode zvoiSAD16x16_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                            int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    if (!pSrc || !pRef || !pSAD) return StatusNullPointer;
    return TailDispatch<SAD16x16Kernels_8u>(HalfSampleMetricSlot(halfCode), pSrc, srcStep, pRef, refStep, pSAD);
}

ZVOPIX_EXPORT StatusCode zvoiSAD16x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                               int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    // The kernels check nothing themselves, so null pointers have to be stopped here.
    if (!pSrc || !pRef || !pSAD) return StatusNullPointer;
    return TailDispatch<SAD16x8Kernels_8u>(HalfSampleMetricSlot(halfCode), pSrc, srcStep, pRef, refStep, pSAD);
}

// Eight 16-bit samples fill a register, so this size also has the aligned path for the current
// block.
ZVOPIX_EXPORT StatusCode zvoiSAD8x8_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pRef,
                                               int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    if (!pSrc || !pRef || !pSAD) return StatusNullPointer;
    return TailDispatch<SAD8x8Kernels_16u>(HalfSampleMetricSlot(halfCode), pSrc, srcStep, pRef, refStep, pSAD);
}

// Rows of 8 bytes are joined in pairs, so the block is measured in four steps.
ZVOPIX_EXPORT StatusCode zvoiSAD8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                              int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    if (!pSrc || !pRef || !pSAD) return StatusNullPointer;
    return TailDispatch<SAD8x8Kernels_8u>(HalfSampleMetricSlot(halfCode), pSrc, srcStep, pRef, refStep, pSAD);
}

// Two 8-byte rows form a group, two groups the block. A 32-bit build widens the differences
// instead of biasing them, which avoids loading constants.
ZVOPIX_EXPORT StatusCode zvoiSAD4x4_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pRef,
                                               int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    if (!pSrc || !pRef || !pSAD) return StatusNullPointer;
    return TailDispatch<SAD4x4Kernels_16u>(HalfSampleMetricSlot(halfCode), pSrc, srcStep, pRef, refStep, pSAD);
}

ZVOPIX_EXPORT StatusCode zvoiSAD4x4_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                          int32_t refStep, int32_t* pSAD, [[maybe_unused]] int32_t halfCode) {
    if (!pSrc || !pRef || !pSAD) return StatusNullPointer;
    // halfCode has no effect here: the kernel is fixed to the full-sample position, and the 16
    // samples form a single row group.
    return SADBlock4x4_8u(pSrc, srcStep, pRef, refStep, pSAD);
}

// The largest sum, 64 * 255 * 255 = 4161600, fits the signed result.
ZVOPIX_EXPORT StatusCode zvoiSSD8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                              int32_t refStep, int32_t* pSSD, int32_t halfCode) {
    if (!pSrc || !pRef || !pSSD) return StatusNullPointer;
    return TailDispatch<SSD8x8Kernels_8u>(HalfSampleMetricSlot(halfCode), pSrc, srcStep, pRef, refStep, pSSD);
}

// The reference must be readable beyond the block at half positions: a fifth row for vertical, a
// fifth column for horizontal, and 5x5 samples for both.
ZVOPIX_EXPORT StatusCode zvoiSSD4x4_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                              int32_t refStep, int32_t* pSSD, int32_t halfCode) {
    if (!pSrc || !pRef || !pSSD) return StatusNullPointer;
    return TailDispatch<SSD4x4Kernels_8u>(HalfSampleMetricSlot(halfCode), pSrc, srcStep, pRef, refStep, pSSD);
}
