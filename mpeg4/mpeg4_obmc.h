// Overlapped block motion compensation: the 4x8 half-sample copies of the
// left and right halves, the weighting matrices and the kernels that form the
// five predictions and blend them.
//
// Each output sample is (W0 * P0 + Wlr * Ph + Wtb * Pv + 4) >> 3: P0 predicted
// with the block's own vector, Ph with the left (columns 0..W/2-1) or right
// neighbour's vector, Pv with the upper (rows 0..H/2-1) or lower one. A
// neighbour whose vector equals the block's own takes its half from P0.
#pragma once

#include <stdint.h>

#include <array>

#include "core/copy_block.h"
#include "core/simd.h"
#include "mpeg4/mpeg4_copy_qp.h"

namespace zvopix {

// ---- 4x8 half-sample copies (the halves of an 8x8 block) ----

// Slot AxesRoundingSlot(axes, rounding), as the core copy tables.
inline constexpr std::array<CopyBlockKernel, 8> CopyBlock4x8Kernels = CopyBlockTable<4, 8>();

namespace obmc {

// The H.263 Annex F weights by row (top first) and column (left first): H0 for
// the block's own vector, H1 for the upper (rows 0..3) or lower (rows 4..7)
// neighbour's, H2 for the left (columns 0..3) or right (columns 4..7) one.
inline constexpr int16_t kWeightOwn[8][8] = {
    {4, 5, 5, 5, 5, 5, 5, 4}, {5, 5, 5, 5, 5, 5, 5, 5}, {5, 5, 6, 6, 6, 6, 5, 5}, {5, 5, 6, 6, 6, 6, 5, 5},
    {5, 5, 6, 6, 6, 6, 5, 5}, {5, 5, 6, 6, 6, 6, 5, 5}, {5, 5, 5, 5, 5, 5, 5, 5}, {4, 5, 5, 5, 5, 5, 5, 4},
};
inline constexpr int16_t kWeightAboveBelow[8][8] = {
    {2, 2, 2, 2, 2, 2, 2, 2}, {1, 1, 2, 2, 2, 2, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 2, 2, 2, 2, 1, 1}, {2, 2, 2, 2, 2, 2, 2, 2},
};
inline constexpr int16_t kWeightLeftRight[8][8] = {
    {2, 1, 1, 1, 1, 1, 1, 2}, {2, 2, 1, 1, 1, 1, 2, 2}, {2, 2, 1, 1, 1, 1, 2, 2}, {2, 2, 1, 1, 1, 1, 2, 2},
    {2, 2, 1, 1, 1, 1, 2, 2}, {2, 2, 1, 1, 1, 1, 2, 2}, {2, 2, 1, 1, 1, 1, 2, 2}, {2, 1, 1, 1, 1, 1, 1, 2},
};

// The three matrices of one block size, one 16-bit row per block row; the
// 16x16 form applies each weight to a 2x2 group of samples.
template <int N>
struct Weights {
    int16_t own[N][N], aboveBelow[N][N], leftRight[N][N];
};

template <int N>
constexpr Weights<N> EnlargedWeights() {
    Weights<N> w{};
    constexpr int kShift = N == 16 ? 1 : 0;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            w.own[y][x] = kWeightOwn[y >> kShift][x >> kShift];
            w.aboveBelow[y][x] = kWeightAboveBelow[y >> kShift][x >> kShift];
            w.leftRight[y][x] = kWeightLeftRight[y >> kShift][x >> kShift];
        }
    return w;
}

template <int N>
inline constexpr Weights<N> kWeights = EnlargedWeights<N>();

// The three predictions of an N x N block, each with a pitch of N bytes.
template <int N>
struct Predictions {
    uint8_t own[N * N], leftRight[N * N], aboveBelow[N * N];
};

ZVOPIX_INLINE bool SameVector(const MotionVector16* a, const MotionVector16* b) {
    return a->dx == b->dx && a->dy == b->dy;
}

// Eight blended samples from eight of each prediction and their weight rows.
ZVOPIX_INLINE __m128i Blend8(__m128i p0, __m128i ph, __m128i pv, const int16_t* w0, const int16_t* wlr,
                             const int16_t* wtb) {
    __m128i sum = _mm_mullo_epi16(simd::WidenLo8(p0), simd::Load16(w0));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(simd::WidenLo8(ph), simd::Load16(wlr)));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(simd::WidenLo8(pv), simd::Load16(wtb)));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(4)), 3);
}

