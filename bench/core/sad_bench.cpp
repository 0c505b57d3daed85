// The SAD and SSD kernels at each position and the sub-block SADs: the
// representative rows of tests/support/sad_rows.h and sub_block_sad_rows.h,
// each kernel against its scalar model. The current block is 16-byte aligned,
// the reference one sample right and one row down from it in the same plane.
#include "bench/support/bench_util.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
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
    static const BenchPlane<T> plane;
    static int32_t result;
    const int32_t pitch = plane.kPitch;
    if (useRef)
        TimeCalls(state, row.ref, plane.cur(), pitch, plane.ref(), pitch, row.shape.width, row.shape.height,
                  row.param.position);
    else
        TimeCalls(state, row.fn, plane.cur(), pitch, plane.ref(), pitch, &result);
}

template <class T>
void RunSubBlocks(benchmark::State& state, const test::SubBlockSadRow<T>& row, bool useRef) {
    static const BenchPlane<T> plane;
    static SubBlockSadEntry<T> entries[16];
    const int32_t pitch = plane.kPitch;
    if (useRef) TimeCalls(state, row.ref, plane.cur(), pitch, plane.ref(), pitch, row.param.sub, +entries);
    else TimeCalls(state, row.fn, plane.cur(), pitch, plane.ref(), pitch, +entries);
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
