// The GetDiff kernels (the representative rows of tests/support/get_diff_rows.h)
// and the block subtractions against their scalar models.
#include <benchmark/benchmark.h>

#include <stdint.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "tests/support/get_diff_rows.h"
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

void RunGetDiff(benchmark::State& state, const test::GetDiffRow& row, bool useRef) {
    Operands& d = Data();
    const int w = row.shape.width, h = row.shape.height;
    if (useRef)
        TimeCalls(state, row.ref, w, h, static_cast<const uint8_t*>(d.cur), w, static_cast<const uint8_t*>(d.ref1),
                  Operands::kRefPitch, d.diff, 2 * w, row.param.writesPred ? d.pred : nullptr, 2 * w,
                  row.param.halfCode, 0);
    else
        TimeCalls(state, row.fn, static_cast<const uint8_t*>(d.ref1), Operands::kRefPitch,
                  static_cast<const uint8_t*>(d.cur), w, d.diff, 2 * w, d.pred, 2 * w, 0);
}

void RunGetDiffB(benchmark::State& state, const test::GetDiffBRow& row, bool useRef) {
    Operands& d = Data();
    const int w = row.shape.width, h = row.shape.height;
    const uint8_t* ref1 = d.ref1;
    const uint8_t* ref2 = d.ref2;
    const uint8_t* cur = d.cur;
    if (useRef)
        TimeCalls(state, row.ref, w, h, cur, w, ref1, Operands::kRefPitch, row.param.code1, ref2,
                  Operands::kRefPitch, row.param.code2, d.diff, 2 * w, 0);
    else
        TimeCalls(state, row.fn, ref1, Operands::kRefPitch, ref2, Operands::kRefPitch, cur, w, d.diff, 2 * w, 0);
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
    RegisterRows(test::GetDiffRows(), RunGetDiff);
    RegisterRows(test::GetDiffBRows(), RunGetDiffB);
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
