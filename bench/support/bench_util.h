// Shared helpers for the benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/rng.h"

namespace zvopix::bench {

// A buffer of random bytes with a fixed seed.
inline std::vector<uint8_t> RandomBytes(size_t n, uint64_t seed = 1) {
    test::Rng rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = rng.Byte();
    return v;
}

template <class T>
inline std::vector<T> RandomValues(size_t n, int64_t lo, int64_t hi, uint64_t seed = 1) {
    test::Rng rng(seed);
    std::vector<T> v(n);
    for (auto& x : v) x = static_cast<T>(rng.Range(lo, hi));
    return v;
}

// Registrations that need every static registry of the binary complete: the
// driver runs them at the start of main.
inline std::vector<void (*)()>& LateRegistrations() {
    static std::vector<void (*)()> registrations;
    return registrations;
}

// Registers a benchmark that runs `body` once per iteration. The body is kept
// as its own type, so the timed loop calls it directly (no std::function).
template <class Body>
void RegisterLoop(const std::string& name, Body body) {
    benchmark::RegisterBenchmark(name.c_str(), [body](benchmark::State& state) {
        for (auto _ : state) {
            body();
            benchmark::ClobberMemory();
        }
    });
}

}  // namespace zvopix::bench
