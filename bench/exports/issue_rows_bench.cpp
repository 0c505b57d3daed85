// Cycles per call of the exports a caller runs per block most often, each row
// one export at one position, called through a function pointer: the figures
// the README compares across targets. Sources start one row and one column
// into a random plane (unaligned, as motion vectors put them), destinations
// are 16-byte aligned.
#include <string>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Reports cycles per call for a set of block exports, each row timing one function with one set of
// arguments. Initialising kRegistered registers the rows through Row, and when a row runs, its
// closure passes the function and its operands to ReportCycles. The rows share the buffers of one
// Operands object, built when the first of them runs, so what a row leaves in dst or work is still
// there for the next.
constexpr int32_t kPitch = 64;

struct Operands {
    std::vector<uint8_t> plane = RandomBytes(kPitch * 40, 7);
    alignas(16) uint8_t cur[kPitch * 16] = {};
    alignas(16) uint8_t dst[kPitch * 16] = {};
    alignas(16) int16_t coef[64] = {}, work[64] = {};
    int32_t result = 0;
    Operands() {
        // sizeof cur is the size of the whole array, 64 * 16 = 1024 bytes, which holds because cur
        // is a member array and not a pointer.
        const std::vector<uint8_t> c = RandomBytes(sizeof cur, 8);
        for (size_t i = 0; i < sizeof cur; ++i) cur[i] = c[i];
        const std::vector<int16_t> e = RandomValues<int16_t>(64, -60, 60, 9);
        // work gets the same values as coef because two rows pass it, and not coef, as their block
        // of coefficients.
        for (size_t i = 0; i < 64; ++i) coef[i] = work[i] = e[i];
    }
    // Byte 65 of the plane. A half-sample 16 x 16 block reads up to 17 x 17 samples from here,
    // rows 1 to 17 of the 40.
    const uint8_t* src() const { return plane.data() + kPitch + 1; }
};

Operands& Ops() {
    static Operands ops;
    return ops;
}

template <class F>
void Row(const std::string& name, F measure) {
    // The repetition happens inside measure, so the library is held to one pass; its own time
    // column covers that whole measurement and not a single call.
    benchmark::RegisterBenchmark((name + "/export").c_str(), [measure](benchmark::State& state) {
        for (auto _ : state) measure(state);
    })->Iterations(1);
}

const bool kRegistered = [] {
    struct Copy {
        const char* name;
        StatusCode (*fn)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t, int32_t);
        int32_t axes;
    };
    // axes goes from 0 for a plain copy to 3 for both directions, and the last argument stays 0 in
    // all six rows. The closure copies c, since the list is gone after the loop and the rows run
    // later.
    for (const Copy& c : {Copy{"Copy16x16HP full", zvoiCopy16x16HP_8u_C1R, 0}, Copy{"Copy16x16HP H0", zvoiCopy16x16HP_8u_C1R, 1},
                          Copy{"Copy16x16HP V0", zvoiCopy16x16HP_8u_C1R, 2}, Copy{"Copy16x16HP HV0", zvoiCopy16x16HP_8u_C1R, 3},
                          Copy{"Copy8x8HP full", zvoiCopy8x8HP_8u_C1R, 0}, Copy{"Copy8x8HP HV0", zvoiCopy8x8HP_8u_C1R, 3}})
        Row(c.name, [c](benchmark::State& s) { ReportCycles(s, c.fn, Ops().src(), kPitch, Ops().dst, kPitch, c.axes, 0); });
    Row("Average16x16 in place",
        [](benchmark::State& s) { ReportCycles(s, zvoiAverage16x16_8u_C1IR, Ops().src(), kPitch, Ops().dst, kPitch); });
    Row("Average8x8 in place",
        [](benchmark::State& s) { ReportCycles(s, zvoiAverage8x8_8u_C1IR, Ops().src(), kPitch, Ops().dst, kPitch); });
    struct Sad {
        const char* name;
        // One pointer type fits both block sizes, so a single loop can register the 16x16 and the
        // 8x8 exports.
        StatusCode (*fn)(const uint8_t*, int32_t, const uint8_t*, int32_t, int32_t*, int32_t);
        int32_t code;
    };
    for (const Sad& c : {Sad{"SAD16x16 full", zvoiSAD16x16_8u32s, HalfSampleFull},
                         Sad{"SAD16x16 vertical", zvoiSAD16x16_8u32s, HalfSampleVertical},
                         Sad{"SAD8x8 full", zvoiSAD8x8_8u32s_C1R, HalfSampleFull},
                         Sad{"SAD8x8 horizontal", zvoiSAD8x8_8u32s_C1R, HalfSampleHorizontal}})
        Row(c.name, [c](benchmark::State& s) {
            ReportCycles(s, c.fn, static_cast<const uint8_t*>(Ops().cur), kPitch, Ops().src(), kPitch, &Ops().result,
                         c.code);
        });
    Row("TransformLuma8x8InvAddPred_H264", [](benchmark::State& s) {
        ReportCycles(s, zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R, Ops().src(), kPitch,
                     static_cast<const int16_t*>(Ops().coef), Ops().dst, kPitch);
    });
    Row("DequantTransformResidualAndAdd_H264", [](benchmark::State& s) {
        // The residual is left in place, so every call transforms the same block.
        ReportCycles(s, zvoiDequantTransformResidualAndAdd_H264_16s_C1I, Ops().src(), Ops().work,
                     static_cast<const int16_t*>(nullptr), Ops().dst, kPitch, kPitch, 0, 1);
    });
    Row("TransformDequantLumaDC_H264", [](benchmark::State& s) {
        ReportCycles(s, zvoiTransformDequantLumaDC_H264_16s_C1I, Ops().work, 28);
    });
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
