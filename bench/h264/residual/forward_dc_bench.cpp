// The forward DC transform family's representative rows
// (tests/support/forward_dc_rows.h): one DC block per call at QP 28, intra,
// transformed. The functions work in place: the DC values are put back ahead
// of every call.
#include <string.h>

#include <vector>

#include "bench/h264/residual/residual_bench.h"
#include "tests/support/h264_scans.h"
#include "tests/support/forward_dc_rows.h"

namespace zvopix::bench {
namespace {

using test::kZigzag4x4RasterToScan;
const int16_t kScale = 819;

// The row's DC block of sums of 8-bit residuals, its transformed-block output,
// and the copy that restores the block.
template <class T>
struct DcBlock {
    std::vector<T> src, work, tBlock;
    explicit DcBlock(const test::BlockShape& shape)
        : src(RandomValues<T>(static_cast<size_t>(shape.width * shape.height), -4080, 4080, 11)),
          work(src), tBlock(src.size()) {}
    auto Restore() {
        return [this] { memcpy(work.data(), src.data(), src.size() * sizeof(T)); };
    }
};

void RunChroma(benchmark::State& state, const test::TransformQuantChromaDCRow& row, bool useRef) {
    DcBlock<int16_t> b(row.shape);
    int8_t num;
    TimeRowRestoring(state, row, useRef, b.Restore(), b.work.data(), b.tBlock.data(), 28, &num, uint8_t{1},
                     uint8_t{1});
}

void RunLuma(benchmark::State& state, const test::TransformQuantLumaDCRow& row, bool useRef) {
    DcBlock<int16_t> b(row.shape);
    int8_t num;
    uint8_t last;
    TimeRowRestoring(state, row, useRef, b.Restore(), b.work.data(), b.tBlock.data(), 28, &num, uint8_t{1},
                     kZigzag4x4RasterToScan, &last);
}

template <class T>
void RunScaledChroma(benchmark::State& state, const test::TransformQuantFwdChromaDCRow<T>& row, bool useRef) {
    DcBlock<T> b(row.shape);
    int32_t num;
    TimeRowRestoring(state, row, useRef, b.Restore(), b.work.data(), b.tBlock.data(), 28, &num, 1, 1, &kScale);
}

template <class T>
void RunScaledLuma(benchmark::State& state, const test::TransformQuantFwdLumaDCRow<T>& row, bool useRef) {
    DcBlock<T> b(row.shape);
    int32_t num, last;
    TimeRowRestoring(state, row, useRef, b.Restore(), b.work.data(), b.tBlock.data(), 28, &num, 1,
                     kZigzag4x4RasterToScan, &last, &kScale);
}

const bool kRegistered = [] {
    RegisterRows(test::TransformQuantChromaDCRows(), RunChroma);
    RegisterRows(test::TransformQuantLumaDCRows(), RunLuma);
    RegisterRows(test::TransformQuantFwdChromaDCRows<int16_t>(), RunScaledChroma<int16_t>);
    RegisterRows(test::TransformQuantFwdChromaDCRows<int32_t>(), RunScaledChroma<int32_t>);
    RegisterRows(test::TransformQuantFwdLumaDCRows<int16_t>(), RunScaledLuma<int16_t>);
    RegisterRows(test::TransformQuantFwdLumaDCRows<int32_t>(), RunScaledLuma<int32_t>);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
