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
// their rounding term are saturated by packssdw and then shifted by psraw. Each
// half of a pass (four lanes) packs its outputs y and 7 - y together, which
// keeps few registers live on 32-bit builds; the first step of the transpose
// and the final stores take the pairs apart again.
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

// The even half of a pass over the four 32-bit lanes of the unpacked pairs:
// e[y] = T[0][y] in0 + T[2][y] in2 + T[4][y] in4 + T[6][y] in6 + kRound.
template <int kInputs, int kRound>
ZVOPIX_INLINE void EvenHalf(__m128i p04, __m128i p26, __m128i e[4]) {
    const __m128i round = _mm_set1_epi32(kRound);
    __m128i a0, a1, b0, b1;
    if constexpr (kInputs == 8) {
        a0 = _mm_add_epi32(_mm_madd_epi16(p04, Pair16(8, 8)), round);
        a1 = _mm_add_epi32(_mm_madd_epi16(p04, Pair16(8, -8)), round);
        b0 = _mm_madd_epi16(p26, Pair16(10, 4));
        b1 = _mm_madd_epi16(p26, Pair16(4, -10));
    } else {
        // p04 holds in0 widened to 32 bits, p26 in2 beside zero.
        a0 = _mm_add_epi32(_mm_slli_epi32(p04, 3), round);
        a1 = a0;
        b0 = _mm_madd_epi16(p26, Pair16(10, 0));
        b1 = _mm_madd_epi16(p26, Pair16(4, 0));
    }
    e[0] = _mm_add_epi32(a0, b0), e[3] = _mm_sub_epi32(a0, b0);
    e[1] = _mm_add_epi32(a1, b1), e[2] = _mm_sub_epi32(a1, b1);
}

// The odd half for output y: T[1][y] in1 + T[3][y] in3 + T[5][y] in5 + T[7][y] in7.
template <int kInputs, int y>
ZVOPIX_INLINE __m128i OddHalf(__m128i p13, __m128i p57) {
    constexpr int16_t k[4][4] = {{10, 9, 6, 2}, {9, -2, -10, -6}, {6, -10, 2, 9}, {2, -6, 9, -10}};
    const __m128i o = _mm_madd_epi16(p13, Pair16(k[y][0], k[y][1]));
    if constexpr (kInputs == 4) return o;
    else return _mm_add_epi32(o, _mm_madd_epi16(p57, Pair16(k[y][2], k[y][3])));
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

// One half of a pass (four lanes) with its outputs packed in pairs: q[y] holds
// output y in its low four lanes and output 7 - y in its high four, each
// sat16(sum_i T[i][y] in[i] + kRound) >> kShift. Packing within the half keeps
// few registers live; the transposes and stores below undo the pairing.
template <int kInputs, int kRound, int kShift, bool kHigh>
ZVOPIX_INLINE void PackedHalf(const __m128i in[8], __m128i q[4]) {
    __m128i p04, p26, p13, p57, e[4];
    Pairs<kInputs, kHigh>(in, p04, p26, p13, p57);
    EvenHalf<kInputs, kRound>(p04, p26, e);
    auto out = [&](int y, __m128i o) {
        q[y] = _mm_srai_epi16(_mm_packs_epi32(_mm_add_epi32(e[y], o), _mm_sub_epi32(e[y], o)), kShift);
    };
    out(0, OddHalf<kInputs, 0>(p13, p57));
    out(1, OddHalf<kInputs, 1>(p13, p57));
    out(2, OddHalf<kInputs, 2>(p13, p57));
    out(3, OddHalf<kInputs, 3>(p13, p57));
}

// Rows 0..3 of a block from the packed outputs of a pass over its columns:
// q[x] holds rows 0..3 of column x low and of column 7 - x high (the
// transpose's first step takes the columns in pairs 0-1, 2-3, 4-5, 6-7).
ZVOPIX_INLINE void RowsFromPackedColumns(const __m128i q[4], __m128i rows[4]) {
    const __m128i c01 = _mm_unpacklo_epi16(q[0], q[1]), c67 = _mm_unpackhi_epi16(q[1], q[0]);
    const __m128i c23 = _mm_unpacklo_epi16(q[2], q[3]), c45 = _mm_unpackhi_epi16(q[3], q[2]);
    const __m128i r01a = _mm_unpacklo_epi32(c01, c23), r23a = _mm_unpackhi_epi32(c01, c23);
    const __m128i r01b = _mm_unpacklo_epi32(c45, c67), r23b = _mm_unpackhi_epi32(c45, c67);
    rows[0] = _mm_unpacklo_epi64(r01a, r01b), rows[1] = _mm_unpackhi_epi64(r01a, r01b);
    rows[2] = _mm_unpacklo_epi64(r23a, r23b), rows[3] = _mm_unpackhi_epi64(r23a, r23b);
}

// The second pass over the rows of H and the store: lo[y] and hi[y] hold
// columns 0..3 and 4..7 of residual rows y (low) and 7 - y (high).
template <int kInputs>
ZVOPIX_INLINE void SecondPassAndStore(int16_t* c, const __m128i h[8]) {
    __m128i lo[4], hi[4];
    PackedHalf<kInputs, 64, 7, false>(h, lo);
    PackedHalf<kInputs, 64, 7, true>(h, hi);
    for (int y = 0; y < 4; ++y) {
        StoreRow(c, y, _mm_unpacklo_epi64(lo[y], hi[y]));
        StoreRow(c, 7 - y, _mm_unpackhi_epi64(lo[y], hi[y]));
    }
}

ZVOPIX_INLINE void TransformFull(int16_t* c, __m128i v[8]) {
    simd::Transpose8x8_16(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    __m128i lo[4], hi[4];
    PackedHalf<8, 4, 3, false>(v, lo);  // rows 0..3 of the columns of H
    PackedHalf<8, 4, 3, true>(v, hi);   // rows 4..7
    RowsFromPackedColumns(lo, v);
    RowsFromPackedColumns(hi, v + 4);
    SecondPassAndStore<8>(c, v);
}

// v[0..3] hold rows 0..3 of the 4x4 corner in their low lanes.
ZVOPIX_INLINE void Transform4x4(int16_t* c, __m128i v[8]) {
    simd::Transpose4x4_16(v[0], v[1], v[2], v[3]);
    __m128i q[4];
    PackedHalf<4, 4, 3, false>(v, q);  // rows 0..3 of the columns of H; rows 4..7 are zero
    RowsFromPackedColumns(q, v);
    SecondPassAndStore<4>(c, v);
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
