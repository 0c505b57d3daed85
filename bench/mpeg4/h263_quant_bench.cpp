// H.263 quantisers and inverse quantisers against their scalar models, on a
// block of DCT-range coefficients (forward) or levels (inverse, lastIndex 63).
#include <string.h>

#include <string>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "bench/support/register_rows.h"
#include "tests/support/ref_h263_quant.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// Times six H.263 quantiser variants, each through its model or its export, on a fixed random
// block. Run keeps one shared Input and calls RunOnce, which copies the block the variant needs,
// runs it in place and returns a value that depends on the result. The order of the enumerators
// matters: RunOnce treats those before InvInter as forward quantisers.
enum Fn { Inter, Intra, IntraAdvanced, InvInter, InvIntra, InvIntraAdvanced };

struct Input {
    int16_t coeffs[64];
    int16_t levels[64];
    Input() {
        Rng rng(30);
        for (int i = 0; i < 64; ++i) {
            // The shift grows by one per row of eight, so values shrink from -2048..2047 in the
            // first row to -16..15 in the last.
            coeffs[i] = static_cast<int16_t>(rng.Range(-2048, 2047) >> (i / 8));
            // Here the shift grows every two rows, ending at -8..7.
            levels[i] = static_cast<int16_t>(rng.Range(-60, 60) >> (i / 16));
        }
    }
};

int32_t RunOnce(Fn fn, bool reference, const Input* in) {
    alignas(16) int16_t block[64];
    // A fresh copy for each call, because the quantisers overwrite their block.
    memcpy(block, fn < InvInter ? in->coeffs : in->levels, sizeof block);
    int32_t count = 0;
    const int32_t qp = 9;
    switch (fn) {
    // The casts to void give both arms of the conditional one type. The model returns the count,
    // while the export writes it through the pointer.
    case Inter: reference ? (void)(count = RefQuantInter_H263(block, qp, false)) : (void)zvoiQuantInter_H263_16s_C1I(block, qp, &count, 0); break;
    case Intra: reference ? (void)(count = RefQuantIntra_H263(block, qp, false, false)) : (void)zvoiQuantIntra_H263_16s_C1I(block, qp, &count, 0, 0); break;
    case IntraAdvanced: reference ? (void)(count = RefQuantIntra_H263(block, qp, true, false)) : (void)zvoiQuantIntra_H263_16s_C1I(block, qp, &count, 1, 0); break;
    // The inverse calls get 63 as the last index, which covers the whole block.
    case InvInter: reference ? RefQuantInvInter_H263(block, 63, qp, false) : (void)zvoiQuantInvInter_H263_16s_C1I(block, 63, qp, 0); break;
    case InvIntra: reference ? RefQuantInvIntra_H263(block, 63, qp, false, false) : (void)zvoiQuantInvIntra_H263_16s_C1I(block, 63, qp, 0, 0); break;
    case InvIntraAdvanced: reference ? RefQuantInvIntra_H263(block, 63, qp, true, false) : (void)zvoiQuantInvIntra_H263_16s_C1I(block, 63, qp, 1, 0); break;
    }
    // Returning the count and one coefficient keeps the work observable to the caller.
    return count + block[5];
}

void Run(benchmark::State& state, Fn fn, bool reference) {
    static const Input in;
    for (auto _ : state) benchmark::DoNotOptimize(RunOnce(fn, reference, &in));
    // The measured cycles include the copy and the switch in RunOnce, equally for model and
    // export.
    zvopix::bench::ReportCycles(state, RunOnce, fn, reference, &in);
}

const bool kRegistered = [] {
    const std::pair<const char*, Fn> rows[] = {
        {"QuantInter_H263", Inter},       {"QuantIntra_H263", Intra},       {"QuantIntra_H263 advanced", IntraAdvanced},
        {"QuantInvInter_H263", InvInter}, {"QuantInvIntra_H263", InvIntra}, {"QuantInvIntra_H263 advanced", InvIntraAdvanced},
    };
    for (const auto& [name, fn] : rows) {
        const std::string k = name;
        zvopix::bench::RegisterRefAndSimd(k, Run, fn);
    }
    return true;
}();

}  // namespace
