// Names shared by the motion-compensation benchmarks, which take their operands
// from the core block benchmarks (BlockOperands) and register their calls with
// RegisterCall (bench/support/time_calls.h).
#pragma once

#include <benchmark/benchmark.h>

#include <stdint.h>

#include "bench/core/block_operands.h"
#include "bench/support/bench_util.h"
#include "bench/support/time_calls.h"

namespace zvopix::bench {

// The name part of position index 0..3.
inline const char* PositionName(int i) {
    static const char* const kNames[4] = {"Full", "V", "H", "HV"};
    return kNames[i & 3];
}

}  // namespace zvopix::bench
