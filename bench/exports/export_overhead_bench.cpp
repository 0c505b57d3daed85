// The export's cost over its kernel: for one representative row of each
// family, the export and the kernel it ends in, each called through a function
// pointer with the same operands (cycles per call of both). The difference is
// what the checks and the dispatch cost a caller.
#include <algorithm>
#include <string>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "core/add_block.h"
#include "core/average_block.h"
#include "core/copy_block.h"
#include "core/get_diff.h"
#include "core/sad.h"
#include "core/scan.h"
#include "core/sqr_diff.h"
#include "h264/residual/dequant_transform_4x4.h"
#include "h264/residual/transform_8x8.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Measures how many cycles an exported function adds on top of the kernel paired with it, for ten
// such pairs. Initialising kRegistered registers the rows; the measuring runs later, when the
// benchmark library invokes a row's body. Both paths of a row pass the same operands to
// CyclesPerCall, taken from the one Operands object behind Ops(), and the row reports two counters
// whose difference is the overhead. A new row needs a kernel entry that matches the export's mode
// arguments, or its two counters would time different work.
constexpr int32_t kPitch = 64;

struct Operands {
    std::vector<uint8_t> a = RandomBytes(kPitch * 40, 1), b = RandomBytes(kPitch * 40, 2);
    alignas(16) uint8_t dst[kPitch * 24] = {};
    // coef is filled once and reaches the rows through a const pointer, so they all see the same
    // values; work starts at zero and is passed as a writable buffer.
    alignas(16) int16_t coef[128] = {}, work[128] = {};
    int32_t result = 0;
    Operands() {
        const std::vector<int16_t> e = RandomValues<int16_t>(128, -60, 60, 3);
        for (size_t i = 0; i < 128; ++i) coef[i] = e[i];
    }
    const uint8_t* cur() const { return a.data() + 2 * kPitch; }
    // Byte 195, at column 3, so blocks read through it start off a 16-column boundary, while cur()
    // starts at column 0.
    const uint8_t* ref() const { return b.data() + 3 * kPitch + 3; }
};

Operands& Ops() {
    // Built on the first call, which comes from inside a running row, so registration itself never
    // touches the operands.
    static Operands ops;
    return ops;
}

// Registers "<name>/export": the cycles per call of the export, with those of
// its kernel called directly as the counter "direct". The two are measured in
// turn seven times and the fastest of each kept, so that the load of a shared
// machine falls on both alike.
template <class K, class E>
void RegisterOverhead(const std::string& name, K kernel, E exported) {
    // Both closures are captured by value because this function has returned by the time the body
    // runs.
    benchmark::RegisterBenchmark((name + "/export").c_str(), [kernel, exported](benchmark::State& state) {
        for (auto _ : state) {
            // The start value lies far above a real cycle count, so the first round replaces it.
            // Rounds of 14, 12 and 13 direct against 19, 17 and 25 through the export would report
            // 12 and 17, an overhead of 5 cycles.
            double direct = 1e30, viaExport = 1e30;
            for (int round = 0; round < 7; ++round) {
                direct = std::min(direct, kernel());
                viaExport = std::min(viaExport, exported());
            }
            state.counters["cycles"] = viaExport;
            state.counters["direct"] = direct;
        }
    })->Iterations(1);
}

