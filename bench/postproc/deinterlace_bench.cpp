// The deinterlacers on SD and HD pictures against their scalar models. Sources
// carry two spare rows above and below, which the border-less calls read.
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "tests/support/ref_deinterlace.h"
#include "zvopix/postproc.h"

namespace {

// Times three deinterlacers, each as a model row and an export row, at two picture sizes. Every
// run builds one Picture and passes its s() and d() pointers, which skip the two leading spare
// rows, to whichever side is being timed. At 720x576 the buffers hold 580 rows and the pointers
// start 1440 bytes in. Moving either pointer or shrinking the allocation would break the margin
// that reads outside the picture depend on.
struct Picture {
    Picture(int w, int h) : w(w), h(h), src(zvopix::bench::RandomBytes(static_cast<size_t>(w) * (h + 4))),
                            dst(static_cast<size_t>(w) * (h + 4)) {}
    const uint8_t* s() const { return src.data() + 2 * w; }
    uint8_t* d() { return dst.data() + 2 * w; }
    int w, h;
    std::vector<uint8_t> src, dst;
};

// Doubling the pitch steps over every other row, so a 576-row frame is handled as 288 rows. The
// two spare rows then amount to one extra field row at each end.
void Edge(benchmark::State& state, int w, int h, bool useRef) {
    Picture p(w, h);
    for (auto _ : state) {
        // The missing field of a frame: h/2 rows from the present field's h/2 rows.
        if (useRef) zvopix::test::RefDeinterlaceEdgeDetect(p.s(), 2 * w, p.d(), 2 * w, w, h / 2, 0, 1);
        else zvoiDeinterlaceEdgeDetect_8u_C1R(p.s(), 2 * w, p.d(), 2 * w, {w, h / 2}, 0, 1);
        benchmark::ClobberMemory();
    }
}

// Works on the whole frame at its natural pitch, unlike Edge. The trailing arguments must stay
// equal in both calls for the comparison to hold.
void Triangle(benchmark::State& state, int w, int h, bool useRef) {
    Picture p(w, h);
    for (auto _ : state) {
        if (useRef) zvopix::test::RefDeinterlaceTriangle(p.s(), w, p.d(), w, w, h, 128, 0);
        else zvoiDeinterlaceFilterTriangle_8u_C1R(p.s(), w, p.d(), w, {w, h}, 128, 0);
        benchmark::ClobberMemory();
    }
}

// Also covers full frames, with both spare rows on each side adjacent to the picture at this
// pitch.
void Median(benchmark::State& state, int w, int h, bool useRef) {
    Picture p(w, h);
    for (auto _ : state) {
        if (useRef) zvopix::test::RefDeinterlaceMedian(p.s(), w, p.d(), w, w, h, 12, 0, 1);
        else zvoiDeinterlaceMedianThreshold_8u_C1R(p.s(), w, p.d(), w, {w, h}, 12, 0, 1);
        benchmark::ClobberMemory();
    }
}

const int kRegistered = [] {
    using Fn = void (*)(benchmark::State&, int, int, bool);
    // The shared signature lets one loop register all families: three functions at two sizes give
    // six keys and twelve rows.
    const std::pair<const char*, Fn> families[] = {
        {"DeinterlaceEdgeDetect_8u", Edge}, {"DeinterlaceFilterTriangle_8u", Triangle},
        {"DeinterlaceMedianThreshold_8u", Median}};
    for (const auto& [name, fn] : families)
        for (const auto& [w, h] : {std::pair{720, 576}, std::pair{1920, 1080}}) {
            const std::string key = std::string(name) + " " + std::to_string(w) + "x" + std::to_string(h);
            // The final argument becomes useRef, so it must agree with the suffix: true for the
            // model, false for the export.
            benchmark::RegisterBenchmark((key + "/ref").c_str(), fn, w, h, true)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark((key + "/simd").c_str(), fn, w, h, false)->Unit(benchmark::kMicrosecond);
        }
    return 0;
}();

}  // namespace