template <int N>
ZVOPIX_INLINE void BlendBlock(const Predictions<N>& p, uint8_t* dst, int32_t dstPitch) {
    constexpr const Weights<N>& w = kWeights<N>;
#pragma GCC unroll 2
    for (int32_t y = 0; y < N; ++y, dst = Row(dst, dstPitch, 1)) {
        if constexpr (N == 8) {
            const __m128i v = Blend8(simd::Load8(p.own + 8 * y), simd::Load8(p.leftRight + 8 * y),
                                     simd::Load8(p.aboveBelow + 8 * y), w.own[y], w.leftRight[y],
                                     w.aboveBelow[y]);
            simd::Store8(dst, _mm_packus_epi16(v, v));
        } else {
            const uint8_t* p0 = p.own + 16 * y;
            const uint8_t* ph = p.leftRight + 16 * y;
            const uint8_t* pv = p.aboveBelow + 16 * y;
            const __m128i lo = Blend8(simd::Load8(p0), simd::Load8(ph), simd::Load8(pv), w.own[y],
                                      w.leftRight[y], w.aboveBelow[y]);
            const __m128i hi = Blend8(simd::Load8(p0 + 8), simd::Load8(ph + 8), simd::Load8(pv + 8),
                                      w.own[y] + 8, w.leftRight[y] + 8, w.aboveBelow[y] + 8);
            simd::Store16(dst, _mm_packus_epi16(lo, hi));
        }
    }
}

// Copies a w x h part of one N-pitched prediction into another at the same place.
template <int N, int W, int H>
ZVOPIX_INLINE void CopyPart(const uint8_t* from, uint8_t* to) {
#pragma GCC unroll 16
    for (int y = 0; y < H; ++y) halfsample::StoreRow<W>(to + N * y, halfsample::LoadRow<W>(from + N * y));
}

// The reference block of a half-sample vector and the slot of its position.
ZVOPIX_INLINE const uint8_t* HalfSampleBlock(const uint8_t* src, int32_t srcPitch, const MotionVector16* mv) {
    return Row(src, srcPitch, mv->dy >> 1) + (mv->dx >> 1);
}
ZVOPIX_INLINE uint32_t HalfSampleVectorSlot(const MotionVector16* mv, int32_t rounding) {
    return static_cast<uint32_t>(AxesRoundingSlot((mv->dx & 1) | ((mv->dy & 1) << 1), rounding));
}

}  // namespace obmc

// (src, srcPitch, dst, dstPitch, mvCur, mvLeft, mvRight, mvAbove, mvBelow,
// rounding): the overlapped prediction of one block, vectors in half samples
// (the HP forms) or quarter samples (the QP form).
using OBMCKernel = StatusCode (*)(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                                  const MotionVector16* mvCur, const MotionVector16* mvLeft,
                                  const MotionVector16* mvRight, const MotionVector16* mvAbove,
                                  const MotionVector16* mvBelow, int32_t rounding);

