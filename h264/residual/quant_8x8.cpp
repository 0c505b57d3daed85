// H.264 8x8 quantisation and dequantisation, eight coefficients per step. Each
// kernel has one path for blocks and tables that all start on 16-byte
// boundaries and one for any other placement; both give the same bits.
#include "h264/residual/quant_8x8.h"

#include "h264/residual/forward_simd.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

using fwd::LoadBlock;
using fwd::StoreBlock;

// Offset of the 8x8 quantisers: just below 2^shift / 3 for intra blocks and
// just above 2^shift / 6 for inter blocks.
ZVOPIX_INLINE int32_t QuantOffset8x8(int32_t qpPer, int32_t intra) { return (intra ? 682 : 342) << (qpPer + 1); }

// Works on magnitudes and puts the sign back at the end, so c and -c give levels of equal size.
// With qpPer 0, intra, scale 819 and c = -100: 81900 + 1364 = 83264, shifted right by 12 gives 20,
// stored as -20.
template <bool kAligned>
void QuantBody_16s(const int16_t* src, int16_t* dst, int32_t qpPer, int32_t intra, const int16_t* scan,
                   const int16_t* scale, int32_t* numLevels, int32_t* lastCoeff) {
    // At qpPer 0 the shift is 12, and the offset is 1364 for intra (4096 / 3 is about 1365) or 684
    // for inter (4096 / 6 is about 683).
    const __m128i f = _mm_set1_epi32(QuantOffset8x8(qpPer, intra));
    const __m128i shift = _mm_cvtsi32_si128(12 + qpPer);
    // _mm_abs_epi16 leaves -32768 unchanged, which the signed multiply would take as negative.
    // Raising it to -32767 first keeps every magnitude positive.
    const __m128i lowest = _mm_set1_epi16(-32767);
    fwd::LevelSummary summary;
    int16_t dcLevel = 0;
    for (int g = 0; g < 8; ++g) {
        const __m128i c = LoadBlock<kAligned>(src + 8 * g);
        const __m128i s = LoadBlock<kAligned>(scale + 8 * g);
        // |c| limited to 32767; the products are signed, their sums cannot overflow.
        const __m128i a = _mm_abs_epi16(_mm_max_epi16(c, lowest));
        __m128i p0, p1;
        fwd::MulWide16(a, s, p0, p1);
        // Even 32767 x 32767 plus the largest offset, 682 << 9 = 349184, is about half of 2^31, so
        // the signed sum holds.
        const __m128i m0 = _mm_sra_epi32(_mm_add_epi32(p0, f), shift);
        const __m128i m1 = _mm_sra_epi32(_mm_add_epi32(p1, f), shift);
        // The pack limits magnitudes to 32767 before the sign is applied. _mm_sign_epi16 negates
        // lanes where c is negative and clears those where c is zero.
        const __m128i level = _mm_sign_epi16(_mm_packs_epi32(m0, m1), c);
        // The group was loaded before this store and is not read again, which is what lets dst
        // equal src.
        StoreBlock<kAligned>(dst + 8 * g, level);
        // The DC coefficient is lane 0 of the first group; the cast keeps just that 16-bit lane of
        // the extracted 32 bits.
        if (g == 0) dcLevel = static_cast<int16_t>(_mm_cvtsi128_si32(level));
        // The scan table is read at the same raster positions as the levels, so each entry gives
        // the scan index of the coefficient beside it.
        summary.Add(fwd::ZeroLanes16(level), LoadBlock<kAligned>(scan + 8 * g));
    }
    *numLevels = summary.SignedCount(dcLevel != 0);
    *lastCoeff = summary.LastScan();
}

// True when every 32-bit lane of a and b lies in -32768..32767.
ZVOPIX_INLINE bool FitsS16(__m128i a, __m128i b) {
    // The pack saturates, so a lane that does not fit changes value on the round trip: 40000 comes
    // back as 32767 and fails the comparison, while -32768 comes back intact.
    const __m128i n = _mm_packs_epi32(a, b);
    const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(fwd::Widen16Lo(n), a), _mm_cmpeq_epi32(fwd::Widen16Hi(n), b));
    return _mm_movemask_epi8(same) == 0xFFFF;
}

