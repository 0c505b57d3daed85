// Cycles per call, measured as a caller meets them: each call goes through a
// function pointer the compiler cannot see through, rdtsc brackets 256 calls,
// and the figure is the median of 31 such samples. No benchmark library here,
// so tests' support code can time calls too.
#pragma once

#include <x86intrin.h>

#include <stdint.h>

#include <algorithm>
#include <array>

namespace zvopix::bench {

inline constexpr int kCallsPerSample = 256;
inline constexpr int kSamples = 31;

// The same with before() run ahead of every call (inside the timed loop), for
// calls that move a cursor the next call must find where it was.
template <class B, class R, class... P, class... A>
double CyclesPerCallWith(B before, R (*fn)(P...), A&&... args) {
    R (*volatile call)(P...) = fn;
    std::array<double, kSamples> samples{};
    for (int i = 0; i < 8; ++i) {  // warm the caches and the predictor
        before();
        call(args...);
    }
    for (double& s : samples) {
        const uint64_t t0 = __rdtsc();
        for (int i = 0; i < kCallsPerSample; ++i) {
            before();
            call(args...);
        }
        s = static_cast<double>(__rdtsc() - t0) / kCallsPerSample;
    }
    std::nth_element(samples.begin(), samples.begin() + kSamples / 2, samples.end());
    return samples[kSamples / 2];
}

template <class R, class... P, class... A>
double CyclesPerCall(R (*fn)(P...), A&&... args) {
    return CyclesPerCallWith([] {}, fn, static_cast<A&&>(args)...);
}

}  // namespace zvopix::bench
