// The DV output conversions at a half, a quarter and an eighth of full size
// against the reference model.
#include "bench/mpeg2dv/dv_output_bench.h"

namespace {

const bool kRegistered = [] {
    zvopix::bench::RegisterDvOutRows(zvopix::test::DvOutputZoomRows());
    return true;
}();

}  // namespace
