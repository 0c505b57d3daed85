// The block subtractions: the rows of tests/support/sub_block_rows.h, each
// export against its scalar model, on packed, aligned operands.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <algorithm>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "tests/support/sub_block_rows.h"

namespace zvopix::bench {
namespace {

// Times block subtractions on one shared set of aligned operands, built on the first call of
// Data(). The runner is a template over the sample type: it picks the 8-bit or 16-bit sources,
// then times the model or the export on them. Both write to the same diff array.
struct Operands {
    alignas(16) uint8_t src1[16 * 16];
    alignas(16) uint8_t src2[64 * 17];
    alignas(16) int16_t diff[16 * 16];
    alignas(16) uint16_t wide1[16 * 16];
    alignas(16) uint16_t wide2[16 * 16];

    Operands() {
        // The bytes of the GetDiff benchmark's current block and first reference.
        const std::vector<uint8_t> bytes = RandomBytes(2 * sizeof src2 + sizeof src1, 7);
        // Of the 2432 bytes drawn, src2 takes the first 1088 and src1 the last 256; the 1088
        // between them are skipped.
        std::copy(bytes.begin(), bytes.begin() + sizeof src2, src2);
        std::copy(bytes.end() - sizeof src1, bytes.end(), src1);
        const std::vector<uint16_t> words = RandomValues<uint16_t>(2 * 256, 0, 65535, 9);
        std::copy(words.begin(), words.begin() + 256, wide1);
        std::copy(words.begin() + 256, words.end(), wide2);
    }
};

Operands& Data() {
    static Operands data;
    return data;
}

template <class T>
void RunSubBlock(benchmark::State& state, const test::SubBlockRow<T>& row, bool useRef) {
    Operands& d = Data();
    const int n = row.shape.width;
    // Rows are packed, so the pitch is the row size in bytes: a width of 16 gives 16 for uint8_t
    // and 32 for uint16_t.
    const int32_t pitch = static_cast<int32_t>(n * sizeof(T));
    const T* src1;
    const T* src2;
    // The choice must be made at compile time, because a uint8_t array cannot be assigned to a
    // const uint16_t pointer or the reverse.
    if constexpr (sizeof(T) == 1) src1 = d.src1, src2 = d.src2;
    else src1 = d.wide1, src2 = d.wide2;
    // The width is passed as the height too. The unary plus turns the array into a plain int16_t
    // pointer.
    if (useRef) TimeCalls(state, row.ref, n, n, src1, pitch, src2, pitch, +d.diff, 2 * n);
    else TimeCalls(state, row.param, src1, pitch, src2, pitch, +d.diff, 2 * n);  // the export
}

const bool kRegistered = [] {
    RegisterRows(test::SubBlockRows<uint8_t>(), RunSubBlock<uint8_t>);
    RegisterRows(test::SubBlockRows<uint16_t>(), RunSubBlock<uint16_t>);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
