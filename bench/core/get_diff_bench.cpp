// The GetDiff kernels and the block subtractions against their scalar models.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "core/get_diff.h"
#include "tests/support/ref_get_diff.h"
#include "zvopix/core.h"

namespace zvopix::bench {
namespace {

// Operands laid out as an encoder holds them: a reference inside a wider
// picture, the current block and the outputs aligned and packed.
struct Operands {
    static constexpr int32_t kRefPitch = 64;
    alignas(16) uint8_t ref1[kRefPitch * 17];
    alignas(16) uint8_t ref2[kRefPitch * 17];
    alignas(16) uint8_t cur[16 * 16];
    alignas(16) int16_t diff[16 * 16];
    alignas(16) int16_t pred[16 * 16];
    alignas(16) uint16_t wide1[16 * 16];
    alignas(16) uint16_t wide2[16 * 16];

    Operands() {
        const std::vector<uint8_t> bytes = RandomBytes(sizeof ref1 + sizeof ref2 + sizeof cur, 7);
        std::copy(bytes.begin(), bytes.begin() + sizeof ref1, ref1);
        std::copy(bytes.begin() + sizeof ref1, bytes.begin() + sizeof ref1 + sizeof ref2, ref2);
        std::copy(bytes.end() - sizeof cur, bytes.end(), cur);
        const std::vector<uint16_t> words = RandomValues<uint16_t>(2 * 256, 0, 65535, 9);
        std::copy(words.begin(), words.begin() + 256, wide1);
        std::copy(words.begin() + 256, words.end(), wide2);
    }
};

Operands& Data() {
    static Operands data;
    return data;
}

struct Size {
    const char* name;
    int width, height;
    const DiffKernelTable* oneRef;
    const DiffKernelBiTable* twoRef;
};

const Size kSizes[] = {
    {"16x16", 16, 16, &GetDiffKernels16x16, &GetDiffBKernels16x16},
    {"16x8", 16, 8, &GetDiffKernels16x8, &GetDiffBKernels16x8},
    {"8x16", 8, 16, &GetDiffKernels8x16, &GetDiffBKernels8x16},
    {"8x8", 8, 8, &GetDiffKernels8x8, &GetDiffBKernels8x8},
    {"8x4", 8, 4, &GetDiffKernels8x4, &GetDiffBKernels8x4},
    {"4x4", 4, 4, &GetDiffKernels4x4, nullptr},
};

const char* const kPositionLetters[] = {"", "V", "H", "HV"};

void OneRefRef(benchmark::State& state, Size s, int32_t code, bool withPred) {
    Operands& d = Data();
    for (auto _ : state) {
        test::RefGetDiff_8u16s(s.width, s.height, d.cur, s.width, d.ref1, Operands::kRefPitch, d.diff, 2 * s.width,
                               withPred ? d.pred : nullptr, 2 * s.width, code, 0);
        benchmark::DoNotOptimize(d.diff);
        benchmark::ClobberMemory();
    }
}

void OneRefSimd(benchmark::State& state, DiffKernel_8u16s kernel, Size s) {
    Operands& d = Data();
    for (auto _ : state) {
        kernel(d.ref1, Operands::kRefPitch, d.cur, s.width, d.diff, 2 * s.width, d.pred, 2 * s.width, 0);
        benchmark::DoNotOptimize(d.diff);
        benchmark::ClobberMemory();
    }
}

void TwoRefRef(benchmark::State& state, Size s, int32_t code1, int32_t code2) {
    Operands& d = Data();
    for (auto _ : state) {
        test::RefGetDiffB_8u16s(s.width, s.height, d.cur, s.width, d.ref1, Operands::kRefPitch, code1, d.ref2,
                                Operands::kRefPitch, code2, d.diff, 2 * s.width, 0);
        benchmark::DoNotOptimize(d.diff);
        benchmark::ClobberMemory();
    }
}

void TwoRefSimd(benchmark::State& state, DiffKernelBi_8u16s kernel, Size s) {
    Operands& d = Data();
    for (auto _ : state) {
        kernel(d.ref1, Operands::kRefPitch, d.ref2, Operands::kRefPitch, d.cur, s.width, d.diff, 2 * s.width, 0);
        benchmark::DoNotOptimize(d.diff);
        benchmark::ClobberMemory();
    }
}

template <class T>
using SubExport = StatusCode (*)(const T*, int32_t, const T*, int32_t, int16_t*, int32_t);
template <class T>
using SubModel = void (*)(int, int, const T*, int32_t, const T*, int32_t, int16_t*, int32_t);

template <class T>
const T* FirstSource(Operands& d) {
    if constexpr (sizeof(T) == 1) return d.cur;
    else return d.wide1;
}
template <class T>
const T* SecondSource(Operands& d) {
    if constexpr (sizeof(T) == 1) return d.ref1;
    else return d.wide2;
}

template <class T>
void SubRef(benchmark::State& state, SubModel<T> model, int n) {
    Operands& d = Data();
    const int32_t pitch = static_cast<int32_t>(n * sizeof(T));
    for (auto _ : state) {
        model(n, n, FirstSource<T>(d), pitch, SecondSource<T>(d), pitch, d.diff, 2 * n);
        benchmark::DoNotOptimize(d.diff);
        benchmark::ClobberMemory();
    }
}

template <class T>
void SubSimd(benchmark::State& state, SubExport<T> function, int n) {
    Operands& d = Data();
    const int32_t pitch = static_cast<int32_t>(n * sizeof(T));
    for (auto _ : state) {
        function(FirstSource<T>(d), pitch, SecondSource<T>(d), pitch, d.diff, 2 * n);
        benchmark::DoNotOptimize(d.diff);
        benchmark::ClobberMemory();
    }
}

const bool kRegistered = [] {
    for (const Size& s : kSizes) {
        for (int pos = 0; pos < 4; ++pos) {
            for (bool withPred : {false, true}) {
                const std::string name = std::string("DiffBlock") + s.name + kPositionLetters[pos] +
                                         (withPred ? "WithPred" : "") + "_8u16s";
                const int32_t code = pos << 2;
                benchmark::RegisterBenchmark((name + "/ref").c_str(), OneRefRef, s, code, withPred);
                benchmark::RegisterBenchmark((name + "/simd").c_str(), OneRefSimd,
                                             (*s.oneRef)[static_cast<size_t>(code + (withPred ? 1 : 0))], s);
            }
        }
    }
    // Two references: the cheapest pair, the two mixed half-sample pairs and
    // the dearest pair of every size.
    const int kPairs[][2] = {{0, 0}, {2, 1}, {1, 2}, {3, 3}};
    for (const Size& s : kSizes) {
        if (!s.twoRef) continue;
        for (const auto& pair : kPairs) {
            const std::string name = std::string("DiffBlockBi") + s.name + "_8u16s(" +
                                     (pair[0] ? kPositionLetters[pair[0]] : "F") + "," +
                                     (pair[1] ? kPositionLetters[pair[1]] : "F") + ")";
            benchmark::RegisterBenchmark((name + "/ref").c_str(), TwoRefRef, s, pair[0] << 2, pair[1] << 2);
            benchmark::RegisterBenchmark((name + "/simd").c_str(), TwoRefSimd,
                                         (*s.twoRef)[static_cast<size_t>(pair[0] + 4 * pair[1])], s);
        }
    }
    benchmark::RegisterBenchmark("SubBlock16x16_8u16s/ref", SubRef<uint8_t>, test::RefSub_8u16s, 16);
    benchmark::RegisterBenchmark("SubBlock16x16_8u16s/simd", SubSimd<uint8_t>, zvoiSub16x16_8u16s_C1R, 16);
    benchmark::RegisterBenchmark("SubBlock8x8_8u16s/ref", SubRef<uint8_t>, test::RefSub_8u16s, 8);
    benchmark::RegisterBenchmark("SubBlock8x8_8u16s/simd", SubSimd<uint8_t>, zvoiSub8x8_8u16s_C1R, 8);
    benchmark::RegisterBenchmark("SubBlock4x4_8u16s/ref", SubRef<uint8_t>, test::RefSub_8u16s, 4);
    benchmark::RegisterBenchmark("SubBlock4x4_8u16s/simd", SubSimd<uint8_t>, zvoiSub4x4_8u16s_C1R, 4);
    benchmark::RegisterBenchmark("SubBlock8x8_16u16s/ref", SubRef<uint16_t>, test::RefSub_16u16s, 8);
    benchmark::RegisterBenchmark("SubBlock8x8_16u16s/simd", SubSimd<uint16_t>, zvoiSub8x8_16u16s_C1R, 8);
    benchmark::RegisterBenchmark("SubBlock4x4_16u16s/ref", SubRef<uint16_t>, test::RefSub_16u16s, 4);
    benchmark::RegisterBenchmark("SubBlock4x4_16u16s/simd", SubSimd<uint16_t>, zvoiSub4x4_16u16s_C1R, 4);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
