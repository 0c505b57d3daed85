// Overlapped block motion compensation: the exports over the OBMC kernels.
#include "mpeg4/mpeg4_obmc.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

namespace zvopix {
namespace {

// src, dst, then the five vectors in argument order.
ZVOPIX_INLINE bool AnyNull(const MotionVector16* a, const MotionVector16* b, const MotionVector16* c,
                           const MotionVector16* d, const MotionVector16* e) {
    // Overlap compares each neighbour with mvCur, so all five are read. Passing mvCur again for a
    // neighbour makes that half come from the block's own prediction.
    return !a || !b || !c || !d || !e;
}

}  // namespace
}  // namespace zvopix

// Vectors split by shift and mask, which also holds for negatives: dx -3 is -2 whole samples plus
// a half. The predictions are formed in local buffers, and dst is written only by the final blend.
ZVOPIX_EXPORT StatusCode zvoiOBMC8x8HP_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                    int32_t dstPitch, const MotionVector16* mvCur,
                                                    const MotionVector16* mvLeft, const MotionVector16* mvRight,
                                                    const MotionVector16* mvAbove, const MotionVector16* mvBelow,
                                                    int32_t rounding) {
    if (!src || !dst || AnyNull(mvCur, mvLeft, mvRight, mvAbove, mvBelow)) return StatusNullPointer;
    return OBMC8x8HP_8u(src, srcPitch, dst, dstPitch, mvCur, mvLeft, mvRight, mvAbove, mvBelow, rounding);
}

// Here a neighbour's vector governs a half 8 samples deep, and weights are looked up at halved
// coordinates: column 5, row 2 uses column 2, row 1, with 5 for own, 2 for above and 1 for left,
// which sum to 8.
ZVOPIX_EXPORT StatusCode zvoiOBMC16x16HP_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                      int32_t dstPitch, const MotionVector16* mvCur,
                                                      const MotionVector16* mvLeft, const MotionVector16* mvRight,
                                                      const MotionVector16* mvAbove,
                                                      const MotionVector16* mvBelow, int32_t rounding) {
    if (!src || !dst || AnyNull(mvCur, mvLeft, mvRight, mvAbove, mvBelow)) return StatusNullPointer;
    return OBMC16x16HP_8u(src, srcPitch, dst, dstPitch, mvCur, mvLeft, mvRight, mvAbove, mvBelow, rounding);
}

// Quarter-sample vectors split by 4: dx -5 is -2 whole samples plus three quarters. Each neighbour
// whose vector differs costs a whole 8x8 prediction, of which half is kept.
ZVOPIX_EXPORT StatusCode zvoiOBMC8x8QP_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                    int32_t dstPitch, const MotionVector16* mvCur,
                                                    const MotionVector16* mvLeft, const MotionVector16* mvRight,
                                                    const MotionVector16* mvAbove, const MotionVector16* mvBelow,
                                                    int32_t rounding) {
    if (!src || !dst || AnyNull(mvCur, mvLeft, mvRight, mvAbove, mvBelow)) return StatusNullPointer;
    return OBMC8x8QP_8u(src, srcPitch, dst, dstPitch, mvCur, mvLeft, mvRight, mvAbove, mvBelow, rounding);
}