// Each group of eight picks its own path, so one large coefficient sends only its own group
// through the 64-bit arithmetic. Both paths must give identical levels, because the choice depends
// on the data and is not visible to the caller.
template <bool kAligned>
void QuantBody_32s(const int32_t* src, int32_t* dst, int32_t qpPer, int32_t intra, const int16_t* scan,
                   const int16_t* scale, int32_t* numLevels, int32_t* lastCoeff) {
    const int32_t offset = QuantOffset8x8(qpPer, intra);
    // Each 64-bit lane of f64 holds the offset in its low half and zero above; f32 repeats it in
    // every 32-bit lane for the narrow path.
    const __m128i f64 = _mm_set_epi32(0, offset, 0, offset), f32 = _mm_set1_epi32(offset);
    const __m128i shift = _mm_cvtsi32_si128(12 + qpPer);
    const __m128i zero = _mm_setzero_si128();
    fwd::LevelSummary summary;
    int32_t dcLevel = 0;
    for (int g = 0; g < 8; ++g) {
        const __m128i s = LoadBlock<kAligned>(scale + 8 * g);  // entries read as unsigned
        const __m128i c0 = LoadBlock<kAligned>(src + 8 * g), c1 = LoadBlock<kAligned>(src + 8 * g + 4);
        __m128i l0, l1;
        if (FitsS16(c0, c1)) {
            // |c| x s + f stays below 2^32: 16-bit products, the same levels.
            const __m128i a = _mm_abs_epi16(_mm_packs_epi32(c0, c1));
            // No clamp is needed for -32768 here: its absolute value keeps the bits 0x8000, which
            // the unsigned high multiply reads as 32768. The low half of a product is the same for
            // signed and unsigned factors.
            const __m128i lo = _mm_mullo_epi16(a, s), hi = _mm_mulhi_epu16(a, s);
            // Interleaving the low and high halves rebuilds full 32-bit products. The sum can pass
            // 2^31 (32768 x 65535 already comes close), so the shift must be logical; an
            // arithmetic one would turn such a sum negative. After a shift of at least 12 the
            // value is small enough for the sign step.
            l0 = _mm_sign_epi32(_mm_srl_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), f32), shift), c0);
            l1 = _mm_sign_epi32(_mm_srl_epi32(_mm_add_epi32(_mm_unpackhi_epi16(lo, hi), f32), shift), c1);
        } else {
            // Interleaving with zero widens the scale entries without sign, matching the unsigned
            // multiply of the narrow path.
            l0 = fwd::QuantLevels32Wide(c0, _mm_unpacklo_epi16(s, zero), f64, shift);
            l1 = fwd::QuantLevels32Wide(c1, _mm_unpackhi_epi16(s, zero), f64, shift);
        }
        // Both halves of the group were loaded before either store, so in-place use works. Levels
        // stay 32 bits wide and are not packed to 16.
        StoreBlock<kAligned>(dst + 8 * g, l0);
        StoreBlock<kAligned>(dst + 8 * g + 4, l1);
        // Here the whole 32-bit lane is the DC level, so no narrowing is needed before the zero
        // test.
        if (g == 0) dcLevel = _mm_cvtsi128_si32(l0);
        summary.Add(fwd::ZeroLanes32(l0, l1), LoadBlock<kAligned>(scan + 8 * g));
    }
    *numLevels = summary.SignedCount(dcLevel != 0);
    *lastCoeff = summary.LastScan();
}

// Scales in place. The direction of the shift changes at qpPer 6: with c = 5 and scale 320, qpPer
// 0 gives (1600 + 32) >> 6 = 25, qpPer 6 gives 1600 and qpPer 7 gives 3200.
template <bool kAligned>
void DequantBody_16s(int16_t* block, int32_t qpPer, const int16_t* scale) {
    if (qpPer >= 6) {
        // The low 16 bits of the product, shifted within 16 bits.
        const __m128i shift = _mm_cvtsi32_si128(qpPer - 6);
        for (int g = 0; g < 8; ++g) {
            // This branch wraps modulo 2^16, whereas the one for qpPer below 6 saturates: 200 x
            // 320 = 64000 is kept as -1536.
            const __m128i p = _mm_mullo_epi16(LoadBlock<kAligned>(block + 8 * g), LoadBlock<kAligned>(scale + 8 * g));
            StoreBlock<kAligned>(block + 8 * g, _mm_sll_epi16(p, shift));
        }
        return;
    }
    // Half of the divisor 2^(6 - qpPer): 32 at qpPer 0, 1 at qpPer 5. The shift counts here are
    // valid only because larger qpPer values have already returned.
    const __m128i round = _mm_set1_epi32(1 << (5 - qpPer));
    const __m128i shift = _mm_cvtsi32_si128(6 - qpPer);
    for (int g = 0; g < 8; ++g) {
        const __m128i c = LoadBlock<kAligned>(block + 8 * g), s = LoadBlock<kAligned>(scale + 8 * g);
        __m128i p0, p1;
        fwd::MulWide16(c, s, p0, p1);
        // The arithmetic shift rounds down, so ties go upwards: at qpPer 0 a product of 32 gives 1
        // and a product of -32 gives 0.
        p0 = _mm_sra_epi32(_mm_add_epi32(p0, round), shift);
        p1 = _mm_sra_epi32(_mm_add_epi32(p1, round), shift);
        // Results beyond 16 bits are saturated, and p0 goes first because it holds the first four
        // lanes.
        StoreBlock<kAligned>(block + 8 * g, _mm_packs_epi32(p0, p1));
    }
}

