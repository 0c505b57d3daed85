// SAD and SSD of whole blocks against a reference at a full or half-sample
// position: the nine exports and their kernels.
#include "core/sad.h"

#include "zvopix/core.h"

namespace zvopix {
namespace {

// Writes the metric of one block; no checks, nothing else written.
template <class T>
using HalfSampleMetricKernel = StatusCode (*)(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch,
                                        int32_t* result);

template <class T, BlockMetric M, int W, int H, HalfSample P>
StatusCode HalfSampleMetricBlock(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch, int32_t* result) {
    *result = HalfSampleMetricSum<T, M, W, H, P>(cur, curPitch, ref, refPitch);
    return StatusOk;
}

using enum HalfSample;
constexpr BlockMetric kSad = BlockMetric::Sad;
constexpr BlockMetric kSsd = BlockMetric::Ssd;

inline constexpr auto SADBlock16x16_16u = &HalfSampleMetricBlock<uint16_t, kSad, 16, 16, Full>;
inline constexpr auto SADBlock16x16V_16u = &HalfSampleMetricBlock<uint16_t, kSad, 16, 16, Vertical>;
inline constexpr auto SADBlock16x16H_16u = &HalfSampleMetricBlock<uint16_t, kSad, 16, 16, Horizontal>;
inline constexpr auto SADBlock16x16HV_16u = &HalfSampleMetricBlock<uint16_t, kSad, 16, 16, Both>;

inline constexpr auto SADBlock16x16_8u = &HalfSampleMetricBlock<uint8_t, kSad, 16, 16, Full>;
inline constexpr auto SADBlock16x16V_8u = &HalfSampleMetricBlock<uint8_t, kSad, 16, 16, Vertical>;
inline constexpr auto SADBlock16x16H_8u = &HalfSampleMetricBlock<uint8_t, kSad, 16, 16, Horizontal>;
inline constexpr auto SADBlock16x16HV_8u = &HalfSampleMetricBlock<uint8_t, kSad, 16, 16, Both>;

inline constexpr auto SADBlock16x8_8u = &HalfSampleMetricBlock<uint8_t, kSad, 16, 8, Full>;
inline constexpr auto SADBlock16x8V_8u = &HalfSampleMetricBlock<uint8_t, kSad, 16, 8, Vertical>;
inline constexpr auto SADBlock16x8H_8u = &HalfSampleMetricBlock<uint8_t, kSad, 16, 8, Horizontal>;
inline constexpr auto SADBlock16x8HV_8u = &HalfSampleMetricBlock<uint8_t, kSad, 16, 8, Both>;

inline constexpr auto SadBlock8x8_16u = &HalfSampleMetricBlock<uint16_t, kSad, 8, 8, Full>;
inline constexpr auto SadBlock8x8V_16u = &HalfSampleMetricBlock<uint16_t, kSad, 8, 8, Vertical>;
inline constexpr auto SadBlock8x8H_16u = &HalfSampleMetricBlock<uint16_t, kSad, 8, 8, Horizontal>;
inline constexpr auto SadBlock8x8HV_16u = &HalfSampleMetricBlock<uint16_t, kSad, 8, 8, Both>;

inline constexpr auto SadBlock8x8_8u = &HalfSampleMetricBlock<uint8_t, kSad, 8, 8, Full>;
inline constexpr auto SadBlock8x8V_8u = &HalfSampleMetricBlock<uint8_t, kSad, 8, 8, Vertical>;
inline constexpr auto SadBlock8x8H_8u = &HalfSampleMetricBlock<uint8_t, kSad, 8, 8, Horizontal>;
inline constexpr auto SadBlock8x8HV_8u = &HalfSampleMetricBlock<uint8_t, kSad, 8, 8, Both>;

inline constexpr auto SADBlock4x4_16u = &HalfSampleMetricBlock<uint16_t, kSad, 4, 4, Full>;
inline constexpr auto SADBlock4x4V_16u = &HalfSampleMetricBlock<uint16_t, kSad, 4, 4, Vertical>;
inline constexpr auto SADBlock4x4H_16u = &HalfSampleMetricBlock<uint16_t, kSad, 4, 4, Horizontal>;
inline constexpr auto SADBlock4x4HV_16u = &HalfSampleMetricBlock<uint16_t, kSad, 4, 4, Both>;

inline constexpr auto SsdBlock8x8_8u = &HalfSampleMetricBlock<uint8_t, kSsd, 8, 8, Full>;
inline constexpr auto SsdBlock8x8V_8u = &HalfSampleMetricBlock<uint8_t, kSsd, 8, 8, Vertical>;
inline constexpr auto SsdBlock8x8H_8u = &HalfSampleMetricBlock<uint8_t, kSsd, 8, 8, Horizontal>;
inline constexpr auto SsdBlock8x8HV_8u = &HalfSampleMetricBlock<uint8_t, kSsd, 8, 8, Both>;

inline constexpr auto SsdBlock4x4_8u = &HalfSampleMetricBlock<uint8_t, kSsd, 4, 4, Full>;
inline constexpr auto SsdBlock4x4V_8u = &HalfSampleMetricBlock<uint8_t, kSsd, 4, 4, Vertical>;
inline constexpr auto SsdBlock4x4H_8u = &HalfSampleMetricBlock<uint8_t, kSsd, 4, 4, Horizontal>;
inline constexpr auto SsdBlock4x4HV_8u = &HalfSampleMetricBlock<uint8_t, kSsd, 4, 4, Both>;

// The 4x4 8-bit SAD has no table: it always measures at the full-sample position
// and returns the sum.
inline constexpr auto SadBlock4x4_8u = &HalfSampleMetricSum<uint8_t, kSad, 4, 4, Full>;

// One table per export, slots in HalfSampleCode order: full, vertical,
// horizontal, both.
struct HalfSampleMetricKernels {
    static constexpr HalfSampleMetricKernel<uint16_t> SAD16x16_16u[4] = {
        SADBlock16x16_16u, SADBlock16x16V_16u, SADBlock16x16H_16u, SADBlock16x16HV_16u};
    static constexpr HalfSampleMetricKernel<uint8_t> SAD16x16_8u[4] = {
        SADBlock16x16_8u, SADBlock16x16V_8u, SADBlock16x16H_8u, SADBlock16x16HV_8u};
    static constexpr HalfSampleMetricKernel<uint8_t> SAD16x8_8u[4] = {
        SADBlock16x8_8u, SADBlock16x8V_8u, SADBlock16x8H_8u, SADBlock16x8HV_8u};
    static constexpr HalfSampleMetricKernel<uint16_t> SAD8x8_16u[4] = {
        SadBlock8x8_16u, SadBlock8x8V_16u, SadBlock8x8H_16u, SadBlock8x8HV_16u};
    static constexpr HalfSampleMetricKernel<uint8_t> SAD8x8_8u[4] = {
        SadBlock8x8_8u, SadBlock8x8V_8u, SadBlock8x8H_8u, SadBlock8x8HV_8u};
    static constexpr HalfSampleMetricKernel<uint16_t> SAD4x4_16u[4] = {
        SADBlock4x4_16u, SADBlock4x4V_16u, SADBlock4x4H_16u, SADBlock4x4HV_16u};
    static constexpr HalfSampleMetricKernel<uint8_t> SSD8x8_8u[4] = {
        SsdBlock8x8_8u, SsdBlock8x8V_8u, SsdBlock8x8H_8u, SsdBlock8x8HV_8u};
    static constexpr HalfSampleMetricKernel<uint8_t> SSD4x4_8u[4] = {
        SsdBlock4x4_8u, SsdBlock4x4V_8u, SsdBlock4x4H_8u, SsdBlock4x4HV_8u};
};

// Checks the pointers in argument order, then runs the kernel of the code's slot.
template <class T>
ZVOPIX_INLINE StatusCode MeasureAtHalfSample(const HalfSampleMetricKernel<T> (&kernels)[4], const T* pSrc,
                                             int32_t srcStep, const T* pRef, int32_t refStep, int32_t* pResult,
                                             int32_t halfCode) {
    if (!pSrc || !pRef || !pResult) return StatusNullPointer;
    return kernels[HalfCodeIndex(halfCode)](pSrc, srcStep, pRef, refStep, pResult);
}

}  // namespace
}  // namespace zvopix

