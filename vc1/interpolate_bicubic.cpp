// The VC-1 bicubic interpolation export: the record and its two pointers, the
// block size, the fractions and the rounding control, then the kernel of the
// slot, tail-called with the record.
#include "vc1/interpolate_bicubic.h"

#include "zvopix/vc1.h"

#if defined(__i386__)
static_assert(sizeof(InterpBlockRecord_VC1) == 36);
#endif

ZVOPIX_EXPORT StatusCode zvoiInterpolateQPBicubic_VC1_8u_C1R(const InterpBlockRecord_VC1* record) {
    if (!record || !record->src || !record->dst) return StatusNullPointer;
    const int32_t w = record->width, h = record->height;
    if (!((w == 8 && h == 8) || (w == 16 && (h == 8 || h == 16)))) return StatusBadSize;
    if (static_cast<uint32_t>(record->dx) > 3 || static_cast<uint32_t>(record->dy) > 3 ||
        static_cast<uint32_t>(record->roundControl) > 1)
        return StatusBadArgument;
    const int32_t slot = 4 * ((w >> 4) + (h >> 4)) + (record->dx == 0) + 2 * (record->dy == 0);
    return zvopix::BicubicKernelTable_VC1[slot](record);
}
