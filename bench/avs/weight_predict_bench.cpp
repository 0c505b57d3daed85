// AVS weighted prediction of a 16x16 block against the scalar model.
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "tests/support/ref_avs_filters.h"
#include "zvopix/avs.h"

namespace {

// Times one 16x16 block with offset 3, source and destination both packed at a pitch of 16. The
// scale picks the path inside the export: up to 255 each row takes two steps of eight samples in
// 16-bit lanes, above that four steps of four in 32-bit lanes. The source never changes, so each
// call does the same work.
void Weight(benchmark::State& state, int32_t scale, bool useRef) {
    const std::vector<uint8_t> src = zvopix::bench::RandomBytes(16 * 16);
    std::vector<uint8_t> dst(16 * 16);
    for (auto _ : state) {
        if (useRef) zvopix::test::RefWeightPredictionAvs(src.data(), 16, dst.data(), 16, scale, 3, 16, 16);
        else zvoiWeightPrediction_AVS_8u_C1R(src.data(), 16, dst.data(), 16, scale, 3, 16, 16);
        benchmark::ClobberMemory();
    }
    if (!useRef)
        zvopix::bench::ReportCycles(state, zvoiWeightPrediction_AVS_8u_C1R, src.data(), 16, dst.data(), 16, scale, 3, 16, 16);
}

const int kRegistered = [] {
    benchmark::RegisterBenchmark("WeightPrediction_AVS 16x16/ref", Weight, 40, true);
    benchmark::RegisterBenchmark("WeightPrediction_AVS 16x16/simd", Weight, 40, false);
    // 300 is above the 255 limit of the 16-bit path, so this pair measures the 32-bit one, while
    // 40 stays in the narrow one.
    benchmark::RegisterBenchmark("WeightPrediction_AVS 16x16 wide scale/ref", Weight, 300, true);
    benchmark::RegisterBenchmark("WeightPrediction_AVS 16x16 wide scale/simd", Weight, 300, false);
    return 0;
}();

}  // namespace
