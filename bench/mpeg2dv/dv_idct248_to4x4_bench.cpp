// The DV 2-4-8 inverse DCT to 4x4 against its scalar model, in cycles per call.
#include "bench/support/bench_util.h"
#include "bench/support/time_calls.h"
#include "tests/support/ref_dv_output.h"
#include "zvopix.h"

namespace {

// Times the DV inverse transform on one block of random coefficients, through the model or the
// export. Each run builds its own block from the same seed, so both start from equal input.
struct Block {
    alignas(16) int16_t c[64];
    Block() {
        zvopix::test::Rng rng(152);
        for (auto& v : c) v = static_cast<int16_t>(rng.Range(-300, 300));
    }
};

void Idct(benchmark::State& state, bool ref) {
    Block b;
    // The unary plus turns the array into a plain int16_t pointer before it reaches TimeCalls.
    if (ref) zvopix::bench::TimeCalls(state, zvopix::test::RefDct248To4x4Inv, +b.c);
    else zvopix::bench::TimeCalls(state, zvoiDCT8x4x2To4x4Inv_DV_16s_C1I, +b.c);
}

const bool kRegistered = [] {
    benchmark::RegisterBenchmark("DCT8x4x2To4x4Inv_DV_16s_C1I/ref", Idct, true);
    benchmark::RegisterBenchmark("DCT8x4x2To4x4Inv_DV_16s_C1I/simd", Idct, false);
    return true;
}();

}  // namespace
