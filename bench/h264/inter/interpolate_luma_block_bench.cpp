// The high-bit-depth luma kernels, the block forms, the reference-area fetch
// and the 16-bit rounded average, each against its scalar model.
#include <string>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "h264/inter/average_blocks_rounded.h"
#include "h264/inter/fetch_ref_block.h"
#include "tests/support/ref_h264_interp.h"
#include "zvopix.h"

namespace {

// Times the 16-bit luma kernels, the 8-bit luma block form, the fetch of a reference area that
// starts outside the frame, and the 16-bit rounded average. The registration at the end passes
// sizes, fractions or vectors to one function per group, and each of these builds its own buffers
// before timing. Most pairs set a scalar model against the optimized function, while the block
// form is set against the plain export at a precomputed address.
constexpr int32_t kStep = 64;

struct Planes16 {
    std::vector<uint16_t> src = zvopix::bench::RandomValues<uint16_t>(kStep * 64, 0, 1023);
    alignas(16) uint16_t dst[16 * 16];
};

void RefLuma16(const SubpelBlockRecord_16u* r) {
    zvopix::test::RefInterpolateLuma(r->src, r->srcStep, r->dst, r->dstStep, r->dx, r->dy, r->width, r->height,
                                     r->bitDepth);
}

void Luma16(benchmark::State& state, int w, int h, int dx, int dy, bool useRef) {
    Planes16 p;
    // The block starts at row 3, column 5, which leaves samples on each side for filter taps that
    // reach before it. Ten bits match the 0 to 1023 range of the source.
    const SubpelBlockRecord_16u r = {p.src.data() + 3 * kStep + 5, kStep, p.dst, 16, dx, dy, w, h, 10};
    if (useRef) zvopix::bench::TimeCalls(state, RefLuma16, &r);
    else zvopix::bench::TimeCalls(state, zvoiInterpolateLuma_H264_16u_C1R, &r);
}

// The block forms with an area inside the frame, beside the plain form.
void Block8(benchmark::State& state, int w, int mv, int form) {
    std::vector<uint8_t> frame = zvopix::bench::RandomBytes(kStep * 64);
    alignas(16) uint8_t dst[256];
    // Luma has a single plane, so the second source and destination are null. The frame is 64 x 64
    // with the block at (21, 19).
    const MotionBlockRecord_8u r = {frame.data(), nullptr, kStep, dst, nullptr, 16, 64, 64, w, w, 21, 19, mv, mv};
    // Vectors count quarter samples: mv 6 is 1 whole and 2/4, so g lies at (19 + 1) * 64 + 21 + 1
    // = 1302, and the low bits go to the plain call as the fraction.
    const uint8_t* g = frame.data() + (19 + (mv >> 2)) * kStep + 21 + (mv >> 2);
    // Form 0 passes the record and lets the export find the address; form 1 passes the address
    // found above.
    if (form == 0) {
        const auto fn = zvoiInterpolateLumaBlock_H264_8u_P1R;
        for (auto _ : state) fn(&r);
        zvopix::bench::ReportCycles(state, fn, &r);
    } else {
        const auto fn = zvoiInterpolateLuma_H264_8u_C1R;
        for (auto _ : state) fn(g, kStep, dst, 16, mv & 3, mv & 3, w, w);
        zvopix::bench::ReportCycles(state, fn, g, kStep, dst, int32_t{16}, mv & 3, mv & 3, w, w);
    }
}

void Fetch21(benchmark::State& state, bool useRef, bool wide) {
    std::vector<uint8_t> frame = zvopix::bench::RandomBytes(kStep * 64);
    // Holds 21 rows with a pitch of 32, so each row begins on a 32-byte boundary.
    alignas(32) uint8_t area[21 * 32];
    zvopix::InterpKernelArgs a{};
    a.src = frame.data();
    a.srcStep = kStep;
    a.dst = area;
    a.dstStep = 32;
    // The area is the 16x16 block plus the five extra rows and columns of a six-tap filter,
    // starting at (-2, -2). Columns run from -2 to 18: a frame width of 64 is left only on the
    // left side, a width of 16 on both. This must come before the branch, since both sides use its
    // results.
    const int32_t flags = zvopix::SetNeededArea(a, -2, -2, 21, 21, wide ? 16 : 64, 64);
    if (useRef) {
        // The cast picks one overload by its parameter types, as an overloaded name alone cannot
        // be stored with auto.
        const auto ref = static_cast<void (*)(const uint8_t*, int32_t, int, int, int, int, int, int, uint8_t*, int32_t)>(
            zvopix::test::RefFetchArea);
        for (auto _ : state) ref(frame.data(), kStep, a.frameW, 64, -2, -2, 21, 21, area, 32);
        zvopix::bench::ReportCycles(state, ref, frame.data(), kStep, a.frameW, 64, -2, -2, 21, 21, area, int32_t{32});
    } else {
        const auto fn = zvopix::FetchRefBlock_8u;
        for (auto _ : state) fn(flags, &a);
        zvopix::bench::ReportCycles(state, fn, flags, &a);
    }
}

void Average16(benchmark::State& state, bool useRef) {
    Planes16 p;
    // Model and optimized function must share one type for this choice to compile.
    const auto fn = useRef ? zvopix::test::RefAverageBlocks : zvopix::AverageBlocksRounded_16u;
    // Starting one sample in puts the source 2 bytes past the start of its buffer, off any wider
    // alignment.
    zvopix::bench::TimeCalls(state, fn, +p.dst, int32_t{16}, p.src.data() + 1, kStep, 16, 16);
}

const bool kRegistered = [] {
    const struct {
        // The 16x16 rows all have fractions in both directions; the 8x8 rows also cover the plain
        // copy and the one-way cases.
        int w, h, dx, dy;
    } rows[] = {{16, 16, 2, 2}, {16, 16, 1, 2}, {16, 16, 2, 1}, {16, 16, 1, 1}, {16, 16, 3, 3},
                {8, 8, 0, 0},   {8, 8, 2, 0},   {8, 8, 0, 2},   {8, 8, 2, 2},   {8, 8, 1, 1}, {8, 8, 3, 2}};
    for (const auto& r : rows) {
        const std::string key = "InterpLumaDx" + std::to_string(r.dx) + "Dy" + std::to_string(r.dy) + "_16u " +
                                std::to_string(r.w) + "x" + std::to_string(r.h);
        zvopix::bench::RegisterRefAndSimd(key, Luma16, r.w, r.h, r.dx, r.dy);
    }
    for (int w : {16, 8, 4})
        for (int mv : {0, 6, 5}) {
            const std::string key = "zvoiInterpolateLumaBlock_H264_8u_P1R mv " + std::to_string(mv) + " " +
                                    std::to_string(w) + "x" + std::to_string(w);
            benchmark::RegisterBenchmark((key + "/plain").c_str(), Block8, w, mv, 1);
            benchmark::RegisterBenchmark((key + "/block").c_str(), Block8, w, mv, 0);
        }
    for (bool wide : {false, true}) {
        const std::string key = std::string("FetchRefBlock_8u 21x21 ") + (wide ? "TopBottomLeftRight" : "TopLeft");
        benchmark::RegisterBenchmark((key + "/ref").c_str(), Fetch21, true, wide);
        benchmark::RegisterBenchmark((key + "/simd").c_str(), Fetch21, false, wide);
    }
    benchmark::RegisterBenchmark("AverageBlocksRounded_16u 16x16/ref", Average16, true);
    benchmark::RegisterBenchmark("AverageBlocksRounded_16u 16x16/simd", Average16, false);
    return true;
}();

}  // namespace
