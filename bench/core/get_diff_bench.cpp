// The GetDiff kernels: the representative rows of tests/support/get_diff_rows.h
// against their scalar models.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <algorithm>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "tests/support/get_diff_rows.h"

namespace zvopix::bench {
namespace {

// Operands laid out as an encoder holds them: a reference inside a wider
// picture, the current block and the outputs aligned and packed.
struct Operands {
    // In bytes, and wider than the 16-sample block, so a row can be read past the block's right
    // edge and still stay inside the array.
    static constexpr int32_t kRefPitch = 64;
    // Seventeen rows, one more than the tallest block that fits cur, leave room for interpolation
    // with the row below.
    alignas(16) uint8_t ref1[kRefPitch * 17];
    alignas(16) uint8_t ref2[kRefPitch * 17];
    alignas(16) uint8_t cur[16 * 16];
    alignas(16) int16_t diff[16 * 16];
    alignas(16) int16_t pred[16 * 16];

    Operands() {
        // One draw of 2432 bytes is cut into three: 0 to 1087 for ref1, 1088 to 2175 for ref2 and
        // the last 256 for cur.
        const std::vector<uint8_t> bytes = RandomBytes(sizeof ref1 + sizeof ref2 + sizeof cur, 7);
        std::copy(bytes.begin(), bytes.begin() + sizeof ref1, ref1);
        std::copy(bytes.begin() + sizeof ref1, bytes.begin() + sizeof ref1 + sizeof ref2, ref2);
        std::copy(bytes.end() - sizeof cur, bytes.end(), cur);
    }
};

Operands& Data() {
    static Operands data;
    return data;
}

void RunGetDiff(benchmark::State& state, const test::GetDiffRow& row, bool useRef) {
    Operands& d = Data();
    const int w = row.shape.width, h = row.shape.height;
    // The model takes the block size, the half-sample code and a null pred when the row writes no
    // prediction. The kernel takes none of these, and its reference comes before the current
    // block. Output pitches are 2 * w because the samples are int16_t.
    if (useRef)
        TimeCalls(state, row.ref, w, h, static_cast<const uint8_t*>(d.cur), w, static_cast<const uint8_t*>(d.ref1),
                  Operands::kRefPitch, d.diff, 2 * w, row.param.writesPred ? d.pred : nullptr, 2 * w,
                  row.param.halfCode, 0);
    else
        TimeCalls(state, row.fn, static_cast<const uint8_t*>(d.ref1), Operands::kRefPitch,
                  static_cast<const uint8_t*>(d.cur), w, d.diff, 2 * w, d.pred, 2 * w, 0);
}

void RunGetDiffB(benchmark::State& state, const test::GetDiffBRow& row, bool useRef) {
    Operands& d = Data();
    const int w = row.shape.width, h = row.shape.height;
    const uint8_t* ref1 = d.ref1;
    const uint8_t* ref2 = d.ref2;
    const uint8_t* cur = d.cur;
    // Each reference has its own code, passed to the model right after that reference's pitch; the
    // kernel gets no codes.
    if (useRef)
        TimeCalls(state, row.ref, w, h, cur, w, ref1, Operands::kRefPitch, row.param.code1, ref2,
                  Operands::kRefPitch, row.param.code2, d.diff, 2 * w, 0);
    else
        TimeCalls(state, row.fn, ref1, Operands::kRefPitch, ref2, Operands::kRefPitch, cur, w, d.diff, 2 * w, 0);
}

const bool kRegistered = [] {
    // Each row list is paired with the runner that knows its argument order.
    RegisterRows(test::GetDiffRows(), RunGetDiff);
    RegisterRows(test::GetDiffBRows(), RunGetDiffB);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
