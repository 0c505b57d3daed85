// The 8x8 quantiser family's representative rows
// (tests/support/quant_8x8_rows.h): one block per call, raster scan.
#include <string.h>

#include <vector>

#include "bench/h264/residual/residual_bench.h"
#include "tests/support/quant_8x8_rows.h"

namespace zvopix::bench {
namespace {

// Times 8x8 quantisation and dequantisation on repeatable pseudo-random blocks of int16_t and
// int32_t. RunQuant reads a const source and writes to a separate array, so it goes through
// TimeRow. RunDequant overwrites its input and goes through TimeRowRestoring, whose restore step
// refills work. The initialiser of kRegistered hands the row lists and these runners to
// RegisterRows.
std::vector<int16_t> RasterScan() {
    std::vector<int16_t> s(64);
    for (int i = 0; i < 64; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    return s;
}

template <class T>
void RunQuant(benchmark::State& state, const test::QuantLuma8x8Row<T>& row, bool useRef) {
    const std::vector<T> src = RandomValues<T>(64, -3000, 3000, 7);
    // Drawn from 500 to 1300, so no factor is zero or negative.
    const std::vector<int16_t> scale = RandomValues<int16_t>(64, 500, 1300, 5), scan = RasterScan();
    T dst[64];
    int32_t num, last;
    TimeRow(state, row, useRef, src.data(), dst, 2, 1, scan.data(), scale.data(), &num, &last);
}

// In place: the levels are put back ahead of every call.
template <class T>
void RunDequant(benchmark::State& state, const test::DequantLuma8x8Row<T>& row, bool useRef) {
    const std::vector<T> levels = RandomValues<T>(64, -40, 40, 7);
    const std::vector<int16_t> scale = RandomValues<int16_t>(64, 300, 900, 5);
    T work[64];
    // The lambda captures by reference, so it refills the very array the call receives. sizeof
    // work follows T: 128 bytes for int16_t, 256 for int32_t.
    TimeRowRestoring(state, row, useRef, [&] { memcpy(work, levels.data(), sizeof work); }, work, 3, scale.data());
}

const bool kRegistered = [] {
    RegisterRows(test::QuantLuma8x8Rows<int16_t>(), RunQuant<int16_t>);
    RegisterRows(test::QuantLuma8x8Rows<int32_t>(), RunQuant<int32_t>);
    RegisterRows(test::DequantLuma8x8Rows<int16_t>(), RunDequant<int16_t>);
    RegisterRows(test::DequantLuma8x8Rows<int32_t>(), RunDequant<int32_t>);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
