// The sub-block SADs: the representative rows of
// tests/support/sub_block_sad_rows.h, each kernel against its scalar model, on
// the plane of the SAD benchmarks.
#include "bench/core/metric_operands.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "tests/support/sub_block_sad_rows.h"

namespace zvopix::bench {
namespace {

template <class T>
void RunSubBlocks(benchmark::State& state, const test::SubBlockSadRow<T>& row, bool useRef) {
    static const SadPlane<T> plane;
    static SubBlockSadEntry<T> entries[16];
    const int32_t pitch = plane.kPitch;
    if (useRef) TimeCalls(state, row.ref, plane.cur(), pitch, plane.ref(), pitch, row.param.sub, +entries);
    else TimeCalls(state, row.fn, plane.cur(), pitch, plane.ref(), pitch, +entries);
}

const bool kRegistered = [] {
    RegisterRows(test::SubBlockSadRows8u(), RunSubBlocks<uint8_t>);
    RegisterRows(test::SubBlockSadRows16u(), RunSubBlocks<uint16_t>);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