// The 32-bit counterpart of DequantBody_16s; its results keep their low 32 bits in both shift
// directions, with no saturation.
template <bool kAligned>
void DequantBody_32s(int32_t* block, int32_t qpPer, const int16_t* scale) {
    if (qpPer >= 6) {
        // The low 32 bits of the product, shifted within 32 bits.
        const __m128i shift = _mm_cvtsi32_si128(qpPer - 6);
        for (int g = 0; g < 8; ++g) {
            const __m128i s = LoadBlock<kAligned>(scale + 8 * g);
            for (int h = 0; h < 2; ++h) {
                // The eight 16-bit scale entries serve two registers of four coefficients, so each
                // half is widened in turn.
                const __m128i s32 = h ? fwd::Widen16Hi(s) : fwd::Widen16Lo(s);
                int32_t* p = block + 8 * g + 4 * h;
                StoreBlock<kAligned>(p, _mm_sll_epi32(fwd::MulLo32(LoadBlock<kAligned>(p), s32), shift));
            }
        }
        return;
    }
    // Products in 64 bits, or in 32 when the levels fit 16 bits; the low 32 bits
    // of the shifted sum do not depend on whether the 64-bit shift is
    // arithmetic, so a logical one serves.
    const __m128i round64 = _mm_set_epi32(0, 1 << (5 - qpPer), 0, 1 << (5 - qpPer));
    // The rounding term for groups that take the 32-bit path, equal to the one in each lane of
    // round64.
    const __m128i round32 = _mm_set1_epi32(1 << (5 - qpPer));
    const __m128i shift = _mm_cvtsi32_si128(6 - qpPer);
    for (int g = 0; g < 8; ++g) {
        const __m128i s = LoadBlock<kAligned>(scale + 8 * g);
        int32_t* p = block + 8 * g;
        const __m128i c0 = LoadBlock<kAligned>(p), c1 = LoadBlock<kAligned>(p + 4);
        // With both factors in 16 bits, a product is at most 2^30 in magnitude, so adding up to 32
        // stays within a signed 32-bit lane and gives the same result as the wide path.
        if (FitsS16(c0, c1)) {
            __m128i p0, p1;
            fwd::MulWide16(_mm_packs_epi32(c0, c1), s, p0, p1);
            StoreBlock<kAligned>(p, _mm_sra_epi32(_mm_add_epi32(p0, round32), shift));
            StoreBlock<kAligned>(p + 4, _mm_sra_epi32(_mm_add_epi32(p1, round32), shift));
            continue;
        }
        for (int h = 0; h < 2; ++h) {
            __m128i even, odd;
            // Four 64-bit products need two registers, so they come back split into even and odd
            // lanes. c0 and c1 were loaded before this loop, so storing the first half does not
            // disturb the second.
            fwd::MulWideS32(h ? c1 : c0, h ? fwd::Widen16Hi(s) : fwd::Widen16Lo(s), even, odd);
            even = _mm_srl_epi64(_mm_add_epi64(even, round64), shift);
            odd = _mm_srl_epi64(_mm_add_epi64(odd, round64), shift);
            // Takes the low 32 bits of each shifted sum and puts the lanes back in their original
            // order.
            StoreBlock<kAligned>(p + 4 * h, fwd::InterleaveLow32(even, odd));
        }
    }
}

// QP / 6 goes up to 8 with 16-bit and up to 14 with 32-bit coefficients.
constexpr int32_t kMaxQpPer16 = 8;
// 14 is 87 / 6, where 87 = 51 + 6 x 6 is the top QP for 14-bit samples.
constexpr int32_t kMaxQpPer32 = 14;

}  // namespace

// The aligned path needs all four arrays on 16-byte boundaries; one misplaced pointer sends the
// whole block down the other path. The two result pointers are single integers and do not matter
// here.
StatusCode QuantLuma8x8_H264_16s(const int16_t* pSrc, int16_t* pDst, int32_t qpPer, int32_t intra,
                                 const int16_t* pScanMatrix, const int16_t* pScaleLevels, int32_t* pNumLevels,
                                 int32_t* pLastCoeff) {
    if (fwd::AllAligned16(pSrc, pDst, pScanMatrix, pScaleLevels))
        QuantBody_16s<true>(pSrc, pDst, qpPer, intra, pScanMatrix, pScaleLevels, pNumLevels, pLastCoeff);
    else
        QuantBody_16s<false>(pSrc, pDst, qpPer, intra, pScanMatrix, pScaleLevels, pNumLevels, pLastCoeff);
    return StatusOk;
}

