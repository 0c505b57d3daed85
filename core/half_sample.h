// Half-sample positions: the one position type of the library, the two
// encodings the exports take, and the row predictors the families share.
//
// A prediction at a half-sample position averages the sample s(x, y) with its
// right neighbour s(x+1, y) (horizontal), the sample one pitch further
// s(x, y+1) (vertical), or all four (both). Its footprint for a w x h block
// starts at s(0, 0) and holds column w only at the horizontal and two-axis
// positions, row h only at the vertical and two-axis positions. Quarter-sample
// families index their tables x + 4 * y (or as the function defines), with a
// comment beside the table.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

// Bit 0: the right neighbour; bit 1: the row below.
enum class HalfSample : int32_t { Full = 0, Horizontal = 1, Vertical = 2, Both = 3 };

constexpr bool HasRight(HalfSample p) { return (static_cast<int32_t>(p) & 1) != 0; }
constexpr bool HasBelow(HalfSample p) { return (static_cast<int32_t>(p) & 2) != 0; }

// The axes argument of the copy and addition exports: bits 0-1 are the
// position in HalfSample order; every other bit is ignored.
ZVOPIX_INLINE int32_t AxesIndex(int32_t axes) { return axes & 3; }

// A HalfSampleCode (0 full, 4 vertical, 8 horizontal, 12 both): bits 2-3 alone,
// in code order, so any code picks one of four slots.
ZVOPIX_INLINE int32_t HalfCodeIndex(int32_t halfCode) { return (halfCode >> 2) & 3; }

// The position at each slot of code order.
inline constexpr HalfSample kHalfCodeOrder[4] = {HalfSample::Full, HalfSample::Vertical, HalfSample::Horizontal,
                                                 HalfSample::Both};

// The position of a HalfSampleCode (bits 2-3).
constexpr HalfSample HalfSampleOfCode(int32_t code) { return kHalfCodeOrder[(code >> 2) & 3]; }

// Whether a HalfSampleCode is exactly one of the four positions (bits 0-1 and
// everything above bit 3 clear), for the exports that reject the others.
ZVOPIX_INLINE bool IsHalfSampleCode(int32_t code) { return (code & ~12) == 0; }

namespace halfsample {

// One row of W bytes (4, 8 or 16) in the low bytes of a register.
template <int W, bool kAligned = false>
ZVOPIX_INLINE __m128i LoadRow(const uint8_t* p) {
    static_assert(W == 4 || W == 8 || W == 16);
    if constexpr (W == 4) return simd::Load4(p);
    else if constexpr (W == 8) return simd::Load8(p);
    else if constexpr (kAligned) return simd::Load16Aligned(p);
    else return simd::Load16(p);
}

template <int W, bool kAligned = false>
ZVOPIX_INLINE void StoreRow(uint8_t* p, __m128i v) {
    static_assert(W == 4 || W == 8 || W == 16);
    if constexpr (W == 4) simd::Store4(p, v);
    else if constexpr (W == 8) simd::Store8(p, v);
    else if constexpr (kAligned) simd::Store16Aligned(p, v);
    else simd::Store16(p, v);
}

// Byte-lane rows (copies, averages, residual additions, block statistics): the
// prediction of a W-wide block at position A with rounding R, one row per call
// of Next(), from the top. Each source row is loaded once; the vertical
// and two-axis forms carry what the previous row contributes. Everything stays
// in byte lanes: pavgb rounds halves up, and the exact forms of the other
// roundings correct its result by the low bits it dropped. The horizontal
// neighbour lies S bytes on: 1, or 2 in rows of byte-interleaved chroma, whose
// footprint is then W + 2 bytes wide.
template <int W, HalfSample A, int R, int S = 1>
class HalfSampleRows {
public:
    static_assert(R == 0 || R == 1);
    static_assert(S == 1 || S == 2);
    static constexpr bool kDown = (static_cast<int32_t>(A) & 2) != 0;

    ZVOPIX_INLINE HalfSampleRows(const uint8_t* src, int32_t pitch) : src_(src), pitch_(pitch) {
        if constexpr (kDown) Start(src_);
    }

