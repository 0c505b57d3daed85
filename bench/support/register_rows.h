// Registers a family's representative rows (tests/support/family_rows.h) as
// "<row>/simd" and "<row>/ref": `run(state, row, useRef)` holds the timed loop,
// the family's own operands and the cycles-per-call report.
#pragma once

#include <benchmark/benchmark.h>

#include <vector>

#include "tests/support/family_rows.h"

namespace zvopix::bench {

template <class Row, class Run>
void RegisterRows(const std::vector<Row>& rows, Run run) {
    for (const Row& row : test::RepresentativeRows(rows)) {
        benchmark::RegisterBenchmark((row.name + "/ref").c_str(),
                                     [row, run](benchmark::State& state) { run(state, row, true); });
        benchmark::RegisterBenchmark((row.name + "/simd").c_str(),
                                     [row, run](benchmark::State& state) { run(state, row, false); });
    }
}

}  // namespace zvopix::bench
