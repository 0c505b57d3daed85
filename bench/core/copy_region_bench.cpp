// The core copies against memcpy, from 64 bytes to 8 MiB. Both sides copy
// between the same buffers at the same offsets (destination one byte past a
// 16-byte boundary), and a warm-up runs first so that the first pair does not
// pay for the processor's clock ramp.
#include <cstring>
#include <string>

#include "bench/support/bench_util.h"
#include "core/copy_region.h"

namespace {

template <bool UseMemcpy>
void BytesKernel(benchmark::State& state, size_t len) {
    std::vector<uint8_t> src = zvopix::bench::RandomBytes(len + 64);
    std::vector<uint8_t> dst(len + 64);
    for (auto _ : state) {
        if constexpr (UseMemcpy) std::memcpy(dst.data() + 1, src.data(), len);
        else zvopix::CopyBytes_8u(src.data(), dst.data() + 1, static_cast<int32_t>(len));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(len));
}

template <bool UseMemcpy>
void RegionKernel(benchmark::State& state, int width, int height) {
    const int32_t pitch = width + 32;
    std::vector<uint8_t> src = zvopix::bench::RandomBytes(static_cast<size_t>(pitch) * height);
    std::vector<uint8_t> dst(static_cast<size_t>(pitch) * height);
    for (auto _ : state) {
        if constexpr (UseMemcpy) {
            for (int y = 0; y < height; ++y)
                std::memcpy(dst.data() + static_cast<size_t>(y) * pitch, src.data() + static_cast<size_t>(y) * pitch, width);
        } else {
            zvopix::CopyRegion_8u(src.data(), pitch, dst.data(), pitch, width, height);
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * height);
}

// Keeps the core busy before the first measured pair; its name has no variant,
// so the summary leaves it out.
void WarmUp(benchmark::State& state) {
    std::vector<uint8_t> src = zvopix::bench::RandomBytes(size_t{64} << 10);
    std::vector<uint8_t> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

const int kRegistered = [] {
    benchmark::RegisterBenchmark("CopyWarmUp", WarmUp)->MinTime(0.3);
    for (size_t len : {size_t{64}, size_t{1000}, size_t{16} << 10, size_t{1} << 20, size_t{8} << 20}) {
        const std::string key = "CopyBytes_8u/" + std::to_string(len);
        benchmark::RegisterBenchmark((key + "/memcpy").c_str(), BytesKernel<true>, len);
        benchmark::RegisterBenchmark((key + "/kernel").c_str(), BytesKernel<false>, len);
    }
    struct Shape { int w, h; };
    for (Shape s : {Shape{16, 16}, Shape{720, 576}, Shape{1920, 1088}}) {
        const std::string key = "CopyRegion_8u/" + std::to_string(s.w) + "x" + std::to_string(s.h);
        benchmark::RegisterBenchmark((key + "/memcpy").c_str(), RegionKernel<true>, s.w, s.h);
        benchmark::RegisterBenchmark((key + "/kernel").c_str(), RegionKernel<false>, s.w, s.h);
    }
    return 0;
}();

}  // namespace
