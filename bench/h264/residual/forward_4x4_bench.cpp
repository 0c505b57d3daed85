// The forward 4x4 transform family's representative rows
// (tests/support/forward_4x4_rows.h): one block per call at QP 28, intra.
#include <string.h>

#include <vector>

#include "bench/h264/residual/residual_bench.h"
#include "tests/support/h264_scans.h"
#include "tests/support/forward_4x4_rows.h"

namespace zvopix::bench {
namespace {

using test::kZigzag4x4RasterToScan;

template <class T>
void RunTransformQuant(benchmark::State& state, const test::TransformQuantFwd4x4Row<T>& row, bool useRef) {
    const std::vector<int16_t> src = RandomValues<int16_t>(16, -255, 255, 11);
    T dst[16];
    int32_t num, last;
    TimeRow(state, row, useRef, src.data(), dst, 28, &num, 1, kZigzag4x4RasterToScan, &last,
            static_cast<const int16_t*>(nullptr));
}

// In place: the residuals are put back ahead of every call.
void RunResidual(benchmark::State& state, const test::TransformQuantResidual4x4Row& row, bool useRef) {
    const std::vector<int16_t> src = RandomValues<int16_t>(16, -255, 255, 11);
    int16_t work[16];
    int8_t num;
    uint8_t last;
    TimeRowRestoring(state, row, useRef, [&] { memcpy(work, src.data(), sizeof work); }, work, 28, &num, 1,
                     kZigzag4x4RasterToScan, &last);
}

const bool kRegistered = [] {
    RegisterRows(test::TransformQuantFwd4x4Rows<int32_t>(), RunTransformQuant<int32_t>);
    RegisterRows(test::TransformQuantFwd4x4Rows<int16_t>(), RunTransformQuant<int16_t>);
    RegisterRows(test::TransformQuantResidual4x4Rows(), RunResidual);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
