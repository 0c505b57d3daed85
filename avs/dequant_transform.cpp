// AVS dequantisation and 8x8 inverse transform: 16-bit lanes for the
// dequantisation, 32-bit sums through pmaddwd for both transform passes.
//
// Dequantisation without 32-bit lanes: with s = scale - 65536 (a signed 16-bit
// value, as every scale is at least 32768) the product c * scale has the high
// half mulhi(c, s) + c and the low half mullo(c, s). Adding the rounding term
// 2^(shift-1) and shifting by shift equals hi << (16 - shift) plus
// ((lo >> 1) + 2^(shift-2)) >> (shift - 1), the second sum never passing 16
// unsigned bits, and both taken modulo 2^16 give the stored low 16 bits.
//
// Each transform pass runs on registers that each hold one input line, so the
// first pass runs on the transposed block and leaves the columns of H, which
// are transposed back into rows for the second pass. The even half of T is
// folded into two butterflies, the odd half into pairs of pmaddwd; the sums with
// their rounding term are saturated by packssdw and then shifted by psraw.
#include "avs/dequant_transform.h"

#include "core/simd.h"

namespace zvopix {
namespace {

// ---- dequantisation ----

struct DequantLanes {
    __m128i scale;   // scale - 65536 in every lane
    __m128i round;   // 2^(shift-2)
    __m128i hiShift; // 16 - shift
    __m128i loShift; // shift - 1
};

ZVOPIX_INLINE DequantLanes MakeDequantLanes(const DequantEntry_AVS& e) {
    return {_mm_set1_epi16(static_cast<int16_t>(e.scale - 65536u)),
            _mm_set1_epi16(static_cast<int16_t>(1u << (e.shift - 2))),
            _mm_cvtsi32_si128(static_cast<int32_t>(16 - e.shift)), _mm_cvtsi32_si128(static_cast<int32_t>(e.shift - 1))};
}

ZVOPIX_INLINE __m128i DequantLane8(__m128i c, const DequantLanes& d) {
    const __m128i hi = _mm_add_epi16(_mm_mulhi_epi16(c, d.scale), c);
    const __m128i lo = _mm_mullo_epi16(c, d.scale);
    const __m128i t = _mm_add_epi16(_mm_srli_epi16(lo, 1), d.round);
    return _mm_add_epi16(_mm_sll_epi16(hi, d.hiShift), _mm_srl_epi16(t, d.loShift));
}

ZVOPIX_INLINE int16_t DequantOne(int16_t c, const DequantEntry_AVS& e) {
    const int32_t v = (static_cast<int32_t>(c) * static_cast<int32_t>(e.scale) + (1 << (e.shift - 1))) >>
                      static_cast<int32_t>(e.shift);
    return static_cast<int16_t>(v);
}

ZVOPIX_INLINE __m128i LoadRow(const int16_t* c, int r) { return simd::Load16(c + 8 * r); }
ZVOPIX_INLINE void StoreRow(int16_t* c, int r, __m128i v) { simd::Store16(c + 8 * r, v); }

// ---- transform ----

ZVOPIX_INLINE __m128i Pair16(int16_t a, int16_t b) {
    return _mm_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(b)) << 16) |
                                               static_cast<uint16_t>(a)));
}