    // The prediction of the next row, in the low W bytes.
    template <bool kAlignedLoad = false>
    ZVOPIX_INLINE __m128i Next() {
        const uint8_t* row = src_;
        NextRow(src_, pitch_);
        if constexpr (A == HalfSample::Full) {
            return LoadRow<W, kAlignedLoad>(row);
        } else if constexpr (A == HalfSample::Horizontal) {
            const __m128i a = LoadRow<W>(row), b = LoadRow<W>(row + S);
            return R == 0 ? _mm_avg_epu8(a, b) : simd::AvgDownU8(a, b);
        } else if constexpr (A == HalfSample::Vertical) {
            // Rounding 1 averages the complements: ~pavgb(~a, ~b) = (a+b)>>1.
            __m128i cur = LoadRow<W>(src_);
            if constexpr (R == 1) cur = _mm_xor_si128(cur, _mm_set1_epi8(-1));
            __m128i out = _mm_avg_epu8(prev_, cur);
            if constexpr (R == 1) out = _mm_xor_si128(out, _mm_set1_epi8(-1));
            prev_ = cur;
            return out;
        } else {
            // With P = pavgb(a, b), Q = pavgb(c, d) and the dropped halves
            // E = a^b, F = c^d, pavgb(P, Q) exceeds (a+b+c+d+2)>>2 by
            // (P^Q) & (E|F) and (a+b+c+d+1)>>2 by (P^Q) | (E&F), in bit 0.
            const __m128i c = LoadRow<W>(src_), d = LoadRow<W>(src_ + S);
            const __m128i q = _mm_avg_epu8(c, d), f = _mm_xor_si128(c, d);
            const __m128i avg = _mm_avg_epu8(prev_, q);
            const __m128i pq = _mm_xor_si128(prev_, q);
            const __m128i carry = R == 0 ? _mm_and_si128(pq, _mm_or_si128(dropped_, f))
                                         : _mm_or_si128(pq, _mm_and_si128(dropped_, f));
            prev_ = q;
            dropped_ = f;
            return _mm_sub_epi8(avg, _mm_and_si128(carry, simd::OnesU8()));
        }
    }

private:
    ZVOPIX_INLINE void Start(const uint8_t* row) {
        if constexpr (A == HalfSample::Vertical) {
            prev_ = LoadRow<W>(row);
            if constexpr (R == 1) prev_ = _mm_xor_si128(prev_, _mm_set1_epi8(-1));
        } else {
            const __m128i a = LoadRow<W>(row), b = LoadRow<W>(row + S);
            prev_ = _mm_avg_epu8(a, b);
            dropped_ = _mm_xor_si128(a, b);
        }
    }

