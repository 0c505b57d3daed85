// The 8-bit 8x8 kernel, the Inter8x8 macroblock with four coded blocks and the
// Intra8x8 macroblock against the scalar models; every call restores what it
// overwrites, the same way for both variants.
#include <string.h>

#include <vector>

#include "bench/h264/intra/intra_bench.h"
#include "h264/intra/luma_8x8.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"

namespace zvopix::bench {
namespace {

// Times one 8x8 residual kernel and two whole-macroblock reconstructions, selected by Kind, on a
// macroblock inside a larger picture. Call copies the original picture over the working one, then
// passes the same data to the library function or its model. The copy has to come first, because
// the reconstruction is written into the samples that the next call would start from.
constexpr int32_t kPitch = 64;
constexpr int kQp = 28;

struct Operands {
    std::vector<uint8_t> picture = RandomBytes(kPitch * 20, 51), work = picture;
    std::vector<int16_t> coeffs = RandomValues<int16_t>(256, -12, 12, 53);
    std::vector<int16_t> table = std::vector<int16_t>(64, 16 * 20);
    uint32_t modes[4] = {4, 7, 2, 8};
    // Two rows down and 16 samples in, at offset 144, so the intra kind has neighbours above and
    // to the left.
    uint8_t* mb() { return work.data() + 2 * kPitch + 16; }
};

template <bool Simd, int Kind>
void Call(Operands* o) {
    memcpy(o->work.data(), o->picture.data(), o->picture.size());
    // A local cursor: the macroblock calls take its address, and whatever they do to it, the next
    // call starts at the first coefficient again.
    int16_t* c = o->coeffs.data();
    uint8_t* mb = o->mb();
    const int16_t* t = o->table.data();
    if constexpr (Kind == 0) {
        if constexpr (Simd) DequantScaleTransformAdd8x8_H264_16s8u(mb, c, t, kPitch, 2, 2, 0);
        else ref::DequantScaleTransformAdd8x8(mb, c, t, kPitch, 2, 2, 0);
    } else if constexpr (Kind == 1) {
        if constexpr (Simd) zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R(&c, mb, kPitch, 0xF, kQp, t, 0);
        else ref::ReconstructLumaInter8x8MB(&c, mb, kPitch, 0xF, kQp, t, 0);
    } else {
        if constexpr (Simd) zvoiReconstructLumaIntra8x8MB_H264_16s8u_C1R(&c, mb, kPitch, o->modes, 0xF, kQp, 0, t, 0);
        else ref::ReconstructLumaIntra8x8(&c, mb, kPitch, o->modes, 4, 0xF, kQp, 0, t, 0);
    }
}

template <int Kind>
void Register(const char* name) {
    RegisterPair<Operands, Call<false, Kind>, Call<true, Kind>>(name);
}

const int kRegistered = [] {
    Register<0>("DequantScaleTransformAdd8x8_H264_16s8u");
    Register<1>("ReconstructLumaInter8x8MB_H264_16s8u");
    Register<2>("ReconstructLumaIntra8x8MB_H264_16s8u");
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
