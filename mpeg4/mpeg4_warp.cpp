// Sprite and global motion compensation: the exports over their kernels.
#include "mpeg4/mpeg4_warp.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

namespace {

// Whether a buffer holds a record that Init built: its tag and 0..4 points.
ZVOPIX_INLINE bool RecordValid(const SpriteWarpRecord& r) {
    // The range check matters because WarpPlanes branches on 0, 1 and 4 points and treats whatever
    // remains as affine, so a stray count would be warped with the wrong fields.
    return r.tag == kWarpRecordTag && r.numPoints >= 0 && r.numPoints <= 4;
}

}  // namespace

ZVOPIX_EXPORT StatusCode zvoiWarpLuma_MPEG4_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                   int32_t dstPitch, const PlaneRect* dstRect, const void* record) {
    if (!record || !src || !dst || !dstRect) return StatusNullPointer;
    // The record sits at the next 16-byte boundary, so callers must pass the same buffer address
    // that Init received; a byte copy at another alignment would be read at the wrong offset.
    const SpriteWarpRecord* r = WarpRecordAt(record);
    if (!RecordValid(*r)) return StatusRecordMismatch;
    return WarpLuma_MPEG4(src, srcPitch, dst, dstPitch, dstRect, r);
}

ZVOPIX_EXPORT StatusCode zvoiWarpChroma_MPEG4_8u_P2R(const uint8_t* srcCb, int32_t srcCbPitch, const uint8_t* srcCr,
                                                     int32_t srcCrPitch, uint8_t* dstCb, int32_t dstCbPitch,
                                                     uint8_t* dstCr, int32_t dstCrPitch, const PlaneRect* dstRect,
                                                     const void* record) {
    if (!record || !srcCb || !dstCb || !srcCr || !dstCr || !dstRect) return StatusNullPointer;
    const SpriteWarpRecord* r = WarpRecordAt(record);
    if (!RecordValid(*r)) return StatusRecordMismatch;
    // An empty dstRect returns StatusOk without writing to either plane.
    return WarpChroma_MPEG4(srcCb, srcCbPitch, srcCr, srcCrPitch, dstCb, dstCbPitch, dstCr, dstCrPitch, dstRect, r);
}
