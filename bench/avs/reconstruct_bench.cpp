// AVS reconstruction against the scalar models: the full-path dequantisation
// with inverse transform, each export on a macroblock whose blocks all take the
// full path, and the intra predictors. Coefficients are transformed in place,
// so every call works on what the previous one left (the same work per call).
// "ReconstructLumaInter_AVS one block" is one coded 8x8 luma block through the
// export (dequantisation, transform, addition), in cycles per call.
#include <string.h>

#include <string>
#include <vector>

#include "avs/dequant_transform.h"
#include "avs/intra_predict.h"
#include "bench/h264/intra/intra_bench.h"
#include "tests/support/ref_avs_recon.h"
#include "zvopix/avs.h"

namespace zvopix::bench {
namespace {

// One row of 64 holds both destinations side by side: mb() starts at column 16 and v() at column
// 40, so a 16-wide block at mb() ends at column 31, short of v().
constexpr int32_t kPitch = 64;
// Used both as the index into DequantTable_AVS and as the argument of the exports, so the bare
// transform and the full reconstructions run at the same quantiser.
constexpr int kQp = 36;

// Holds the inputs of one benchmark. The fixed seeds give the scalar and simd runs equal starting
// data, and the 256 coefficients are four blocks of 64.
struct Operands {
    std::vector<uint8_t> picture = RandomBytes(kPitch * 40, 91);
    std::vector<int16_t> coeffs = RandomValues<int16_t>(256, -20, 20, 92);
    int32_t counts[4] = {64, 64, 64, 64};
    int32_t modes[4] = {2, 3, 4, 0};
    // Null until Call or RunOneBlockExport points it at the coefficients; the reconstruction
    // functions take its address.
    int16_t* cursor = nullptr;
    // Row 8, column 16 leaves picture samples above and to the left for the intra cases, and 16
    // rows from there end at row 23 of 40.
    uint8_t* mb() { return picture.data() + 8 * kPitch + 16; }
    uint8_t* v() { return picture.data() + 8 * kPitch + 40; }
};

enum Kind { Transform, LumaInter, LumaIntra, ChromaInter, ChromaIntra, OneBlock };

// Both template arguments are resolved at compile time, so the timed code contains no test for the
// kind or the variant.
template <bool kSimd, Kind kKind>
void Call(Operands* o) {
    // The reconstruction functions can move the cursor through its address, so it goes back to the
    // first block here; otherwise a later call could read beyond the 256 coefficients.
    o->cursor = o->coeffs.data();
    int16_t** c = &o->cursor;
    const DequantEntry_AVS& e = DequantTable_AVS[kQp];
    // Works on the first 64 coefficients only and leaves the picture alone. The scalar side needs
    // two calls in this order, dequantisation before the transform, to match the single combined
    // kernel.
    if constexpr (kKind == Transform) {
        if constexpr (kSimd) DequantTransformInv8x8_AVS_16s(o->coeffs.data(), 64, e);
        else ref::AvsDequant8x8(o->coeffs.data(), 64, e.scale, e.shift), ref::AvsTransformInv8x8(o->coeffs.data(), 64);
    } else if constexpr (kKind == LumaInter || kKind == OneBlock) {
        // One mask bit per coded block: 1 selects a single block, 15 (binary 1111) selects four.
        const int32_t cbp = kKind == OneBlock ? 1 : 15;
        if constexpr (kSimd) zvoiReconstructLumaInter_AVS_16s8u_C1R(c, o->mb(), kPitch, o->counts, cbp, kQp);
        else ref::AvsReconstructLumaInter(c, o->mb(), kPitch, o->counts, cbp, kQp);
    } else if constexpr (kKind == LumaIntra) {
        if constexpr (kSimd) zvoiReconstructLumaIntra_AVS_16s8u_C1R(c, o->mb(), kPitch, o->modes, o->counts, 15, kQp, 0);
        else ref::AvsReconstructLumaIntra(c, o->mb(), kPitch, o->modes, o->counts, 15, kQp, 0);
    } else if constexpr (kKind == ChromaInter) {
        if constexpr (kSimd) zvoiReconstructChromaInter_AVS_16s8u_C1R(c, o->mb(), o->v(), kPitch, o->counts, 15, kQp);
        else ref::AvsReconstructChromaInter(c, o->mb(), o->v(), kPitch, o->counts, 15, kQp);
    } else {
        // Mask 3 (binary 11) codes two blocks, against four in the inter case, so the two chroma
        // rows are not comparable per call.
        if constexpr (kSimd) zvoiReconstructChromaIntra_AVS_16s8u_C1R(c, o->mb(), o->v(), kPitch, 0, o->counts, 3, kQp, 0);
        else ref::AvsReconstructChromaIntra(c, o->mb(), o->v(), kPitch, 0, o->counts, 3, kQp, 0);
    }
}

// The export itself through a function pointer, the cursor put back before
// each call.
void RunOneBlockExport(benchmark::State& state) {
    Operands o;
    for (auto _ : state) {
        Call<true, OneBlock>(&o);
        benchmark::ClobberMemory();
    }
    // The cycle count is taken after the timed loop, with the cursor reset passed separately from
    // the measured function.
    int16_t* const start = o.coeffs.data();
    o.cursor = start;
    // The literal 1 repeats the mask that Call uses for OneBlock; change both together, or the
    // cycles and the time describe different work.
    state.counters["cycles"] = CyclesPerCallWith([&] { o.cursor = start; }, zvoiReconstructLumaInter_AVS_16s8u_C1R,
                                                 &o.cursor, o.mb(), kPitch, static_cast<const int32_t*>(o.counts), 1,
                                                 kQp);
}

template <Kind kKind>
void Register(const char* name) {
    RegisterPair<Operands, Call<false, kKind>, Call<true, kKind>>(name);
}

// One predictor on a block inside the random picture, every neighbour present.
template <bool kSimd, int kTable, int kMode>
void Predict(benchmark::State& state) {
    std::vector<uint8_t> picture = RandomBytes(kPitch * 40, 93);
    uint8_t* b = picture.data() + 8 * kPitch + 16;
    // kMode indexes the chosen table and is also passed to the scalar model below, so the number
    // must select the same predictor in both.
    const IntraPredictor_AVS fn = kTable == 0 ? LumaIntraPredictors_AVS[kMode] : ChromaIntraPredictors_AVS[kMode];
    for (auto _ : state) {
        if constexpr (kSimd) fn(b, kPitch, 0);
        else if constexpr (kTable == 0) ref::AvsPredictLuma8x8(b, kPitch, kMode, 0);
        else ref::AvsPredictChroma8x8(b, kPitch, kMode, 0);
        benchmark::ClobberMemory();
    }
    // Cycles are reported for the kernel alone; the scalar model gives only its time.
    if constexpr (kSimd) ReportCycles(state, fn, b, kPitch, 0);
}

template <int kTable, int kMode>
void RegisterPredictor(const char* name) {
    // The two names differ only in the suffix after the slash, which keeps the pair together under
    // one key.
    benchmark::RegisterBenchmark((std::string(name) + "/ref").c_str(), Predict<false, kTable, kMode>);
    benchmark::RegisterBenchmark((std::string(name) + "/simd").c_str(), Predict<true, kTable, kMode>);
}

const int kRegistered = [] {
    Register<Transform>("DequantTransformInv8x8_AVS_16s full");
    Register<LumaInter>("ReconstructLumaInter_AVS 4 full blocks");
    Register<LumaIntra>("ReconstructLumaIntra_AVS 4 full blocks");
    Register<ChromaInter>("ReconstructChromaInter_AVS 4 full blocks");
    Register<ChromaIntra>("ReconstructChromaIntra_AVS 2 full blocks");
    Register<OneBlock>("ReconstructLumaInter_AVS one block");
    // Registered apart from the pairs above because it has no scalar counterpart; the scalar time
    // to compare with is in the preceding row.
    benchmark::RegisterBenchmark("ReconstructLumaInter_AVS one block export/simd", RunOneBlockExport);
    RegisterPredictor<0, 0>("PredictIntraVertical8x8_AVS_8u");
    RegisterPredictor<0, 1>("PredictIntraHorizontal8x8_AVS_8u");
    RegisterPredictor<0, 2>("PredictIntraDC8x8_AVS_8u");
    RegisterPredictor<0, 3>("PredictIntraDownLeft8x8_AVS_8u");
    RegisterPredictor<0, 4>("PredictIntraDownRight8x8_AVS_8u");
    // The same mode number means different predictors in the two tables: 3 is down-left for luma
    // and plane for chroma.
    RegisterPredictor<1, 3>("PredictIntraPlane8x8_AVS_8u");
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
