// The export's cost over its kernel: for one representative row of each
// family, the export and the kernel it ends in, each called through a function
// pointer with the same operands ("<row>/direct" and "<row>/export", cycles per
// call). The difference is what the checks and the dispatch cost a caller.
#include <string>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "core/block_copy.h"
#include "core/get_diff.h"
#include "core/scan.h"
#include "h264/residual/transform_8x8.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

constexpr int32_t kPitch = 64;

struct Operands {
    std::vector<uint8_t> a = RandomBytes(kPitch * 40, 1), b = RandomBytes(kPitch * 40, 2);
    alignas(16) uint8_t dst[kPitch * 24] = {};
    alignas(16) int16_t coef[128] = {}, work[128] = {};
    int32_t result = 0;
    Operands() {
        const std::vector<int16_t> e = RandomValues<int16_t>(128, -60, 60, 3);
        for (size_t i = 0; i < 128; ++i) coef[i] = e[i];
    }
    const uint8_t* cur() const { return a.data() + 2 * kPitch; }
    const uint8_t* ref() const { return b.data() + 3 * kPitch + 3; }
};

Operands& Ops() {
    static Operands ops;
    return ops;
}

// Registers "<name>/direct" and "<name>/export", each timing one call form.
template <class K, class E>
void RegisterOverhead(const std::string& name, K kernel, E exported) {
    benchmark::RegisterBenchmark((name + "/direct").c_str(), [kernel](benchmark::State& state) {
        for (auto _ : state) kernel(state);
    })->Iterations(1);
    benchmark::RegisterBenchmark((name + "/export").c_str(), [exported](benchmark::State& state) {
        for (auto _ : state) exported(state);
    })->Iterations(1);
}

const bool kRegistered = [] {
    RegisterOverhead(
        "CopyBlock8x8HV0_8u",
        [](benchmark::State& s) { ReportCycles(s, CopyBlock8x8Kernels[6], Ops().ref(), kPitch, Ops().dst, kPitch); },
        [](benchmark::State& s) { ReportCycles(s, zvoiCopy8x8HP_8u_C1R, Ops().ref(), kPitch, Ops().dst, kPitch, 3, 0); });
    RegisterOverhead(
        "CopyBlock16x16V0_8u",
        [](benchmark::State& s) { ReportCycles(s, CopyBlock16x16Kernels[4], Ops().ref(), kPitch, Ops().dst, kPitch); },
        [](benchmark::State& s) {
            ReportCycles(s, zvoiCopy16x16HP_8u_C1R, Ops().ref(), kPitch, Ops().dst, kPitch, 2, 0);
        });
    RegisterOverhead(
        "AverageBlock8x8_8u",
        [](benchmark::State& s) { ReportCycles(s, AverageBlock8x8_8u, Ops().ref(), kPitch, Ops().dst, kPitch); },
        [](benchmark::State& s) { ReportCycles(s, zvoiAverage8x8_8u_C1IR, Ops().ref(), kPitch, Ops().dst, kPitch); });
    RegisterOverhead(
        "AddBlock8x8H0_16s8u",
        [](benchmark::State& s) {
            ReportCycles(s, AddBlock8x8Kernels[2], static_cast<const int16_t*>(Ops().coef), 16, Ops().ref(), kPitch,
                         Ops().dst, kPitch);
        },
        [](benchmark::State& s) {
            ReportCycles(s, zvoiAdd8x8HP_16s8u_C1RS, static_cast<const int16_t*>(Ops().coef), 16, Ops().ref(), kPitch,
                         Ops().dst, kPitch, 1, 0);
        });
    RegisterOverhead(
        "DiffBlock8x8HV_8u16s",
        [](benchmark::State& s) {
            ReportCycles(s, (*GetDiffKernels(8, 8))[12], Ops().ref(), kPitch, Ops().cur(), kPitch, Ops().work, 16,
                         static_cast<int16_t*>(nullptr), 16, 0);
        },
        [](benchmark::State& s) {
            ReportCycles(s, zvoiGetDiff8x8_8u16s_C1, Ops().cur(), kPitch, Ops().ref(), kPitch, Ops().work, 16,
                         static_cast<int16_t*>(nullptr), 16, 12, 0);
        });
    RegisterOverhead(
        "ScanInv_16s",
        [](benchmark::State& s) {
            ReportCycles(s, ScanInvBlock_16s, static_cast<const int16_t*>(Ops().coef), Ops().work, 40, 0);
        },
        [](benchmark::State& s) {
            ReportCycles(s, zvoiScanInv_16s_C1, static_cast<const int16_t*>(Ops().coef), Ops().work, 40, 0);
        });
    RegisterOverhead(
        "InvTransformAdd8x8_H264_16s8u",
        [](benchmark::State& s) {
            ReportCycles(s, InvTransformAdd8x8_H264_16s8u, Ops().cur(), kPitch, static_cast<const int16_t*>(Ops().coef),
                         Ops().dst, kPitch);
        },
        [](benchmark::State& s) {
            ReportCycles(s, zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R, Ops().cur(), kPitch,
                         static_cast<const int16_t*>(Ops().coef), Ops().dst, kPitch);
        });
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
