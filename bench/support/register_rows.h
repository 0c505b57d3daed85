// Registers a family's representative rows (tests/support/family_rows.h) as
// "<row>/simd" and "<row>/ref": `run(state, row, useRef)` holds the timed loop,
// the family's own operands and the cycles-per-call report.
#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "tests/support/family_rows.h"

namespace zvopix::bench {

// Registers "<name>/ref" and "<name>/simd" running fn(state, args..., useRef),
// the model's loop and ours over the same operands; returns both for their
// settings (a unit, say).
template <class Fn, class... A>
std::array<benchmark::internal::Benchmark*, 2> RegisterRefAndSimd(const std::string& name, Fn fn, A... args) {
    return {benchmark::RegisterBenchmark((name + "/ref").c_str(), fn, args..., true),
            benchmark::RegisterBenchmark((name + "/simd").c_str(), fn, args..., false)};
}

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
