// H.264 8x8 integer transforms. Both directions run one butterfly over eight
// registers: the block is transposed so that each register holds one input of
// the butterfly for eight (16-bit) or four (32-bit) rows, the row pass runs,
// the block is transposed back and the column pass runs on the rows. The 16-bit
// forms saturate every sum, exactly as the butterfly is written, so that a value
// that saturated takes part in the later sums as it stands.
#include "h264/residual/transform_8x8.h"

#include "h264/residual/forward_simd.h"
#include "h264/residual/inverse_8x8_simd.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

using fwd::LoadBlock;
using fwd::StoreBlock;

// Forward butterfly: inputs p0..p7 in v[0..7], outputs y0..y7 in v[0..7].
template <class L>
ZVOPIX_INLINE void FwdButterfly8(__m128i* v) {
    const __m128i a0 = L::Add(v[0], v[7]), a1 = L::Add(v[1], v[6]);
    const __m128i a2 = L::Add(v[2], v[5]), a3 = L::Add(v[3], v[4]);
    const __m128i a4 = L::Sub(v[0], v[7]), a5 = L::Sub(v[1], v[6]);
    const __m128i a6 = L::Sub(v[2], v[5]), a7 = L::Sub(v[3], v[4]);
    const __m128i b0 = L::Add(a0, a3), b1 = L::Add(a1, a2);
    const __m128i b2 = L::Sub(a0, a3), b3 = L::Sub(a1, a2);
    const __m128i b4 = L::Add(L::Add(a5, a6), L::Add(a4, L::template Shr<1>(a4)));
    const __m128i b5 = L::Sub(L::Sub(a4, a7), L::Add(a6, L::template Shr<1>(a6)));
    const __m128i b6 = L::Sub(L::Add(a4, a7), L::Add(a5, L::template Shr<1>(a5)));
    const __m128i b7 = L::Add(L::Sub(a5, a6), L::Add(a7, L::template Shr<1>(a7)));
    v[0] = L::Add(b0, b1);
    v[2] = L::Add(b2, L::template Shr<1>(b3));
    v[4] = L::Sub(b0, b1);
    v[6] = L::Sub(L::template Shr<1>(b2), b3);
    v[1] = L::Add(b4, L::template Shr<2>(b7));
    v[3] = L::Add(b5, L::template Shr<2>(b6));
    v[5] = L::Sub(b6, L::template Shr<2>(b5));
    v[7] = L::Sub(L::template Shr<2>(b4), b7);
}

ZVOPIX_INLINE void Transpose8x8(__m128i* v) { simd::Transpose8x8_16(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); }

// A 16-bit block through both passes of a butterfly, rows first; v holds the
// block row by row before and after.
template <void (*Butterfly)(__m128i*)>
ZVOPIX_INLINE void TwoPasses16(__m128i* v) {
    Transpose8x8(v);
    Butterfly(v);
    Transpose8x8(v);
    Butterfly(v);
}

template <bool kSrcAligned, bool kDstAligned>
StatusCode FwdTransform8x8Body_16s(const int16_t* src, int16_t* dst) {
    __m128i v[8];
    for (int i = 0; i < 8; ++i) v[i] = LoadBlock<kSrcAligned>(src + 8 * i);
    TwoPasses16<&FwdButterfly8<fwd::SatLanes16>>(v);
    for (int i = 0; i < 8; ++i) StoreBlock<kDstAligned>(dst + 8 * i, v[i]);
    return StatusOk;
}

constexpr StatusCode (*kFwdTransform8x8Paths_16s[4])(const int16_t*, int16_t*) = {
    &FwdTransform8x8Body_16s<false, false>, &FwdTransform8x8Body_16s<true, false>,
    &FwdTransform8x8Body_16s<false, true>, &FwdTransform8x8Body_16s<true, true>};

// Four rows of eight 32-bit values in v[0..7] (row r in v[2r], v[2r + 1])
// become eight registers of four rows each: v[c] holds column c.
ZVOPIX_INLINE void RowsToColumns4x8_32(__m128i* v) {
    __m128i lo0 = v[0], lo1 = v[2], lo2 = v[4], lo3 = v[6];
    __m128i hi0 = v[1], hi1 = v[3], hi2 = v[5], hi3 = v[7];
    fwd::Transpose4x4_32(lo0, lo1, lo2, lo3);
    fwd::Transpose4x4_32(hi0, hi1, hi2, hi3);
    v[0] = lo0; v[1] = lo1; v[2] = lo2; v[3] = lo3;
    v[4] = hi0; v[5] = hi1; v[6] = hi2; v[7] = hi3;
}

