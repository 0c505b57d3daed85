// MPEG-4 quantisers and inverse quantisers against their scalar models, each
// form of the record: uniform or weighted, 8 bits (integer) or 12 bits (float
// forward), on DCT-range coefficients (forward) or levels (inverse, lastIndex 63).
#include <string.h>

#include <string>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "bench/support/register_rows.h"
#include "tests/support/ref_mpeg4_quant.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// Times each quantiser form on one shared set of inputs whose records are prepared once, so the
// init calls stay out of the timed loop. A Form selects the operation, the record and the matrix;
// Run times RunOnce with it, and the registration at the end lists the forms. The enumerator order
// matters: the values index the first dimension of the records, and those from InvInter on take
// levels instead of coefficients.
enum Fn { Inter, Intra, InvInter, InvIntra };

struct Form {
    Fn fn;
    bool weighted;
    int32_t depth;
};

struct Input {
    int16_t coeffs[64];
    int16_t levels[64];
    uint8_t matrix[64];
    alignas(16) uint8_t records[4][2][2][512];  // fn, weighted, depth 8 / 12
    Input() {
        Rng rng(30);
        for (int i = 0; i < 64; ++i) {
            // The shift grows by one per row of eight, so magnitudes fall with the index: row 0
            // spans -2048 to 2047 and row 7 only -16 to 15.
            coeffs[i] = static_cast<int16_t>(rng.Range(-2048, 2047) >> (i / 8));
            levels[i] = static_cast<int16_t>(rng.Range(-60, 60) >> (i / 16));
            matrix[i] = static_cast<uint8_t>(8 + i / 2);
        }
        for (int w = 0; w < 2; ++w)
            for (int d = 0; d < 2; ++d) {
                // A null matrix selects the uniform form. The weighted one reads the matrix, which
                // the loop above must have filled by now (8 at index 0 up to 39 at index 63).
                const uint8_t* m = w ? matrix : nullptr;
                const int32_t depth = d ? 12 : 8;
                zvoiQuantInterInit_MPEG4(m, records[Inter][w][d], depth);
                zvoiQuantIntraInit_MPEG4(m, records[Intra][w][d], depth);
                zvoiQuantInvInterInit_MPEG4(m, records[InvInter][w][d], depth);
                zvoiQuantInvIntraInit_MPEG4(m, records[InvIntra][w][d], depth);
            }
    }
};

int32_t RunOnce(Form f, bool reference, const Input* in) {
    alignas(16) int16_t block[64];
    // The calls work in place, so each run needs a fresh copy; without it the next iteration would
    // process its own output. Model and export both pay for the copy.
    memcpy(block, f.fn < InvInter ? in->coeffs : in->levels, sizeof block);
    const uint8_t* rec = in->records[f.fn][f.weighted][f.depth > 8];
    const uint8_t* m = f.weighted ? in->matrix : nullptr;
    int32_t count = 0;
    const int32_t qp = 9;
    switch (f.fn) {
    // The forward models return the count while the exports write it through a pointer, so both
    // arms are cast to void to give the conditional one type.
    case Inter: reference ? (void)(count = RefQuantInter_MPEG4(block, m, f.depth, qp)) : (void)zvoiQuantInter_MPEG4_16s_C1I(block, rec, qp, &count); break;
    case Intra: reference ? (void)(count = RefQuantIntra_MPEG4(block, m, f.depth, qp, 0)) : (void)zvoiQuantIntra_MPEG4_16s_C1I(block, rec, qp, &count, 0); break;
    case InvInter: reference ? RefQuantInvInter_MPEG4(block, 63, m, f.depth, qp) : (void)zvoiQuantInvInter_MPEG4_16s_C1I(block, 63, rec, qp); break;
    case InvIntra: reference ? RefQuantInvIntra_MPEG4(block, 63, m, f.depth, qp, 0) : (void)zvoiQuantInvIntra_MPEG4_16s_C1I(block, 63, rec, qp, 0); break;
    }
    // Combining the count with a coefficient makes the result depend on the block; for the inverse
    // forms the count stays 0.
    return count + block[5];
}

void Run(benchmark::State& state, Form f, bool reference) {
    // Built on the first run and shared by all later ones, which is possible because RunOnce only
    // reads it.
    static const Input in;
    for (auto _ : state) benchmark::DoNotOptimize(RunOnce(f, reference, &in));
    // Measures RunOnce as a whole, so the cycle figure includes the block copy and the switch as
    // well as the kernel.
    zvopix::bench::ReportCycles(state, RunOnce, f, reference, &in);
}

const bool kRegistered = [] {
    const std::pair<const char*, Fn> fns[] = {
        {"QuantInter_MPEG4", Inter}, {"QuantIntra_MPEG4", Intra}, {"QuantInvInter_MPEG4", InvInter}, {"QuantInvIntra_MPEG4", InvIntra}};
    for (const auto& [name, fn] : fns)
        for (bool weighted : {false, true})
            for (int32_t depth : {8, 12}) {
                // Uniform inverse forms are registered at 8 bits only. That drops 2 of the 16
                // combinations and leaves 14, each with a model row and an export row.
                if (fn >= InvInter && depth == 12 && !weighted) continue;
                const std::string k = std::string(name) + (weighted ? " weighted" : " uniform") + (depth > 8 ? " 12-bit" : " 8-bit");
                zvopix::bench::RegisterRefAndSimd(k, Run, Form{fn, weighted, depth});
            }
    return true;
}();

}  // namespace
