// The averaging, weighting and plane expansion exports against their scalar
// reference models, at every block size the table names.
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/time_calls.h"
#include "tests/support/ref_h264_weight.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;
using zvopix::bench::RegisterCall;

// Times block averaging, explicit and implicit weighting, and plane expansion against scalar
// models. Thin wrappers reorder arguments, and derive shift and offset where needed, so that a
// model accepts the same weights as its export. Operands live in function-level statics, because
// registration at static initialization stores raw pointers that are used later, when the
// benchmarks run. The 8-bit cases share one buffer of three blocks, so destinations carry results
// from one benchmark to the next.
constexpr int32_t kPitch = 64;

// Two source blocks and a destination in one buffer, each 16-byte aligned.
struct Blocks {
    // Three blocks of 17 rows each, plus 16 spare bytes to allow for moving the start up to an
    // aligned address.
    std::vector<uint8_t> mem = zvopix::bench::RandomBytes(3 * kPitch * 17 + 16);
    uint8_t* at(int i) {
        const uintptr_t a = reinterpret_cast<uintptr_t>(mem.data());
        // Rounds the start up to a multiple of 16: an address ending in 8 moves by 8, an aligned
        // one by (16 - 0) & 15 = 0. Each block is 64 * 17 = 1088 bytes, itself a multiple of 16,
        // so all three stay aligned.
        return mem.data() + ((16 - (a & 15)) & 15) + i * kPitch * 17;
    }
};
// The static is built on the first call and stays in place, which keeps the registered pointers
// valid until the program ends.
Blocks& Operands() {
    static Blocks blocks;
    return blocks;
}

void RefUni(uint8_t* p, int32_t pitch, int32_t l, int32_t w, int32_t o, int width, int height) {
    // Works in place because each result depends only on the sample it replaces. The second sample
    // and its weight are 0, which leaves a one-source prediction limited to 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p[y * pitch + x] = static_cast<uint8_t>(RefWeightSample(p[y * pitch + x], 0, w, 0, l, o, 255));
}

void RefBi(const uint8_t* a, const uint8_t* b, uint8_t* d, int32_t pitch, int32_t l, int32_t w1, int32_t o1,
           int32_t w2, int32_t o2, int width, int height) {
    // Two weighted sources add up to twice the scale, so the shift is one more than l: with l = 5
    // and weights 40 and 24, the sum 64 equals 1 << 6 and the overall gain is 1.
    RefWeightBlock_8u(a, pitch, b, pitch, d, pitch, width, height, w1, w2, l + 1, RefCombinedOffset(o1, o2));
}

void RefImplicit(const uint8_t* a, const uint8_t* b, uint8_t* d, int32_t pitch, int32_t w1, int32_t w2, int width,
                 int height) {
    // Implicit weights have a fixed shift of 6 and no offset; 40 + 24 = 64 again keeps the gain at
    // 1.
    RefWeightBlock_8u(a, pitch, b, pitch, d, pitch, width, height, w1, w2, 6, 0);
}

void RefWeightedAverage(const uint8_t* a, uint8_t* b, int32_t pitch, int32_t w1, int32_t w2, int32_t shift,
                        int32_t offset, int width, int height) {
    // b is both the second source and the destination, so each call mixes a into the result of the
    // one before.
    RefWeightBlock_8u(a, pitch, b, pitch, b, pitch, width, height, w1, w2, shift, offset);
}

void RefBidir16(const BiPredRecord_16u* r) {
    for (int y = 0; y < r->height; ++y)
        for (int x = 0; x < r->width; ++x)
            r->dst[y * r->dstStep + x] =
                static_cast<uint16_t>((r->src1[y * r->src1Step + x] + r->src2[y * r->src2Step + x] + 1) >> 1);
}

void RefBidirWeight16(const BiPredRecord_16u* r, int32_t l, int32_t w1, int32_t o1, int32_t w2, int32_t o2) {
    RefWeightBlock_16u(r->src1, r->src1Step, r->src2, r->src2Step, r->dst, r->dstStep, r->width, r->height, w1, w2,
                       l + 1, RefCombinedOffset(o1, o2), r->bitDepth);
}

void RefUni16(uint16_t* p, int32_t pitch, int32_t l, int32_t w, int32_t o, int width, int height, int bitDepth) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p[y * pitch + x] =
                static_cast<uint16_t>(RefWeightSample(p[y * pitch + x], 0, w, 0, l, o, (1 << bitDepth) - 1));
}

// A 1920 x 1088 plane with a margin of 32 on every side.
constexpr int kFrameW = 1920, kFrameH = 1088, kMargin = 32, kPlanePitch = kFrameW + 2 * kMargin;
// Returns the first picture sample, not the start of the buffer: 32 rows of 1984 bytes plus 32
// columns in. The margins can therefore be reached with negative offsets.
uint8_t* BigFrame() {
    static std::vector<uint8_t> plane = zvopix::bench::RandomBytes(size_t{kPlanePitch} * (kFrameH + 2 * kMargin));
    return plane.data() + kMargin * kPlanePitch + kMargin;
}

void RefExpandPlane(uint8_t* frame, int32_t pitch, int w, int h, int margin) {
    // The destination is the outer corner of the same plane, margin rows up and margin columns
    // left with the same pitch, so the picture lands on itself and only the border is new.
    RefExpandPlane_8u(frame, pitch, w, h, margin, 0, frame - margin * pitch - margin, pitch);
}

