// The H.264 chroma interpolation: every slot of the 8-bit table at every
// served size through the plain export, against the scalar model; the Top and
// Bottom forms, the 16-bit forms and the block forms on an in-frame area
// beside them. Fractions are (3, 5) where a case has them; the source is a
// padded plane with the block at an unaligned column.
#include <string>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "tests/support/ref_h264_interp.h"
#include "zvopix.h"

namespace {

// Times chroma interpolation in its plain, Top, Bottom and block forms, for 8-bit and 16-bit
// samples. A lambda run at static initialization builds the names and registers each case with its
// size and its fraction or vector. The benchmark function then creates fresh planes on its own
// stack and passes the export or its counterpart to the timing helpers. Block cases compare one
// call that predicts two planes with two plain calls at an offset computed by hand, so both must
// address the same samples.
constexpr int32_t kPitch = 64;

// The sources are 64 x 40 samples. The destinations hold 16 x 16 with a pitch of 16, enough for
// the largest registered block, 8x16.
struct Planes8 {
    std::vector<uint8_t> src = zvopix::bench::RandomBytes(kPitch * 40);
    std::vector<uint8_t> src1 = zvopix::bench::RandomBytes(kPitch * 40, 2);
    alignas(16) uint8_t dst[16 * 16];
    alignas(16) uint8_t dst1[16 * 16];
    // Row 3, column 5, so 197 bytes in. An 8x16 block with one extra row and column for the
    // fraction ends at row 19, inside the 40 rows.
    const uint8_t* a() const { return src.data() + 3 * kPitch + 5; }
};

// Gives the model one exact signature. It is called with 8-bit and 16-bit samples, so its bare
// name would not settle which function a pointer means.
void RefChroma(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int32_t dx, int32_t dy,
               int32_t width, int32_t height) {
    zvopix::test::RefInterpolateChroma(src, srcStep, dst, dstStep, dx, dy, width, height);
}

using PlainFn = void (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t);

void Plain(benchmark::State& state, int w, int h, int dx, int dy, bool useRef) {
    Planes8 p;
    // The unary plus turns the array into a pointer, and int32_t{16} keeps the pitch argument in
    // the type the function expects.
    if (useRef) zvopix::bench::TimeCalls(state, PlainFn{RefChroma}, p.a(), kPitch, +p.dst, int32_t{16}, dx, dy, w, h);
    else zvopix::bench::TimeCalls(state, zvoiInterpolateChroma_H264_8u_C1R, p.a(), kPitch, +p.dst, int32_t{16}, dx, dy, w, h);
}

// Top and Bottom with a count of 2.
void Edge(benchmark::State& state, bool top, int w, int h, int dx, int dy) {
    Planes8 p;
    // The conditional needs both exports to have one function type, so a change to either
    // signature stops this line from compiling.
    const auto fn = top ? zvoiInterpolateChromaTop_H264_8u_C1R : zvoiInterpolateChromaBottom_H264_8u_C1R;
    zvopix::bench::TimeCalls(state, fn, p.a(), kPitch, +p.dst, int32_t{16}, dx, dy, int32_t{2}, w, h);
}

// The block form on an in-frame area (both planes), and the plain form
// predicting both planes in two calls.
void Block8(benchmark::State& state, int w, int h, int mvX, int mvY, bool block) {
    Planes8 p;
    // The frame size 64 x 40 matches the planes, and the block sits at (21, 19). With the vectors
    // registered below, the area it reads stays inside the frame.
    const MotionBlockRecord_8u r = {p.src.data(), p.src1.data(), kPitch, p.dst, p.dst1, 16, 64, 40, w, h, 21, 19,
                                    mvX, mvY};
    if (block) {
        zvopix::bench::TimeCalls(state, zvoiInterpolateChromaBlock_H264_8u_P2R, &r);
    } else {
        // Vectors count eighths of a sample: the shift gives whole samples and the low three bits
        // the fraction. For mv 29 that is 3 whole and 5/8, so the offset is (19 + 3) * 64 + 21 + 3
        // = 1432.
        const int32_t offset = (19 + (mvY >> 3)) * kPitch + 21 + (mvX >> 3);
        // The plus makes a function pointer of the lambda, which works only without captures;
        // hence the record and the offset come in as arguments.
        const auto twice = +[](const MotionBlockRecord_8u* q, int32_t off) {
            zvoiInterpolateChroma_H264_8u_C1R(q->src0 + off, q->srcPitch, q->dst0, q->dstPitch, q->mvX & 7, q->mvY & 7,
                                              q->blockWidth, q->blockHeight);
            zvoiInterpolateChroma_H264_8u_C1R(q->src1 + off, q->srcPitch, q->dst1, q->dstPitch, q->mvX & 7, q->mvY & 7,
                                              q->blockWidth, q->blockHeight);
        };
        for (auto _ : state) {
            twice(&r, offset);
            // Makes the compiler treat memory as read here, so the stores of the two predictions
            // count as used in every iteration.
            benchmark::ClobberMemory();
        }
        zvopix::bench::ReportCycles(state, twice, &r, offset);
    }
}

struct Planes16 {
    // Values stay within 0 to 1023, the range of the bit depth 10 that the records below state.
    std::vector<uint16_t> src = zvopix::bench::RandomValues<uint16_t>(kPitch * 40, 0, 1023);
    std::vector<uint16_t> src1 = zvopix::bench::RandomValues<uint16_t>(kPitch * 40, 0, 1023, 2);
    alignas(16) uint16_t dst[16 * 16];
    alignas(16) uint16_t dst1[16 * 16];
};

void RefChroma16(const SubpelBlockRecord_16u* r) {
    zvopix::test::RefInterpolateChroma(r->src, r->srcStep, r->dst, r->dstStep, r->dx, r->dy, r->width, r->height);
}

void Chroma16(benchmark::State& state, int w, int h, int dx, int dy, bool useRef) {
    Planes16 p;
    // Steps count samples, not bytes: the same kPitch moves the uint16_t pointer and fills the
    // record.
    const SubpelBlockRecord_16u r = {p.src.data() + 3 * kPitch + 5, kPitch, p.dst, 16, dx, dy, w, h, 10};
    if (useRef) zvopix::bench::TimeCalls(state, RefChroma16, &r);
    else zvopix::bench::TimeCalls(state, zvoiInterpolateChroma_H264_16u_C1R, &r);
}

void Block16(benchmark::State& state, int w, int h, int mvX, int mvY, bool block) {
    Planes16 p;
    const MotionBlockRecord_16u r = {p.src.data(), p.src1.data(), kPitch, p.dst, p.dst1, 16, 64, 40, w, h, 21, 19,
                                     mvX, mvY, 10};
    if (block) {
        zvopix::bench::TimeCalls(state, zvoiInterpolateChromaBlock_H264_16u_P2R, &r);
    } else {
        const int32_t offset = (19 + (mvY >> 3)) * kPitch + 21 + (mvX >> 3);
        const auto twice = +[](const MotionBlockRecord_16u* q, int32_t off) {
            SubpelBlockRecord_16u u = {q->src0 + off, q->srcPitch, q->dst0, q->dstPitch, q->mvX & 7, q->mvY & 7,
                                       q->blockWidth, q->blockHeight, q->bitDepth};
            zvoiInterpolateChroma_H264_16u_C1R(&u);
            // The second plane differs only in its source and destination, so the record is reused
            // with the other fields as they are.
            u.src = q->src1 + off;
            u.dst = q->dst1;
            zvoiInterpolateChroma_H264_16u_C1R(&u);
        };
        for (auto _ : state) {
            twice(&r, offset);
            benchmark::ClobberMemory();
        }
        zvopix::bench::ReportCycles(state, twice, &r, offset);
    }
}

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

const bool kRegistered = [] {
    const char* kCase[4] = {"Copy", "H", "V", "HV"};
    const struct {
        int w, h;
    } sizes[] = {{8, 8}, {8, 4}, {8, 16}, {4, 4}, {4, 2}, {4, 8}, {4, 16}, {2, 2}, {2, 4}, {2, 8}};
    for (const auto& s : sizes)
        for (int c = 0; c < 4; ++c) {
            // Bit 0 of c turns on the horizontal fraction and bit 1 the vertical one, in the order
            // of kCase: c = 2 gives (0, 5), "V", and c = 3 gives (3, 5), "HV".
            const int dx = c & 1 ? 3 : 0, dy = c & 2 ? 5 : 0;
            const std::string key = "InterpChroma" + std::to_string(s.w) + kCase[c] + "_8u " + Size(s.w, s.h);
            zvopix::bench::RegisterRefAndSimd(key, Plain, s.w, s.h, dx, dy);
        }
    for (int top = 1; top >= 0; --top)
        for (int c : {0, 3}) {
            const std::string key = std::string(top ? "zvoiInterpolateChromaTop" : "zvoiInterpolateChromaBottom") +
                                    "_H264_8u_C1R " + kCase[c] + " 8x8";
            benchmark::RegisterBenchmark((key + "/simd").c_str(), Edge, top == 1, 8, 8, c & 1 ? 3 : 0, c & 2 ? 5 : 0);
        }
    for (int c = 0; c < 4; ++c) {
        const std::string key = std::string("InterpChromaKernel_16u ") + kCase[c] + " 8x8";
        zvopix::bench::RegisterRefAndSimd(key, Chroma16, 8, 8, c & 1 ? 3 : 0, c & 2 ? 5 : 0);
    }
    for (const auto& s : {Size(8, 8), Size(4, 4)}) {
        // Takes the width from the first character, "8x8" giving 8, so sizes in this list must be
        // square with a single digit.
        const int w = s[0] - '0';
        // 0 keeps the block on whole samples; 29 moves it by 3 and leaves a fraction of 5 in both
        // directions.
        for (int mv : {0, 29}) {
            const std::string key = "zvoiInterpolateChromaBlock_H264_8u_P2R mv " + std::to_string(mv) + " " + s;
            benchmark::RegisterBenchmark((key + "/plain").c_str(), Block8, w, w, mv, mv, false);
            benchmark::RegisterBenchmark((key + "/block").c_str(), Block8, w, w, mv, mv, true);
            const std::string key16 = "zvoiInterpolateChromaBlock_H264_16u_P2R mv " + std::to_string(mv) + " " + s;
            benchmark::RegisterBenchmark((key16 + "/plain").c_str(), Block16, w, w, mv, mv, false);
            benchmark::RegisterBenchmark((key16 + "/block").c_str(), Block16, w, w, mv, mv, true);
        }
    }
    return true;
}();

}  // namespace
