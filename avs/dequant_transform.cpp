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
// Each transform pass multiplies pairs of its inputs with pmaddwd, four lanes
// (one half of the block) at a time: the even half of T folded into two
// butterflies, the odd half into pairs of pmaddwd. The sums with their rounding
// term are saturated by packssdw and then shifted by psraw. The first pass's
// pairs come from shuffled coefficient rows gathered by 32-bit transposes, so
// that its lanes are rows and its outputs columns of H; the second pass's pairs
// come from those outputs the same way, so its outputs are residual rows. Each
// half pass packs its outputs y and 7 - y together, which keeps few registers
// live on 32-bit builds.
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

// The four input pairs of one half of a pass (four lanes), each lane a pair of
// 16-bit inputs: even0 (in0, in4), even1 (in2, in6), and the odd inputs as
// (in1, in3), (in5, in7) or as (in1, in5), (in3, in7).
struct PassPairs {
    __m128i even0, even1, odd0, odd1;
};

enum class OddPairing { k13_57, k15_37 };

// The even half: e[y] = T[0][y] in0 + T[2][y] in2 + T[4][y] in4 + T[6][y] in6
// + kRound, in 32-bit lanes. kInputs 4: in4..in7 are zero.
template <int kInputs, int kRound>
ZVOPIX_INLINE void EvenHalf(const PassPairs& p, __m128i e[4]) {
    const __m128i round = _mm_set1_epi32(kRound);
    const __m128i a0 = _mm_add_epi32(_mm_madd_epi16(p.even0, Pair16(8, 8)), round);
    const __m128i a1 = kInputs == 4 ? a0 : _mm_add_epi32(_mm_madd_epi16(p.even0, Pair16(8, -8)), round);
    const __m128i b0 = _mm_madd_epi16(p.even1, Pair16(10, 4));
    const __m128i b1 = _mm_madd_epi16(p.even1, Pair16(4, -10));
    e[0] = _mm_add_epi32(a0, b0), e[3] = _mm_sub_epi32(a0, b0);
    e[1] = _mm_add_epi32(a1, b1), e[2] = _mm_sub_epi32(a1, b1);
}

// The odd half for output y: T[1][y] in1 + T[3][y] in3 + T[5][y] in5 + T[7][y] in7.
template <int kInputs, OddPairing kPairing, int y>
ZVOPIX_INLINE __m128i OddHalf(const PassPairs& p) {
    constexpr int16_t k[4][4] = {{10, 9, 6, 2}, {9, -2, -10, -6}, {6, -10, 2, 9}, {2, -6, 9, -10}};
    if constexpr (kPairing == OddPairing::k15_37) {
        return _mm_add_epi32(_mm_madd_epi16(p.odd0, Pair16(k[y][0], k[y][2])),
                             _mm_madd_epi16(p.odd1, Pair16(k[y][1], k[y][3])));
    } else {
        const __m128i o = _mm_madd_epi16(p.odd0, Pair16(k[y][0], k[y][1]));
        if constexpr (kInputs == 4) return o;
        else return _mm_add_epi32(o, _mm_madd_epi16(p.odd1, Pair16(k[y][2], k[y][3])));
    }
}

// One half of a pass with its outputs packed in pairs: q[y] holds output y in
// its low four lanes and output 7 - y in its high four, each sat16(sum + kRound)
// >> kShift. Packing within the half keeps few registers live; the pairing is
// undone where the lanes are regrouped for the next pass and by the stores.
template <int kInputs, OddPairing kPairing, int kRound, int kShift>
ZVOPIX_INLINE void PackedHalf(const PassPairs& p, __m128i q[4]) {
    __m128i e[4];
    EvenHalf<kInputs, kRound>(p, e);
    auto out = [&](int y, __m128i o) {
        q[y] = _mm_srai_epi16(_mm_packs_epi32(_mm_add_epi32(e[y], o), _mm_sub_epi32(e[y], o)), kShift);
    };
    out(0, OddHalf<kInputs, kPairing, 0>(p));
    out(1, OddHalf<kInputs, kPairing, 1>(p));
    out(2, OddHalf<kInputs, kPairing, 2>(p));
    out(3, OddHalf<kInputs, kPairing, 3>(p));
}