using zvopix::HalfSampleMetricKernels;
using zvopix::MeasureAtHalfSample;

ZVOPIX_EXPORT StatusCode zvoiSAD16x16_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pRef,
                                                 int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    return MeasureAtHalfSample(HalfSampleMetricKernels::SAD16x16_16u, pSrc, srcStep, pRef, refStep, pSAD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSAD16x16_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                            int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    return MeasureAtHalfSample(HalfSampleMetricKernels::SAD16x16_8u, pSrc, srcStep, pRef, refStep, pSAD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSAD16x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                               int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    return MeasureAtHalfSample(HalfSampleMetricKernels::SAD16x8_8u, pSrc, srcStep, pRef, refStep, pSAD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSAD8x8_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pRef,
                                               int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    return MeasureAtHalfSample(HalfSampleMetricKernels::SAD8x8_16u, pSrc, srcStep, pRef, refStep, pSAD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSAD8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                              int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    return MeasureAtHalfSample(HalfSampleMetricKernels::SAD8x8_8u, pSrc, srcStep, pRef, refStep, pSAD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSAD4x4_16u32s_C1R(const uint16_t* pSrc, int32_t srcStep, const uint16_t* pRef,
                                               int32_t refStep, int32_t* pSAD, int32_t halfCode) {
    return MeasureAtHalfSample(HalfSampleMetricKernels::SAD4x4_16u, pSrc, srcStep, pRef, refStep, pSAD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSAD4x4_8u32s(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                          int32_t refStep, int32_t* pSAD, [[maybe_unused]] int32_t halfCode) {
    if (!pSrc || !pRef || !pSAD) return StatusNullPointer;
    *pSAD = zvopix::SadBlock4x4_8u(pSrc, srcStep, pRef, refStep);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiSSD8x8_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                              int32_t refStep, int32_t* pSSD, int32_t halfCode) {
    return MeasureAtHalfSample(HalfSampleMetricKernels::SSD8x8_8u, pSrc, srcStep, pRef, refStep, pSSD, halfCode);
}

ZVOPIX_EXPORT StatusCode zvoiSSD4x4_8u32s_C1R(const uint8_t* pSrc, int32_t srcStep, const uint8_t* pRef,
                                              int32_t refStep, int32_t* pSSD, int32_t halfCode) {
    return MeasureAtHalfSample(HalfSampleMetricKernels::SSD4x4_8u, pSrc, srcStep, pRef, refStep, pSSD, halfCode);
}
