// The High-profile chroma reconstructions of 4:2:0 (8x8 blocks, 2x2 DC) and
// 4:2:2 (8x16 blocks, 2x4 DC at QP + 3), in two arithmetic families: 16-bit
// samples with 32-bit coefficients wrapping in 32 bits, and 8-bit samples with
// 16-bit coefficients wrapping in 16 bits (exact final transform sums, the
// residual limited to -256..256). One residual stage serves both; every block
// is taken through *coeffCursor of its plane, so two records sharing one
// cursor read U DC, V DC, U blocks, V blocks from one buffer.
#pragma once

#include "h264/intra/high_recon.h"
#include "h264/intra/luma_inter_4x4.h"
#include "h264/intra/predict_intra_chroma.h"
#include "h264/intra/saturation_table.h"

namespace zvopix {
namespace high_chroma {

ZVOPIX_INLINE int32_t Wrap32(uint32_t v) { return static_cast<int32_t>(v); }
ZVOPIX_INLINE int16_t Wrap16(uint32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// 16-bit samples, 32-bit coefficients, everything wrapping in 32 bits.
struct Family32 {
    using Coeff = int32_t;
    using Sample = uint16_t;
    struct Clip {
        HighClip lanes;
        int32_t max;
        explicit Clip(int32_t b) : lanes(b), max((1 << b) - 1) {}
    };
    static Coeff Sum(Coeff a, Coeff b) { return Wrap32(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
    static Coeff Diff(Coeff a, Coeff b) { return Wrap32(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
    // (f * s + round) >> shiftR << shiftL in 32 bits.
    static Coeff ScaleDC(Coeff f, int32_t s, DequantShifts sh) {
        const int32_t v = Wrap32(static_cast<uint32_t>(f) * static_cast<uint32_t>(s) + static_cast<uint32_t>(sh.round)) >> sh.shiftR;
        return Wrap32(static_cast<uint32_t>(v) << sh.shiftL);
    }
    // 4:2:0: ((f * s) << q) >> 5.
    static Coeff ScaleDC420(Coeff f, int32_t s, int32_t q) {
        return Wrap32((static_cast<uint32_t>(f) * static_cast<uint32_t>(s)) << q) >> 5;
    }
    static void Coded(Coeff* c, const int16_t* table, DequantShifts sh, Coeff dc, Sample* b, int32_t pitch, const Clip& k) {
        __m128i r[4];
        DequantTransform4x4_32s(c, table, HighDequant(sh), &dc, r);
        for (int i = 0; i < 4; ++i) AddResidualRow4_16u(Row(b, pitch, i), r[i], k.lanes);
    }
    static void Bypassed(Coeff* c, Sample* b, int32_t pitch, const Clip& k) {
        for (int i = 0; i < 4; ++i) AddResidualRow4_16u(Row(b, pitch, i), simd::Load16(c + 4 * i), k.lanes);
    }
    static void AddAll(Coeff r, Sample* b, int32_t pitch, const Clip& k) {
        const __m128i v = _mm_set1_epi32(r);
        for (int i = 0; i < 4; ++i) AddResidualRow4_16u(Row(b, pitch, i), v, k.lanes);
    }
    static void AddOne(Coeff r, Sample* b, const Clip& k) {
        b[0] = static_cast<Sample>(Clip3(0, k.max, b[0] + Clip3(-k.max, k.max, r)));
    }
    static Coeff DcShare(Coeff dc) { return Wrap32(static_cast<uint32_t>(dc) + 32) >> 6; }
};

// 8-bit samples, 16-bit coefficients wrapping in 16 bits.
struct Family16 {
    using Coeff = int16_t;
    using Sample = uint8_t;
    struct Clip {
        explicit Clip(int32_t) {}
    };
    static Coeff Sum(Coeff a, Coeff b) { return Wrap16(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
    static Coeff Diff(Coeff a, Coeff b) { return Wrap16(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
    static Coeff ScaleDC(Coeff f, int32_t s, DequantShifts sh) {
        const int32_t v = Wrap32(static_cast<uint32_t>(static_cast<int32_t>(f)) * static_cast<uint32_t>(s) +
                                 static_cast<uint32_t>(sh.round)) >> sh.shiftR;
        return Wrap16(static_cast<uint32_t>(v) << sh.shiftL);
    }
    // clip(p + clip(r, -256, 256), 0, 255) for four rows of four samples.
    static void AddRows(Sample* b, int32_t pitch, __m128i r01, __m128i r23) {
        const __m128i lo = _mm_set1_epi16(-256), hi = _mm_set1_epi16(256);
        r01 = _mm_min_epi16(_mm_max_epi16(r01, lo), hi);
        r23 = _mm_min_epi16(_mm_max_epi16(r23, lo), hi);
        residual4x4::AddRows<4>(b, pitch, b, pitch, r01, _mm_srli_si128(r01, 8), r23, _mm_srli_si128(r23, 8));
    }
    static void Coded(Coeff* c, const int16_t* table, DequantShifts sh, Coeff dc, Sample* b, int32_t pitch, const Clip&) {
        // wrap16 of the scaled rule, the product exact in 32 bits.
        const __m128i round = _mm_set1_epi32(sh.round), sr = _mm_cvtsi32_si128(sh.shiftR), sl = _mm_cvtsi32_si128(sh.shiftL);
        auto dequant = [&](__m128i cv, __m128i sv) {
            __m128i lo, hi;
            inv4x4::MulWide16(cv, sv, lo, hi);
            lo = _mm_sll_epi32(_mm_sra_epi32(_mm_add_epi32(lo, round), sr), sl);
            hi = _mm_sll_epi32(_mm_sra_epi32(_mm_add_epi32(hi, round), sr), sl);
            return inv4x4::TruncatePack32(lo, hi);
        };
        __m128i r01 = _mm_insert_epi16(dequant(simd::Load16(c), simd::Load16(table)), dc, 0);
        __m128i r23 = dequant(simd::Load16(c + 8), simd::Load16(table + 8));
        inv4x4::InverseTransform<false, inv4x4::Rounding::WidenLast>(r01, r23);
        simd::Store16(c, r01);
        simd::Store16(c + 8, r23);
        AddRows(b, pitch, r01, r23);
    }
    static void Bypassed(Coeff* c, Sample* b, int32_t pitch, const Clip&) {
        AddRows(b, pitch, simd::Load16(c), simd::Load16(c + 8));
    }
    static void AddAll(Coeff r, Sample* b, int32_t pitch, const Clip&) {
        const __m128i v = _mm_set1_epi16(r);
        AddRows(b, pitch, v, v);
    }
    static void AddOne(Coeff r, Sample* b, const Clip&) { b[0] = ClipTable_8u[b[0] + Clip3(-256, 256, r)]; }
    // (dc + 32) >> 6, exact.
    static Coeff DcShare(Coeff dc) { return static_cast<Coeff>((dc + 32) >> 6); }
};

// The DC transform of a plane, in place: 2x2 (4:2:0) or 2x4 (4:2:2, levels
// c(2i + j) of block row i, column j), with each family's wrap.
template <class F, int kBlocks>
ZVOPIX_INLINE void TransformDC(typename F::Coeff* c, int32_t qp, const int16_t* table, int32_t dcScale) {
    using C = typename F::Coeff;
    if constexpr (kBlocks == 4) {
        const C a0 = F::Sum(c[0], c[2]), a1 = F::Diff(c[0], c[2]), a2 = F::Sum(c[1], c[3]), a3 = F::Diff(c[1], c[3]);
        const C f[4] = {F::Sum(a0, a2), F::Diff(a0, a2), F::Sum(a1, a3), F::Diff(a1, a3)};
        for (int k = 0; k < 4; ++k) c[k] = F::ScaleDC420(f[k], table[0], qp / 6);
    } else {
        // Columns through the 4-point Hadamard (rows (1,1,1,1), (1,1,-1,-1), (1,-1,-1,1), (1,-1,1,-1)), then the 2-point one.
        C g[4][2];
        for (int j = 0; j < 2; ++j) {
            const C x0 = c[j], x1 = c[2 + j], x2 = c[4 + j], x3 = c[6 + j];
            const C u = F::Sum(x0, x1), v = F::Diff(x0, x1), w = F::Sum(x2, x3), z = F::Diff(x2, x3);
            g[0][j] = F::Sum(u, w);
            g[1][j] = F::Diff(u, w);
            g[2][j] = F::Diff(v, z);
            g[3][j] = F::Sum(v, z);
        }
        const DequantShifts sh = Scaled8x8Shifts(qp + 3);
        for (int i = 0; i < 4; ++i) {
            c[2 * i] = F::ScaleDC(F::Sum(g[i][0], g[i][1]), dcScale, sh);
            c[2 * i + 1] = F::ScaleDC(F::Diff(g[i][0], g[i][1]), dcScale, sh);
        }
    }
}

// The residual stage of both planes after the checks. records[0] is U.
template <class F, int kBlocks>
void ResidualStage(const HighReconParams* const* records, const int32_t* dcScales, int32_t bitDepth) {
    using C = typename F::Coeff;
    using S = typename F::Sample;
    constexpr uint32_t kPlaneBits = (2u << kBlocks) - 1;  // bit 0 DC, bits 1..kBlocks the blocks
    if (!((records[0]->codedBlockBits | records[1]->codedBlockBits) & kPlaneBits)) return;
    const typename F::Clip clip(bitDepth);
    C dc[2][kBlocks] = {};
    for (int pl = 0; pl < 2; ++pl) {
        const HighReconParams* r = records[pl];
        if (!(r->codedBlockBits & 1)) continue;
        C** cursor = HighCursor<C>(r);
        C* c = *cursor;
        *cursor = c + kBlocks;
        if (!(r->bypass && r->qp == 0)) TransformDC<F, kBlocks>(c, r->qp, r->levelScale, dcScales[pl]);
        for (int k = 0; k < kBlocks; ++k) dc[pl][k] = c[k];
    }
    for (int pl = 0; pl < 2; ++pl) {
        const HighReconParams* r = records[pl];
        C** cursor = HighCursor<C>(r);
        S* plane = static_cast<S*>(r->plane);
        const int32_t pitch = r->step * static_cast<int32_t>(sizeof(S));
        const bool bypass = r->bypass && r->qp == 0;
        const DequantShifts sh = Scaled4x4Shifts(r->qp);
        for (int k = 0; k < kBlocks; ++k) {
            S* b = Row(plane, pitch, 4 * (k >> 1)) + 4 * (k & 1);
            const C d = dc[pl][k];
            if (r->codedBlockBits & (2u << k)) {
                C* c = *cursor;
                *cursor = c + 16;
                if (bypass) {
                    c[0] = d;
                    F::Bypassed(c, b, pitch, clip);
                } else {
                    F::Coded(c, r->levelScale, sh, d, b, pitch, clip);
                }
            } else if (d != 0) {
                if (bypass) F::AddOne(d, b, clip);
                else F::AddAll(F::DcShare(d), b, pitch, clip);
            }
        }
    }
}

// The prediction of both planes of 8 x kRows samples; the mode's neighbours
// have been checked. missingLower supplies the left flag of the lower half.
template <class S, int kRows>
ZVOPIX_INLINE void PredictPlanes(const HighReconParams* const* records, ChromaMode mode, uint32_t missing,
                                 uint32_t missingLower, int32_t bitDepth) {
    const S sub = static_cast<S>(1 << (bitDepth - 1));
    const int32_t maxValue = (1 << bitDepth) - 1;
    const bool above = !(missing & MissingAbove), left = !(missing & MissingLeft), lowerLeft = !(missingLower & MissingLeft);
    const uint32_t flags = (above ? uint32_t{NeighbourAbove} : 0u) | (left ? uint32_t{NeighbourLeft} : 0u) |
                           ((missing & MissingAboveLeft) ? 0u : uint32_t{NeighbourAboveLeft});
    for (int pl = 0; pl < 2; ++pl) {
        S* p = static_cast<S*>(records[pl]->plane);
        const int32_t pitch = records[pl]->step * static_cast<int32_t>(sizeof(S));
        if (mode == ChromaMode::DC) PredictChromaDC<S, kRows>(p, pitch, above, left, lowerLeft, sub);
        else PredictChroma<S, kRows>(mode, p, pitch, flags, sub, maxValue);
    }
}

}  // namespace high_chroma
}  // namespace zvopix
