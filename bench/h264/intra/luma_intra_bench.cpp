// Whole 8-bit luma intra macroblocks with every block coded, against the
// per-block scalar model: each Intra4x4 block's prediction reads the one
// before. Every call restores the samples and coefficients it overwrites, the
// same way for both variants.
#include <string.h>

#include <string>
#include <vector>

#include "bench/h264/intra/intra_bench.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"

namespace zvopix::bench {
namespace {

// Times five intra reconstructions, chosen by Kind, against two scalar models that cover them
// through their arguments. Call restores samples and coefficients, then passes a fresh cursor and
// the macroblock address to the library function or the model. Prediction reads samples that
// reconstruction may have written, so without the restore a call would depend on the output of the
// one before.
constexpr int32_t kPitch = 64;
constexpr int kQp = 28;

struct Operands {
    std::vector<uint8_t> picture = RandomBytes(kPitch * 20, 21), work = picture;
    std::vector<int16_t> src, coeffs;
    std::vector<int16_t> table = std::vector<int16_t>(16, 16 * 13);
    uint32_t modes[16];
    Operands() {
        test::Rng rng(4);
        // Room for 17 groups of 16 coefficients, as many as the bits set in the 0x1FFFF mask of
        // the 16x16 kinds.
        src.resize(17 * 16);
        for (int16_t& c : src) c = static_cast<int16_t>(rng.Range(0, 2) ? 0 : rng.Range(-20, 20));
        // Gives coeffs the size of src, which Restore relies on when it copies src.size() * 2, or
        // 544, bytes into it.
        coeffs = src;
        // Blocks 0 to 8 take modes 0 to 8 and blocks 9 to 15 take 0 to 6, so all nine modes are
        // exercised.
        for (int n = 0; n < 16; ++n) modes[n] = static_cast<uint32_t>(n % 9);
    }
    uint8_t* mb() { return work.data() + 2 * kPitch + 16; }
    void Restore() {
        memcpy(work.data(), picture.data(), picture.size());
        memcpy(coeffs.data(), src.data(), src.size() * 2);
    }
};

template <bool Simd, int Kind>
void Call(Operands* o) {
    o->Restore();
    int16_t* c = o->coeffs.data();
    uint8_t* mb = o->mb();
    if constexpr (Kind == 0) {
        if constexpr (Simd) zvoiReconstructLumaIntra4x4MB_H264_16s8u_C1R(&c, mb, kPitch, o->modes, 0x1FFFE, kQp, 0, o->table.data(), 0);
        else ref::ReconstructLumaIntra4x4(&c, mb, kPitch, o->modes, 16, 0x1FFFE, kQp, 0, o->table.data(), 0);
    } else if constexpr (Kind == 1) {
        // This export takes no table, so the model that serves Kind 0 is given a null one.
        if constexpr (Simd) zvoiReconstructLumaIntraMB_H264_16s8u_C1R(&c, mb, kPitch, o->modes, 0x1FFFE, kQp, 0);
        else ref::ReconstructLumaIntra4x4(&c, mb, kPitch, o->modes, 16, 0x1FFFE, kQp, 0, nullptr, 0);
    } else if constexpr (Kind == 2) {
        // Only 8 blocks, and the mask starts at bit 0 here, where the two kinds above use bits 1
        // to 16.
        if constexpr (Simd) zvoiReconstructLumaIntraHalfMB_H264_16s8u_C1R(&c, mb, kPitch, o->modes, 0xFF, kQp, 0);
        else ref::ReconstructLumaIntra4x4(&c, mb, kPitch, o->modes, 8, 0xFF, kQp, 0, nullptr, 0);
    } else if constexpr (Kind == 3) {
        if constexpr (Simd) zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(&c, mb, kPitch, 3, 0x1FFFF, kQp, 0);
        else ref::ReconstructLumaIntra16x16(&c, mb, kPitch, 3, 0x1FFFF, kQp, 0, nullptr, 0);
    } else {
        if constexpr (Simd)
            zvoiReconstructLumaIntra_16x16MB_H264_16s8u_C1R(&c, mb, kPitch, 3, 0x1FFFF, kQp, 0, o->table.data(), 0);
        else ref::ReconstructLumaIntra16x16(&c, mb, kPitch, 3, 0x1FFFF, kQp, 0, o->table.data(), 0);
    }
}

template <int Kind>
void Register(const char* name) {
    RegisterPair<Operands, Call<false, Kind>, Call<true, Kind>>(name);
}

const int kRegistered = [] {
    Register<0>("ReconstructLumaIntra4x4MB_H264_16s8u");
    Register<1>("ReconstructLumaIntraMB_H264_16s8u");
    Register<2>("ReconstructLumaIntraHalfMB_H264_16s8u");
    Register<3>("ReconstructLumaIntra16x16MB_H264_16s8u");
    Register<4>("ReconstructLumaIntra_16x16MB_H264_16s8u");
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
