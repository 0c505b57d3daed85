// AVS 8x8 intra prediction: the reference arrays gathered into local buffers,
// the [1 2 1] filters, DC and plane in 16-bit lanes, the truncating averages
// as pavgb less the carried-in low bit, and the diagonal modes as 8-byte
// windows of one line of filtered samples.
#include "avs/intra_predict.h"

#include <utility>

#include "core/simd.h"

namespace zvopix {
namespace {

constexpr int32_t kLeftMissing = AvsMissingLeft;
constexpr int32_t kAboveMissing = AvsMissingAbove;

// A reference array in three registers: bytes k of a0, a1 and a2 are A[k],
// A[k+1] and A[k+2] for k = 0..15, so that lane k of the filtered line is F[k+1].
struct RefLine {
    __m128i a0, a1, a2;
};

// From A[1..16] and the corner A[0]; A[17] repeats A[16].
ZVOPIX_INLINE RefLine MakeLine(__m128i a1, int32_t corner) {
    return {_mm_or_si128(_mm_slli_si128(a1, 1), _mm_cvtsi32_si128(corner)), a1,
            _mm_alignr_epi8(_mm_srli_si128(a1, 15), a1, 1)};
}

// T[1..16] above the block: needs the row above; reads the above-right samples
// when the flags leave them, else repeats T[8].
ZVOPIX_INLINE __m128i TopSamples(const uint8_t* above, int32_t flags) {
    const __m128i t = simd::Load8(above);
    const __m128i ext = (flags & AvsMissingAboveRight) ? _mm_shuffle_epi8(t, _mm_set1_epi8(7)) : simd::Load8(above + 8);
    return _mm_unpacklo_epi64(t, ext);
}

// L[1..16] left of the block, likewise with the below-left samples.
ZVOPIX_INLINE __m128i LeftSamples(const uint8_t* block, int32_t step, int32_t flags) {
    const uint8_t* p = block - 1;
    __m128i l = _mm_setzero_si128();
    auto pair = [&]() {
        const int32_t lo = *p;
        p = Row(p, step, 1);
        const int32_t hi = *p;
        p = Row(p, step, 1);
        return lo | (hi << 8);
    };
    l = _mm_insert_epi16(l, pair(), 0);
    l = _mm_insert_epi16(l, pair(), 1);
    l = _mm_insert_epi16(l, pair(), 2);
    l = _mm_insert_epi16(l, pair(), 3);
    if (flags & AvsMissingBelowLeft) return _mm_unpacklo_epi64(l, _mm_shuffle_epi8(l, _mm_set1_epi8(7)));
    l = _mm_insert_epi16(l, pair(), 4);
    l = _mm_insert_epi16(l, pair(), 5);
    l = _mm_insert_epi16(l, pair(), 6);
    l = _mm_insert_epi16(l, pair(), 7);
    return l;
}

// The corner when both sides are present.
ZVOPIX_INLINE int32_t Corner(const uint8_t* block, int32_t step) { return Row(block, step, -1)[-1]; }

// F[1..16] of a reference array, as 16 bytes.
ZVOPIX_INLINE __m128i Filter121(const RefLine& a) {
    const __m128i two = _mm_set1_epi16(2);
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(simd::WidenLo8(a.a0), simd::WidenLo8(a.a2)),
                      _mm_add_epi16(_mm_slli_epi16(simd::WidenLo8(a.a1), 1), two)),
        2);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(simd::WidenHi8(a.a0), simd::WidenHi8(a.a2)),
                      _mm_add_epi16(_mm_slli_epi16(simd::WidenHi8(a.a1), 1), two)),
        2);
    return _mm_packus_epi16(lo, hi);
}

// Byte 0 of a register repeated over its low eight bytes.
ZVOPIX_INLINE int32_t Byte0(__m128i v) { return _mm_cvtsi128_si32(v) & 0xFF; }

ZVOPIX_INLINE void StoreRows(uint8_t* block, int32_t step, __m128i row) {
    for (int y = 0; y < 8; ++y, NextRow(block, step)) simd::Store8(block, row);
}

ZVOPIX_INLINE void Fill128(uint8_t* block, int32_t step) { StoreRows(block, step, _mm_set1_epi8(-128)); }

// Row y is bytes kFirst + kDir * y .. kFirst + kDir * y + 7 of the line.
template <int kFirst, int kDir, int... kY>
ZVOPIX_INLINE void StoreWindows(uint8_t* block, int32_t step, __m128i line, std::integer_sequence<int, kY...>) {
    ((simd::Store8(block, _mm_srli_si128(line, kFirst + kDir * kY)), NextRow(block, step)), ...);
}

// Row y is byte y of the column repeated; with `average`, averaged with the top
// row first.
template <int... kY>
ZVOPIX_INLINE void StoreColumn(uint8_t* block, int32_t step, __m128i column, __m128i top, bool average,
                               std::integer_sequence<int, kY...>) {
    ((simd::Store8(block, average ? simd::AvgDownU8(top, _mm_shuffle_epi8(column, _mm_set1_epi8(kY)))
                                  : _mm_shuffle_epi8(column, _mm_set1_epi8(kY))),
      NextRow(block, step)),
     ...);
}

}  // namespace

