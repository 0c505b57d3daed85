// Sums of differences over 4x4 blocks: the representative rows of
// tests/support/sums_diff_rows.h, each kernel against its scalar model.
#include "bench/core/metric_operands.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "tests/support/sums_diff_rows.h"

namespace zvopix::bench {
namespace {

// Times sums of differences for 8-bit and 16-bit samples on the shared operands of StatsData().
// Each sample type has its own runner, since both the planes and the width of the sums differ.
// Within a runner, model and kernel get the same operands, but only the model is told the block
// width.
void RunSumsDiff8u(benchmark::State& state, const test::SumsDiffRow<uint8_t, int16_t>& row, bool useRef) {
    StatsOperands& d = StatsData();
    // A null pointer stands for a row without difference output.
    int16_t* diff = row.param.withDiff ? d.diff : nullptr;
    if (useRef)
        TimeCalls(state, row.ref, row.shape.width, d.a.data(), kStatsPitch, d.b.data(), kStatsPitch, d.sums16, diff);
    else TimeCalls(state, row.fn, d.a.data(), kStatsPitch, d.b.data(), kStatsPitch, d.sums16, diff);
}

void RunSumsDiff16u(benchmark::State& state, const test::SumsDiffRow<uint16_t, int32_t>& row, bool useRef) {
    StatsOperands& d = StatsData();
    // Sixteen 16-bit differences can reach 16 * 65535 = 1048560, hence the int32_t sums; the 8-bit
    // maximum, 16 * 255 = 4080, fits int16_t.
    int16_t* diff = row.param.withDiff ? d.diff : nullptr;
    if (useRef)
        TimeCalls(state, row.ref, row.shape.width, d.wa.data(), kStatsPitch, d.wb.data(), kStatsPitch, d.sums32,
                  diff);
    else TimeCalls(state, row.fn, d.wa.data(), kStatsPitch, d.wb.data(), kStatsPitch, d.sums32, diff);
}

const bool kRegistered = [] {
    RegisterRows(test::SumsDiffRows8u(), RunSumsDiff8u);
    RegisterRows(test::SumsDiffRows16u(), RunSumsDiff16u);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