// The inverse of RowsToColumns4x8_32.
ZVOPIX_INLINE void ColumnsToRows4x8_32(__m128i* v) {
    __m128i lo0 = v[0], lo1 = v[1], lo2 = v[2], lo3 = v[3];
    __m128i hi0 = v[4], hi1 = v[5], hi2 = v[6], hi3 = v[7];
    fwd::Transpose4x4_32(lo0, lo1, lo2, lo3);
    fwd::Transpose4x4_32(hi0, hi1, hi2, hi3);
    v[0] = lo0; v[2] = lo1; v[4] = lo2; v[6] = lo3;
    v[1] = hi0; v[3] = hi1; v[5] = hi2; v[7] = hi3;
}

// Row pass of a 32-bit butterfly over four rows held as in RowsToColumns4x8_32;
// the transformed rows go to `out` (8 values per row, aligned).
template <void (*Butterfly)(__m128i*)>
ZVOPIX_INLINE void RowPass4x8_32(__m128i* v, int32_t* out) {
    RowsToColumns4x8_32(v);
    Butterfly(v);
    ColumnsToRows4x8_32(v);
    for (int i = 0; i < 8; ++i) StoreBlock<true>(out + 4 * i, v[i]);
}

// Column pass of a 32-bit butterfly over columns 4h..4h+3 of a row-major block.
template <void (*Butterfly)(__m128i*), bool kAligned>
ZVOPIX_INLINE void ColumnPass8x4_32(const int32_t* in, int32_t* out, int h) {
    __m128i v[8];
    for (int i = 0; i < 8; ++i) v[i] = LoadBlock<true>(in + 8 * i + 4 * h);
    Butterfly(v);
    for (int i = 0; i < 8; ++i) StoreBlock<kAligned>(out + 8 * i + 4 * h, v[i]);
}

// True when every 16-bit lane of v[0..7] lies within -(2^kBits - 1)..2^kBits - 1.
template <int kBits>
ZVOPIX_INLINE bool WithinBits16(const __m128i* v) {
    __m128i acc = _mm_abs_epi16(v[0]);  // |-32768| keeps its top bit
    for (int i = 1; i < 8; ++i) acc = _mm_or_si128(acc, _mm_abs_epi16(v[i]));
    const __m128i high = _mm_and_si128(acc, _mm_set1_epi16(static_cast<int16_t>(~((1 << kBits) - 1))));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) == 0xFFFF;
}

template <bool kDstAligned>
StatusCode FwdTransform8x8Body_16s32s(const int16_t* src, int32_t* dst) {
    alignas(16) int32_t scratch[64];
    __m128i v[8];
    for (int i = 0; i < 8; ++i) v[i] = simd::Load16(src + 8 * i);
    // Residuals of 8-bit samples: no sum of either pass leaves 16 bits (that
    // holds up to 427), so the 16-bit butterfly gives the exact coefficients.
    if (WithinBits16<8>(v)) {
        TwoPasses16<&FwdButterfly8<fwd::SatLanes16>>(v);
        for (int i = 0; i < 8; ++i) {
            StoreBlock<kDstAligned>(dst + 8 * i, fwd::Widen16Lo(v[i]));
            StoreBlock<kDstAligned>(dst + 8 * i + 4, fwd::Widen16Hi(v[i]));
        }
        return StatusOk;
    }
    for (int h = 0; h < 2; ++h) {
        __m128i w[8];
        for (int r = 0; r < 4; ++r) {
            w[2 * r] = fwd::Widen16Lo(v[4 * h + r]);
            w[2 * r + 1] = fwd::Widen16Hi(v[4 * h + r]);
        }
        RowPass4x8_32<&FwdButterfly8<fwd::WrapLanes32>>(w, scratch + 32 * h);
    }
    for (int h = 0; h < 2; ++h) ColumnPass8x4_32<&FwdButterfly8<fwd::WrapLanes32>, kDstAligned>(scratch, dst, h);
    return StatusOk;
}

// Rounded residual (r + 32) >> 6 of 16-bit lanes, exact for every r.
ZVOPIX_INLINE __m128i RoundResidual6(__m128i r) { return _mm_mulhrs_epi16(r, _mm_set1_epi16(512)); }

template <bool kAligned>
StatusCode InvTransformAddBody_16s8u(const uint8_t* pred, int32_t predStep, const int16_t* src, uint8_t* dst,
                               int32_t dstStep) {
    __m128i v[8];
    for (int i = 0; i < 8; ++i) v[i] = LoadBlock<kAligned>(src + 8 * i);
    TwoPasses16<&InvButterfly8<fwd::SatLanes16>>(v);
    // Rows 0..3 of the prediction are read before rows 0..3 of the destination
    // are written, then rows 4..7 likewise.
    for (int half = 0; half < 2; ++half) {
        __m128i p[4];
        for (int y = 0; y < 4; ++y) p[y] = simd::WidenLo8(simd::Load8(Row(pred, predStep, 4 * half + y)));
        for (int y = 0; y < 4; ++y) {
            const __m128i sum = _mm_add_epi16(p[y], RoundResidual6(v[4 * half + y]));
            simd::Store8(Row(dst, dstStep, 4 * half + y), _mm_packus_epi16(sum, sum));
        }
    }
    return StatusOk;
}