// out[y] = sat16(sum_i T[i][y] in[i] + kRound) >> kShift over the four 32-bit
// lanes of the unpacked halves; kInputs 4 treats in[4..7] as zero.
template <int kInputs, int kRound>
ZVOPIX_INLINE void PassHalf(__m128i p04, __m128i p26, __m128i p13, __m128i p57, __m128i out[8]) {
    const __m128i round = _mm_set1_epi32(kRound);
    __m128i a0, a1, b0, b1;
    if constexpr (kInputs == 8) {
        a0 = _mm_add_epi32(_mm_madd_epi16(p04, Pair16(8, 8)), round);
        a1 = _mm_add_epi32(_mm_madd_epi16(p04, Pair16(8, -8)), round);
        b0 = _mm_madd_epi16(p26, Pair16(10, 4));
        b1 = _mm_madd_epi16(p26, Pair16(4, -10));
    } else {
        // p04 and p26 hold in0 and in2 widened to 32 bits.
        a0 = _mm_add_epi32(_mm_slli_epi32(p04, 3), round);
        a1 = a0;
        b0 = _mm_madd_epi16(p26, Pair16(10, 0));
        b1 = _mm_madd_epi16(p26, Pair16(4, 0));
    }
    const __m128i e0 = _mm_add_epi32(a0, b0), e3 = _mm_sub_epi32(a0, b0);
    const __m128i e1 = _mm_add_epi32(a1, b1), e2 = _mm_sub_epi32(a1, b1);
    __m128i o0, o1, o2, o3;
    if constexpr (kInputs == 8) {
        o0 = _mm_add_epi32(_mm_madd_epi16(p13, Pair16(10, 9)), _mm_madd_epi16(p57, Pair16(6, 2)));
        o1 = _mm_add_epi32(_mm_madd_epi16(p13, Pair16(9, -2)), _mm_madd_epi16(p57, Pair16(-10, -6)));
        o2 = _mm_add_epi32(_mm_madd_epi16(p13, Pair16(6, -10)), _mm_madd_epi16(p57, Pair16(2, 9)));
        o3 = _mm_add_epi32(_mm_madd_epi16(p13, Pair16(2, -6)), _mm_madd_epi16(p57, Pair16(9, -10)));
    } else {
        (void)p57;
        o0 = _mm_madd_epi16(p13, Pair16(10, 9));
        o1 = _mm_madd_epi16(p13, Pair16(9, -2));
        o2 = _mm_madd_epi16(p13, Pair16(6, -10));
        o3 = _mm_madd_epi16(p13, Pair16(2, -6));
    }
    out[0] = _mm_add_epi32(e0, o0), out[7] = _mm_sub_epi32(e0, o0);
    out[1] = _mm_add_epi32(e1, o1), out[6] = _mm_sub_epi32(e1, o1);
    out[2] = _mm_add_epi32(e2, o2), out[5] = _mm_sub_epi32(e2, o2);
    out[3] = _mm_add_epi32(e3, o3), out[4] = _mm_sub_epi32(e3, o3);
}

// The pairs a pass multiplies: in[i] interleaved with in[j], or, for a pass over
// four inputs, in0 widened (sign-extended) and in2 beside zero.
template <int kInputs, bool kHigh>
ZVOPIX_INLINE void Pairs(const __m128i in[8], __m128i& p04, __m128i& p26, __m128i& p13, __m128i& p57) {
    auto inter = [](__m128i a, __m128i b) { return kHigh ? _mm_unpackhi_epi16(a, b) : _mm_unpacklo_epi16(a, b); };
    if constexpr (kInputs == 8) {
        p04 = inter(in[0], in[4]);
        p26 = inter(in[2], in[6]);
        p13 = inter(in[1], in[3]);
        p57 = inter(in[5], in[7]);
    } else {
        p04 = _mm_srai_epi32(inter(in[0], in[0]), 16);
        p26 = inter(in[2], _mm_setzero_si128());
        p13 = inter(in[1], in[3]);
        p57 = _mm_setzero_si128();
    }
}

// A whole pass over eight lanes: the output lines saturated and shifted.
template <int kInputs, int kRound, int kShift>
ZVOPIX_INLINE void Pass8(__m128i v[8]) {
    __m128i p04, p26, p13, p57, lo[8], hi[8];
    Pairs<kInputs, false>(v, p04, p26, p13, p57);
    PassHalf<kInputs, kRound>(p04, p26, p13, p57, lo);
    Pairs<kInputs, true>(v, p04, p26, p13, p57);
    PassHalf<kInputs, kRound>(p04, p26, p13, p57, hi);
    for (int y = 0; y < 8; ++y) v[y] = _mm_srai_epi16(_mm_packs_epi32(lo[y], hi[y]), kShift);
}

// The same over the low four lanes only; the high lanes of the outputs are 0.
template <int kInputs, int kRound, int kShift>
ZVOPIX_INLINE void Pass4(__m128i v[8]) {
    __m128i p04, p26, p13, p57, lo[8];
    Pairs<kInputs, false>(v, p04, p26, p13, p57);
    PassHalf<kInputs, kRound>(p04, p26, p13, p57, lo);
    for (int y = 0; y < 8; ++y) v[y] = _mm_srai_epi16(_mm_packs_epi32(lo[y], _mm_setzero_si128()), kShift);
}

