// The 8x8 transform family's representative rows
// (tests/support/transform_8x8_rows.h): one block per call.
#include <string.h>

#include <vector>

#include "bench/h264/residual/residual_bench.h"
#include "tests/support/transform_8x8_rows.h"

namespace zvopix::bench {
namespace {

// Times the forward 8x8 transform and the two inverse transforms that add a prediction. The
// forward and the 8-bit inverse runners leave their const input unchanged and go through TimeRow,
// while the 16-bit inverse changes its coefficients and needs TimeRowRestoring.
template <class T>
void RunFwd(benchmark::State& state, const test::FwdTransform8x8Row<T>& row, bool useRef) {
    const std::vector<int16_t> src = RandomValues<int16_t>(64, -255, 255, 7);
    T dst[64];
    TimeRow(state, row, useRef, src.data(), dst);
}

void RunInv16s8u(benchmark::State& state, const test::InvTransformAdd8x8Row_16s8u& row, bool useRef) {
    const std::vector<int16_t> coeff = RandomValues<int16_t>(64, -2000, 2000, 7);
    // Eight rows of 64 samples, 512 in all. The block covers the first 8 samples of each row, and
    // 64 is the pitch passed for both pred and dst.
    const std::vector<uint8_t> pred = RandomBytes(64 * 8, 3);
    std::vector<uint8_t> dst(64 * 8);
    TimeRow(state, row, useRef, pred.data(), 64, coeff.data(), dst.data(), 64);
}

// The coefficients are put back ahead of every call (the residual is left in them).
void RunInv32s16u(benchmark::State& state, const test::InvTransformAdd8x8Row_32s16u& row, bool useRef) {
    const std::vector<int32_t> coeff = RandomValues<int32_t>(64, -40000, 40000, 7);
    const std::vector<uint16_t> pred = RandomValues<uint16_t>(64 * 8, 0, 1023, 3);
    std::vector<uint16_t> dst(64 * 8);
    int32_t work[64];
    // 128 is the same 64-sample pitch in bytes, two to a sample. The closing 10 agrees with
    // prediction values of 0 to 1023.
    TimeRowRestoring(state, row, useRef, [&] { memcpy(work, coeff.data(), sizeof work); }, pred.data(), 128, work,
                     dst.data(), 128, 10);
}

// The forward runner is a template registered for both output types; each inverse has its own
// runner because their argument lists differ.
const bool kRegistered = [] {
    RegisterRows(test::FwdTransform8x8Rows<int32_t>(), RunFwd<int32_t>);
    RegisterRows(test::FwdTransform8x8Rows<int16_t>(), RunFwd<int16_t>);
    RegisterRows(test::InvTransformAdd8x8Rows_16s8u(), RunInv16s8u);
    RegisterRows(test::InvTransformAdd8x8Rows_32s16u(), RunInv32s16u);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
