// The flat-scale 4x4 reconstruction family's representative rows
// (tests/support/dequant_transform_4x4_rows.h): one block per call at QP 28.
// The functions work in place: the coefficients are put back ahead of every call.
#include <string.h>

#include <vector>

#include "bench/h264/residual/residual_bench.h"
#include "tests/support/dequant_transform_4x4_rows.h"

namespace zvopix::bench {
namespace {

constexpr int32_t kQp = 28;
constexpr int32_t kPitch = 32;

void RunAdd(benchmark::State& state, const test::DequantTransformAdd4x4Row& row, bool useRef) {
    const std::vector<int16_t> src = SparseCoefficients<int16_t>(16);
    const std::vector<uint8_t> pred = RandomBytes(4 * kPitch);
    std::vector<uint8_t> dst(4 * kPitch);
    int16_t work[16];
    TimeRowRestoring(state, row, useRef, [&] { memcpy(work, src.data(), sizeof work); }, pred.data(), work,
                     static_cast<const int16_t*>(nullptr), dst.data(), kPitch, kPitch, kQp, 1);
}

void RunResidual(benchmark::State& state, const test::DequantTransformResidual4x4Row& row, bool useRef) {
    const std::vector<int16_t> src = SparseCoefficients<int16_t>(16);
    int16_t work[16];
    TimeRowRestoring(state, row, useRef, [&] { memcpy(work, src.data(), sizeof work); }, work, 8,
                     static_cast<const int16_t*>(nullptr), 1, kQp);
}

const bool kRegistered = [] {
    RegisterRows(test::DequantTransformAdd4x4Rows(), RunAdd);
    RegisterRows(test::DequantTransformResidual4x4Rows(), RunResidual);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