namespace obmc {

// How each form predicts: Own(mv, to) the whole block, Side(mv, x, to) the
// left (x = 0) or right (x = N/2) half of Ph, End(mv, y, to) the upper (y = 0)
// or lower (y = N/2) half of Pv, `to` pointing at the half's first sample.

// 8x8 block, half-sample vectors: 4x8 copies for the left and right halves,
// 8x4 copies for the upper and lower ones.
struct HalfSample8x8 {
    static constexpr int kN = 8;
    const uint8_t* src;
    int32_t pitch, rounding;
    ZVOPIX_INLINE void Own(const MotionVector16* mv, uint8_t* to) const {
        CopyBlock8x8Kernels[HalfSampleVectorSlot(mv, rounding)](HalfSampleBlock(src, pitch, mv), pitch, to, 8);
    }
    ZVOPIX_INLINE void Side(const MotionVector16* mv, int x, uint8_t* to) const {
        CopyBlock4x8Kernels[HalfSampleVectorSlot(mv, rounding)](HalfSampleBlock(src + x, pitch, mv), pitch, to, 8);
    }
    ZVOPIX_INLINE void End(const MotionVector16* mv, int y, uint8_t* to) const {
        CopyBlock8x4Kernels[HalfSampleVectorSlot(mv, rounding)](HalfSampleBlock(Row(src, pitch, y), pitch, mv),
                                                                pitch, to, 8);
    }
};

// 16x16 block, half-sample vectors: two 8x8 copies per left or right half,
// one 16x8 copy per upper or lower half.
struct HalfSample16x16 {
    static constexpr int kN = 16;
    const uint8_t* src;
    int32_t pitch, rounding;
    ZVOPIX_INLINE void Own(const MotionVector16* mv, uint8_t* to) const {
        CopyBlock16x16Kernels[HalfSampleVectorSlot(mv, rounding)](HalfSampleBlock(src, pitch, mv), pitch, to, 16);
    }
    ZVOPIX_INLINE void Side(const MotionVector16* mv, int x, uint8_t* to) const {
        const CopyBlockKernel copy = CopyBlock8x8Kernels[HalfSampleVectorSlot(mv, rounding)];
        copy(HalfSampleBlock(src + x, pitch, mv), pitch, to, 16);
        copy(HalfSampleBlock(Row(src, pitch, 8) + x, pitch, mv), pitch, to + 128, 16);
    }
    ZVOPIX_INLINE void End(const MotionVector16* mv, int y, uint8_t* to) const {
        CopyBlock16x8Kernels[HalfSampleVectorSlot(mv, rounding)](HalfSampleBlock(Row(src, pitch, y), pitch, mv),
                                                                 pitch, to, 16);
    }
};

// 8x8 block, quarter-sample vectors: every prediction is the whole 8x8
// quarter-sample block, mirrored at that block's edges, of which the needed
// half is kept.
struct QuarterSample8x8 {
    static constexpr int kN = 8;
    const uint8_t* src;
    int32_t pitch, rounding;
    ZVOPIX_INLINE void Own(const MotionVector16* mv, uint8_t* to) const {
        CopyBlock8x8QPKernels[QuarterSampleSlot((mv->dx & 3) + 4 * (mv->dy & 3), rounding)](
            Row(src, pitch, mv->dy >> 2) + (mv->dx >> 2), pitch, to, 8);
    }
    ZVOPIX_INLINE void Side(const MotionVector16* mv, int x, uint8_t* to) const {
        uint8_t whole[64];
        Own(mv, whole);
        CopyPart<8, 4, 8>(whole + x, to);
    }
    ZVOPIX_INLINE void End(const MotionVector16* mv, int y, uint8_t* to) const {
        uint8_t whole[64];
        Own(mv, whole);
        CopyPart<8, 8, 4>(whole + 8 * y, to);
    }
};

// The five predictions in order (own, left, above, right, below), a neighbour
// with the block's own vector taking its half from P0, then the blend.
template <class Form>
ZVOPIX_INLINE StatusCode Overlap(const Form& form, uint8_t* dst, int32_t dstPitch, const MotionVector16* mvCur,
                                 const MotionVector16* mvLeft, const MotionVector16* mvRight,
                                 const MotionVector16* mvAbove, const MotionVector16* mvBelow) {
    constexpr int N = Form::kN, kHalf = N / 2;
    Predictions<N> p;
    form.Own(mvCur, p.own);
    const auto side = [&](const MotionVector16* mv, int x) {
        if (SameVector(mv, mvCur)) CopyPart<N, kHalf, N>(p.own + x, p.leftRight + x);
        else form.Side(mv, x, p.leftRight + x);
    };
    const auto end = [&](const MotionVector16* mv, int y) {
        if (SameVector(mv, mvCur)) CopyPart<N, N, kHalf>(p.own + N * y, p.aboveBelow + N * y);
        else form.End(mv, y, p.aboveBelow + N * y);
    };
    side(mvLeft, 0);
    end(mvAbove, 0);
    side(mvRight, kHalf);
    end(mvBelow, kHalf);
    BlendBlock<N>(p, dst, dstPitch);
    return StatusOk;
}

}  // namespace obmc

// The kernel of one form, in the exports' argument order.
template <class Form>
StatusCode OBMCBlock(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                     const MotionVector16* mvCur, const MotionVector16* mvLeft, const MotionVector16* mvRight,
                     const MotionVector16* mvAbove, const MotionVector16* mvBelow, int32_t rounding) {
    return obmc::Overlap(Form{src, srcPitch, rounding}, dst, dstPitch, mvCur, mvLeft, mvRight, mvAbove, mvBelow);
}

inline constexpr OBMCKernel OBMC8x8HP_8u = &OBMCBlock<obmc::HalfSample8x8>;
inline constexpr OBMCKernel OBMC16x16HP_8u = &OBMCBlock<obmc::HalfSample16x16>;
inline constexpr OBMCKernel OBMC8x8QP_8u = &OBMCBlock<obmc::QuarterSample8x8>;

}  // namespace zvopix
