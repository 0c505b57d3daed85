// The High-profile residual steps and 4:2:2 chroma macroblocks against the
// scalar models; every call restores the samples and coefficients it
// overwrites, the same way for both variants.
#include <string.h>

#include <vector>

#include "bench/h264/intra/intra_bench.h"
#include "tests/support/ref_h264_high.h"
#include "zvopix/h264_intra.h"

namespace zvopix::bench {
namespace {

// Times six reconstruction kinds, picked at compile time by Kind, with Simd choosing the library
// function or the scalar model. Call first runs Restore, which puts the coefficients back and
// rebuilds the parameter records, then sets the fields its Kind needs and makes the call. One
// Operands serves all calls of a run, and its samples carry over from call to call.
constexpr int kQp = 40;  // QP'Y at 10 bits

struct Operands {
    std::vector<uint16_t> picture = RandomValues<uint16_t>(32 * 18, 0, 1023, 41), work16 = picture;
    std::vector<uint8_t> picture8 = RandomBytes(32 * 18, 43), work8 = picture8;
    std::vector<int32_t> src32 = RandomValues<int32_t>(2 * 8 * 17, -40, 40, 45), c32 = src32;
    std::vector<int16_t> src16 = RandomValues<int16_t>(2 * 8 * 17, -40, 40, 47), c16 = src16;
    std::vector<int16_t> table = std::vector<int16_t>(64, 16 * 13);
    int32_t* cur32[2];
    int16_t* cur16[2];
    HighReconParams r[2];
    // Points into this same object, so a copied Operands would still refer to the records of the
    // one it was copied from.
    const HighReconParams* p[2] = {&r[0], &r[1]};
    uint32_t modes[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    // Only the coefficients are restored (the samples stay in range by the clip).
    void Restore(bool wide, size_t entries) {
        // entries counts coefficients, not bytes: 64 wide ones are 256 bytes. Those past the count
        // are left as they are.
        if (wide) memcpy(c32.data(), src32.data(), entries * 4);
        else memcpy(c16.data(), src16.data(), entries * 2);
        cur32[0] = c32.data();
        cur32[1] = c32.data() + src32.size() / 2;
        cur16[0] = c16.data();
        cur16[1] = c16.data() + src16.size() / 2;
        for (int pl = 0; pl < 2; ++pl) {
            // The record gets the address of the cursor variable, not of the coefficients, so the
            // cursors are aimed afresh above in case a call has moved them.
            void* cursor = wide ? static_cast<void*>(&cur32[pl]) : static_cast<void*>(&cur16[pl]);
            // 36 is one row of 32 plus 4 samples; the second plane shares the buffer, 16 samples
            // further right.
            void* plane = wide ? static_cast<void*>(work16.data() + 36 + 16 * pl) : static_cast<void*>(work8.data() + 36 + 16 * pl);
            // Rebuilding the record also drops the codedBlockBits and qp that Call wrote last
            // time, so Call must set them after Restore.
            r[pl] = {cursor, plane, 32, 0x1FF, 28, table.data(), 0, 10};
        }
    }
};

template <bool Simd, int Kind>
void Call(Operands* o) {
    // The single 4x4 kinds restore 16 coefficients, the 8x8 kinds 64 and the chroma kinds all 272;
    // Kind 3 alone uses 16-bit ones.
    o->Restore(Kind != 3, (Kind == 0 || Kind == 4) ? 16 : ((Kind == 1 || Kind == 5) ? 64 : o->src32.size()));
    const int32_t scales[2] = {224, 224};
    if constexpr (Kind == 0) {
        o->r[0].codedBlockBits = 2;  // one 4x4 block
        o->r[0].qp = kQp;
        if constexpr (Simd) zvoiReconstructLumaInter4x4_H264High_32s16u_IP1R(o->p[0]);
        else ref::HighLumaInter4x4(o->r[0]);
    } else if constexpr (Kind == 1) {
        // The 8x8 mask has its first block at bit 0, whereas the 4x4 mask above has it at bit 1.
        o->r[0].codedBlockBits = 1;  // one 8x8 block
        o->r[0].qp = kQp;
        if constexpr (Simd) zvoiReconstructLumaInter8x8_H264High_32s16u_IP1R(o->p[0]);
        else ref::HighLumaInter8x8(o->r[0]);
    } else if constexpr (Kind == 2) {
        if constexpr (Simd) zvoiReconstructChroma422Inter4x4_H264High_32s16u_IP2R(o->p, scales[0], scales[1]);
        else ref::HighChromaResidual(o->p, 8, true, scales);
    } else if constexpr (Kind == 3) {
        if constexpr (Simd) zvoiReconstructChroma422Inter4x4_H264High_16s8u_IP2R(o->p, scales[0], scales[1]);
        else ref::HighChromaResidual(o->p, 8, false, scales);
    } else if constexpr (Kind == 4) {
        o->r[0].codedBlockBits = 2;  // block 0 coded, the others predicted
        o->r[0].qp = kQp;
        if constexpr (Simd) zvoiReconstructLumaIntra4x4_H264High_32s16u_IP1R(o->p[0], o->modes, 0);
        else ref::HighLumaIntra4x4(o->r[0], o->modes, 16, 0);
    } else {
        o->r[0].codedBlockBits = 1;
        o->r[0].qp = kQp;
        if constexpr (Simd) zvoiReconstructLumaIntra8x8_H264High_32s16u_IP1R(o->p[0], o->modes, 0);
        else ref::HighLumaIntra8x8(o->r[0], o->modes, 4, 0);
    }
}

template <int Kind>
void Register(const char* name) {
    RegisterPair<Operands, Call<false, Kind>, Call<true, Kind>>(name);
}

const int kRegistered = [] {
    Register<0>("ReconstructLumaInter4x4_H264High_32s16u (one block)");
    Register<1>("ReconstructLumaInter8x8_H264High_32s16u (one block)");
    Register<2>("ReconstructChroma422Inter4x4_H264High_32s16u");
    Register<3>("ReconstructChroma422Inter4x4_H264High_16s8u");
    Register<4>("ReconstructLumaIntra4x4_H264High_32s16u (one coded block)");
    Register<5>("ReconstructLumaIntra8x8_H264High_32s16u (one coded block)");
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
