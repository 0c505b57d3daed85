// The SP/SI family's representative rows (tests/support/sp_si_rows.h): one
// block per call, QP 28 and QS 30; the decoded block is put back ahead of
// every call.
#include <string.h>

#include <vector>

#include "bench/h264/residual/residual_bench.h"
#include "tests/support/ref_h264_inverse.h"
#include "tests/support/sp_si_rows.h"

namespace zvopix::bench {
namespace {

// Times the prediction transform, the residual kernel and the chroma DC kernel of the SP/SI
// family. The prediction transform writes to a separate array and uses TimeRow; the other two
// overwrite their levels and use TimeRowRestoring. Those two also pass the row's param as the last
// argument, so the row chooses the mode.
constexpr int32_t kQp = 28;
constexpr int32_t kPitch = 32;

void RunPrediction(benchmark::State& state, const test::TransformPrediction4x4Row& row, bool useRef) {
    // One block's four rows at kPitch, 128 samples.
    const std::vector<uint8_t> pred = RandomBytes(4 * kPitch);
    int16_t out[16];
    TimeRow(state, row, useRef, pred.data(), kPitch, out);
}

void RunResidual(benchmark::State& state, const test::DequantTransformResidualSISPRow& row, bool useRef) {
    const std::vector<int16_t> levels = SparseCoefficients<int16_t>(16, 13);
    const std::vector<uint8_t> samples = RandomBytes(16, 5);
    int16_t pred[16], work[16];
    // The residual kernel expects transformed prediction, so the scalar model makes it once,
    // before timing and for both variants. The pitch is 4 because samples holds just the 16 values
    // of the block.
    ref::TransformPrediction4x4(samples.data(), 4, pred);
    TimeRowRestoring(state, row, useRef, [&] { memcpy(work, levels.data(), sizeof work); }, work,
                     static_cast<const int16_t*>(pred), static_cast<const int16_t*>(nullptr), 1, kQp, kQp + 2,
                     row.param);
}

void RunChromaDC(benchmark::State& state, const test::TransformDequantChromaDCSISPRow& row, bool useRef) {
    const std::vector<int16_t> levels = SparseCoefficients<int16_t>(4, 13);
    // Fixed values already in the DC domain, so no transform is run during set-up as RunResidual
    // does.
    const int16_t predDc[4] = {3869, 1763, 3228, 2352};
    int16_t work[4];
    TimeRowRestoring(state, row, useRef, [&] { memcpy(work, levels.data(), sizeof work); }, work, predDc, kQp,
                     kQp + 2, row.param);
}

const bool kRegistered = [] {
    RegisterRows(test::TransformPrediction4x4Rows(), RunPrediction);
    RegisterRows(test::DequantTransformResidualSISPRows(), RunResidual);
    RegisterRows(test::TransformDequantChromaDCSISPRows(), RunChromaDC);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
