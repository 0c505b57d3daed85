// Squared differences, sums of differences and block statistics: each kernel
// against its scalar reference model.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "core/block_stats.h"
#include "tests/support/ref_block_stats.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

constexpr int32_t kPitch = 64;  // bytes, for 8-bit and 16-bit operands alike

struct Operands {
    std::vector<uint8_t> a = RandomBytes(kPitch * 32, 1);
    std::vector<uint8_t> b = RandomBytes(kPitch * 32, 2);
    std::vector<uint8_t> c = RandomBytes(kPitch * 32, 3);
    std::vector<uint16_t> wa = RandomValues<uint16_t>(kPitch * 16, 0, 65535, 4);
    std::vector<uint16_t> wb = RandomValues<uint16_t>(kPitch * 16, 0, 65535, 5);
    std::vector<int16_t> sa = RandomValues<int16_t>(kPitch * 16, -32768, 32767, 6);
    int16_t diff[256];
    int16_t sums16[16];
    int32_t sums32[16];
    int32_t srcSum[4] = {8000, 8100, 8200, 8300};
    int32_t var[4], mean[4], out;
};

Operands& Data() {
    static Operands d;
    return d;
}

template <class F>
void Add(const std::string& kernel, const char* variant, F f) {
    benchmark::RegisterBenchmark((kernel + "/" + variant).c_str(), [f](benchmark::State& state) {
        Operands& d = Data();
        for (auto _ : state) {
            f(d);
            benchmark::ClobberMemory();
        }
    });
}

template <class Ref, class Simd>
void AddPair(const std::string& kernel, Ref ref, Simd simd) {
    Add(kernel, "ref", ref);
    Add(kernel, "simd", simd);
}

template <int kCode>
void AddSqrDiff(const char* name) {
    AddPair(
        name, [](Operands& d) { test::RefSqrDiff16x16(d.a.data(), kPitch, d.b.data(), kPitch, kCode, &d.out); },
        [](Operands& d) { SqrDiffBlock16x16<HalfSampleOfCode(kCode)>(d.a.data(), kPitch, d.b.data(), kPitch, &d.out); });
}

// Pairs other than the full-sample one are reached through the export's table.
template <int kCode1, int kCode2>
void AddSqrDiffB(const char* name) {
    AddPair(
        name,
        [](Operands& d) {
            test::RefSqrDiff16x16B(d.a.data(), kPitch, d.b.data(), kPitch, kCode1, d.c.data(), kPitch, kCode2, &d.out);
        },
        [](Operands& d) {
            zvoiSqrDiff16x16B_8u32s(d.a.data(), kPitch, d.b.data(), kPitch, kCode1, d.c.data(), kPitch, kCode2,
                                    &d.out);
        });
}

template <int kHeight, int kCode>
void AddVarMeanDiff(const char* name) {
    AddPair(
        name,
        [](Operands& d) {
            test::RefVarMeanDiff(kHeight, kCode, d.a.data(), kPitch, d.b.data(), kPitch, d.srcSum, d.var, d.mean);
        },
        [](Operands& d) {
            VarMeanDiffBlock<kHeight, HalfSampleOfCode(kCode)>(d.a.data(), kPitch, d.b.data(), kPitch, d.srcSum, d.var, d.mean);
        });
}

template <int kSize>
void AddSumsDiff(const char* sumsOnly, const char* withDiff, const char* wide, const char* wideSumsOnly) {
    AddPair(
        sumsOnly,
        [](Operands& d) { test::RefSumsDiff_8u16s(kSize, d.a.data(), kPitch, d.b.data(), kPitch, d.sums16, nullptr); },
        [](Operands& d) { SumsDiffBlocks4x4_8u16s<kSize>(d.a.data(), kPitch, d.b.data(), kPitch, d.sums16); });
    AddPair(
        withDiff,
        [](Operands& d) { test::RefSumsDiff_8u16s(kSize, d.a.data(), kPitch, d.b.data(), kPitch, d.sums16, d.diff); },
        [](Operands& d) {
            SumsDiffBlocks4x4WithDiff_8u16s<kSize>(d.a.data(), kPitch, d.b.data(), kPitch, d.sums16, d.diff);
        });
    AddPair(
        wide,
        [](Operands& d) {
            test::RefSumsDiff_16u32s(kSize, d.wa.data(), kPitch, d.wb.data(), kPitch, d.sums32, d.diff);
        },
        [](Operands& d) {
            SumsDiffBlocks4x4_16u32s<kSize>(d.wa.data(), kPitch, d.wb.data(), kPitch, d.sums32, d.diff);
        });
    AddPair(
        wideSumsOnly,
        [](Operands& d) {
            test::RefSumsDiff_16u32s(kSize, d.wa.data(), kPitch, d.wb.data(), kPitch, d.sums32, nullptr);
        },
        [](Operands& d) {
            SumsDiffBlocks4x4_16u32s<kSize>(d.wa.data(), kPitch, d.wb.data(), kPitch, d.sums32, nullptr);
        });
}

