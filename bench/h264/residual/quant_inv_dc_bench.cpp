// The caller-scale inverse DC family's representative rows
// (tests/support/quant_inv_dc_rows.h): one DC block per call at QP 28 with a
// caller scale, put back ahead of every call.
#include <string.h>

#include <vector>

#include "bench/h264/residual/residual_bench.h"
#include "tests/support/quant_inv_dc_rows.h"

namespace zvopix::bench {
namespace {

const int16_t kScale = 283;

template <class T>
void Run(benchmark::State& state, const test::TransformQuantInvDCRow<T>& row, bool useRef) {
    const size_t values = static_cast<size_t>(row.shape.width * row.shape.height);
    const std::vector<T> src = SparseCoefficients<T>(values, 17);
    T work[16];
    TimeRowRestoring(state, row, useRef, [&] { memcpy(work, src.data(), values * sizeof(T)); }, work, 28, &kScale);
}

const bool kRegistered = [] {
    RegisterRows(test::TransformQuantInvDCRows<int16_t>(), Run<int16_t>);
    RegisterRows(test::TransformQuantInvDCRows<int32_t>(), Run<int32_t>);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
