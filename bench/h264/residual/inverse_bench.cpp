// H.264 decoder-side 4x4 and DC kernels against their scalar reference models.
// Every iteration restores the coefficients the in-place functions overwrite,
// the same way for both variants.
#include <string.h>

#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "h264/residual/dequant_transform_4x4.h"
#include "tests/support/ref_h264_inverse.h"
#include "zvopix/h264_residual.h"

namespace zvopix::bench {
namespace {

// Measures decoder-side residual kernels in pairs, a scalar model and an export, on the same
// coefficients, samples and QP. The scaled DC body takes both functions as template arguments and
// a run-time bool; the other bodies are templates on a bool that fixes the callee at compile time.
// Input is built before the loop. Inside it, coefficients that the kernel overwrites are copied
// afresh, the kernel runs over one block or a whole macroblock, and the output is kept alive. Two
// constants register the pairs during static initialisation, under /ref and /simd names.
constexpr int kQp = 28;
// Distance between rows in samples. A macroblock row of 16 fills half of it, and AddPred32s
// doubles the figure for its two-byte samples.
constexpr int32_t kPitch = 32;

// Coefficients of n 4x4 blocks with the sparse, small levels of real streams.
template <class T>
std::vector<T> Coefficients(int n, uint64_t seed = 7) {
    // A new generator for every call, so the /ref and /simd runs of a pair work on equal
    // coefficients.
    test::Rng rng(seed);
    std::vector<T> v(static_cast<size_t>(16 * n));
    // A nonzero first draw gives a zero coefficient. Otherwise a second draw sets the level, and
    // that may be zero as well.
    for (T& c : v) c = static_cast<T>(rng.Range(0, 2) ? 0 : rng.Range(-20, 20));
    return v;
}

// Block b of a 16x16 macroblock at pitch kPitch.
int32_t BlockOffset(int b) { return (b / 4) * 4 * kPitch + (b % 4) * 4; }

// Simd is a template argument, so if constexpr leaves one call in each instantiation and no
// variant test in the timed loop. blocks may be at most 16, since pred and dst cover one
// macroblock.
template <bool Simd>
void DequantTransformAdd4x4(benchmark::State& state, int blocks) {
    const std::vector<int16_t> src = Coefficients<int16_t>(blocks);
    std::vector<int16_t> work(src.size());
    // 16 rows of kPitch, 512 samples. Block 15 starts at 396 and ends at 396 + 3 * 32 + 3 = 495,
    // inside the buffer.
    std::vector<uint8_t> pred = RandomBytes(16 * kPitch), dst(16 * kPitch);
    for (auto _ : state) {
        memcpy(work.data(), src.data(), src.size() * sizeof(int16_t));
        for (int b = 0; b < blocks; ++b) {
            // Coefficients are packed 16 to a block while samples lie in macroblock layout: block
            // 5 takes its coefficients from index 80, but its samples from 1 * 4 * 32 + 1 * 4 =
            // 132.
            const int32_t o = BlockOffset(b);
            if constexpr (Simd)
                DequantTransformAdd4x4_H264_16s8u(pred.data() + o, work.data() + 16 * b, nullptr, dst.data() + o, kPitch,
                                                  kPitch, kQp, 1);
            else
                ref::DequantTransformAdd4x4(pred.data() + o, work.data() + 16 * b, nullptr, dst.data() + o, kPitch, kPitch,
                                            kQp, 1);
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

template <bool Simd>
void DequantTransformResidual(benchmark::State& state) {
    const std::vector<int16_t> src = Coefficients<int16_t>(1);
    int16_t work[16];
    for (auto _ : state) {
        memcpy(work, src.data(), sizeof work);
        // The pitch of 8 is in bytes: four int16_t values make a row, so the block is contiguous
        // in work.
        if constexpr (Simd) zvoiDequantTransformResidual_H264_16s_C1I(work, 8, nullptr, 1, kQp);
        else ref::DequantTransformResidual4x4(work, 8, nullptr, 1, kQp);
        benchmark::DoNotOptimize(work);
        benchmark::ClobberMemory();
    }
}

template <bool Simd>
void TransformDequantLumaDC(benchmark::State& state) {
    // Here the 16 values stand for one DC from each 4x4 block of a macroblock, not for the
    // coefficients of a single block.
    const std::vector<int16_t> src = Coefficients<int16_t>(1, 11);
    int16_t work[16];
    for (auto _ : state) {
        memcpy(work, src.data(), sizeof work);
        if constexpr (Simd) zvoiTransformDequantLumaDC_H264_16s_C1I(work, kQp);
        else ref::TransformDequantLumaDC(work, kQp);
        benchmark::DoNotOptimize(work);
        benchmark::ClobberMemory();
    }
}

// The samples are const and the result goes to out, so this loop needs no restoring copy and its
// time has none in it.
template <bool Simd>
void TransformPrediction(benchmark::State& state) {
    // Four rows at kPitch, 128 samples, of which the block covers the first four in each row.
    const std::vector<uint8_t> pred = RandomBytes(4 * kPitch);
    int16_t out[16];
    for (auto _ : state) {
        if constexpr (Simd) zvoiTransformPrediction_H264_8u16s_C1(pred.data(), kPitch, out);
        else ref::TransformPrediction4x4(pred.data(), kPitch, out);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
}

// switchFlag goes unchanged to either callee; the registrations pass 0 under the SP name and 1
// under the SI name.
template <bool Simd>
void DequantTransformResidualSISP(benchmark::State& state, int switchFlag) {
    const std::vector<int16_t> levels = Coefficients<int16_t>(1, 13);
    // A tightly packed 4x4 block, hence the pitch of 4 in the call that transforms it.
    const std::vector<uint8_t> samples = RandomBytes(16, 5);
    int16_t pred[16], work[16];
    // The kernel takes its prediction already transformed. The scalar model prepares it for both
    // variants, which keeps their inputs equal, and doing so ahead of the loop keeps it out of the
    // time.
    ref::TransformPrediction4x4(samples.data(), 4, pred);
    for (auto _ : state) {
        memcpy(work, levels.data(), sizeof work);
        // The second quantiser is kQp + 2 = 30, so the two parameters differ.
        if constexpr (Simd) zvoiDequantTransformResidual_SISP_H264_16s_C1I(work, pred, nullptr, 1, kQp, kQp + 2, switchFlag);
        else ref::DequantTransformResidualSISP(work, pred, nullptr, 1, kQp, kQp + 2, switchFlag);
        benchmark::DoNotOptimize(work);
        benchmark::ClobberMemory();
    }
}

// Ref and Export are template arguments, so each pair gets its own instantiation with both callees
// known at compile time, and simd picks one at run time. N is the number of DC values, 8 for 2x4
// and 16 for 4x4.
template <class T, int N, void (*Ref)(T*, int, const int16_t*), StatusCode (*Export)(T*, int32_t, const int16_t*)>
void CallerScaleDC(benchmark::State& state, bool simd) {
    const std::vector<T> src = Coefficients<T>(1, 17);
    T work[16];
    const int16_t scale = 283;
    for (auto _ : state) {
        // Restores N values, not the whole array. With N = 8 and int16_t that is 16 bytes; the
        // rest of work is never set, so a kernel used here must not read past N values.
        memcpy(work, src.data(), sizeof(T) * N);
        if (simd) Export(work, kQp, &scale);
        else Ref(work, kQp, &scale);
        benchmark::DoNotOptimize(work);
        benchmark::ClobberMemory();
    }
}
// Returns true so that the calls can be chained in the initialiser of a constant.
template <class T, int N, void (*Ref)(T*, int, const int16_t*), StatusCode (*Export)(T*, int32_t, const int16_t*)>
bool RegisterCallerScaleDC(const char* name) {
    benchmark::RegisterBenchmark((std::string(name) + "/ref").c_str(), CallerScaleDC<T, N, Ref, Export>, false);
    benchmark::RegisterBenchmark((std::string(name) + "/simd").c_str(), CallerScaleDC<T, N, Ref, Export>, true);
    return true;
}
// The && runs the registrations in order, each going ahead because the one before returned true. A
// false return would leave the later pairs unregistered.
const bool kCallerScaleDcRegistered =
    RegisterCallerScaleDC<int16_t, 8, ref::ChromaDC2x4_16s, zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I>(
        "TransformQuantInvChromaDC2x4_16s") &&
    RegisterCallerScaleDC<int32_t, 8, ref::ChromaDC2x4_32s, zvoiTransformQuantInvChromaDC2x4_H264_32s_C1I>(
        "TransformQuantInvChromaDC2x4_32s") &&
    RegisterCallerScaleDC<int16_t, 16, ref::LumaDC4x4_16s, zvoiTransformQuantInvLumaDC4x4_H264_16s_C1I>(
        "TransformQuantInvLumaDC4x4_16s") &&
    RegisterCallerScaleDC<int32_t, 16, ref::LumaDC4x4_32s, zvoiTransformQuantInvLumaDC4x4_H264_32s_C1I>(
        "TransformQuantInvLumaDC4x4_32s");

template <bool Simd>
void AddPred16s(benchmark::State& state, int blocks) {
    const std::vector<int16_t> src = Coefficients<int16_t>(blocks);
    std::vector<int16_t> work(src.size());
    std::vector<uint8_t> pred = RandomBytes(16 * kPitch), dst(16 * kPitch);
    int16_t scale[16];
    // Gives each position its own factor, from 200 at p = 0 to 200 + 13 * 15 = 395.
    for (int p = 0; p < 16; ++p) scale[p] = static_cast<int16_t>(200 + 13 * p);
    for (auto _ : state) {
        memcpy(work.data(), src.data(), src.size() * sizeof(int16_t));
        for (int b = 0; b < blocks; ++b) {
            const int32_t o = BlockOffset(b);
            if constexpr (Simd)
                zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR(pred.data() + o, kPitch, work.data() + 16 * b, nullptr,
                                                              dst.data() + o, kPitch, kQp, 1, scale);
            else
                ref::AddPred4x4_16s(pred.data() + o, kPitch, work.data() + 16 * b, nullptr, dst.data() + o, kPitch, kQp, 1,
                                    scale);
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}

template <bool Simd>
void AddPred32s(benchmark::State& state, int blocks) {
    const std::vector<int32_t> src = Coefficients<int32_t>(blocks);
    std::vector<int32_t> work(src.size());
    // Samples span 0 to 1023, the ten-bit range, in step with the 10 passed to both callees.
    std::vector<uint16_t> pred = RandomValues<uint16_t>(16 * kPitch, 0, 1023), dst(16 * kPitch);
    int16_t scale[16];
    for (int p = 0; p < 16; ++p) scale[p] = static_cast<int16_t>(200 + 13 * p);
    // Pitch in bytes: 32 samples of two bytes make 64.
    const int32_t pitch = kPitch * 2;
    for (auto _ : state) {
        memcpy(work.data(), src.data(), src.size() * sizeof(int32_t));
        for (int b = 0; b < blocks; ++b) {
            // Stays in samples, unlike pitch, because it is added to uint16_t pointers, which
            // scale it themselves.
            const int32_t o = BlockOffset(b);
            if constexpr (Simd)
                zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR(pred.data() + o, pitch, work.data() + 16 * b, nullptr,
                                                              dst.data() + o, pitch, kQp, 1, 10, scale);
            else
                ref::AddPred4x4_32s(pred.data() + o, pitch, work.data() + 16 * b, nullptr, dst.data() + o, pitch, kQp, 1,
                                    10, scale);
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
}


// Both functions share the type F, so a pair with differing signatures fails to compile. args
// follows the state in each call, as the block count or the switch flag, and is empty for bodies
// that take the state alone.
template <class F, class... A>
void RegisterPair(const char* name, F ref, F simd, A... args) {
    benchmark::RegisterBenchmark((std::string(name) + "/ref").c_str(), ref, args...);
    benchmark::RegisterBenchmark((std::string(name) + "/simd").c_str(), simd, args...);
}

// Initialising this constant runs the lambda, so the benchmarks are registered without a call from
// elsewhere.
const bool kRegistered = [] {
    RegisterPair("DequantTransformAdd4x4", DequantTransformAdd4x4<false>, DequantTransformAdd4x4<true>, 1);
    // With 16 blocks per iteration, a time under an MB name covers a whole macroblock and not a
    // single call.
    RegisterPair("DequantTransformAdd4x4MB", DequantTransformAdd4x4<false>, DequantTransformAdd4x4<true>, 16);
    RegisterPair("DequantTransformResidual4x4", DequantTransformResidual<false>, DequantTransformResidual<true>);
    RegisterPair("TransformDequantLumaDC", TransformDequantLumaDC<false>, TransformDequantLumaDC<true>);
    RegisterPair("TransformPrediction4x4", TransformPrediction<false>, TransformPrediction<true>);
    RegisterPair("DequantTransformResidualSP", DequantTransformResidualSISP<false>, DequantTransformResidualSISP<true>, 0);
    RegisterPair("DequantTransformResidualSI", DequantTransformResidualSISP<false>, DequantTransformResidualSISP<true>, 1);
    RegisterPair("TransformQuantInvAddPred4x4_16s", AddPred16s<false>, AddPred16s<true>, 1);
    RegisterPair("TransformQuantInvAddPred4x4MB_16s", AddPred16s<false>, AddPred16s<true>, 16);
    RegisterPair("TransformQuantInvAddPred4x4_32s", AddPred32s<false>, AddPred32s<true>, 1);
    RegisterPair("TransformQuantInvAddPred4x4MB_32s", AddPred32s<false>, AddPred32s<true>, 16);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
