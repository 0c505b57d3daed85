// VC-1 forward transforms and the 8x8 forward quantisers against their scalar
// models (the quantisers' model divides). The quantisers run in place on the
// same block, whose levels settle after the first call; the cost per call does
// not depend on the values.
#include "bench/vc1/vc1_bench.h"
#include "tests/support/ref_vc1_forward.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

using TwoBlock = StatusCode (*)(const int16_t*, int32_t, int16_t*, int32_t);

int16_t* Samples(uint64_t seed, int lo, int hi) {
    auto* a = new Aligned<int16_t, 64>;
    const auto v = RandomValues<int16_t>(64, lo, hi, seed);
    for (int i = 0; i < 64; ++i) a->v[i] = v[static_cast<size_t>(i)];
    return a->v;
}

const int kRegistered = [] {
    using namespace zvopix::test;
    struct Shape {
        const char* name;
        int w, h;
        TwoBlock fn;
    };
    const Shape shapes[] = {{"4x4", 4, 4, zvoiTransform4x4Fwd_VC1_16s_C1R},
                            {"4x8", 4, 8, zvoiTransform4x8Fwd_VC1_16s_C1R},
                            {"8x4", 8, 4, zvoiTransform8x4Fwd_VC1_16s_C1R},
                            {"8x8", 8, 8, zvoiTransform8x8Fwd_VC1_16s_C1R}};
    for (const Shape& s : shapes) {
        const std::string key = std::string("TransformFwd") + s.name + "_VC1_16s";
        const int16_t* src = Samples(3, -255, 255);
        int16_t* dst = (new Aligned<int16_t, 64>)->v;
        const int32_t p = 2 * s.w;
        RegisterCall(key + "/ref", RefTransformFwd_VC1, s.w, s.h, src, p, dst, p);
        RegisterCall(key + "/simd", s.fn, src, p, dst, p);
    }
    int16_t* block = Samples(4, -2000, 2000);
    for (int32_t d : {9, 7, 8}) {
        const std::string step = "_step" + std::to_string(d);
        RegisterCall("QuantIntraUniform8x8_VC1_16s" + step + "/ref", RefQuantFwd_VC1, false, true, 8, 8, block, 16, d);
        RegisterCall("QuantIntraUniform8x8_VC1_16s" + step + "/simd", zvoiQuantIntraUniform_VC1_16s_C1IR, block, 16, d);
        RegisterCall("QuantInterNonuniform8x8_VC1_16s" + step + "/ref", RefQuantFwd_VC1, true, false, 8, 8, block, 16, d);
        RegisterCall("QuantInterNonuniform8x8_VC1_16s" + step + "/simd", zvoiQuantInterNonuniform_VC1_16s_C1IR, block,
                     16, d, RegionSize{8, 8});
    }
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
