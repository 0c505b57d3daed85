// The flat-scale DC family's representative rows
// (tests/support/transform_dequant_dc_rows.h): one DC block per call at QP 28,
// put back ahead of every call.
#include <string.h>

#include <vector>

#include "bench/h264/residual/residual_bench.h"
#include "tests/support/transform_dequant_dc_rows.h"

namespace zvopix::bench {
namespace {

void Run(benchmark::State& state, const test::TransformDequantDCRow& row, bool useRef) {
    const size_t values = static_cast<size_t>(row.shape.width * row.shape.height);
    const std::vector<int16_t> src = SparseCoefficients<int16_t>(values, 11);
    int16_t work[16];
    TimeRowRestoring(state, row, useRef, [&] { memcpy(work, src.data(), values * sizeof(int16_t)); }, work, 28);
}

const bool kRegistered = (RegisterRows(test::TransformDequantDCRows(), Run), true);

}  // namespace
}  // namespace zvopix::bench
