// The SAD and SSD exports at each position, and the sub-block SADs, against the
// scalar reference models. The current block is 16-byte aligned, the reference
// one sample right and one row down from it in the same plane.
#include <string>

#include "bench/support/bench_util.h"
#include "tests/support/ref_sad.h"
#include "zvopix.h"

namespace {

using zvopix::HalfSample;
using zvopix::kHalfCodeOrder;

constexpr int kPlaneSide = 48;

// A random plane of samples whose first sample is 16-byte aligned.
template <class T>
struct BenchPlane {
    std::vector<T> storage = zvopix::bench::RandomValues<T>(kPlaneSide * kPlaneSide + 16, 0,
                                                            (int64_t{1} << (8 * sizeof(T))) - 1);
    T* cur() {
        const uintptr_t a = reinterpret_cast<uintptr_t>(storage.data());
        return storage.data() + ((16 - (a & 15)) & 15) / sizeof(T);
    }
    T* ref() { return cur() + kPlaneSide + 1; }
    static constexpr int32_t kPitch = kPlaneSide * static_cast<int32_t>(sizeof(T));
};

template <class T>
using MetricExport = StatusCode (*)(const T*, int32_t, const T*, int32_t, int32_t*, int32_t);
template <class T>
using RefMetric = int32_t (*)(const T*, int32_t, const T*, int32_t, int, int, HalfSample);

template <class T>
void Metric(benchmark::State& state, MetricExport<T> fn, RefMetric<T> ref, int width, int height, int slot,
            bool useRef) {
    BenchPlane<T> plane;
    const T* cur = plane.cur();
    const T* refBlock = plane.ref();
    int32_t result = 0;
    for (auto _ : state) {
        if (useRef) result = ref(cur, plane.kPitch, refBlock, plane.kPitch, width, height, kHalfCodeOrder[slot]);
        else fn(cur, plane.kPitch, refBlock, plane.kPitch, &result, 4 * slot);
        benchmark::DoNotOptimize(result);
    }
}

template <class T, class E>
using SubBlockExport = StatusCode (*)(const T*, int32_t, const T*, int32_t, E*, int32_t);
template <class T, class E>
using RefSubBlocks = void (*)(const T*, int32_t, const T*, int32_t, int, E*);

template <class T, class E>
void SubBlocks(benchmark::State& state, SubBlockExport<T, E> fn, RefSubBlocks<T, E> ref, int sub, bool useRef) {
    BenchPlane<T> plane;
    E out[16];
    for (auto _ : state) {
        if (useRef) ref(plane.cur(), plane.kPitch, plane.ref(), plane.kPitch, sub, out);
        else fn(plane.cur(), plane.kPitch, plane.ref(), plane.kPitch, out, 0);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

template <class T>
void RegisterMetric(const char* kernel, MetricExport<T> fn, RefMetric<T> ref, int width, int height, int slots) {
    static const char* const kSuffix[4] = {"", "V", "H", "HV"};
    const std::string k = kernel;
    const size_t split = k.rfind('_');  // the position letters go before the type suffix
    for (int slot = 0; slot < slots; ++slot) {
        const std::string key = k.substr(0, split) + kSuffix[slot] + k.substr(split);
        benchmark::RegisterBenchmark((key + "/ref").c_str(), Metric<T>, fn, ref, width, height, slot, true);
        benchmark::RegisterBenchmark((key + "/simd").c_str(), Metric<T>, fn, ref, width, height, slot, false);
    }
}

template <class T, class E>
void RegisterSubBlocks(const char* kernel, SubBlockExport<T, E> fn, RefSubBlocks<T, E> ref, int sub) {
    const std::string key = kernel;
    benchmark::RegisterBenchmark((key + "/ref").c_str(), SubBlocks<T, E>, fn, ref, sub, true);
    benchmark::RegisterBenchmark((key + "/simd").c_str(), SubBlocks<T, E>, fn, ref, sub, false);
}

const int kRegistered = [] {
    using namespace zvopix::test;
    RegisterMetric<uint8_t>("SADBlock16x16_8u", zvoiSAD16x16_8u32s, RefHalfSampleSad_8u, 16, 16, 4);
    RegisterMetric<uint8_t>("SADBlock16x8_8u", zvoiSAD16x8_8u32s_C1R, RefHalfSampleSad_8u, 16, 8, 4);
    RegisterMetric<uint8_t>("SadBlock8x8_8u", zvoiSAD8x8_8u32s_C1R, RefHalfSampleSad_8u, 8, 8, 4);
    RegisterMetric<uint8_t>("SadBlock4x4_8u", zvoiSAD4x4_8u32s, RefHalfSampleSad_8u, 4, 4, 1);
    RegisterMetric<uint8_t>("SsdBlock8x8_8u", zvoiSSD8x8_8u32s_C1R, RefHalfSampleSsd_8u, 8, 8, 4);
    RegisterMetric<uint8_t>("SsdBlock4x4_8u", zvoiSSD4x4_8u32s_C1R, RefHalfSampleSsd_8u, 4, 4, 4);
    RegisterMetric<uint16_t>("SADBlock16x16_16u", zvoiSAD16x16_16u32s_C1R, RefHalfSampleSad_16u, 16, 16, 4);
    RegisterMetric<uint16_t>("SadBlock8x8_16u", zvoiSAD8x8_16u32s_C1R, RefHalfSampleSad_16u, 8, 8, 4);
    RegisterMetric<uint16_t>("SADBlock4x4_16u", zvoiSAD4x4_16u32s_C1R, RefHalfSampleSad_16u, 4, 4, 4);
    RegisterSubBlocks<uint8_t, uint16_t>("SADBlock16x16Sub4x4_8u16u", zvoiSAD16x16Blocks4x4_8u16u,
                                         RefSubBlockSads_8u16u, 4);
    RegisterSubBlocks<uint8_t, uint16_t>("SADBlock16x16Sub8x8_8u16u", zvoiSAD16x16Blocks8x8_8u16u,
                                         RefSubBlockSads_8u16u, 8);
    RegisterSubBlocks<uint16_t, uint32_t>("SADBlock16x16Sub4x4_16u32u", zvoiSAD16x16Blocks4x4_16u32u_C1R,
                                          RefSubBlockSads_16u32u, 4);
    RegisterSubBlocks<uint16_t, uint32_t>("SADBlock16x16Sub8x8_16u32u", zvoiSAD16x16Blocks8x8_16u32u_C1R,
                                          RefSubBlockSads_16u32u, 8);
    return 0;
}();

}  // namespace
