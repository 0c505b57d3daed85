// The H.261 loop filter through its export against the scalar model.
#include "bench/mpeg4/mpeg4_filter_operands.h"
#include "tests/support/ref_mpeg4_filters.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

const bool kRegistered = [] {
    BlockOperands& ops = FilterOperands();
    RegisterCall("FilterH261", "ref", test::RefFilterH261, ops.a(), ops.kPitch, ops.dst, ops.kPitch);
    RegisterCall("FilterH261", "simd", zvoiFilter8x8_H261_8u_C1R, ops.a(), ops.kPitch, ops.dst, ops.kPitch);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
