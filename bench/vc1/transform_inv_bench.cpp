// VC-1 inverse transforms and inverse quantisers against their scalar models:
// the full transforms, the DC-only and windowed paths beside them, and the 8x8
// inverse quantisers with their extent.
#include "bench/vc1/vc1_bench.h"
#include "tests/support/ref_vc1_quant_inv.h"
#include "tests/support/ref_vc1_transform_inv.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

using TwoBlock = StatusCode (*)(const int16_t*, int32_t, int16_t*, int32_t, NonZeroExtent);

// Fills all 64 values whatever the block size, so a 4x4 transform uses just the first 16. It
// returns the aligned wrapper, from which callers take v.
Aligned<int16_t, 64>* Levels(uint64_t seed, int lo, int hi) {
    auto* a = new Aligned<int16_t, 64>;
    const auto v = RandomValues<int16_t>(64, lo, hi, seed);
    for (int i = 0; i < 64; ++i) a->v[i] = v[static_cast<size_t>(i)];
    return a;
}

// Registration happens as a side effect of initialising this constant. Every operand is heap
// allocated and left in place, because the calls run after the lambda returns.
const int kRegistered = [] {
    using namespace zvopix::test;
    struct Shape {
        const char* name;
        int w, h;
        // The four exports share this signature, so the shape's size has to be repeated in the
        // extent passed with each call.
        TwoBlock fn;
    };
    const Shape shapes[] = {{"4x4", 4, 4, zvoiTransform4x4Inv_VC1_16s_C1R},
                            {"4x8", 4, 8, zvoiTransform4x8Inv_VC1_16s_C1R},
                            {"8x4", 8, 4, zvoiTransform8x4Inv_VC1_16s_C1R},
                            {"8x8", 8, 8, zvoiTransform8x8Inv_VC1_16s_C1R}};
    for (const Shape& s : shapes) {
        const std::string base = std::string("TransformInv") + s.name;
        int16_t* src = Levels(1, -300, 300)->v;
        int16_t* dst = (new Aligned<int16_t, 64>)->v;
        // Pitches count bytes, and a 16-bit value takes two: width 8 gives 16, width 4 gives 8, so
        // rows are packed.
        const int32_t p = 2 * s.w;
        RegisterCall(base + "_VC1_16s/ref", RefTransformInv_VC1, s.w, s.h, static_cast<const int16_t*>(src), p, dst, p);
        // An extent equal to the block size asks for the full transform.
        RegisterCall(base + "_VC1_16s/simd", s.fn, static_cast<const int16_t*>(src), p, dst, p, NonZeroExtent{s.w, s.h});
        RegisterCall(base + "DC_VC1_16s/ref", RefTransformInvDC_VC1, s.w, s.h, static_cast<const int16_t*>(src), dst, p);
        // The source is the same random block; only the 1x1 extent tells the export to treat it as
        // DC-only.
        RegisterCall(base + "DC_VC1_16s/simd", s.fn, static_cast<const int16_t*>(src), p, dst, p, NonZeroExtent{1, 1});
        // Only 8x8 has 64 values, so it alone gets a 2x2 window here as well as the 4x4 window
        // below. Window rows have no model row of their own.
        if (s.w * s.h == 64)
            RegisterCall(base + "Window2x2_VC1_16s/simd", s.fn, static_cast<const int16_t*>(src), p, dst, p,
                         NonZeroExtent{2, 2});
        // 4x8 and 8x4 (32 values) and 8x8 (64) get a 4x4 window. For a 4x4 block that would be the
        // whole block, so it gets 2x2 instead.
        if (s.w * s.h > 16)
            RegisterCall(base + "Window4x4_VC1_16s/simd", s.fn, static_cast<const int16_t*>(src), p, dst, p,
                         NonZeroExtent{4, 4});
        else
            RegisterCall(base + "Window2x2_VC1_16s/simd", s.fn, static_cast<const int16_t*>(src), p, dst, p,
                         NonZeroExtent{2, 2});
    }
    // Sparse levels of a real block.
    int16_t* levels = Levels(2, -3, 3)->v;
    int16_t* coeffs = (new Aligned<int16_t, 64>)->v;
    // The exports write the extent they find through this pointer, so it must outlive the lambda.
    // All the quantiser rows share it, and the model has no such output.
    auto* extent = new NonZeroExtent;
    // The const alias gives the calls below the const pointer type without the casts used above.
    const int16_t* src = levels;
    // The model's first flag is true for the nonuniform rows and its second for the intra rows.
    // The pitch of 16 bytes is one row of eight values.
    RegisterCall("QuantInvIntraUniform8x8_VC1_16s/ref", RefQuantInv_VC1, false, true, 8, 8, src, 16, coeffs, 16, 12);
    RegisterCall("QuantInvIntraUniform8x8_VC1_16s/simd", zvoiQuantInvIntraUniform_VC1_16s_C1R, src, 16, coeffs, 16, 12,
                 extent);
    RegisterCall("QuantInvIntraNonuniform8x8_VC1_16s/ref", RefQuantInv_VC1, true, true, 8, 8, src, 16, coeffs, 16, 12);
    RegisterCall("QuantInvIntraNonuniform8x8_VC1_16s/simd", zvoiQuantInvIntraNonuniform_VC1_16s_C1R, src, 16, coeffs,
                 16, 12, extent);
    // The inter exports take the block size as a RegionSize, which the intra ones do without.
    RegisterCall("QuantInvInterUniform8x8_VC1_16s/ref", RefQuantInv_VC1, false, false, 8, 8, src, 16, coeffs, 16, 12);
    RegisterCall("QuantInvInterUniform8x8_VC1_16s/simd", zvoiQuantInvInterUniform_VC1_16s_C1R, src, 16, coeffs, 16, 12,
                 RegionSize{8, 8}, extent);
    RegisterCall("QuantInvInterNonuniform8x8_VC1_16s/ref", RefQuantInv_VC1, true, false, 8, 8, src, 16, coeffs, 16, 12);
    RegisterCall("QuantInvInterNonuniform8x8_VC1_16s/simd", zvoiQuantInvInterNonuniform_VC1_16s_C1R, src, 16, coeffs,
                 16, 12, RegionSize{8, 8}, extent);
    // With a pitch of 8 bytes, the first 16 values of the same levels are read as four packed rows
    // of four.
    RegisterCall("QuantInvInterNonuniform4x4_VC1_16s/ref", RefQuantInv_VC1, true, false, 4, 4, src, 8, coeffs, 8, 12);
    RegisterCall("QuantInvInterNonuniform4x4_VC1_16s/simd", zvoiQuantInvInterNonuniform_VC1_16s_C1R, src, 8, coeffs,
                 8, 12, RegionSize{4, 4}, extent);
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