StatusCode QuantLuma8x8_H264_32s(const int32_t* pSrc, int32_t* pDst, int32_t qpPer, int32_t intra,
                                 const int16_t* pScanMatrix, const int16_t* pScaleLevels, int32_t* pNumLevels,
                                 int32_t* pLastCoeff) {
    if (fwd::AllAligned16(pSrc, pDst, pScanMatrix, pScaleLevels))
        QuantBody_32s<true>(pSrc, pDst, qpPer, intra, pScanMatrix, pScaleLevels, pNumLevels, pLastCoeff);
    else
        QuantBody_32s<false>(pSrc, pDst, qpPer, intra, pScanMatrix, pScaleLevels, pNumLevels, pLastCoeff);
    return StatusOk;
}

// Only the block and the scale table are loaded as vectors, so only these two decide the path.
StatusCode DequantLuma8x8_H264_16s(int16_t* pSrcDst, int32_t qpPer, const int16_t* pScaleLevels) {
    if (fwd::AllAligned16(pSrcDst, pScaleLevels)) DequantBody_16s<true>(pSrcDst, qpPer, pScaleLevels);
    else DequantBody_16s<false>(pSrcDst, qpPer, pScaleLevels);
    return StatusOk;
}

StatusCode DequantLuma8x8_H264_32s(int32_t* pSrcDst, int32_t qpPer, const int16_t* pScaleLevels) {
    if (fwd::AllAligned16(pSrcDst, pScaleLevels)) DequantBody_32s<true>(pSrcDst, qpPer, pScaleLevels);
    else DequantBody_32s<false>(pSrcDst, qpPer, pScaleLevels);
    return StatusOk;
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiQuantLuma8x8_H264_16s_C1(const int16_t* pSrc, int16_t* pDst, int32_t qpPer,
                                                     int32_t intra, const int16_t* pScanMatrix,
                                                     const int16_t* pScaleLevels, int32_t* pNumLevels,
                                                     int32_t* pLastCoeff) {
    if (!pSrc || !pDst || !pScanMatrix || !pScaleLevels || !pNumLevels || !pLastCoeff) return StatusNullPointer;
    // qpPer becomes a shift count in the offset and in the quantiser, so it must be bounded here.
    // The limit of 8 also keeps the offset small enough for the signed 32-bit sums of
    // QuantBody_16s.
    if (qpPer < 0 || qpPer > zvopix::kMaxQpPer16) return StatusBadQuantiser;
    return zvopix::QuantLuma8x8_H264_16s(pSrc, pDst, qpPer, intra, pScanMatrix, pScaleLevels, pNumLevels, pLastCoeff);
}

ZVOPIX_EXPORT StatusCode zvoiQuantLuma8x8_H264_32s_C1(const int32_t* pSrc, int32_t* pDst, int32_t qpPer,
                                                     int32_t intra, const int16_t* pScanMatrix,
                                                     const int16_t* pScaleLevels, int32_t* pNumLevels,
                                                     int32_t* pLastCoeff) {
    if (!pSrc || !pDst || !pScanMatrix || !pScaleLevels || !pNumLevels || !pLastCoeff) return StatusNullPointer;
    // At the limit of 14 the offset is 682 << 15 = 22347776, which still fits a 32-bit integer.
    if (qpPer < 0 || qpPer > zvopix::kMaxQpPer32) return StatusBadQuantiser;
    return zvopix::QuantLuma8x8_H264_32s(pSrc, pDst, qpPer, intra, pScanMatrix, pScaleLevels, pNumLevels, pLastCoeff);
}

ZVOPIX_EXPORT StatusCode zvoiQuantLuma8x8Inv_H264_16s_C1I(int16_t* pSrcDst, int32_t qpPer,
                                                         const int16_t* pScaleLevels) {
    if (!pSrcDst || !pScaleLevels) return StatusNullPointer;
    // With this limit the left shift in DequantBody_16s is at most 2.
    if (qpPer < 0 || qpPer > zvopix::kMaxQpPer16) return StatusBadQuantiser;
    return zvopix::DequantLuma8x8_H264_16s(pSrcDst, qpPer, pScaleLevels);
}

ZVOPIX_EXPORT StatusCode zvoiQuantInvLuma8x8_H264_32s_C1I(int32_t* pSrcDst, int32_t qpPer,
                                                         const int16_t* pScaleLevels) {
    if (!pSrcDst || !pScaleLevels) return StatusNullPointer;
    // The left shift in DequantBody_32s is at most 8 with this limit.
    if (qpPer < 0 || qpPer > zvopix::kMaxQpPer32) return StatusBadQuantiser;
    return zvopix::DequantLuma8x8_H264_32s(pSrcDst, qpPer, pScaleLevels);
}
