// VC-1 range mapping of a 1920 x 1080 plane against its scalar model.
#include "bench/vc1/vc1_bench.h"
#include "tests/support/ref_vc1_loop_filters.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

const int kRegistered = [] {
    using namespace zvopix::test;
    const uint8_t* plane = Buffer<uint8_t>(1920 * 1080, 0, 255, 4);
    uint8_t* mapped = new uint8_t[1920 * 1080];
    RegisterCall("RangeMapping1920x1080_VC1/ref", RefRangeMap_VC1, plane, 1920, mapped, 1920, 1920, 1080, 5);
    RegisterCall("RangeMapping1920x1080_VC1/simd", zvoiRangeMapping_VC1_8u_C1R, plane, 1920, mapped, 1920,
                 RegionSize{1920, 1080}, 5);
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
