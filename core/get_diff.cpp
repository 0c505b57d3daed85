// The residual exports over the kernel tables of core/get_diff.h.
#include "core/get_diff.h"

#include "zvopix/core.h"

using namespace zvopix;

// Writes current minus prediction as 16-bit values and, when pred is given, the prediction too.
// All pitches count bytes, including those of the 16-bit planes, so tightly packed 16-sample diff
// rows need a pitch of 32, not 16.
ZVOPIX_EXPORT StatusCode zvoiGetDiff16x16_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    // pred is left out of the test because null is a valid request: it selects a kernel that
    // touches neither pred nor predPitch.
    if (!cur || !ref || !diff) return StatusNullPointer;
    // The kernels take the reference before the current block, the reverse of this signature; both
    // are byte pointers with a pitch, so a swap would compile and negate the residual. With
    // halfCode 8 and a pred, the slot is 8 + 1 = 9, which is position 9 >> 2 = 2 with prediction
    // output.
    return TailDispatch<GetDiffKernels16x16>(GetDiffSlot(halfCode, pred), ref, refPitch, cur, curPitch,
                                             diff, diffPitch, pred, predPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff16x8_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    if (!cur || !ref || !diff) return StatusNullPointer;
    // Masking halfCode with 12 keeps the slot at 13 or below, so stray bits in the code cannot
    // index past the 16 entries.
    return TailDispatch<GetDiffKernels16x8>(GetDiffSlot(halfCode, pred), ref, refPitch, cur, curPitch,
                                             diff, diffPitch, pred, predPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x16_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    if (!cur || !ref || !diff) return StatusNullPointer;
    // At width 8 the alignment of cur does not affect the path; diff and a written pred alone
    // decide it.
    return TailDispatch<GetDiffKernels8x16>(GetDiffSlot(halfCode, pred), ref, refPitch, cur, curPitch,
                                             diff, diffPitch, pred, predPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x8_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    if (!cur || !ref || !diff) return StatusNullPointer;
    // Rounding changes only ties: a two-sample average of 10 and 11 gives 11 with rounding 0 and
    // 10 with rounding 1, so a current sample of 100 leaves 89 or 90.
    return TailDispatch<GetDiffKernels8x8>(GetDiffSlot(halfCode, pred), ref, refPitch, cur, curPitch,
                                             diff, diffPitch, pred, predPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x4_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    if (!cur || !ref || !diff) return StatusNullPointer;
    return TailDispatch<GetDiffKernels8x4>(GetDiffSlot(halfCode, pred), ref, refPitch, cur, curPitch,
                                             diff, diffPitch, pred, predPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff4x4_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref,
        int32_t refPitch, int16_t* diff, int32_t diffPitch, int16_t* pred, int32_t predPitch, int32_t halfCode,
        int32_t rounding) {
    if (!cur || !ref || !diff) return StatusNullPointer;
    // Four-sample rows have no aligned variant, so a packed diff pitch of 8 costs nothing here.
    return TailDispatch<GetDiffKernels4x4>(GetDiffSlot(halfCode, pred), ref, refPitch, cur, curPitch,
                                             diff, diffPitch, pred, predPitch, rounding);
}

// Bidirectional form: the residual is taken against the average of two predictions, and there is
// no way to get that average back.
ZVOPIX_EXPORT StatusCode zvoiGetDiff16x16B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    // Both references are required; a block with one reference belongs to the single-reference
    // exports.
    if (!cur || !ref1 || !ref2 || !diff) return StatusNullPointer;
    // Code1 4 and code2 8 give slot 1 + 8 = 9: the first reference uses position 9 & 3 = 1, the
    // second 9 >> 2 = 2. Exchanging the codes without the references gives slot 6, another pair.
    return TailDispatch<GetDiffBKernels16x16>(GetDiffBSlot(code1, code2), ref1, ref1Pitch, ref2, ref2Pitch, cur, curPitch,
                                      diff, diffPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff16x8B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    if (!cur || !ref1 || !ref2 || !diff) return StatusNullPointer;
    // The one rounding value serves both interpolations but not the final average, where 10 and 11
    // give 11 even with rounding 1.
    return TailDispatch<GetDiffBKernels16x8>(GetDiffBSlot(code1, code2), ref1, ref1Pitch, ref2, ref2Pitch, cur, curPitch,
                                      diff, diffPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x16B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    if (!cur || !ref1 || !ref2 || !diff) return StatusNullPointer;
    // Only diff's address and pitch choose between aligned and unaligned stores; cur may have any
    // alignment, even in the 16-wide variants.
    return TailDispatch<GetDiffBKernels8x16>(GetDiffBSlot(code1, code2), ref1, ref1Pitch, ref2, ref2Pitch, cur, curPitch,
                                      diff, diffPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x8B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    if (!cur || !ref1 || !ref2 || !diff) return StatusNullPointer;
    return TailDispatch<GetDiffBKernels8x8>(GetDiffBSlot(code1, code2), ref1, ref1Pitch, ref2, ref2Pitch, cur, curPitch,
                                      diff, diffPitch, rounding);
}

ZVOPIX_EXPORT StatusCode zvoiGetDiff8x4B_8u16s_C1(const uint8_t* cur, int32_t curPitch, const uint8_t* ref1,
        int32_t ref1Pitch, int32_t code1, const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int16_t* diff,
        int32_t diffPitch, int32_t rounding) {
    if (!cur || !ref1 || !ref2 || !diff) return StatusNullPointer;
    // A packed diff pitch of 16 keeps every row aligned if the first one is.
    return TailDispatch<GetDiffBKernels8x4>(GetDiffBSlot(code1, code2), ref1, ref1Pitch, ref2, ref2Pitch, cur, curPitch,
                                      diff, diffPitch, rounding);
}