ZVOPIX_INLINE void TransformFull(int16_t* c, __m128i v[8]) {
    simd::Transpose8x8_16(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    Pass8<8, 4, 3>(v);
    simd::Transpose8x8_16(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    Pass8<8, 64, 7>(v);
    for (int r = 0; r < 8; ++r) StoreRow(c, r, v[r]);
}

// v[0..3] hold rows 0..3 of the 4x4 corner in their low lanes.
ZVOPIX_INLINE void Transform4x4(int16_t* c, __m128i v[8]) {
    simd::Transpose4x4_16(v[0], v[1], v[2], v[3]);
    Pass4<4, 4, 3>(v);  // v[x]: column x of H, rows 0..3 in the low lanes
    simd::Transpose4x4_16(v[0], v[1], v[2], v[3]);
    simd::Transpose4x4_16(v[4], v[5], v[6], v[7]);
    for (int r = 0; r < 4; ++r) v[r] = _mm_unpacklo_epi64(v[r], v[r + 4]);
    Pass8<4, 64, 7>(v);
    for (int r = 0; r < 8; ++r) StoreRow(c, r, v[r]);
}

ZVOPIX_INLINE void FillDC(int16_t* c, int16_t dc) {
    const int16_t r = static_cast<int16_t>(SatS16(8 * static_cast<int32_t>(dc) + 64) >> 7);
    const __m128i v = _mm_set1_epi16(r);
    for (int i = 0; i < 8; ++i) StoreRow(c, i, v);
}

ZVOPIX_INLINE void Load4x4(const int16_t* c, __m128i v[8]) {
    for (int r = 0; r < 4; ++r) v[r] = simd::Load8(c + 8 * r);
}

// The 13-value region: rows 0..2 at columns 0..3 and the first value of row 3.
ZVOPIX_INLINE void Dequant13(int16_t* c, const DequantEntry_AVS& e, __m128i v[8]) {
    const DequantLanes d = MakeDequantLanes(e);
    for (int r = 0; r < 3; ++r) v[r] = DequantLane8(simd::Load8(c + 8 * r), d);
    v[3] = simd::Load8(c + 24);
    v[3] = _mm_insert_epi16(v[3], DequantOne(c[24], e), 0);
}

ZVOPIX_INLINE void Dequant64(const int16_t* c, const DequantEntry_AVS& e, __m128i v[8]) {
    const DequantLanes d = MakeDequantLanes(e);
    for (int r = 0; r < 8; ++r) v[r] = DequantLane8(LoadRow(c, r), d);
}

}  // namespace

void Dequant8x8_AVS_16s(int16_t* coeffs, int32_t numCoeff, const DequantEntry_AVS& entry) {
    __m128i v[8];
    if (numCoeff == 1) {
        coeffs[0] = DequantOne(coeffs[0], entry);
    } else if (numCoeff <= 10) {
        Dequant13(coeffs, entry, v);
        for (int r = 0; r < 3; ++r) simd::Store8(coeffs + 8 * r, v[r]);
        coeffs[24] = static_cast<int16_t>(_mm_extract_epi16(v[3], 0));
    } else {
        Dequant64(coeffs, entry, v);
        for (int r = 0; r < 8; ++r) StoreRow(coeffs, r, v[r]);
    }
}

void TransformInv8x8_AVS_16s(int16_t* coeffs, int32_t numCoeff) {
    __m128i v[8];
    if (numCoeff == 1) {
        FillDC(coeffs, coeffs[0]);
    } else if (numCoeff <= 10) {
        Load4x4(coeffs, v);
        Transform4x4(coeffs, v);
    } else {
        for (int r = 0; r < 8; ++r) v[r] = LoadRow(coeffs, r);
        TransformFull(coeffs, v);
    }
}

void DequantTransformInv8x8_AVS_16s(int16_t* coeffs, int32_t numCoeff, const DequantEntry_AVS& entry) {
    __m128i v[8];
    if (numCoeff == 1) {
        FillDC(coeffs, DequantOne(coeffs[0], entry));
    } else if (numCoeff <= 10) {
        Dequant13(coeffs, entry, v);
        Transform4x4(coeffs, v);
    } else {
        Dequant64(coeffs, entry, v);
        TransformFull(coeffs, v);
    }
}

}  // namespace zvopix
