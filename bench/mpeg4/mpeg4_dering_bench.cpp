// The MPEG-4 deringing threshold and smoothing through their exports against
// the scalar models.
#include "bench/mpeg4/mpeg4_filter_operands.h"
#include "tests/support/ref_mpeg4_filters.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Registers model and export for the threshold step and the smoothing step, which are timed
// separately: the smoothing takes the constants 8 and 103, not the computed thresholds. Both read
// shared operands and write elsewhere.
const bool kRegistered = [] {
    FilterPlane& f = Filters();
    BlockOperands& ops = FilterOperands();
    const int32_t p = f.kPitch;
    static int32_t thresholds[6];
    // The second and third planes come from one buffer, the third eight bytes further on.
    RegisterCall("DeringingThreshold_MPEG4", "ref", test::RefDeringThresholds, ops.a(), ops.kPitch, ops.b(),
                 ops.kPitch, ops.b() + 8, ops.kPitch, thresholds);
    RegisterCall("DeringingThreshold_MPEG4", "simd", zvoiFilterDeringingThreshold_MPEG4_8u_P3R, ops.a(), ops.kPitch,
                 static_cast<const uint8_t*>(ops.b()), ops.kPitch, static_cast<const uint8_t*>(ops.b() + 8),
                 ops.kPitch, static_cast<int32_t*>(thresholds));
    // Row 4, column 4 leaves a margin of four samples above and to the left, and the 8x8 block
    // ends at row 11, before the step at row 16.
    const uint8_t* smooth = f.plane.data() + 4 * p + 4;
    RegisterCall("DeringingSmooth8x8_MPEG4", "ref", test::RefDeringSmooth, smooth, p, ops.dst, ops.kPitch,
                 int32_t{8}, int32_t{103});
    RegisterCall("DeringingSmooth8x8_MPEG4", "simd", zvoiFilterDeringingSmooth8x8_MPEG4_8u_C1R, smooth, p, ops.dst,
                 ops.kPitch, int32_t{8}, int32_t{103});
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