const int kRegistered = [] {
    Blocks& b = Operands();
    for (const auto& s : {std::pair{16, 16}, std::pair{16, 8}, std::pair{8, 8}, std::pair{8, 4}, std::pair{4, 4},
                          std::pair{2, 2}}) {
        const int w = s.first, h = s.second;
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        // The export takes one pitch after the size, the model one pitch after each pointer; the
        // blocks are the same three in the same roles.
        RegisterCall("InterpolateBlock" + size + "_H264_8u/simd", zvoiInterpolateBlock_H264_8u_P2P1R, b.at(0),
                     b.at(1), b.at(2), w, h, kPitch);
        RegisterCall("InterpolateBlock" + size + "_H264_8u/ref", RefAveragePredictions_8u, b.at(0), kPitch, b.at(1),
                     kPitch, b.at(2), kPitch, w, h);
        // Log2 scale 5, then weight 40 with offset -3 for the first source and weight 24 with
        // offset 5 for the second, as the parameters of RefBi show.
        RegisterCall("BiDirWeightBlock" + size + "_H264_8u/simd", zvoiBiDirWeightBlock_H264_8u_P2P1R, b.at(0),
                     b.at(1), b.at(2), kPitch, kPitch, 5, 40, -3, 24, 5, w, h);
        RegisterCall("BiDirWeightBlock" + size + "_H264_8u/ref", RefBi, b.at(0), b.at(1), b.at(2), kPitch, 5, 40, -3,
                     24, 5, w, h);
        RegisterCall("BiDirWeightBlockImplicit" + size + "_H264_8u/simd", zvoiBiDirWeightBlockImplicit_H264_8u_P2P1R,
                     b.at(0), b.at(1), b.at(2), kPitch, kPitch, 40, 24, w, h);
        RegisterCall("BiDirWeightBlockImplicit" + size + "_H264_8u/ref", RefImplicit, b.at(0), b.at(1), b.at(2),
                     kPitch, 40, 24, w, h);
        // Source and destination are the same block, so each call weights the output of the call
        // before.
        RegisterCall("UniDirWeightBlock" + size + "_H264_8u/simd", zvoiUniDirWeightBlock_H264_8u_C1IR, b.at(2), kPitch,
                     5, 33, -4, w, h);
        RegisterCall("UniDirWeightBlock" + size + "_H264_8u/ref", RefUni, b.at(2), kPitch, 5, 33, -4, w, h);
        RegisterCall("WeightedAverage" + size + "_H264_8u/simd", zvoiWeightedAverage_H264_8u_C1IR, b.at(0), b.at(2),
                     kPitch, 40, 24, 6, 2, w, h);
        RegisterCall("WeightedAverage" + size + "_H264_8u/ref", RefWeightedAverage, b.at(0), b.at(2), kPitch, 40, 24,
                     6, 2, w, h);
        // The wide-lane path: weights beyond a byte.
        if (w == 16 && h == 16) {
            // 300 and -200 both fall outside the signed byte range of -128 to 127. One block size
            // is enough to time this case.
            RegisterCall("BiDirWeightBlockWide16x16_H264_8u/simd", zvoiBiDirWeightBlock_H264_8u_P2P1R, b.at(0),
                         b.at(1), b.at(2), kPitch, kPitch, 7, 300, 0, -200, 0, w, h);
            RegisterCall("BiDirWeightBlockWide16x16_H264_8u/ref", RefBi, b.at(0), b.at(1), b.at(2), kPitch, 7, 300, 0,
                         -200, 0, w, h);
        }
        // 16-bit samples of 10 bits, pitches in samples.
        static std::vector<uint16_t> wide = zvopix::bench::RandomValues<uint16_t>(3 * 32 * 17, 0, 1023);
        static std::vector<BiPredRecord_16u> records;
        // The benchmarks keep pointers to elements of this vector, so it must not reallocate. Six
        // sizes add six records, within the 8 reserved on the first pass; a list of more than 8
        // sizes needs a larger reserve.
        records.reserve(8);
        // Three blocks of 32 * 17 samples follow each other in the buffer: two sources, then the
        // destination at sample 1088.
        records.push_back({wide.data(), 32, wide.data() + 32 * 17, 32, wide.data() + 2 * 32 * 17, 32, w, h, 10});
        const BiPredRecord_16u* rec = &records.back();
        RegisterCall("Bidir" + size + "_H264_16u/simd", zvoiBidir_H264_16u_P2P1R, rec);
        RegisterCall("Bidir" + size + "_H264_16u/ref", RefBidir16, rec);
        RegisterCall("BidirWeight" + size + "_H264_16u/simd", zvoiBidirWeight_H264_16u_P2P1R, rec, 5, 40, -3, 24, 5);
        RegisterCall("BidirWeight" + size + "_H264_16u/ref", RefBidirWeight16, rec, 5, 40, -3, 24, 5);
        RegisterCall("UnidirWeight" + size + "_H264_16u/simd", zvoiUnidirWeight_H264_16u_IP2P1R,
                     wide.data() + 2 * 32 * 17, 32, 5, 33, -4, w, h, 10);
        RegisterCall("UnidirWeight" + size + "_H264_16u/ref", RefUni16, wide.data() + 2 * 32 * 17, 32, 5, 33, -4, w,
                     h, 10);
    }
    // The export takes the size before the pitch, the model the pitch first. Both expand the same
    // plane.
    RegisterCall("ExpandPlane1920x1088_H264_8u/simd", zvoiExpandPlane_H264_8u_C1R, BigFrame(), kFrameW, kFrameH,
                 kPlanePitch, kMargin, 0);
    RegisterCall("ExpandPlane1920x1088_H264_8u/ref", RefExpandPlane, BigFrame(), kPlanePitch, kFrameW, kFrameH,
                 kMargin);
    return 0;
}();

}  // namespace
