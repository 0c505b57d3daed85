// Block statistics (variances, means, mean absolute deviations): the
// representative rows of tests/support/block_stats_rows.h, each kernel against
// its scalar model.
#include "bench/core/metric_operands.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "tests/support/block_stats_rows.h"

namespace zvopix::bench {
namespace {

// Both sides accept the same argument list here, so TimeRow can choose between them; the runners
// below need two explicit calls. The operands come from StatsData by reference, so results are
// written into a set that the other runners use too.
void RunSingleBlock(benchmark::State& state, const test::SingleBlockRow& row, bool useRef) {
    StatsOperands& d = StatsData();
    TimeRow(state, row, useRef, d.a.data(), kStatsPitch, &d.out, d.var);
}

// Reads the 16-bit samples in sa instead of the bytes in a, with the same pitch constant and the
// same outputs.
void RunVarSum16s(benchmark::State& state, const test::VarSum16sRow& row, bool useRef) {
    StatsOperands& d = StatsData();
    if (useRef) TimeCalls(state, row.ref, d.sa.data(), kStatsPitch, &d.out, d.var);
    else TimeCalls(state, row.fn, d.sa.data(), kStatsPitch, &d.out, d.var);
}

void RunVarMeanDiff(benchmark::State& state, const test::VarMeanDiffRow& row, bool useRef) {
    StatsOperands& d = StatsData();
    // The model takes the block height and halfCode at run time, while the kernel has neither
    // parameter, so the row must supply the values its kernel was built for.
    if (useRef)
        TimeCalls(state, row.ref, row.shape.height, row.param.halfCode, d.a.data(), kStatsPitch, d.b.data(),
                  kStatsPitch, d.srcSum, d.var, d.mean);
    else
        TimeCalls(state, row.fn, d.a.data(), kStatsPitch, d.b.data(), kStatsPitch, d.srcSum, d.var, d.mean);
}

const bool kRegistered = [] {
    RegisterRows(test::SingleBlockRows(), RunSingleBlock);
    RegisterRows(test::VarSum16sRows(), RunVarSum16s);
    RegisterRows(test::VarMeanDiffRows(), RunVarMeanDiff);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
