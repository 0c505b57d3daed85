// H.264 8x8 transforms, quantisers and dequantisers against their scalar models.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/bench_util.h"
#include "h264/residual/quant_8x8.h"
#include "h264/residual/transform_8x8.h"
#include "tests/support/ref_h264_forward.h"

namespace zvopix::bench {
namespace {

constexpr int kBlocks = 16;  // blocks cycled through, so no call sees the last one's result

// Runs call(b) for block b = 0, 1, .. kBlocks - 1, 0, ..; `out` is what it writes.
template <class Call>
void Cycle(benchmark::State& state, const void* out, Call call) {
    int b = 0;
    for (auto _ : state) {
        call(b);
        b = (b + 1) % kBlocks;
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

template <class T>
std::vector<T> Blocks(int64_t lo, int64_t hi, uint64_t seed = 7) {
    return RandomValues<T>(64 * kBlocks, lo, hi, seed);
}

// ---- forward transforms ----

void FwdTransform8x8_16s32s(benchmark::State& state, bool simd) {
    const auto src = Blocks<int16_t>(-255, 255);
    alignas(16) int32_t dst[64], scratch[64];
    Cycle(state, dst, [&](int b) {
        if (simd) FwdTransform8x8_H264_16s32s(src.data() + 64 * b, dst, scratch);
        else ref::FwdTransform8x8_32s(src.data() + 64 * b, dst);
    });
}

void FwdTransform8x8_16s(benchmark::State& state, bool simd) {
    const auto src = Blocks<int16_t>(-255, 255);
    alignas(16) int16_t dst[64];
    Cycle(state, dst, [&](int b) {
        if (simd) FwdTransform8x8_H264_16s(src.data() + 64 * b, dst);
        else ref::FwdTransform8x8_16s(src.data() + 64 * b, dst);
    });
}

// ---- inverse transforms with prediction ----

void InvTransformAdd8x8_16s8u(benchmark::State& state, bool simd) {
    const auto coeff = Blocks<int16_t>(-2000, 2000);
    const auto pred = RandomBytes(64 * 8, 3);
    std::vector<uint8_t> dst(64 * 8);
    Cycle(state, dst.data(), [&](int b) {
        if (simd) InvTransformAdd8x8_H264_16s8u(pred.data(), 64, coeff.data() + 64 * b, dst.data(), 64);
        else ref::InvTransformAdd8x8_16s8u(pred.data(), 64, coeff.data() + 64 * b, dst.data(), 64);
    });
}

void InvTransformAdd8x8_32s16u(benchmark::State& state, bool simd) {
    const auto coeff = Blocks<int32_t>(-40000, 40000);
    const auto pred = RandomValues<uint16_t>(64 * 8, 0, 1023, 3);
    alignas(16) int32_t work[64];
    std::vector<uint16_t> dst(64 * 8);
    InvTransform8x8Scratch_32s scratch;
    std::fill_n(scratch.round, 4, 32);
    std::fill_n(scratch.clipMax, 4, 1023);
    Cycle(state, dst.data(), [&](int b) {
        std::copy_n(coeff.data() + 64 * b, 64, work);
        if (simd) InvTransformAdd8x8_H264_32s16u(pred.data(), 128, work, dst.data(), 128, &scratch);
        else ref::InvTransformAdd8x8_32s16u(pred.data(), 128, work, dst.data(), 128, 10);
    });
}

// ---- quantisers and dequantisers ----

std::vector<int16_t> Scan() {
    std::vector<int16_t> s(64);
    for (int i = 0; i < 64; ++i) s[static_cast<size_t>(i)] = static_cast<int16_t>(i);
    return s;
}

template <class T>
void QuantLuma8x8(benchmark::State& state, bool simd) {
    const auto src = Blocks<T>(-3000, 3000);
    const auto scale = RandomValues<int16_t>(64, 500, 1300, 5);
    const auto scan = Scan();
    alignas(16) T dst[64];
    int32_t num, last;
    Cycle(state, dst, [&](int b) {
        const T* s = src.data() + 64 * b;
        if constexpr (sizeof(T) == 2) {
            if (simd) QuantLuma8x8_H264_16s(s, dst, 2, 1, scan.data(), scale.data(), &num, &last);
            else ref::QuantLuma8x8_16s(s, dst, 2, 1, scan.data(), scale.data(), &num, &last);
        } else {
            if (simd) QuantLuma8x8_H264_32s(s, dst, 2, 1, scan.data(), scale.data(), &num, &last);
            else ref::QuantLuma8x8_32s(s, dst, 2, 1, scan.data(), scale.data(), &num, &last);
        }
    });
}

template <class T>
void DequantLuma8x8(benchmark::State& state, bool simd) {
    const auto levels = Blocks<T>(-40, 40);
    const auto scale = RandomValues<int16_t>(64, 300, 900, 5);
    alignas(16) T work[64];
    Cycle(state, work, [&](int b) {
        std::copy_n(levels.data() + 64 * b, 64, work);
        if constexpr (sizeof(T) == 2) {
            if (simd) DequantLuma8x8_H264_16s(work, 3, scale.data());
            else ref::DequantLuma8x8_16s(work, 3, scale.data());
        } else {
            if (simd) DequantLuma8x8_H264_32s(work, 3, scale.data());
            else ref::DequantLuma8x8_32s(work, 3, scale.data());
        }
    });
}

void QuantLuma8x8_16s(benchmark::State& state, bool simd) { QuantLuma8x8<int16_t>(state, simd); }
void QuantLuma8x8_32s(benchmark::State& state, bool simd) { QuantLuma8x8<int32_t>(state, simd); }
void DequantLuma8x8_16s(benchmark::State& state, bool simd) { DequantLuma8x8<int16_t>(state, simd); }
void DequantLuma8x8_32s(benchmark::State& state, bool simd) { DequantLuma8x8<int32_t>(state, simd); }

#define ZVOPIX_BENCH_PAIR(fn, name)                          \
    BENCHMARK_CAPTURE(fn, ref, false)->Name(name "/ref");   \
    BENCHMARK_CAPTURE(fn, simd, true)->Name(name "/simd")

ZVOPIX_BENCH_PAIR(FwdTransform8x8_16s32s, "FwdTransform8x8_H264_16s32s");
ZVOPIX_BENCH_PAIR(FwdTransform8x8_16s, "FwdTransform8x8_H264_16s");
ZVOPIX_BENCH_PAIR(InvTransformAdd8x8_16s8u, "InvTransformAdd8x8_H264_16s8u");
ZVOPIX_BENCH_PAIR(InvTransformAdd8x8_32s16u, "InvTransformAdd8x8_H264_32s16u");
ZVOPIX_BENCH_PAIR(QuantLuma8x8_16s, "QuantLuma8x8_H264_16s");
ZVOPIX_BENCH_PAIR(QuantLuma8x8_32s, "QuantLuma8x8_H264_32s");
ZVOPIX_BENCH_PAIR(DequantLuma8x8_16s, "DequantLuma8x8_H264_16s");
ZVOPIX_BENCH_PAIR(DequantLuma8x8_32s, "DequantLuma8x8_H264_32s");

}  // namespace
}  // namespace zvopix::bench
