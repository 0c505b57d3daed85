// Cycles per call of every export, as a caller meets them: each export is
// called through a function pointer with the operands of its stack case
// (tests/stack/*_calls_test.cpp), every call of the case timed in place. The
// figure is the median over the case's calls (its slots, paths and forms);
// "fastest" and "slowest" give the range.
#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "tests/support/stack_caller.h"

namespace zvopix::bench {
namespace {

test::StackPool& Pool() {
    alignas(64) static test::StackPool pool;
    return pool;
}

void TimeExport(benchmark::State& state, const test::StackCase* c) {
    for (auto _ : state) {
        test::StackPool& pool = Pool();
        pool.Fill();
        test::StackCaller call = test::StackCaller::Timing(pool);
        c->run(call, pool);
        std::vector<double> cycles;
        for (const test::CallCycles& t : call.timings())
            if (t.function == c->function) cycles.push_back(t.cycles);
        if (cycles.empty()) {
            state.SkipWithError("not timed (the case allocates or frees)");
            return;
        }
        std::sort(cycles.begin(), cycles.end());
        state.counters["cycles"] = cycles[cycles.size() / 2];
        state.counters["fastest"] = cycles.front();
        state.counters["slowest"] = cycles.back();
    }
}

const bool kRegistered = [] {
    LateRegistrations().push_back([] {
        for (const test::StackCase& c : test::StackCases())
            benchmark::RegisterBenchmark((std::string(c.name) + "/export").c_str(), TimeExport, &c)->Iterations(1);
    });
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
