// H.264 8x8 transforms, quantisers and dequantisers against their scalar models.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/bench_util.h"
#include "h264/residual/transform_8x8.h"
#include "tests/support/ref_h264_forward.h"

namespace zvopix::bench {
namespace {

constexpr int kBlocks = 16;  // blocks cycled through, so no call sees the last one's result

template <class T>
std::vector<T> Coefficients(int64_t lo, int64_t hi) {
    return RandomValues<T>(64 * kBlocks, lo, hi, 7);
}

void FwdTransform8x8_16s32s_ref(benchmark::State& state) {
    const auto src = Coefficients<int16_t>(-255, 255);
    alignas(16) int32_t dst[64];
    int b = 0;
    for (auto _ : state) {
        ref::FwdTransform8x8_32s(src.data() + 64 * (b++ % kBlocks), dst);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
}

void FwdTransform8x8_16s32s_simd(benchmark::State& state) {
    const auto src = Coefficients<int16_t>(-255, 255);
    alignas(16) int32_t dst[64], scratch[64];
    int b = 0;
    for (auto _ : state) {
        FwdTransform8x8_H264_16s32s(src.data() + 64 * (b++ % kBlocks), dst, scratch);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
}

void FwdTransform8x8_16s_ref(benchmark::State& state) {
    const auto src = Coefficients<int16_t>(-255, 255);
    alignas(16) int16_t dst[64];
    int b = 0;
    for (auto _ : state) {
        ref::FwdTransform8x8_16s(src.data() + 64 * (b++ % kBlocks), dst);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
}

void FwdTransform8x8_16s_simd(benchmark::State& state) {
    const auto src = Coefficients<int16_t>(-255, 255);
    alignas(16) int16_t dst[64];
    int b = 0;
    for (auto _ : state) {
        FwdTransform8x8_H264_16s(src.data() + 64 * (b++ % kBlocks), dst);
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
}

void InvTransformAdd8x8_16s8u_ref(benchmark::State& state) {
    const auto coeff = Coefficients<int16_t>(-2000, 2000);
    const auto pred = RandomBytes(64 * 8, 3);
    std::vector<uint8_t> dst(64 * 8);
    int b = 0;
    for (auto _ : state) {
        ref::InvTransformAdd8x8_16s8u(pred.data(), 64, coeff.data() + 64 * (b++ % kBlocks), dst.data(), 64);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

void InvTransformAdd8x8_16s8u_simd(benchmark::State& state) {
    const auto coeff = Coefficients<int16_t>(-2000, 2000);
    const auto pred = RandomBytes(64 * 8, 3);
    std::vector<uint8_t> dst(64 * 8);
    int b = 0;
    for (auto _ : state) {
        InvTransformAdd8x8_H264_16s8u(pred.data(), 64, coeff.data() + 64 * (b++ % kBlocks), dst.data(), 64);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

void InvTransformAdd8x8_32s16u_ref(benchmark::State& state) {
    const auto coeff = Coefficients<int32_t>(-40000, 40000);
    const auto pred = RandomValues<uint16_t>(64 * 8, 0, 1023, 3);
    std::vector<int32_t> work(64);
    std::vector<uint16_t> dst(64 * 8);
    int b = 0;
    for (auto _ : state) {
        std::copy_n(coeff.data() + 64 * (b++ % kBlocks), 64, work.data());
        ref::InvTransformAdd8x8_32s16u(pred.data(), 128, work.data(), dst.data(), 128, 10);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

void InvTransformAdd8x8_32s16u_simd(benchmark::State& state) {
    const auto coeff = Coefficients<int32_t>(-40000, 40000);
    const auto pred = RandomValues<uint16_t>(64 * 8, 0, 1023, 3);
    std::vector<int32_t> work(64);
    std::vector<uint16_t> dst(64 * 8);
    InvTransform8x8Scratch_32s scratch;
    for (int i = 0; i < 4; ++i) {
        scratch.round[i] = 32;
        scratch.clipMax[i] = 1023;
    }
    int b = 0;
    for (auto _ : state) {
        std::copy_n(coeff.data() + 64 * (b++ % kBlocks), 64, work.data());
        InvTransformAdd8x8_H264_32s16u(pred.data(), 128, work.data(), dst.data(), 128, &scratch);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(FwdTransform8x8_16s32s_ref)->Name("FwdTransform8x8_H264_16s32s/ref");
BENCHMARK(FwdTransform8x8_16s32s_simd)->Name("FwdTransform8x8_H264_16s32s/simd");
BENCHMARK(FwdTransform8x8_16s_ref)->Name("FwdTransform8x8_H264_16s/ref");
BENCHMARK(FwdTransform8x8_16s_simd)->Name("FwdTransform8x8_H264_16s/simd");
BENCHMARK(InvTransformAdd8x8_16s8u_ref)->Name("InvTransformAdd8x8_H264_16s8u/ref");
BENCHMARK(InvTransformAdd8x8_16s8u_simd)->Name("InvTransformAdd8x8_H264_16s8u/simd");
BENCHMARK(InvTransformAdd8x8_32s16u_ref)->Name("InvTransformAdd8x8_H264_32s16u/ref");
BENCHMARK(InvTransformAdd8x8_32s16u_simd)->Name("InvTransformAdd8x8_H264_32s16u/simd");

}  // namespace
}  // namespace zvopix::bench
