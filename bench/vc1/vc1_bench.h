// Shared by the VC-1 benchmarks, which register each row's call with
// RegisterCall (bench/support/time_calls.h).
#pragma once

#include <string>
#include <tuple>

#include "bench/support/bench_util.h"
#include "bench/support/time_calls.h"

namespace zvopix::bench {

// A 16-byte aligned array that a benchmark keeps for its whole run.
template <class T, size_t N>
struct alignas(16) Aligned {
    T v[N];
};

}  // namespace zvopix::bench
