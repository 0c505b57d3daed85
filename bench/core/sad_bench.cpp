// The SAD and SSD kernels at each position and the sub-block SADs: the
// representative rows of tests/support/sad_rows.h and sub_block_sad_rows.h,
// each kernel against its scalar model. The current block is 16-byte aligned,
// the reference one sample right and one row down from it in the same plane.
#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "bench/support/register_rows.h"
#include "tests/support/sad_rows.h"
#include "tests/support/sub_block_sad_rows.h"

namespace zvopix::bench {
namespace {

constexpr int kPlaneSide = 48;

// A random plane of samples whose first sample is 16-byte aligned.
template <class T>
struct BenchPlane {
    std::vector<T> storage = RandomValues<T>(kPlaneSide * kPlaneSide + 16, 0, (int64_t{1} << (8 * sizeof(T))) - 1);
    const T* cur() const {
        const uintptr_t a = reinterpret_cast<uintptr_t>(storage.data());
        return storage.data() + ((16 - (a & 15)) & 15) / sizeof(T);
    }
    const T* ref() const { return cur() + kPlaneSide + 1; }
    static constexpr int32_t kPitch = kPlaneSide * static_cast<int32_t>(sizeof(T));
};

template <class T>
void RunMetric(benchmark::State& state, const test::MetricRow<T>& row, bool useRef) {
    const BenchPlane<T> plane;
    const T* cur = plane.cur();
    const T* ref = plane.ref();
    const int32_t pitch = plane.kPitch;
    const int w = row.shape.width, h = row.shape.height;
    int32_t result = 0;
    if (useRef) {
        for (auto _ : state) {
            result = row.ref(cur, pitch, ref, pitch, w, h, row.param.position);
            benchmark::DoNotOptimize(result);
        }
        ReportCycles(state, row.ref, cur, pitch, ref, pitch, w, h, row.param.position);
    } else {
        for (auto _ : state) {
            row.fn(cur, pitch, ref, pitch, &result);
            benchmark::DoNotOptimize(result);
        }
        ReportCycles(state, row.fn, cur, pitch, ref, pitch, &result);
    }
}

template <class T>
void RunSubBlocks(benchmark::State& state, const test::SubBlockSadRow<T>& row, bool useRef) {
    const BenchPlane<T> plane;
    const T* cur = plane.cur();
    const T* ref = plane.ref();
    const int32_t pitch = plane.kPitch;
    SubBlockSadEntry<T> out[16];
    SubBlockSadEntry<T>* entries = out;
    for (auto _ : state) {
        if (useRef) row.ref(cur, pitch, ref, pitch, row.param.sub, entries);
        else row.fn(cur, pitch, ref, pitch, entries);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    if (useRef) ReportCycles(state, row.ref, cur, pitch, ref, pitch, row.param.sub, entries);
    else ReportCycles(state, row.fn, cur, pitch, ref, pitch, entries);
}

const bool kRegistered = [] {
    RegisterRows(test::SadRows8u(), RunMetric<uint8_t>);
    RegisterRows(test::SadRows16u(), RunMetric<uint16_t>);
    RegisterRows(test::SubBlockSadRows8u(), RunSubBlocks<uint8_t>);
    RegisterRows(test::SubBlockSadRows16u(), RunSubBlocks<uint16_t>);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
