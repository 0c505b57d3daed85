// MPEG-2 quantisers and inverse quantisers of one block, against their scalar
// models, in cycles per call.
#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "tests/support/ref_mpeg_block.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// A block as a decoder meets it: small levels, most of them 0.
struct QuantBlock {
    alignas(16) int16_t c[64];
    alignas(16) int16_t w[64];
    alignas(16) float f[64];
    // range bounds the nonzero values: 2000 for the forward quantisers, which take coefficients,
    // and 20 for the inverse ones, which take levels.
    QuantBlock(int32_t range) {
        Rng rng(9);
        for (int i = 0; i < 64; ++i) {
            // One position in four, on average, draws a value; the others are 0.
            c[i] = static_cast<int16_t>(rng.Range(0, 3) == 0 ? rng.Range(-range, range) : 0);
            w[i] = kMpeg2DefaultIntraMatrix[i];
            // The forward quantisers take reciprocal weights, so a weight of 16 becomes 0.0625.
            f[i] = 1.0f / static_cast<float>(w[i]);
        }
    }
};

// These four adapters give the models the parameter lists of the exports, so that Quant can call
// either kind. The forward ones leave the count pointer unused.
int32_t RefQuantIntra(int16_t* c, int32_t qp, const float* f, int32_t*) { return RefQuantFloatMpeg2(c, qp, f, true); }
int32_t RefQuant(int16_t* c, int32_t qp, const float* f, int32_t*) {
    // A null table selects the flat model, matching the null that Quant passes when withTable is
    // false.
    return f ? RefQuantFloatMpeg2(c, qp, f, false) : RefQuantFlatMpeg2(c, qp);
}
void RefQuantInvIntra(int16_t* c, int32_t qp, const int16_t* w) { RefQuantInvMpeg2(c, qp, w, true); }
void RefQuantInv(int16_t* c, int32_t qp, const int16_t* w) { RefQuantInvMpeg2(c, qp, w, false); }

// Serves forward and inverse functions alike. The type of the member table tells them apart: a
// float table means the four-argument forward call with a count, an int16_t table the
// three-argument inverse call.
template <class Fn, class Table>
void Quant(benchmark::State& state, Fn fn, bool withTable, Table QuantBlock::*table, int32_t range) {
    QuantBlock b(range);
    int32_t count = 0;
    // Removing the extent turns float[64] into float, so the result is a const float pointer, or
    // null for a flat row.
    const auto t = withTable ? static_cast<const std::remove_extent_t<Table>*>(b.*table) : nullptr;
    for (auto _ : state) {
        // The choice has to be made at compile time, because the call for the other kind would not
        // compile with this fn.
        if constexpr (std::is_same_v<Table, float[64]>) fn(b.c, 5, t, &count);
        else fn(b.c, 5, t);
        benchmark::DoNotOptimize(b.c);
    }
    if constexpr (std::is_same_v<Table, float[64]>) zvopix::bench::ReportCycles(state, fn, b.c, 5, t, &count);
    else zvopix::bench::ReportCycles(state, fn, b.c, 5, t);
}

// The export and model types of a direction differ only in their return type, so each gets its own
// instantiation of Quant.
const bool kRegistered = [] {
    using FwdExport = StatusCode (*)(int16_t*, int32_t, const float*, int32_t*);
    using FwdRef = int32_t (*)(int16_t*, int32_t, const float*, int32_t*);
    using InvExport = StatusCode (*)(int16_t*, int32_t, const int16_t*);
    using InvRef = void (*)(int16_t*, int32_t, const int16_t*);
    auto fwd = [](const char* name, FwdExport e, FwdRef r, bool table) {
        benchmark::RegisterBenchmark((std::string(name) + "/ref").c_str(), Quant<FwdRef, float[64]>, r, table,
                                     &QuantBlock::f, 2000);
        benchmark::RegisterBenchmark((std::string(name) + "/simd").c_str(), Quant<FwdExport, float[64]>, e, table,
                                     &QuantBlock::f, 2000);
    };
    auto inv = [](const char* name, InvExport e, InvRef r, bool table) {
        benchmark::RegisterBenchmark((std::string(name) + "/ref").c_str(), Quant<InvRef, int16_t[64]>, r, table,
                                     &QuantBlock::w, 20);
        benchmark::RegisterBenchmark((std::string(name) + "/simd").c_str(), Quant<InvExport, int16_t[64]>, e, table,
                                     &QuantBlock::w, 20);
    };
    fwd("QuantIntra_MPEG2_16s_C1I", zvoiQuantIntra_MPEG2_16s_C1I, RefQuantIntra, true);
    fwd("Quant_MPEG2_16s_C1I", zvoiQuant_MPEG2_16s_C1I, RefQuant, true);
    // The flat rows reuse the export of the row above and pass false, which gives both sides a
    // null table.
    fwd("Quant_MPEG2_16s_C1I flat", zvoiQuant_MPEG2_16s_C1I, RefQuant, false);
    inv("QuantInvIntra_MPEG2_16s_C1I", zvoiQuantInvIntra_MPEG2_16s_C1I, RefQuantInvIntra, true);
    inv("QuantInv_MPEG2_16s_C1I", zvoiQuantInv_MPEG2_16s_C1I, RefQuantInv, true);
    inv("QuantInv_MPEG2_16s_C1I flat", zvoiQuantInv_MPEG2_16s_C1I, RefQuantInv, false);
    return true;
}();

}  // namespace