void PredictIntraVertical8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags) {
    if (flags & kAboveMissing) return Fill128(block, step);
    StoreRows(block, step, simd::Load8(Row(block, step, -1)));
}

void PredictIntraHorizontal8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags) {
    if (flags & kLeftMissing) return Fill128(block, step);
    for (int y = 0; y < 8; ++y, NextRow(block, step)) simd::Store8(block, _mm_set1_epi8(static_cast<char>(block[-1])));
}

void PredictIntraDC8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags) {
    const uint8_t* above = Row(block, step, -1);
    switch (flags & (kLeftMissing | kAboveMissing)) {
        case kLeftMissing | kAboveMissing:
            return Fill128(block, step);
        case kLeftMissing: {
            const __m128i t = TopSamples(above, flags);
            return StoreRows(block, step, Filter121(MakeLine(t, Byte0(t))));
        }
        case kAboveMissing: {
            const __m128i l = LeftSamples(block, step, flags);
            return StoreColumn(block, step, Filter121(MakeLine(l, Byte0(l))), l, false,
                               std::make_integer_sequence<int, 8>{});
        }
        default: {
            const int32_t corner = Corner(block, step);
            const __m128i ft = Filter121(MakeLine(TopSamples(above, flags), corner));
            const __m128i fl = Filter121(MakeLine(LeftSamples(block, step, flags), corner));
            return StoreColumn(block, step, fl, ft, true, std::make_integer_sequence<int, 8>{});
        }
    }
}

void PredictIntraDownLeft8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags) {
    if (flags & (kLeftMissing | kAboveMissing)) return Fill128(block, step);
    const int32_t corner = Corner(block, step);
    const __m128i ft = Filter121(MakeLine(TopSamples(Row(block, step, -1), flags), corner));
    const __m128i fl = Filter121(MakeLine(LeftSamples(block, step, flags), corner));
    // Byte j holds (FT[j+1] + FL[j+1]) >> 1; sample (x, y) takes index x + y + 2.
    StoreWindows<1, 1>(block, step, simd::AvgDownU8(ft, fl), std::make_integer_sequence<int, 8>{});
}

void PredictIntraDownRight8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags) {
    if (flags & (kLeftMissing | kAboveMissing)) return Fill128(block, step);
    // Only T[0..8] and L[0..8] enter: the extensions are not read.
    const int32_t corner = Corner(block, step);
    const __m128i t = TopSamples(Row(block, step, -1), AvsMissingAboveRight);
    const __m128i l = LeftSamples(block, step, AvsMissingBelowLeft);
    const int32_t fc = (Byte0(l) + 2 * corner + Byte0(t) + 2) >> 2;
    // The line FL[7] .. FL[1], FC, FT[1] .. FT[7]: sample (x, y) takes byte 7 + x - y.
    const __m128i fl = simd::ReverseBytes(Filter121(MakeLine(l, corner)));
    const __m128i line = _mm_or_si128(_mm_or_si128(_mm_srli_si128(fl, 9), _mm_slli_si128(Filter121(MakeLine(t, corner)), 8)),
                                      _mm_slli_si128(_mm_cvtsi32_si128(fc), 7));
    StoreWindows<7, -1>(block, step, line, std::make_integer_sequence<int, 8>{});
}

void PredictIntraPlane8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags) {
    if (flags & (kLeftMissing | kAboveMissing)) return Fill128(block, step);
    const uint8_t* above = Row(block, step, -1);
    const int32_t corner = above[-1];
    auto left = [&](int i) { return i == 0 ? corner : static_cast<int32_t>(Row(block, step, i - 1)[-1]); };
    auto top = [&](int i) { return i == 0 ? corner : static_cast<int32_t>(above[i - 1]); };
    int32_t ih = 0, iv = 0;
    for (int i = 1; i <= 4; ++i) {
        ih += i * (top(4 + i) - top(4 - i));
        iv += i * (left(4 + i) - left(4 - i));
    }
    const int32_t ia = 16 * (top(8) + left(8));
    const int32_t ib = (17 * ih + 16) >> 5, ic = (17 * iv + 16) >> 5;
    // Every partial sum lies within -10840..19016: 16-bit lanes hold it exactly.
    const __m128i vc = _mm_set1_epi16(static_cast<int16_t>(ic));
    __m128i row = _mm_add_epi16(_mm_mullo_epi16(_mm_setr_epi16(-3, -2, -1, 0, 1, 2, 3, 4), _mm_set1_epi16(static_cast<int16_t>(ib))),
                                _mm_set1_epi16(static_cast<int16_t>(ia + 16 - 3 * ic)));
    for (int y = 0; y < 8; ++y, NextRow(block, step)) {
        const __m128i v = _mm_srai_epi16(row, 5);
        simd::Store8(block, _mm_packus_epi16(v, v));
        row = _mm_add_epi16(row, vc);
    }
}

void FillBlock128_8x8_AVS_8u(uint8_t* block, int32_t step, int32_t) { Fill128(block, step); }

}  // namespace zvopix
