// Intra prediction exports against the scalar models, every neighbour present,
// with cycles per call through a function pointer.
#include <string>

#include "bench/support/bench_util.h"
#include "bench/support/time_calls.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"

namespace zvopix::bench {
namespace {

// Registers a ref and a simd benchmark for 17 prediction modes: nine 4x4, four 16x16 and four
// chroma. Register wraps the pair in lambdas, and Run later builds its own Area and times the
// chosen function on the block inside it. The Ref wrappers give the models the argument order of
// the exports, so one Run serves both. Nothing is restored between calls, since a prediction
// depends on the neighbours outside the block it fills.
constexpr int32_t kPitch = 64;

struct Area {
    std::vector<uint8_t> plane = RandomBytes(kPitch * 20, 11);
    uint8_t* block() { return plane.data() + 2 * kPitch + 16; }
};

using PredictExport = StatusCode (*)(uint8_t*, int32_t, int32_t, NeighbourAvailability);
using Predict4x4Export = StatusCode (*)(uint8_t*, int32_t, uint32_t, NeighbourAvailability);

bool Ref4x4(uint8_t* p, int32_t pitch, int mode, uint32_t flags) { return ref::PredictIntra4x4_8u(p, pitch, mode, flags); }
void Ref16x16(uint8_t* p, int32_t pitch, int mode, uint32_t flags) { ref::PredictIntra16x16_8u(p, pitch, mode, flags); }
void RefChroma(uint8_t* p, int32_t pitch, int mode, uint32_t flags) { ref::PredictChroma_8u(p, pitch, mode, flags, 8); }

template <class Fn, class Mode>
void Run(benchmark::State& state, Fn fn, Mode mode) {
    Area a;
    uint8_t* b = a.block();
    TimeCalls(state, fn, b, kPitch, mode, 0x63u);
}

void Register(const std::string& name, auto simd, auto model, auto mode) {
    // Captures by value, because the lambda runs after Register has returned and its parameters
    // are gone.
    benchmark::RegisterBenchmark((name + "/ref").c_str(), [=](benchmark::State& s) { Run(s, model, mode); });
    benchmark::RegisterBenchmark((name + "/simd").c_str(), [=](benchmark::State& s) { Run(s, simd, mode); });
}

const int kRegistered = [] {
    static const char* const k4x4[9] = {"Vertical", "Horizontal", "DC", "DiagDownLeft", "DiagDownRight",
                                        "VerticalRight", "HorizontalDown", "VerticalLeft", "HorizontalUp"};
    for (uint32_t m = 0; m < 9; ++m)
        Register(std::string("PredictIntra4x4") + k4x4[m] + "_H264_8u", &zvoiPredictIntra_4x4_H264_8u_C1IR, &Ref4x4, m);
    static const char* const k16[4] = {"Vertical", "Horizontal", "DC", "Plane"};
    for (int32_t m = 0; m < 4; ++m)
        Register(std::string("PredictIntra16x16") + k16[m] + "_H264_8u", &zvoiPredictIntra_16x16_H264_8u_C1IR, &Ref16x16, m);
    // Chroma numbers its modes differently from 16x16: DC is 0 and vertical 2, where the table
    // above has vertical 0 and DC 2.
    static const char* const kChroma[4] = {"DC", "Horizontal", "Vertical", "Plane"};
    for (int32_t m = 0; m < 4; ++m)
        Register(std::string("PredictIntraChroma8x8") + kChroma[m] + "_H264_8u", &zvoiPredictIntraChroma8x8_H264_8u_C1IR,
                 &RefChroma, m);
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