template <int kSize>
void AddMeanAbsDev(const char* name) {
    AddPair(
        name, [](Operands& d) { test::RefMeanAbsDev(kSize, d.a.data(), kPitch, &d.out); },
        [](Operands& d) { MeanAbsDevBlock<kSize>(d.a.data(), kPitch, &d.out); });
}

int RegisterAll() {
    AddSqrDiff<HalfSampleFull>("SqrDiffBlock16x16_8u");
    AddSqrDiff<HalfSampleVertical>("SqrDiffBlock16x16V_8u");
    AddSqrDiff<HalfSampleHorizontal>("SqrDiffBlock16x16H_8u");
    AddSqrDiff<HalfSampleBoth>("SqrDiffBlock16x16HV_8u");
    AddSqrDiffB<HalfSampleFull, HalfSampleFull>("SqrDiffBlock16x16B_8u");
    AddSqrDiffB<HalfSampleHorizontal, HalfSampleVertical>("SqrDiffBlock16x16B_8u H+V");
    AddSqrDiffB<HalfSampleBoth, HalfSampleBoth>("SqrDiffBlock16x16B_8u HV+HV");
    AddPair(
        "SubSadBlock8x8_8u16s",
        [](Operands& d) { test::RefSubSad8x8(d.a.data(), kPitch, d.b.data(), kPitch, d.diff, 16, &d.out); },
        [](Operands& d) { SubSadBlock8x8_8u16s(d.a.data(), kPitch, d.b.data(), kPitch, d.diff, 16, &d.out); });
    AddSumsDiff<16>("SumsDiff16x16Blocks4x4_8u16s", "SumsDiff16x16Blocks4x4WithDiff_8u16s",
                    "SumsDiff16x16Blocks4x4_16u32s", "SumsDiff16x16Blocks4x4_16u32s sums only");
    AddSumsDiff<8>("SumsDiff8x8Blocks4x4_8u16s", "SumsDiff8x8Blocks4x4WithDiff_8u16s", "SumsDiff8x8Blocks4x4_16u32s",
                   "SumsDiff8x8Blocks4x4_16u32s sums only");
    AddPair(
        "VarSumBlock8x8_8u", [](Operands& d) { test::RefVarSum8x8_8u(d.a.data(), kPitch, &d.out, d.var); },
        [](Operands& d) { VarSumBlock8x8_8u(d.a.data(), kPitch, &d.out, d.var); });
    AddPair(
        "VarSumBlock8x8_16s", [](Operands& d) { test::RefVarSum8x8_16s(d.sa.data(), kPitch, &d.out, d.var); },
        [](Operands& d) { VarSumBlock8x8_16s(d.sa.data(), kPitch, &d.out, d.var); });
    AddPair(
        "VarianceBlock16x16_8u", [](Operands& d) { test::RefVariance16x16(d.a.data(), kPitch, &d.out); },
        [](Operands& d) { VarianceBlock16x16_8u(d.a.data(), kPitch, &d.out); });
    AddVarMeanDiff<16, HalfSampleFull>("VarMeanDiffBlock16x16_8u");
    AddVarMeanDiff<16, HalfSampleVertical>("VarMeanDiffBlock16x16V_8u");
    AddVarMeanDiff<16, HalfSampleHorizontal>("VarMeanDiffBlock16x16H_8u");
    AddVarMeanDiff<16, HalfSampleBoth>("VarMeanDiffBlock16x16HV_8u");
    AddVarMeanDiff<8, HalfSampleFull>("VarMeanDiffBlock16x8_8u");
    AddVarMeanDiff<8, HalfSampleVertical>("VarMeanDiffBlock16x8V_8u");
    AddVarMeanDiff<8, HalfSampleHorizontal>("VarMeanDiffBlock16x8H_8u");
    AddVarMeanDiff<8, HalfSampleBoth>("VarMeanDiffBlock16x8HV_8u");
    AddMeanAbsDev<16>("MeanAbsDevBlock16x16_8u32s");
    AddMeanAbsDev<8>("MeanAbsDevBlock8x8_8u32s");
    return 0;
}

const int kRegistered = RegisterAll();

}  // namespace
}  // namespace zvopix::bench