// Transpose of four rows of four 32-bit lanes.
ZVOPIX_INLINE PassPairs Transpose4x4_32(__m128i a0, __m128i a1, __m128i a2, __m128i a3) {
    const __m128i t0 = _mm_unpacklo_epi32(a0, a1), t1 = _mm_unpackhi_epi32(a0, a1);
    const __m128i t2 = _mm_unpacklo_epi32(a2, a3), t3 = _mm_unpackhi_epi32(a2, a3);
    return {_mm_unpacklo_epi64(t0, t2), _mm_unpackhi_epi64(t0, t2), _mm_unpacklo_epi64(t1, t3),
            _mm_unpackhi_epi64(t1, t3)};
}

// The first pass's pairs from four coefficient rows: each row's values reordered
// to the pairs (0, 4), (2, 6), (1, 3), (5, 7), then the pairs of the four rows
// gathered into one register each.
ZVOPIX_INLINE PassPairs FirstPassPairs(const __m128i rows[4]) {
    const __m128i order = _mm_setr_epi8(0, 1, 8, 9, 4, 5, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
    return Transpose4x4_32(_mm_shuffle_epi8(rows[0], order), _mm_shuffle_epi8(rows[1], order),
                           _mm_shuffle_epi8(rows[2], order), _mm_shuffle_epi8(rows[3], order));
}

// The second pass's pairs from the first pass's outputs: lo[x] holds rows 0..3
// of column x of H (low lanes) and of column 7 - x (high lanes), hi[x] rows
// 4..7. Interleaving them pairs rows (0, 4), (1, 5), (2, 6), (3, 7) of a
// column; the transposes gather columns 0..3 and 4..7.
ZVOPIX_INLINE void SecondPassPairs(const __m128i lo[4], const __m128i hi[4], PassPairs& left, PassPairs& right) {
    __m128i u[4], w[4];
    for (int x = 0; x < 4; ++x) u[x] = _mm_unpacklo_epi16(lo[x], hi[x]), w[x] = _mm_unpackhi_epi16(lo[x], hi[x]);
    const PassPairs l = Transpose4x4_32(u[0], u[1], u[2], u[3]);  // (0,4) (1,5) (2,6) (3,7)
    const PassPairs r = Transpose4x4_32(w[3], w[2], w[1], w[0]);
    left = {l.even0, l.odd0, l.even1, l.odd1};
    right = {r.even0, r.odd0, r.even1, r.odd1};
}

// The second pass and the store: lo[y] and hi[y] hold columns 0..3 and 4..7 of
// residual rows y (low lanes) and 7 - y (high lanes).
template <int kInputs>
ZVOPIX_INLINE void SecondPassAndStore(int16_t* c, const __m128i h0[4], const __m128i h1[4]) {
    PassPairs left, right;
    SecondPassPairs(h0, h1, left, right);
    __m128i lo[4], hi[4];
    PackedHalf<kInputs, OddPairing::k15_37, 64, 7>(left, lo);
    PackedHalf<kInputs, OddPairing::k15_37, 64, 7>(right, hi);
    for (int y = 0; y < 4; ++y) {
        StoreRow(c, y, _mm_unpacklo_epi64(lo[y], hi[y]));
        StoreRow(c, 7 - y, _mm_unpackhi_epi64(lo[y], hi[y]));
    }
}

// v holds the eight dequantised rows.
ZVOPIX_INLINE void TransformFull(int16_t* c, const __m128i v[8]) {
    __m128i lo[4], hi[4];
    PackedHalf<8, OddPairing::k13_57, 4, 3>(FirstPassPairs(v), lo);      // rows 0..3 of the columns of H
    PackedHalf<8, OddPairing::k13_57, 4, 3>(FirstPassPairs(v + 4), hi);  // rows 4..7
    SecondPassAndStore<8>(c, lo, hi);
}

// v[0..3] hold rows 0..3 of the 4x4 corner in their low lanes, zero above.
ZVOPIX_INLINE void Transform4x4(int16_t* c, const __m128i v[8]) {
    __m128i lo[4];
    PackedHalf<4, OddPairing::k13_57, 4, 3>(FirstPassPairs(v), lo);  // rows 4..7 of H are zero
    const __m128i zero = _mm_setzero_si128();
    const __m128i hi[4] = {zero, zero, zero, zero};
    SecondPassAndStore<4>(c, lo, hi);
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
