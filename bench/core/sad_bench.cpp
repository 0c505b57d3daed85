// The SAD and SSD kernels at each position: the representative rows of
// tests/support/sad_rows.h, each kernel against its scalar model. The current
// block is 16-byte aligned, the reference one sample right and one row down
// from it in the same plane.
#include "bench/core/metric_operands.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "tests/support/sad_rows.h"

namespace zvopix::bench {
namespace {

template <class T>
void RunMetric(benchmark::State& state, const test::MetricRow<T>& row, bool useRef) {
    static const SadPlane<T> plane;
    static int32_t result;
    const int32_t pitch = plane.kPitch;
    if (useRef)
        TimeCalls(state, row.ref, plane.cur(), pitch, plane.ref(), pitch, row.shape.width, row.shape.height,
                  row.param.position);
    else
        TimeCalls(state, row.fn, plane.cur(), pitch, plane.ref(), pitch, &result);
}

const bool kRegistered = [] {
    RegisterRows(test::SadRows8u(), RunMetric<uint8_t>);
    RegisterRows(test::SadRows16u(), RunMetric<uint16_t>);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
