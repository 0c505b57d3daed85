// Cycles per call of a benchmark's kernel or export, reported beside its timed
// loop (the measurement itself is bench/support/call_cycles.h).
#pragma once

#include <benchmark/benchmark.h>

#include "bench/support/call_cycles.h"

namespace zvopix::bench {

// Records the cycles-per-call figure beside the timed loop of a benchmark; the
// summary table prints it for each kernel and its baseline.
template <class R, class... P, class... A>
void ReportCycles(benchmark::State& state, R (*fn)(P...), A&&... args) {
    state.counters["cycles"] = CyclesPerCall(fn, static_cast<A&&>(args)...);
}

}  // namespace zvopix::bench
