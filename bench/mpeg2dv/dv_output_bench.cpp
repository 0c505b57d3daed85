// The DV output conversions at full and half size against the reference model.
#include "bench/mpeg2dv/dv_output_bench.h"

namespace {

const bool kRegistered = [] {
    zvopix::bench::RegisterDvOutRows(zvopix::test::DvOutputRows());
    return true;
}();

}  // namespace
