// The caller-scale 4x4 reconstruction family's representative rows
// (tests/support/quant_inv_add_4x4_rows.h): one block per call at QP 28 with a
// scale table; the coefficients are put back ahead of every call.
#include <string.h>

#include <vector>

#include "bench/h264/residual/residual_bench.h"
#include "tests/support/quant_inv_add_4x4_rows.h"

namespace zvopix::bench {
namespace {

// Times reconstruction of a 4x4 block, from sparse coefficients and a prediction to output
// samples, for 8-bit samples with int16_t coefficients and for 16-bit samples with int32_t ones.
// Both runners build the same scale table and pass TimeRowRestoring a lambda that refills work,
// since the call overwrites it. They differ in the unit of the pitch they must supply.
constexpr int32_t kQp = 28;
constexpr int32_t kPitch = 32;  // samples

// Every position gets a different factor: 200 at p = 0, 213 at p = 1 and 395 at p = 15.
std::vector<int16_t> ScaleTable() {
    std::vector<int16_t> scale(16);
    for (int p = 0; p < 16; ++p) scale[static_cast<size_t>(p)] = static_cast<int16_t>(200 + 13 * p);
    return scale;
}

void Run16s(benchmark::State& state, const test::TransformQuantInvAddPred4x4Row_16s& row, bool useRef) {
    const std::vector<int16_t> src = SparseCoefficients<int16_t>(16), scale = ScaleTable();
    // Four rows are enough for one block: 4 * 32 = 128 samples.
    const std::vector<uint8_t> pred = RandomBytes(4 * kPitch);
    std::vector<uint8_t> dst(4 * kPitch);
    int16_t work[16];
    TimeRowRestoring(state, row, useRef, [&] { memcpy(work, src.data(), sizeof work); }, pred.data(), kPitch, work,
                     static_cast<const int16_t*>(nullptr), dst.data(), kPitch, kQp, 1, scale.data());
}

void Run32s(benchmark::State& state, const test::TransformQuantInvAddPred4x4Row_32s& row, bool useRef) {
    const std::vector<int32_t> src = SparseCoefficients<int32_t>(16);
    const std::vector<int16_t> scale = ScaleTable();
    const std::vector<uint16_t> pred = RandomValues<uint16_t>(4 * kPitch, 0, 1023);
    std::vector<uint16_t> dst(4 * kPitch);
    int32_t work[16];
    // The pitch is in bytes, so 32 two-byte samples become 64. The 10 goes with the 0 to 1023
    // range of pred.
    TimeRowRestoring(state, row, useRef, [&] { memcpy(work, src.data(), sizeof work); }, pred.data(), 2 * kPitch, work,
                     static_cast<const int32_t*>(nullptr), dst.data(), 2 * kPitch, kQp, 1, 10, scale.data());
}

const bool kRegistered = [] {
    RegisterRows(test::TransformQuantInvAddPred4x4Rows_16s(), Run16s);
    RegisterRows(test::TransformQuantInvAddPred4x4Rows_32s(), Run32s);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
