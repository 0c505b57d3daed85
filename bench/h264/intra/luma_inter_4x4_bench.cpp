// The 8-bit 4x4 residual kernels and the luma inter macroblock reconstructions
// against their scalar models. Every iteration restores the coefficients that
// the scaled kernel overwrites, the same way for both variants.
#include <string.h>

#include <string>
#include <vector>

#include "bench/h264/intra/intra_bench.h"
#include "h264/intra/luma_inter_4x4.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"

namespace zvopix::bench {
namespace {

// Times five residual kernels and two luma macroblock reconstructions, chosen by Kind. KernelCall
// copies coefficients from src to work, then runs either the library function or its model in
// place on the plane. The plane is not copied back, so its samples carry over between calls; src
// is only read, which keeps the restored coefficients the same.
constexpr int32_t kPitch = 32;
constexpr int kQp = 28;

std::vector<int16_t> Coefficients(int n) {
    test::Rng rng(5);
    std::vector<int16_t> v(static_cast<size_t>(16 * n));
    // A value is drawn from -20 to 20 only when the first draw gives 0; otherwise the coefficient
    // is zero, which keeps the blocks sparse.
    for (int16_t& c : v) c = static_cast<int16_t>(rng.Range(0, 2) ? 0 : rng.Range(-20, 20));
    return v;
}

struct Operands {
    std::vector<uint8_t> plane = RandomBytes(16 * kPitch, 3);
    std::vector<int16_t> src = Coefficients(16), work = src;
    std::vector<int16_t> table = std::vector<int16_t>(16, 16);
};

// One kernel call on restored coefficients, for both the timed loop and the cycle count.
template <bool Simd, int Kind>
void KernelCall(Operands* o) {
    // 64 bytes are 32 coefficients, or two 4x4 blocks, as many as the 8x4 kernel of Kind 4 needs.
    memcpy(o->work.data(), o->src.data(), 64);
    uint8_t* b = o->plane.data();
    const int16_t* t = o->table.data();
    if constexpr (Kind == 0) {
        if constexpr (Simd) DequantScaleTransformAdd4x4_H264_16s8u(b, o->work.data(), t, nullptr, b, kPitch, kPitch, 0, 0, 0, 1);
        else ref::DequantScaleTransformAdd4x4(b, o->work.data(), t, nullptr, b, kPitch, kPitch, 0, 0, 0, 1);
    } else if constexpr (Kind == 1) {
        if constexpr (Simd) BypassAdd4x4_H264_16s8u(b, o->work.data(), o->work.data(), b, kPitch, kPitch, 1);
        else ref::BypassAdd4x4(b, o->work.data(), o->work.data(), b, kPitch, kPitch, 1);
    } else if constexpr (Kind == 2) {
        // The model side is the same call as in Kind 1, so the two ref rows time identical work.
        if constexpr (Simd) AddCoeffs4x4_H264_16s8u(b, kPitch, b, kPitch, o->work.data());
        else ref::BypassAdd4x4(b, o->work.data(), o->work.data(), b, kPitch, kPitch, 1);
    } else if constexpr (Kind == 3) {
        if constexpr (Simd) DequantFlatTransformAdd4x4_H264_16s8u(b, kPitch, b, kPitch, o->work.data(), kQp);
        else ref::DequantFlatTransformAdd4x4(b, kPitch, b, kPitch, o->work.data(), kQp);
    } else if constexpr (Kind == 4) {
        if constexpr (Simd) DequantFlatTransformAdd8x4_H264_16s8u(b, kPitch, b, kPitch, o->work.data(), kQp);
        else {
            // The 8x4 model is two 4x4 calls: the second block lies 4 samples to the right and its
            // coefficients start 16 entries on.
            ref::DequantFlatTransformAdd4x4(b, kPitch, b, kPitch, o->work.data(), kQp);
            ref::DequantFlatTransformAdd4x4(b + 4, kPitch, b + 4, kPitch, o->work.data() + 16, kQp);
        }
    } else if constexpr (Kind == 5) {
        // A macroblock has sixteen blocks, more than the two restored above, so all 256
        // coefficients, or 512 bytes, are put back.
        memcpy(o->work.data(), o->src.data(), o->src.size() * 2);
        // The reconstruction takes the address of this local cursor, so the next call begins at
        // the first coefficient again.
        int16_t* c = o->work.data();
        if constexpr (Simd) zvoiReconstructLumaInter4x4MB_H264_16s8u_C1R(&c, b, kPitch, 0x1FFFE, kQp, t, 0);
        else ref::ReconstructLumaInter4x4MB(&c, b, kPitch, 0x1FFFE, kQp, t, 0);
    } else {
        int16_t* c = o->work.data();
        if constexpr (Simd) zvoiReconstructLumaInterMB_H264_16s8u_C1R(&c, b, kPitch, 0x1FFFE, kQp);
        else ref::ReconstructLumaInterMB(&c, b, kPitch, 0x1FFFE, kQp);
    }
}

template <int Kind>
void Register(const char* name) {
    RegisterPair<Operands, KernelCall<false, Kind>, KernelCall<true, Kind>>(name);
}

const int kRegistered = [] {
    Register<0>("DequantScaleTransformAdd4x4_H264_16s8u");
    Register<1>("BypassAdd4x4_H264_16s8u");
    Register<2>("AddCoeffs4x4_H264_16s8u");
    Register<3>("DequantFlatTransformAdd4x4_H264_16s8u");
    Register<4>("DequantFlatTransformAdd8x4_H264_16s8u");
    Register<5>("ReconstructLumaInter4x4MB_H264_16s8u");
    Register<6>("ReconstructLumaInterMB_H264_16s8u");
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
