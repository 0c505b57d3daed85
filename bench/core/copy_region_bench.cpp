// The core copies against memcpy, from 64 bytes to 8 MiB.
#include <cstring>
#include <string>

#include "bench/support/bench_util.h"
#include "core/copy_region.h"

namespace {

void BytesKernel(benchmark::State& state, size_t len, bool useMemcpy) {
    std::vector<uint8_t> src = zvopix::bench::RandomBytes(len + 64);
    std::vector<uint8_t> dst(len + 64);
    for (auto _ : state) {
        if (useMemcpy) std::memcpy(dst.data() + 1, src.data(), len);
        else zvopix::CopyBytes_8u(src.data(), dst.data() + 1, static_cast<int32_t>(len));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(len));
}

void RegionKernel(benchmark::State& state, int width, int height, bool useMemcpy) {
    const int32_t pitch = width + 32;
    std::vector<uint8_t> src = zvopix::bench::RandomBytes(static_cast<size_t>(pitch) * height);
    std::vector<uint8_t> dst(static_cast<size_t>(pitch) * height);
    for (auto _ : state) {
        if (useMemcpy) {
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

const int kRegistered = [] {
    for (size_t len : {size_t{64}, size_t{1000}, size_t{16} << 10, size_t{1} << 20, size_t{8} << 20}) {
        const std::string key = "CopyBytes_8u/" + std::to_string(len);
        benchmark::RegisterBenchmark((key + "/memcpy").c_str(), BytesKernel, len, true);
        benchmark::RegisterBenchmark((key + "/kernel").c_str(), BytesKernel, len, false);
    }
    struct Shape { int w, h; };
    for (Shape s : {Shape{16, 16}, Shape{720, 576}, Shape{1920, 1088}}) {
        const std::string key = "CopyRegion_8u/" + std::to_string(s.w) + "x" + std::to_string(s.h);
        benchmark::RegisterBenchmark((key + "/memcpy").c_str(), RegionKernel, s.w, s.h, true);
        benchmark::RegisterBenchmark((key + "/kernel").c_str(), RegionKernel, s.w, s.h, false);
    }
    return 0;
}();

}  // namespace