const bool kRegistered = [] {
    // The table index has to pick the same case as the export's last two arguments. Here, in the
    // 16x16 row and in the Add row it is twice the first plus the second: 3, 0 gives entry 6.
    RegisterOverhead(
        "CopyBlock8x8HV0_8u",
        [] { return CyclesPerCall(CopyBlock8x8Kernels[6], Ops().ref(), kPitch, Ops().dst, kPitch); },
        [] { return CyclesPerCall(zvoiCopy8x8HP_8u_C1R, Ops().ref(), kPitch, Ops().dst, kPitch, 3, 0); });
    RegisterOverhead(
        "CopyBlock16x16V0_8u",
        [] { return CyclesPerCall(CopyBlock16x16Kernels[4], Ops().ref(), kPitch, Ops().dst, kPitch); },
        [] { return CyclesPerCall(zvoiCopy16x16HP_8u_C1R, Ops().ref(), kPitch, Ops().dst, kPitch, 2, 0);
        });
    RegisterOverhead(
        "AverageBlock8x8_8u",
        [] { return CyclesPerCall(AverageBlock8x8_8u, Ops().ref(), kPitch, Ops().dst, kPitch); },
        [] { return CyclesPerCall(zvoiAverage8x8_8u_C1IR, Ops().ref(), kPitch, Ops().dst, kPitch); });
    RegisterOverhead(
        "AddBlock8x8H0_16s8u",
        [] { return CyclesPerCall(AddBlock8x8Kernels[2], static_cast<const int16_t*>(Ops().coef), 16, Ops().ref(), kPitch,
                         Ops().dst, kPitch);
        },
        [] { return CyclesPerCall(zvoiAdd8x8HP_16s8u_C1RS, static_cast<const int16_t*>(Ops().coef), 16, Ops().ref(), kPitch,
                         Ops().dst, kPitch, 1, 0);
        });
    // The kernel takes the ref() block first and the export takes it second, so the pointers trade
    // places between the two calls. Entry 12 goes with the mode argument 12 of the export.
    RegisterOverhead(
        "DiffBlock8x8HV_8u16s",
        [] { return CyclesPerCall(GetDiffKernels8x8[12], Ops().ref(), kPitch, Ops().cur(), kPitch, Ops().work, 16,
                         static_cast<int16_t*>(nullptr), 16, 0);
        },
        [] { return CyclesPerCall(zvoiGetDiff8x8_8u16s_C1, Ops().cur(), kPitch, Ops().ref(), kPitch, Ops().work, 16,
                         static_cast<int16_t*>(nullptr), 16, 12, 0);
        });
    RegisterOverhead(
        "ScanInv_16s",
        [] { return CyclesPerCall(ScanInvBlock_16s, static_cast<const int16_t*>(Ops().coef), Ops().work, 40, 0);
        },
        [] { return CyclesPerCall(zvoiScanInv_16s_C1, static_cast<const int16_t*>(Ops().coef), Ops().work, 40, 0);
        });
    RegisterOverhead(
        "InvTransformAdd8x8_H264_16s8u",
        [] { return CyclesPerCall(InvTransformAdd8x8_H264_16s8u, Ops().cur(), kPitch, static_cast<const int16_t*>(Ops().coef),
                         Ops().dst, kPitch);
        },
        [] { return CyclesPerCall(zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R, Ops().cur(), kPitch,
                         static_cast<const int16_t*>(Ops().coef), Ops().dst, kPitch);
        });
    RegisterOverhead(
        "SadBlock8x8H_8u",
        [] { return CyclesPerCall(SAD8x8Kernels_8u[2], Ops().cur(), kPitch, Ops().ref(), kPitch, &Ops().result); },
        [] {
            return CyclesPerCall(zvoiSAD8x8_8u32s_C1R, Ops().cur(), kPitch, Ops().ref(), kPitch, &Ops().result,
                                 static_cast<int32_t>(HalfSampleHorizontal));
        });
    // This export takes the mode before the result pointer, while the SAD export above takes it
    // after.
    RegisterOverhead(
        "SqrDiffBlock16x16H_8u",
        [] { return CyclesPerCall(SqrDiffBlock16x16H_8u, Ops().cur(), kPitch, Ops().ref(), kPitch, &Ops().result); },
        [] {
            return CyclesPerCall(zvoiSqrDiff16x16_8u32s, Ops().cur(), kPitch, Ops().ref(), kPitch,
                                 static_cast<int32_t>(HalfSampleHorizontal), &Ops().result);
        });
    // Both calls get the same argument list, the null third pointer included, so the counters
    // differ only by the function entered.
    RegisterOverhead(
        "DequantTransformAdd4x4_H264_16s8u",
        [] {
            return CyclesPerCall(DequantTransformAdd4x4_H264_16s8u, Ops().cur(), Ops().work,
                                 static_cast<const int16_t*>(nullptr), Ops().dst, kPitch, kPitch, 0, 1);
        },
        [] {
            return CyclesPerCall(zvoiDequantTransformResidualAndAdd_H264_16s_C1I, Ops().cur(), Ops().work,
                                 static_cast<const int16_t*>(nullptr), Ops().dst, kPitch, kPitch, 0, 1);
        });
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
