// The 8-bit luma 8x8 residual kernels and the Inter8x8 macroblock
// reconstruction. A row of eight 16-bit values per register; the row pass runs
// on the transposed block.
#include "h264/intra/luma_8x8.h"

#include "core/simd.h"
#include "h264/intra/recon_conventions.h"
#include "h264/residual/inverse_4x4_simd.h"

namespace zvopix {
namespace {

// Saturating 16-bit sums: 30000 + 10000 gives 32767. Because of this the order of the operations
// in the butterfly is part of the result.
ZVOPIX_INLINE __m128i Add(__m128i a, __m128i b) { return _mm_adds_epi16(a, b); }
ZVOPIX_INLINE __m128i Sub(__m128i a, __m128i b) { return _mm_subs_epi16(a, b); }
template <int n>
ZVOPIX_INLINE __m128i Shr(__m128i a) {
    return _mm_srai_epi16(a, n);
}

// The 8-point inverse butterfly lane by lane, every operation saturating, the
// chains of three evaluated left to right.
ZVOPIX_INLINE void Butterfly8(__m128i* x) {
    const __m128i e0 = Add(x[0], x[4]), e2 = Sub(x[0], x[4]);
    const __m128i e4 = Sub(Shr<1>(x[2]), x[6]), e6 = Add(x[2], Shr<1>(x[6]));
    // Regrouping such a chain changes the output once a partial sum saturates. With x[5] = 30000,
    // x[3] = -10000 and x[7] = 10000, the steps give 32767, 22767 and 17767, while the exact sum
    // is 25000.
    const __m128i e1 = Sub(Sub(Sub(x[5], x[3]), x[7]), Shr<1>(x[7]));
    const __m128i e3 = Sub(Sub(Add(x[1], x[7]), x[3]), Shr<1>(x[3]));
    const __m128i e5 = Add(Add(Sub(x[7], x[1]), x[5]), Shr<1>(x[5]));
    const __m128i e7 = Add(Add(Add(x[5], x[3]), x[1]), Shr<1>(x[1]));
    const __m128i f0 = Add(e0, e6), f6 = Sub(e0, e6), f2 = Add(e2, e4), f4 = Sub(e2, e4);
    const __m128i f1 = Add(e1, Shr<2>(e7)), f7 = Sub(e7, Shr<2>(e1));
    const __m128i f3 = Add(e3, Shr<2>(e5)), f5 = Sub(Shr<2>(e3), e5);
    // All inputs have been consumed into the e and f values by now, so the outputs can overwrite x
    // in mirrored pairs.
    x[0] = Add(f0, f7);
    x[7] = Sub(f0, f7);
    x[1] = Add(f2, f5);
    x[6] = Sub(f2, f5);
    x[2] = Add(f4, f3);
    x[5] = Sub(f4, f3);
    x[3] = Add(f6, f1);
    x[4] = Sub(f6, f1);
}

ZVOPIX_INLINE void AddRow8(uint8_t* row, __m128i r) {
    // The sum saturates at 16 bits before the pack clips it to 0..255, so a residual of 32767 on a
    // bright sample yields 255 and does not wrap to a negative value.
    simd::Store8(row, _mm_packus_epi16(_mm_adds_epi16(simd::WidenLo8(simd::Load8(row)), r), _mm_setzero_si128()));
}

}  // namespace

void DequantScaleTransformAdd8x8_H264_16s8u(uint8_t* block, const int16_t* coeffs, const int16_t* scale, int32_t pitch,
                                            int32_t round, int32_t shiftR, int32_t shiftL) {
    const __m128i vRound = _mm_set1_epi32(round);
    // Only one of the two shifts is in force; the other count is set to 0, which lets one
    // expression serve both cases. With round 0 and shiftL 2, each product is shifted right by 0
    // and then left by 2.
    const __m128i sr = _mm_cvtsi32_si128(round ? shiftR : 0), sl = _mm_cvtsi32_si128(round ? 0 : shiftL);
    __m128i v[8];
    for (int i = 0; i < 8; ++i) {
        __m128i lo, hi;
        inv4x4::MulWide16(simd::Load16(coeffs + 8 * i), simd::Load16(scale + 8 * i), lo, hi);
        lo = _mm_sll_epi32(_mm_sra_epi32(_mm_add_epi32(lo, vRound), sr), sl);
        hi = _mm_sll_epi32(_mm_sra_epi32(_mm_add_epi32(hi, vRound), sr), sl);
        // Keeps the low 16 bits without saturating, so 70000 becomes 4464. The scaled 4x4 kernel
        // saturates at this point, and the two are not interchangeable.
        v[i] = inv4x4::TruncatePack32(lo, hi);
    }
    // Butterfly8 combines registers, which means columns; on the transposed block it therefore
    // handles the rows. The second transpose restores the layout for the column pass. Rows must go
    // first, as saturation can make the other order differ.
    simd::Transpose8x8_16(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    Butterfly8(v);
    simd::Transpose8x8_16(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    Butterfly8(v);
    const __m128i k32 = _mm_set1_epi16(32);
    // The rounding 32 is added to the finished column outputs, again saturating, before the shift
    // by 6.
    for (int y = 0; y < 8; ++y) AddRow8(Row(block, pitch, y), _mm_srai_epi16(_mm_adds_epi16(v[y], k32), 6));
}

void AddCoeffs8x8_H264_16s8u(uint8_t* block, const int16_t* coeffs, int32_t pitch) {
    for (int y = 0; y < 8; ++y) AddRow8(Row(block, pitch, y), simd::Load16(coeffs + 8 * y));
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                     int32_t srcDstStep, uint32_t cbp8x8, int32_t QP,
                                                                     const int16_t* pQuantTable, uint8_t bypassFlag) {
    using namespace zvopix;
    if (!coeffCursor || !pSrcDst || !*coeffCursor || !pQuantTable) return StatusNullPointer;
    // The cast turns a negative QP into a large number, so one comparison covers both ends of
    // 0..51.
    if (static_cast<uint32_t>(QP) > 51) return StatusOutOfRange;
    if (!(cbp8x8 & 0xFFFFu)) return StatusOk;
    const bool bypass = BypassInForce(bypassFlag, QP);
    const DequantShifts sh = Scaled8x8Shifts(QP);
    for (int k = 0; k < 4; ++k) {
        if (!(cbp8x8 & CodedBlockBits::Luma8x8(k))) continue;
        // Coded blocks lie back to back in the buffer, 64 entries each. Skipped blocks take no
        // space, so the pointer moves only for blocks whose bit is set.
        int16_t* c = *coeffCursor;
        *coeffCursor = c + 64;
        uint8_t* b = Row(pSrcDst, srcDstStep, Block8x8Y(k)) + Block8x8X(k);
        if (bypass) AddCoeffs8x8_H264_16s8u(b, c, srcDstStep);
        else DequantScaleTransformAdd8x8_H264_16s8u(b, c, pQuantTable, srcDstStep, sh.round, sh.shiftR, sh.shiftL);
    }
    return StatusOk;
}
