// Both 8-bit chroma planes of a macroblock with every block coded, against the
// scalar model; every call restores what it overwrites, the same way for both.
#include <string.h>

#include <string>
#include <vector>

#include "bench/h264/intra/intra_bench.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"

namespace zvopix::bench {
namespace {

// Times the reconstruction of two chroma planes from coefficients, as inter with tables, inter
// without them, and intra. One operand set holds untouched originals beside working copies; each
// call first restores the copies, then runs the export or the model chosen at compile time. The
// restore is part of both timings, so it narrows the ratio between them.
constexpr int32_t kPitch = 64;
constexpr int kQp = 28;
// Sets the eleven bits 17 to 27.
constexpr uint32_t kAll = 0x7FFu << 17;

struct Operands {
    // picture must be declared before work, since members are initialized in this order and work
    // copies it.
    std::vector<uint8_t> picture = RandomBytes(kPitch * 20, 31), work = picture;
    std::vector<int16_t> src, coeffs;
    std::vector<int16_t> table = std::vector<int16_t>(16, 16 * 13);
    Operands() {
        test::Rng rng(6);
        src.resize(8 + 8 * 16);
        // Only a first draw of 0 gives a value from -20 to 20; other draws give zero, so the
        // coefficients are sparse.
        for (int16_t& c : src) c = static_cast<int16_t>(rng.Range(0, 2) ? 0 : rng.Range(-20, 20));
        coeffs = src;
    }
    // Both planes share the buffer, side by side from row 2: u at column 16, v at column 40. Rows
    // above and columns to the left remain for intra prediction to read.
    uint8_t* u() { return work.data() + 2 * kPitch + 16; }
    uint8_t* v() { return work.data() + 2 * kPitch + 40; }
    void Restore() {
        memcpy(work.data(), picture.data(), picture.size());
        // The count is in 16-bit values, so it is doubled to bytes.
        memcpy(coeffs.data(), src.data(), src.size() * 2);
    }
};

template <bool Simd, int Kind>
void Call(Operands* o) {
    o->Restore();
    // The functions take the address of this pointer. It is a local set anew on each call, so
    // moving it leaves the operands as they were.
    int16_t* c = o->coeffs.data();
    const int16_t* t = o->table.data();
    if constexpr (Kind == 0) {
        if constexpr (Simd) zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R(&c, o->u(), o->v(), kPitch, kAll, kQp, kQp, t, t, 0);
        else ref::ReconstructChromaInter(&c, o->u(), o->v(), kPitch, kAll, kQp, kQp, t, t, 0);
    } else if constexpr (Kind == 1) {
        if constexpr (Simd) zvoiReconstructChromaInterMB_H264_16s8u_P2R(&c, o->u(), o->v(), kPitch, kAll, kQp);
        else ref::ReconstructChromaInter(&c, o->u(), o->v(), kPitch, kAll, kQp, kQp, nullptr, nullptr, 0);
    } else {
        if constexpr (Simd) {
            zvoiReconstructChromaIntraMB_H264_16s8u_P2R(&c, o->u(), o->v(), kPitch, 3, kAll, kQp, 0);
        } else {
            // Prediction has to come first, because the residual is added onto the predicted
            // samples; the intra export does both steps in one call.
            ref::PredictChroma_8u(o->u(), kPitch, 3, 0x23, 8);
            ref::PredictChroma_8u(o->v(), kPitch, 3, 0x23, 8);
            ref::ReconstructChromaInter(&c, o->u(), o->v(), kPitch, kAll, kQp, kQp, nullptr, nullptr, 0);
        }
    }
}

template <int Kind>
void Register(const char* name) {
    RegisterPair<Operands, Call<false, Kind>, Call<true, Kind>>(name);
}

const int kRegistered = [] {
    Register<0>("ReconstructChromaInter4x4MB_H264_16s8u");
    Register<1>("ReconstructChromaInterMB_H264_16s8u");
    Register<2>("ReconstructChromaIntraMB_H264_16s8u");
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
