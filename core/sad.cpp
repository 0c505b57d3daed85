// SAD and SSD of whole blocks against a reference at a full or half-sample
// position: the nine exports and their kernels.
#include "core/sad.h"

#include "zvopix/core.h"

namespace zvopix {
namespace {

// Checks the pointers in argument order, then runs the kernel of the code's slot.
template <class T>
ZVOPIX_INLINE StatusCode MeasureAtHalfSample(const std::array<HalfSampleMetricKernel<T>, 4>& kernels, const T* pSrc,
                                             int32_t srcStep, const T* pRef, int32_t refStep, int32_t* pResult,
                                             int32_t halfCode) {
    if (!pSrc || !pRef || !pResult) return StatusNullPointer;
    return kernels[HalfCodeIndex(halfCode)](pSrc, srcStep, pRef, refStep, pResult);
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiSAD16x16_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pRef,
                                                 int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    return MeasureAtHalfSample(SAD16x16Kernels_16u, pSrc, srcStep, pRef, refStep, pSAD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSAD16x16_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                            int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    return MeasureAtHalfSample(SAD16x16Kernels_8u, pSrc, srcStep, pRef, refStep, pSAD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSAD16x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                               int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    return MeasureAtHalfSample(SAD16x8Kernels_8u, pSrc, srcStep, pRef, refStep, pSAD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSAD8x8_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pRef,
                                               int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    return MeasureAtHalfSample(SAD8x8Kernels_16u, pSrc, srcStep, pRef, refStep, pSAD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSAD8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                              int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    return MeasureAtHalfSample(SAD8x8Kernels_8u, pSrc, srcStep, pRef, refStep, pSAD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSAD4x4_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pRef,
                                               int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    return MeasureAtHalfSample(SAD4x4Kernels_16u, pSrc, srcStep, pRef, refStep, pSAD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSAD4x4_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                          int32_t refStep, int32_t* pSAD, [[maybe_unused]] int32_t halfCode) {
    if (!pSrc || !pRef || !pSAD) return StatusNullPointer;
    *pSAD = zvopix::SadBlock4x4_8u(pSrc, srcStep, pRef, refStep);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiSSD8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                              int32_t refStep, int32_t* pSSD, int32_t halfCode) {
    return MeasureAtHalfSample(SSD8x8Kernels_8u, pSrc, srcStep, pRef, refStep, pSSD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSSD4x4_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                              int32_t refStep, int32_t* pSSD, int32_t halfCode) {
    return MeasureAtHalfSample(SSD4x4Kernels_8u, pSrc, srcStep, pRef, refStep, pSSD, halfCode);
}
