// The SADs of the 4x4 or 8x8 sub-blocks of a 16x16 block against a
// full-sample reference: the exports over the kernels of core/sub_block_sad.h.
#include "core/sub_block_sad.h"

#include "zvopix/core.h"

using namespace zvopix;

// One call fills pDstSAD in raster order, with 16 entries for 4x4 sub-blocks or 4 for 8x8, and the
// caller must provide that room. halfCode is accepted but never read, so the reference is always
// taken at full-sample position. After the null checks, the kernels for 8-bit samples choose
// aligned or unaligned loads themselves.
ZVOPIX_EXPORT StatusCode zvoiSAD16x16Blocks4x4_16u32u_C1R(const uint16_t* pSrc, int32_t srcStep,
                                                          const uint16_t* pRef, int32_t refStep, uint32_t* pDstSAD,
                                                          [[maybe_unused]] int32_t halfCode) {
    if (!pSrc || !pRef || !pDstSAD) return StatusNullPointer;
    return SADBlock16x16Sub4x4_16u32u(pSrc, srcStep, pRef, refStep, pDstSAD);
}

ZVOPIX_EXPORT StatusCode zvoiSAD16x16Blocks4x4_8u16u(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                                     int32_t refStep, uint16_t* pDstSAD,
                                                     [[maybe_unused]] int32_t halfCode) {
    if (!pSrc || !pRef || !pDstSAD) return StatusNullPointer;
    // A sub-block sums to at most 16 * 255 = 4080, so the kernel's signed 16-bit packing cannot
    // saturate.
    return SADBlock16x16Sub4x4_8u16u(pSrc, srcStep, pRef, refStep, pDstSAD);
}

ZVOPIX_EXPORT StatusCode zvoiSAD16x16Blocks8x8_16u32u_C1R(const uint16_t* pSrc, int32_t srcStep,
                                                          const uint16_t* pRef, int32_t refStep, uint32_t* pDstSAD,
                                                          [[maybe_unused]] int32_t halfCode) {
    if (!pSrc || !pRef || !pDstSAD) return StatusNullPointer;
    // Entries are 32-bit because a sub-block can reach 64 * 65535 = 4194240.
    return SADBlock16x16Sub8x8_16u32u(pSrc, srcStep, pRef, refStep, pDstSAD);
}

ZVOPIX_EXPORT StatusCode zvoiSAD16x16Blocks8x8_8u16u(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                                     int32_t refStep, uint16_t* pDstSAD,
                                                     [[maybe_unused]] int32_t halfCode) {
    if (!pSrc || !pRef || !pDstSAD) return StatusNullPointer;
    // Writes 8 bytes, four 16-bit sums; the largest, 64 * 255 = 16320, still fits the signed pack
    // limit of 32767.
    return SADBlock16x16Sub8x8_8u16u(pSrc, srcStep, pRef, refStep, pDstSAD);
}
