// H.264 forward 4x4 and DC transforms with quantisation against their scalar
// models. Each iteration runs a batch of blocks, so the time is per batch.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/bench_util.h"
#include "h264/residual/forward_4x4.h"
#include "h264/residual/forward_dc.h"
#include "tests/support/ref_h264_forward.h"
#include "zvopix/h264_residual.h"

namespace zvopix::bench {
namespace {

// Times exported transform-and-quantise functions and their scalar models on identical input, as
// two benchmarks that differ in one bool. A body draws its input once before the loop, then every
// iteration passes over kBatch blocks, calling either the export or the ref function. Where the
// function works in place, the iteration first copies the untouched source into work, so no pass
// quantises what an earlier one left. The scaled DC functions share two templates that receive
// each pair as function pointers, and thin wrappers give these plain names for the registration
// macro.
constexpr int kBatch = 32;
// Indexed by raster position and giving the place in scan order: entry 4, the first value of the
// second row, is 2.
const int16_t kZigzag4x4[16] = {0, 1, 5, 6, 2, 4, 7, 12, 3, 8, 11, 13, 9, 10, 14, 15};

// kBatch blocks of n values each.
template <class T>
std::vector<T> Batch(int n, int64_t lo, int64_t hi) {
    // The cast comes before the product, so the product is formed in size_t. With n = 16 the
    // result holds 512 values and block b starts at 16 * b. The constant 11 means both variants of
    // a pair ask for the same data.
    return RandomValues<T>(static_cast<size_t>(n) * kBatch, lo, hi, 11);
}

// Source and destination are separate and src is const, so nothing has to be restored between
// iterations.
void TransformQuant4x4_16s32s(benchmark::State& state, bool simd) {
    const auto src = Batch<int16_t>(16, -255, 255);
    // 512 values of 4 bytes, 2048 bytes on the stack. A block takes 64 bytes, so with the array
    // aligned to 16 each block's output starts on a 16-byte boundary too.
    alignas(16) int32_t dst[16 * kBatch];
    int32_t num, last;
    for (auto _ : state) {
        for (int b = 0; b < kBatch; ++b) {
            // The test runs once per block in both variants, so it weighs equally on either side
            // of the comparison.
            if (simd)
                TransformQuant4x4_H264_16s32s(&src[16 * b], dst + 16 * b, 28, &num, 1, kZigzag4x4, &last, nullptr);
            else
                ref::TransformQuantFwd4x4_32s(&src[16 * b], dst + 16 * b, 28, &num, 1, kZigzag4x4, &last, nullptr);
        }
        // Letting the address of dst escape and then clobbering memory makes the compiler treat
        // the stored coefficients as read, so it can't drop the work as dead.
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
}

void TransformQuant4x4_16s(benchmark::State& state, bool simd) {
    const auto src = Batch<int16_t>(16, -255, 255);
    // With 2-byte values a block is 32 bytes, still a multiple of the alignment.
    alignas(16) int16_t dst[16 * kBatch];
    int32_t num, last;
    for (auto _ : state) {
        for (int b = 0; b < kBatch; ++b) {
            if (simd)
                TransformQuant4x4_H264_16s(&src[16 * b], dst + 16 * b, 28, &num, 1, kZigzag4x4, &last, nullptr);
            else
                ref::TransformQuantFwd4x4_16s(&src[16 * b], dst + 16 * b, 28, &num, 1, kZigzag4x4, &last, nullptr);
        }
        benchmark::DoNotOptimize(dst);
        benchmark::ClobberMemory();
    }
}

// The in-place function works on a copy of the residuals, made in both variants.
void TransformQuantResidual4x4(benchmark::State& state, bool simd) {
    const auto src = Batch<int16_t>(16, -255, 255);
    // Sized like src, so the assignment in the loop copies into existing storage and no allocation
    // is timed.
    std::vector<int16_t> work(src.size());
    int8_t num;
    uint8_t last;
    for (auto _ : state) {
        // Has to precede the batch: the calls overwrite work, and without the copy the second
        // iteration would transform the first one's quantised output.
        work = src;
        for (int b = 0; b < kBatch; ++b) {
            if (simd) zvoiTransformQuantResidual_H264_16s_C1I(&work[16 * b], 28, &num, 1, kZigzag4x4, &last);
            else ref::TransformQuantResidual4x4(&work[16 * b], 28, &num, 1, kZigzag4x4, &last);
        }
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
}

void TransformQuantChromaDC2x2(benchmark::State& state, bool simd) {
    // A DC value sums the 16 residuals of a 4x4 block, so with residuals within 255 it lies within
    // 16 * 255 = 4080. Four of them make one 2x2 block, 128 values for the batch.
    const auto src = Batch<int16_t>(4, -4080, 4080);
    // tBlock is an output beside the in-place result. It has the same block stride as work and is
    // not restored.
    std::vector<int16_t> work(src.size()), tBlock(src.size());
    int8_t num;
    for (auto _ : state) {
        work = src;
        for (int b = 0; b < kBatch; ++b) {
            if (simd) zvoiTransformQuantChromaDC_H264_16s_C1I(&work[4 * b], &tBlock[4 * b], 28, &num, 1, 1);
            else ref::TransformQuantChromaDC(&work[4 * b], &tBlock[4 * b], 28, &num, 1, 1);
        }
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
}

void TransformQuantLumaDC4x4(benchmark::State& state, bool simd) {
    // Sixteen DC values, one for each 4x4 block of a 16x16 macroblock, form a single 4x4 input
    // here.
    const auto src = Batch<int16_t>(16, -4080, 4080);
    std::vector<int16_t> work(src.size()), tBlock(src.size());
    int8_t num;
    uint8_t last;
    for (auto _ : state) {
        work = src;
        for (int b = 0; b < kBatch; ++b) {
            if (simd)
                zvoiTransformQuantLumaDC_H264_16s_C1I(&work[16 * b], &tBlock[16 * b], 28, &num, 1, kZigzag4x4, &last);
            else
                ref::TransformQuantLumaDC(&work[16 * b], &tBlock[16 * b], 28, &num, 1, kZigzag4x4, &last);
        }
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
}

// The scaled DC family: the exports against the models, chroma and luma shapes.
template <class T, int kValues>
void ScaledChromaDC(benchmark::State& state, bool simd,
                    StatusCode (*exported)(T*, T*, int32_t, int32_t*, int32_t, int32_t, const int16_t*),
                    void (*model)(T*, T*, int32_t, int32_t*, int32_t, int32_t, const int16_t*)) {
    // kValues is the number of DC values in a block and so the stride too: 4 for the 2x2 shape, 8
    // for 2x4. The third block of a 2x4 batch starts at 8 * 2 = 16.
    const auto src = Batch<T>(kValues, -4080, 4080);
    std::vector<T> work(src.size()), tBlock(src.size());
    int32_t num;
    const int16_t scale = 819;
    for (auto _ : state) {
        work = src;
        for (int b = 0; b < kBatch; ++b) {
            // Both callees are reached through pointers with the same parameter list, so the call
            // overhead is alike. The export's StatusCode is discarded.
            if (simd) exported(&work[kValues * b], &tBlock[kValues * b], 28, &num, 1, 1, &scale);
            else model(&work[kValues * b], &tBlock[kValues * b], 28, &num, 1, 1, &scale);
        }
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
}

// The luma shape is fixed at 16 values, so T is the one template argument. These signatures carry
// a scan table and a second int32_t output where the chroma ones take a further integer, so one
// template can't serve both.
template <class T>
void ScaledLumaDC(benchmark::State& state, bool simd,
                  StatusCode (*exported)(T*, T*, int32_t, int32_t*, int32_t, const int16_t*, int32_t*, const int16_t*),
                  void (*model)(T*, T*, int32_t, int32_t*, int32_t, const int16_t*, int32_t*, const int16_t*)) {
    const auto src = Batch<T>(16, -4080, 4080);
    std::vector<T> work(src.size()), tBlock(src.size());
    int32_t num, last;
    const int16_t scale = 819;
    for (auto _ : state) {
        work = src;
        for (int b = 0; b < kBatch; ++b) {
            if (simd) exported(&work[16 * b], &tBlock[16 * b], 28, &num, 1, kZigzag4x4, &last, &scale);
            else model(&work[16 * b], &tBlock[16 * b], 28, &num, 1, kZigzag4x4, &last, &scale);
        }
        benchmark::DoNotOptimize(work.data());
        benchmark::ClobberMemory();
    }
}

// The second argument of BENCHMARK_CAPTURE is a label, so ref here is not the namespace, and Name
// replaces the generated benchmark name. The last semicolon is left to the place of use. Since fn
// is pasted into an identifier, it has to be a plain function name.
#define ZVOPIX_BENCH_PAIR(fn, name)                        \
    BENCHMARK_CAPTURE(fn, ref, false)->Name(name "/ref"); \
    BENCHMARK_CAPTURE(fn, simd, true)->Name(name "/simd")

ZVOPIX_BENCH_PAIR(TransformQuant4x4_16s32s, "TransformQuant4x4_H264_16s32s");
ZVOPIX_BENCH_PAIR(TransformQuant4x4_16s, "TransformQuant4x4_H264_16s");
ZVOPIX_BENCH_PAIR(TransformQuantResidual4x4, "TransformQuantResidual4x4_H264_16s");
ZVOPIX_BENCH_PAIR(TransformQuantChromaDC2x2, "TransformQuantChromaDC2x2_H264_16s");
ZVOPIX_BENCH_PAIR(TransformQuantLumaDC4x4, "TransformQuantLumaDC4x4_H264_16s");

// Hides the template arguments behind a plain name; the comma in a template argument list would
// split the macro's arguments.
void FwdChromaDC2x2_16s(benchmark::State& s, bool simd) {
    ScaledChromaDC<int16_t, 4>(s, simd, zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I,
                               ref::TransformQuantFwdChromaDC2x2_16s);
}
void FwdChromaDC2x2_32s(benchmark::State& s, bool simd) {
    ScaledChromaDC<int32_t, 4>(s, simd, zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I,
                               ref::TransformQuantFwdChromaDC2x2_32s);
}
// Eight values per block for the 2x4 shape, 256 for the batch.
void FwdChromaDC2x4_16s(benchmark::State& s, bool simd) {
    ScaledChromaDC<int16_t, 8>(s, simd, zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I,
                               ref::TransformQuantFwdChromaDC2x4_16s);
}
void FwdChromaDC2x4_32s(benchmark::State& s, bool simd) {
    ScaledChromaDC<int32_t, 8>(s, simd, zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I,
                               ref::TransformQuantFwdChromaDC2x4_32s);
}
// T is given explicitly and the pointer types have to match it, so passing a 32-bit export here
// would fail to compile.
void FwdLumaDC4x4_16s(benchmark::State& s, bool simd) {
    ScaledLumaDC<int16_t>(s, simd, zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I, ref::TransformQuantFwdLumaDC4x4_16s);
}
void FwdLumaDC4x4_32s(benchmark::State& s, bool simd) {
    ScaledLumaDC<int32_t>(s, simd, zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I, ref::TransformQuantFwdLumaDC4x4_32s);
}

// Comes after the wrappers because the macro refers to them as functions, which must be declared
// by then.
ZVOPIX_BENCH_PAIR(FwdChromaDC2x2_16s, "TransformQuantFwdChromaDC2x2_H264_16s");
ZVOPIX_BENCH_PAIR(FwdChromaDC2x2_32s, "TransformQuantFwdChromaDC2x2_H264_32s");
ZVOPIX_BENCH_PAIR(FwdChromaDC2x4_16s, "TransformQuantFwdChromaDC2x4_H264_16s");
ZVOPIX_BENCH_PAIR(FwdChromaDC2x4_32s, "TransformQuantFwdChromaDC2x4_H264_32s");
ZVOPIX_BENCH_PAIR(FwdLumaDC4x4_16s, "TransformQuantFwdLumaDC4x4_H264_16s");
ZVOPIX_BENCH_PAIR(FwdLumaDC4x4_32s, "TransformQuantFwdLumaDC4x4_H264_32s");

}  // namespace
}  // namespace zvopix::bench