    const uint8_t* src_;
    int32_t pitch_;
    __m128i prev_ = _mm_setzero_si128();
    __m128i dropped_ = _mm_setzero_si128();
};

// ---- 16-bit lanes ----

// The W samples of one row as 16-bit lanes: one register for 8 samples (and for
// 4, in its low half), two for 16.
template <int W>
struct Lanes {
    static constexpr int kCount = W == 16 ? 2 : 1;
    __m128i v[kCount];
};

template <int W, class Op>
ZVOPIX_INLINE Lanes<W> Combine(const Lanes<W>& a, const Lanes<W>& b, Op op) {
    Lanes<W> r;
    for (int i = 0; i < Lanes<W>::kCount; ++i) r.v[i] = op(a.v[i], b.v[i]);
    return r;
}

template <int W>
ZVOPIX_INLINE Lanes<W> Add(const Lanes<W>& a, const Lanes<W>& b) {
    return Combine(a, b, [](__m128i x, __m128i y) { return _mm_add_epi16(x, y); });
}

template <int W>
ZVOPIX_INLINE Lanes<W> Sub(const Lanes<W>& a, const Lanes<W>& b) {
    return Combine(a, b, [](__m128i x, __m128i y) { return _mm_sub_epi16(x, y); });
}

// (a + b + 1) >> 1 on unsigned 16-bit lanes, exact (pavgw keeps the carry).
template <int W>
ZVOPIX_INLINE Lanes<W> AverageUp(const Lanes<W>& a, const Lanes<W>& b) {
    return Combine(a, b, [](__m128i x, __m128i y) { return _mm_avg_epu16(x, y); });
}

// (a + offset) mod 2^16, shifted right as unsigned.
template <int Shift, int W>
ZVOPIX_INLINE Lanes<W> AddShift(const Lanes<W>& a, __m128i offset) {
    Lanes<W> r;
    for (int i = 0; i < Lanes<W>::kCount; ++i) r.v[i] = _mm_srli_epi16(_mm_add_epi16(a.v[i], offset), Shift);
    return r;
}

// W bytes at p widened to 16-bit lanes; reads exactly those W bytes.
template <int W, bool Aligned = false>
ZVOPIX_INLINE Lanes<W> LoadWidened(const uint8_t* p) {
    Lanes<W> r;
    if constexpr (W == 16) {
        const __m128i b = Aligned ? simd::Load16Aligned(p) : simd::Load16(p);
        r.v[0] = simd::WidenLo8(b);
        r.v[1] = simd::WidenHi8(b);
    } else if constexpr (W == 8) {
        r.v[0] = simd::WidenLo8(simd::Load8(p));
    } else {
        r.v[0] = simd::WidenLo8(simd::Load4(p));
    }
    return r;
}

// W 16-bit values to p; writes exactly those 2W bytes.
template <int W, bool Aligned>
ZVOPIX_INLINE void Store(int16_t* p, const Lanes<W>& a) {
    if constexpr (W == 4) {
        simd::Store8(p, a.v[0]);
    } else {
        for (int i = 0; i < Lanes<W>::kCount; ++i) {
            if constexpr (Aligned) simd::Store16Aligned(p + 8 * i, a.v[i]);
            else simd::Store16(p + 8 * i, a.v[i]);
        }
    }
}

// 16-bit-lane rows (the residuals against a prediction): the prediction of a
// reference at position P with a run-time rounding t, one row after another
// from the top. The offset 1 - t (2 - t at the two-axis position) is taken
// modulo 2^16 and the sum shifted as an unsigned 16-bit value, so any t acts
// through its low 16 bits alone. It reads columns 0..W-1 of the
// rows it predicts, plus column W at the horizontal and both positions and the
// row below the last predicted row at the vertical and both positions.
template <int W, HalfSample P>
class HalfSampleRowsWide {
    static constexpr bool kRight = HasRight(P);
    static constexpr bool kBelow = HasBelow(P);

public:
    ZVOPIX_INLINE HalfSampleRowsWide(const uint8_t* ref, int32_t pitch, int32_t rounding)
        : ref_(ref), pitch_(pitch),
          offset_(_mm_set1_epi16(static_cast<int16_t>(
              static_cast<uint16_t>((P == HalfSample::Both ? 2u : 1u) - static_cast<uint32_t>(rounding))))) {
        if constexpr (kBelow) above_ = Taps(ref);
    }

    // The prediction of row y; rows are asked for in order, starting at 0.
    ZVOPIX_INLINE Lanes<W> operator()(int32_t y) {
        if constexpr (P == HalfSample::Full) {
            return LoadWidened<W>(Row(ref_, pitch_, y));
        } else if constexpr (!kBelow) {
            return AddShift<1>(Taps(Row(ref_, pitch_, y)), offset_);
        } else {
            const Lanes<W> below = Taps(Row(ref_, pitch_, y + 1));
            const Lanes<W> p = AddShift<kRight ? 2 : 1>(Add(above_, below), offset_);
            above_ = below;
            return p;
        }
    }

private:
    // A row's samples, each added to its right neighbour at the horizontal and
    // both positions.
    static ZVOPIX_INLINE Lanes<W> Taps(const uint8_t* row) {
        if constexpr (kRight) return Add(LoadWidened<W>(row), LoadWidened<W>(row + 1));
        else return LoadWidened<W>(row);
    }

    const uint8_t* ref_;
    int32_t pitch_;
    __m128i offset_;
    Lanes<W> above_{};
};


}  // namespace halfsample

using halfsample::HalfSampleRows;
using halfsample::HalfSampleRowsWide;

}  // namespace zvopix
