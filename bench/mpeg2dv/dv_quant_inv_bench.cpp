// DV and DV100 inverse quantisation and weighting of one block, against the
// scalar models, in cycles per call.
#include <string>

#include "bench/support/bench_util.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "tests/support/ref_dv.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// Times three inverse quantisers, each through its model and its export, on one block of
// coefficients with its tables. Each run constructs its own Tables from a fixed seed, so the ref
// and simd sides start from the same values. The registration loop pairs each name with the
// function that times it.
struct Tables {
    alignas(16) int16_t c[64];
    alignas(16) int16_t q[64];
    alignas(16) int16_t w[64];
    Tables() {
        Rng rng(151);
        for (int i = 0; i < 64; ++i) {
            // Multiples of 64 from -1280 to 1280.
            c[i] = static_cast<int16_t>(64 * rng.Range(-20, 20));
            // Both tables hold positive entries only; w spans the whole positive int16_t range.
            q[i] = static_cast<int16_t>(rng.Range(1, 2048));
            w[i] = static_cast<int16_t>(rng.Range(1, 32767));
        }
    }
};

void QuantInv(benchmark::State& state, bool ref) {
    Tables t;
    // The coefficients are passed writable and the table through a const pointer, as in the other
    // two functions.
    if (ref) zvopix::bench::TimeCalls(state, RefQuantInvDv, t.c, static_cast<const int16_t*>(t.q));
    else zvopix::bench::TimeCalls(state, zvoiQuantInv_DV_16s_C1I, t.c, static_cast<const int16_t*>(t.q));
}
void WeightBlock(benchmark::State& state, bool ref) {
    Tables t;
    if (ref) zvopix::bench::TimeCalls(state, RefQuantWeightBlockInvDv, t.c, static_cast<const int16_t*>(t.q), static_cast<const int16_t*>(t.w));
    else zvopix::bench::TimeCalls(state, zvoiQuantWeightBlockInv_DV_16s_C1I, t.c, static_cast<const int16_t*>(t.q), static_cast<const int16_t*>(t.w));
}
void WeightBlock100(benchmark::State& state, bool ref) {
    Tables t;
    // The DV100 form takes the single value 37 where the DV form takes the q table; model and
    // export must be given the same number.
    if (ref) zvopix::bench::TimeCalls(state, RefQuantWeightBlockInvDv100, t.c, static_cast<const int16_t*>(t.w), int32_t{37});
    else zvopix::bench::TimeCalls(state, zvoiQuantWeightBlockInv_DV100_16s_C1I, t.c, static_cast<const int16_t*>(t.w), int32_t{37});
}

const bool kRegistered = [] {
    // All three functions share one signature, so a plain function pointer can hold them.
    const std::pair<const char*, void (*)(benchmark::State&, bool)> rows[] = {
        {"QuantInv_DV_16s_C1I", QuantInv},
        {"QuantWeightBlockInv_DV_16s_C1I", WeightBlock},
        {"QuantWeightBlockInv_DV100_16s_C1I", WeightBlock100},
    };
    for (const auto& [name, fn] : rows) {
        zvopix::bench::RegisterRefAndSimd(name, fn);
    }
    return true;
}();

}  // namespace
