// Squared differences and the SubSAD kernel: the representative rows of
// tests/support/sqr_diff_rows.h, each kernel against its scalar model.
#include "bench/core/metric_operands.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "tests/support/sqr_diff_rows.h"

namespace zvopix::bench {
namespace {

// Times squared-difference and SubSAD kernels on the shared planes of StatsData(). RegisterRows
// pairs each row list with a runner, which passes the operands to the model or the kernel as
// useRef says. Results land in the shared d.out and d.diff.
void RunSqrDiff(benchmark::State& state, const test::SqrDiffRow& row, bool useRef) {
    StatsOperands& d = StatsData();
    // Only the model takes halfCode, so the two calls need separate argument lists.
    if (useRef)
        TimeCalls(state, row.ref, d.a.data(), kStatsPitch, d.b.data(), kStatsPitch, row.param.halfCode, &d.out);
    else TimeCalls(state, row.fn, d.a.data(), kStatsPitch, d.b.data(), kStatsPitch, &d.out);
}

void RunSqrDiffB(benchmark::State& state, const test::SqrDiffBRow& row, bool useRef) {
    StatsOperands& d = StatsData();
    // Model and kernel take the same arguments here, both codes included, so one TimeRow call
    // serves either.
    TimeRow(state, row, useRef, d.a.data(), kStatsPitch, d.b.data(), kStatsPitch, row.param.code1, d.c.data(),
            kStatsPitch, row.param.code2, &d.out);
}

void RunSubSad(benchmark::State& state, const test::SubSadRow& row, bool useRef) {
    StatsOperands& d = StatsData();
    // The pitch of 16 bytes packs 8 differences of int16_t per row.
    TimeRow(state, row, useRef, d.a.data(), kStatsPitch, d.b.data(), kStatsPitch, d.diff, 16, &d.out);
}

const bool kRegistered = [] {
    RegisterRows(test::SqrDiffRows(), RunSqrDiff);
    RegisterRows(test::SqrDiffBRows(), RunSqrDiffB);
    RegisterRows(test::SubSadRows(), RunSubSad);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