// Coefficients within -511..511 keep every sum of the inverse butterfly within
// 16 bits (that holds up to 528): the 16-bit butterfly gives the exact residual,
// and (r + 32 + (pred << 6)) >> 6 is pred + ((r + 32) >> 6) without wrapping.
// Returns false, having written nothing, for other blocks.
template <bool kSrcAligned, bool kDstAligned>
ZVOPIX_INLINE bool InvTransformAddSmall_32s16u(const uint16_t* pred, int32_t predStep, int32_t* srcDst, uint16_t* dst,
                                               int32_t dstStep, const InvTransform8x8Scratch_32s* scratch) {
    __m128i v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = _mm_packs_epi32(LoadBlock<kSrcAligned>(srcDst + 8 * i), LoadBlock<kSrcAligned>(srcDst + 8 * i + 4));
    if (!WithinBits16<9>(v)) return false;
    TwoPasses16<&InvButterfly8<fwd::SatLanes16>>(v);
    for (int i = 0; i < 8; ++i) {
        StoreBlock<kSrcAligned>(srcDst + 8 * i, fwd::Widen16Lo(v[i]));
        StoreBlock<kSrcAligned>(srcDst + 8 * i + 4, fwd::Widen16Hi(v[i]));
    }
    // pred + res clipped to 0..clipMax with the prediction taken as unsigned:
    // saturating unsigned steps for the positive and negative parts of res,
    // then min(t, clipMax) as t - (t - clipMax saturated at 0).
    // The bound as an unsigned 16-bit lane: 65535 at 16 bits.
    const __m128i clipMax = _mm_set1_epi16(static_cast<int16_t>(scratch->clipMax[0]));
    const __m128i zero = _mm_setzero_si128();
    for (int y = 0; y < 8; ++y) {
        const __m128i res = RoundResidual6(v[y]);
        const __m128i up = _mm_max_epi16(res, zero), down = _mm_max_epi16(_mm_sub_epi16(zero, res), zero);
        const __m128i t = _mm_subs_epu16(_mm_adds_epu16(simd::Load16(Row(pred, predStep, y)), up), down);
        StoreBlock<kDstAligned>(Row(dst, dstStep, y), _mm_subs_epu16(t, _mm_subs_epu16(t, clipMax)));
    }
    return true;
}

template <bool kSrcAligned, bool kDstAligned>
void InvTransformAddBody_32s16u(const uint16_t* pred, int32_t predStep, int32_t* srcDst, uint16_t* dst,
                                int32_t dstStep, InvTransform8x8Scratch_32s* scratch) {
    if (InvTransformAddSmall_32s16u<kSrcAligned, kDstAligned>(pred, predStep, srcDst, dst, dstStep, scratch)) return;
    for (int h = 0; h < 2; ++h) {
        __m128i v[8];
        for (int i = 0; i < 8; ++i) v[i] = LoadBlock<kSrcAligned>(srcDst + 32 * h + 4 * i);
        RowPass4x8_32<&InvButterfly8<fwd::WrapLanes32>>(v, scratch->block + 32 * h);
    }
    for (int h = 0; h < 2; ++h)
        ColumnPass8x4_32<&InvButterfly8<fwd::WrapLanes32>, kSrcAligned>(scratch->block, srcDst, h);
    const __m128i round = LoadBlock<true>(scratch->round);
    const __m128i clipMax = LoadBlock<true>(scratch->clipMax);
    const __m128i zero = _mm_setzero_si128();
    const __m128i bias32 = _mm_set1_epi32(32768), bias16 = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    for (int y = 0; y < 8; ++y) {
        const __m128i p = simd::Load16(Row(pred, predStep, y));
        __m128i lo = _mm_slli_epi32(_mm_unpacklo_epi16(p, zero), 6);
        __m128i hi = _mm_slli_epi32(_mm_unpackhi_epi16(p, zero), 6);
        lo = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(LoadBlock<kSrcAligned>(srcDst + 8 * y), round), lo), 6);
        hi = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(LoadBlock<kSrcAligned>(srcDst + 8 * y + 4), round), hi), 6);
        // Clipped in 32-bit lanes, then packed as unsigned 16-bit values around 32768.
        lo = _mm_sub_epi32(inv4x4::Clip32(lo, clipMax), bias32);
        hi = _mm_sub_epi32(inv4x4::Clip32(hi, clipMax), bias32);
        const __m128i s = _mm_xor_si128(_mm_packs_epi32(lo, hi), bias16);
        StoreBlock<kDstAligned>(Row(dst, dstStep, y), s);
    }
}

