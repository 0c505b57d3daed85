// Benchmarks of the DV output conversions: five macroblocks (or one edge
// macroblock) into aligned destinations, the export against the reference
// model called per macroblock.
#pragma once

#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "bench/support/register_rows.h"
#include "tests/support/dv_output_fixture.h"

namespace zvopix::bench {

// Prepares aligned sources and destinations, times one conversion call pattern over them and
// registers a ref and a simd benchmark per table row. RegisterDvOutRows passes the address of a
// row to DvOutRun, which builds fresh operands from it. The arrays value of the row decides how
// sources map to targets and which function type the export is cast to.
struct DvOutBenchOperands {
    std::vector<int16_t> src;
    std::vector<uint8_t> dst;
    const int16_t* srcPtr[5];
    uint8_t* dstPtr[10];
    int32_t pitch = 128;
    // The source holds five macroblocks of up to 8 blocks of 64 coefficients, the destination ten
    // targets of 16 rows of 128 bytes. The extra 8 and 16 elements are 16 bytes each, the slack
    // that aligning the start may use up.
    explicit DvOutBenchOperands(const test::DvOutExport& e) : src(8 * 64 * 5 + 8), dst(10 * 16 * 128 + 16) {
        test::Rng rng(170);
        for (auto& v : src) v = static_cast<int16_t>(rng.Range(-200, 200));
        // Bytes to the next 16-byte boundary, halved into int16_t elements: an address ending in 8
        // skips 8 bytes, or 4 elements. The outer mask makes an aligned address skip none.
        int16_t* s = src.data() + ((16 - (reinterpret_cast<uintptr_t>(src.data()) & 15)) & 15) / 2;
        uint8_t* d = dst.data() + ((16 - (reinterpret_cast<uintptr_t>(dst.data()) & 15)) & 15);
        for (int m = 0; m < 5; ++m) srcPtr[m] = s + 64 * e.Blocks() * m;
        for (int t = 0; t < 10; ++t) dstPtr[t] = d + 16 * 128 * t;
    }
};

inline void DvOutRun(benchmark::State& state, const test::DvOutExport* e, bool ref) {
    DvOutBenchOperands o(*e);
    const int targets = e->Targets();
    auto run = [&] {
        if (ref) {
            // The model converts one macroblock per call, so it is looped over the targets. For
            // Dv100 two targets share a source: targets 6 and 7 both read source 3.
            for (int t = 0; t < targets; ++t)
                test::RefDvConvertMacroblock(e->FormOf(t), o.srcPtr[e->arrays == test::DvArrays::Dv100 ? t / 2 : t],
                                             o.dstPtr[t], o.pitch);
        } else {
            e->Call(o.srcPtr, o.srcPtr[0], o.dstPtr, o.pitch);
        }
    };
    for (auto _ : state) {
        run();
        benchmark::ClobberMemory();
    }
    if (!ref) {
        // The row stores its function without its real type, so each case must cast it back to the
        // signature that belongs to its arrays value.
        switch (e->arrays) {
            case test::DvArrays::Five:
                ReportCycles(state, reinterpret_cast<test::DvFiveFn>(e->fn), static_cast<const int16_t* const*>(o.srcPtr),
                             static_cast<uint8_t* const*>(o.dstPtr), o.pitch);
                break;
            case test::DvArrays::FiveNoPitch:
                ReportCycles(state, reinterpret_cast<test::DvFiveNoPitchFn>(e->fn),
                             static_cast<const int16_t* const*>(o.srcPtr), static_cast<uint8_t* const*>(o.dstPtr));
                break;
            case test::DvArrays::Edge:
                ReportCycles(state, reinterpret_cast<test::DvEdgeFn>(e->fn), o.srcPtr[0], o.dstPtr[0], o.pitch);
                break;
            case test::DvArrays::Dv100:
                ReportCycles(state, reinterpret_cast<test::DvDv100Fn>(e->fn), o.srcPtr[0],
                             static_cast<uint8_t* const*>(o.dstPtr), o.pitch);
                break;
        }
    }
}

inline void RegisterDvOutRows(const std::vector<test::DvOutExport>& rows) {
    for (const test::DvOutExport& e : rows) {
        // The row's address is used when the benchmark runs, so the vector must outlive
        // registration.
        zvopix::bench::RegisterRefAndSimd(e.name, DvOutRun, &e);
    }
}

}  // namespace zvopix::bench
