// The CAVLC symbol preparation's representative rows
// (tests/support/cavlc_encode_rows.h): one typical block per call, sparse
// small levels over the whole zigzag scan.
#include <vector>

#include "bench/h264/residual/residual_bench.h"
#include "tests/support/cavlc_encode_rows.h"
#include "tests/support/h264_scans.h"

namespace zvopix::bench {
namespace {

// Times the preparation of CAVLC symbols, with RunBlock for 4x4 blocks and RunChromaDC for chroma
// DC. Each sets up its input and output buffers once and passes them to TimeRow, along with the
// row and the useRef choice. P is the type of the scan bounds, uint8_t in the 16-bit rows and
// int32_t in the 32-bit ones.
template <class T, class P>
void RunBlock(benchmark::State& state, const test::EncodeCoeffsCAVLCRow<T, P>& row, bool useRef) {
    const std::vector<T> src = SparseCoefficients<T>(16, 9);
    uint8_t t1, signs, tc, tz, runs[16];
    T levels[16];
    TimeRow(state, row, useRef, src.data(), P{0}, test::kZigzag4x4ScanToRaster, P{15}, &t1, &signs, &tc, &tz, levels,
            runs);
}

template <class T>
void RunChromaDC(benchmark::State& state, const test::EncodeChromaDCCAVLCRow<T>& row, bool useRef) {
    // Eight coefficients, with levels and runs sized to match; these rows take neither a scan
    // table nor bounds.
    const std::vector<T> src = SparseCoefficients<T>(8, 9);
    uint8_t t1, signs, tc, tz, runs[8];
    T levels[8];
    TimeRow(state, row, useRef, src.data(), &t1, &signs, &tc, &tz, levels, runs);
}

const bool kRegistered = [] {
    RegisterRows(test::EncodeCoeffsCAVLCRows_16s(), RunBlock<int16_t, uint8_t>);
    RegisterRows(test::EncodeCoeffsCAVLCRows_32s(), RunBlock<int32_t, int32_t>);
    RegisterRows(test::EncodeChromaDCCAVLCRows<int16_t>(), RunChromaDC<int16_t>);
    RegisterRows(test::EncodeChromaDCCAVLCRows<int32_t>(), RunChromaDC<int32_t>);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