constexpr void (*kInvTransformAdd8x8Paths_32s16u[4])(const uint16_t*, int32_t, int32_t*, uint16_t*, int32_t,
                                                      InvTransform8x8Scratch_32s*) = {
    &InvTransformAddBody_32s16u<false, false>, &InvTransformAddBody_32s16u<true, false>,
    &InvTransformAddBody_32s16u<false, true>, &InvTransformAddBody_32s16u<true, true>};

}  // namespace

StatusCode FwdTransform8x8_H264_16s32s(const int16_t* pSrc, int32_t* pDst) {
    if (fwd::Aligned16(pDst)) return FwdTransform8x8Body_16s32s<true>(pSrc, pDst);
    return FwdTransform8x8Body_16s32s<false>(pSrc, pDst);
}

StatusCode FwdTransform8x8_H264_16s(const int16_t* pSrc, int16_t* pDst) {
    return kFwdTransform8x8Paths_16s[fwd::Aligned16(pSrc) + 2 * fwd::Aligned16(pDst)](pSrc, pDst);
}

StatusCode FwdTransform8x8InPlace_H264_16s(int16_t* pSrcDst) {
    if (fwd::Aligned16(pSrcDst)) return FwdTransform8x8Body_16s<true, true>(pSrcDst, pSrcDst);
    return FwdTransform8x8Body_16s<false, false>(pSrcDst, pSrcDst);
}

StatusCode InvTransformAdd8x8_H264_16s8u(const uint8_t* pPred, int32_t predStep, const int16_t* pSrc, uint8_t* pDst,
                                         int32_t dstStep) {
    if (fwd::Aligned16(pSrc)) return InvTransformAddBody_16s8u<true>(pPred, predStep, pSrc, pDst, dstStep);
    return InvTransformAddBody_16s8u<false>(pPred, predStep, pSrc, pDst, dstStep);
}

StatusCode InvTransformAdd8x8_H264_32s16u(const uint16_t* pPred, int32_t predStep, int32_t* pSrcDst, uint16_t* pDst,
                                          int32_t dstStep, InvTransform8x8Scratch_32s* scratch) {
    const bool dstAligned = fwd::Aligned16(pDst) && (dstStep & 15) == 0;
    kInvTransformAdd8x8Paths_32s16u[fwd::Aligned16(pSrcDst) + 2 * dstAligned](pPred, predStep, pSrcDst, pDst,
                                                                               dstStep, scratch);
    return StatusOk;
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiTransformFwdLuma8x8_H264_16s32s_C1(const int16_t* pSrc, int32_t* pDst) {
    if (!pSrc || !pDst) return StatusNullPointer;
    return zvopix::FwdTransform8x8_H264_16s32s(pSrc, pDst);
}

ZVOPIX_EXPORT StatusCode zvoiTransformFwdLuma8x8_H264_16s_C1(const int16_t* pSrc, int16_t* pDst) {
    if (!pSrc || !pDst) return StatusNullPointer;
    return zvopix::FwdTransform8x8_H264_16s(pSrc, pDst);
}

ZVOPIX_EXPORT StatusCode zvoiTransformLuma8x8Fwd_H264_16s_C1I(int16_t* pSrcDst) {
    if (!pSrcDst) return StatusNullPointer;
    return zvopix::FwdTransform8x8InPlace_H264_16s(pSrcDst);
}

ZVOPIX_EXPORT StatusCode zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R(const uint8_t* pPred, int32_t predStep,
                                                                      const int16_t* pSrc, uint8_t* pDst,
                                                                      int32_t dstStep) {
    if (!pPred || !pSrc || !pDst) return StatusNullPointer;
    return zvopix::InvTransformAdd8x8_H264_16s8u(pPred, predStep, pSrc, pDst, dstStep);
}

ZVOPIX_EXPORT StatusCode zvoiTransformInvAddPredLuma8x8_H264_32s16u_C1R(const uint16_t* pPred, int32_t predStep,
                                                                       int32_t* pSrcDst, uint16_t* pDst,
                                                                       int32_t dstStep, int32_t bitDepth) {
    if (!pPred || !pSrcDst || !pDst) return StatusNullPointer;
    if (bitDepth < 1 || bitDepth > 16) return StatusOutOfRange;
    // The scratch lives here, so the kernel is called, not jumped to: folded into
    // the kernel it measured six cycles slower on i686.
    zvopix::InvTransform8x8Scratch_32s scratch;
    for (int i = 0; i < 4; ++i) {
        scratch.round[i] = 32;
        scratch.clipMax[i] = (1 << bitDepth) - 1;
    }
    return zvopix::InvTransformAdd8x8_H264_32s16u(pPred, predStep, pSrcDst, pDst, dstStep, &scratch);
}
