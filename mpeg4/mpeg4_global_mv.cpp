// The global motion vector: the export over its kernel.
#include "mpeg4/mpeg4_global_mv.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

// Checks the pointers and the warp record, then has CalcGlobalMV_MPEG4 store the macroblock's
// vector in mv.
ZVOPIX_EXPORT StatusCode zvoiCalcGlobalMV_MPEG4(int32_t xOffset, int32_t yOffset, MotionVector16* mv,
                                                const void* record) {
    if (!record || !mv) return StatusNullPointer;
    const SpriteWarpRecord& r = *WarpRecordAt(record);
    if (r.tag != kWarpRecordTag) return StatusRecordMismatch;
    // Zero points pass as well and give the vector (0, 0).
    if (r.numPoints < 0 || r.numPoints > 4) return StatusRecordMismatch;
    return CalcGlobalMV_MPEG4(xOffset, yOffset, mv, r);
}
