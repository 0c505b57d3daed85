// Cycles per call, measured as a caller meets them: each call goes through a
// function pointer the compiler cannot see through, rdtsc brackets 256 calls,
// and the figure is the median of 31 such samples.
#pragma once

#include <benchmark/benchmark.h>
#include <x86intrin.h>

#include <stdint.h>

#include <algorithm>
#include <array>

namespace zvopix::bench {

inline constexpr int kCallsPerSample = 256;
inline constexpr int kSamples = 31;

template <class R, class... P, class... A>
double CyclesPerCall(R (*fn)(P...), A&&... args) {
    R (*volatile call)(P...) = fn;
    std::array<double, kSamples> samples{};
    for (int i = 0; i < 8; ++i) call(args...);  // warm the caches and the predictor
    for (double& s : samples) {
        const uint64_t t0 = __rdtsc();
        for (int i = 0; i < kCallsPerSample; ++i) call(args...);
        s = static_cast<double>(__rdtsc() - t0) / kCallsPerSample;
    }
    std::nth_element(samples.begin(), samples.begin() + kSamples / 2, samples.end());
    return samples[kSamples / 2];
}

// Records the cycles-per-call figure beside the timed loop of a benchmark; the
// summary table prints it for each kernel and its baseline.
template <class R, class... P, class... A>
void ReportCycles(benchmark::State& state, R (*fn)(P...), A&&... args) {
    state.counters["cycles"] = CyclesPerCall(fn, static_cast<A&&>(args)...);
}

}  // namespace zvopix::bench
