// The residual exports over the kernel tables of core/get_diff.h.
#include "core/get_diff.h"

#include "zvopix/core.h"

namespace zvopix {
namespace {

ZVOPIX_INLINE StatusCode GetDiffOneRef(const DiffKernelTable& kernels, const uint8_t* cur, int32_t curPitch,
                                       const uint8_t* ref, int32_t refPitch, int16_t* diff, int32_t diffPitch,
                                       int16_t* pred, int32_t predPitch, int32_t halfCode, int32_t rounding) {
    if (!cur || !ref || !diff) return StatusNullPointer;
    return kernels[static_cast<size_t>((halfCode & 12) + (pred ? 1 : 0))](ref, refPitch, cur, curPitch, diff,
                                                                          diffPitch, pred, predPitch, rounding);
}

ZVOPIX_INLINE StatusCode GetDiffTwoRef(const DiffKernelBiTable& kernels, const uint8_t* cur, int32_t curPitch,
                                       const uint8_t* ref1, int32_t ref1Pitch, int32_t code1, const uint8_t* ref2,
                                       int32_t ref2Pitch, int32_t code2, int16_t* diff, int32_t diffPitch,
                                       int32_t rounding) {
    if (!cur || !ref1 || !ref2 || !diff) return StatusNullPointer;
    return kernels[static_cast<size_t>(((code1 & 12) >> 2) + (code2 & 12))](ref1, ref1Pitch, ref2, ref2Pitch, cur,
                                                                            curPitch, diff, diffPitch, rounding);
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiGetDiff16x16_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    return zvopix::GetDiffOneRef(zvopix::GetDiffKernels16x16, cur, curPitch, ref, refPitch, diff, diffPitch, pred,
                                 predPitch, halfCode, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff16x8_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    return zvopix::GetDiffOneRef(zvopix::GetDiffKernels16x8, cur, curPitch, ref, refPitch, diff, diffPitch, pred,
                                 predPitch, halfCode, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x16_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    return zvopix::GetDiffOneRef(zvopix::GetDiffKernels8x16, cur, curPitch, ref, refPitch, diff, diffPitch, pred,
                                 predPitch, halfCode, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x8_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    return zvopix::GetDiffOneRef(zvopix::GetDiffKernels8x8, cur, curPitch, ref, refPitch, diff, diffPitch, pred,
                                 predPitch, halfCode, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x4_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    return zvopix::GetDiffOneRef(zvopix::GetDiffKernels8x4, cur, curPitch, ref, refPitch, diff, diffPitch, pred,
                                 predPitch, halfCode, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff4x4_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    return zvopix::GetDiffOneRef(zvopix::GetDiffKernels4x4, cur, curPitch, ref, refPitch, diff, diffPitch, pred,
                                 predPitch, halfCode, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff16x16B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    return zvopix::GetDiffTwoRef(zvopix::GetDiffBKernels16x16, cur, curPitch, ref1, ref1Pitch, code1, ref2,
                                 ref2Pitch, code2, diff, diffPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff16x8B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    return zvopix::GetDiffTwoRef(zvopix::GetDiffBKernels16x8, cur, curPitch, ref1, ref1Pitch, code1, ref2,
                                 ref2Pitch, code2, diff, diffPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x16B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    return zvopix::GetDiffTwoRef(zvopix::GetDiffBKernels8x16, cur, curPitch, ref1, ref1Pitch, code1, ref2,
                                 ref2Pitch, code2, diff, diffPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x8B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    return zvopix::GetDiffTwoRef(zvopix::GetDiffBKernels8x8, cur, curPitch, ref1, ref1Pitch, code1, ref2,
                                 ref2Pitch, code2, diff, diffPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x4B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    return zvopix::GetDiffTwoRef(zvopix::GetDiffBKernels8x4, cur, curPitch, ref1, ref1Pitch, code1, ref2,
                                 ref2Pitch, code2, diff, diffPitch, rounding);
}
