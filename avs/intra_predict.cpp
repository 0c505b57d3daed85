// AVS 8x8 intra prediction: the reference arrays gathered into local buffers,
// the [1 2 1] filters, DC and plane in 16-bit lanes, the truncating averages
// as pavgb less the carried-in low bit, and the diagonal modes as 8-byte
// windows of one line of filtered samples.
#include "avs/intra_predict.h"

#include "core/simd.h"

namespace zvopix {
namespace {

constexpr int32_t kLeftMissing = AvsMissingLeft;
constexpr int32_t kAboveMissing = AvsMissingAbove;

// T[0..17] (with room for the 16-byte loads of the filter) above the block.
// Needs the row above; reads the above-right samples when the flags leave them
// and the corner when the left column is present too.
ZVOPIX_INLINE void GatherTop(const uint8_t* block, int32_t step, int32_t flags, uint8_t t[32]) {
    const uint8_t* above = Row(block, step, -1);
    simd::Store8(t + 1, simd::Load8(above));
    if (flags & AvsMissingAboveRight) memset(t + 9, t[8], 9);
    else simd::Store8(t + 9, simd::Load8(above + 8)), t[17] = t[16];
    t[0] = (flags & kLeftMissing) ? t[1] : above[-1];
}

// L[0..17] left of the block, likewise with the below-left samples and the
// corner when the row above is present.
ZVOPIX_INLINE void GatherLeft(const uint8_t* block, int32_t step, int32_t flags, uint8_t l[32]) {
    const uint8_t* p = block - 1;
    for (int y = 1; y <= 8; ++y, p = Row(p, step, 1)) l[y] = *p;
    if (flags & AvsMissingBelowLeft) {
        memset(l + 9, l[8], 9);
    } else {
        for (int y = 9; y <= 16; ++y, p = Row(p, step, 1)) l[y] = *p;
        l[17] = l[16];
    }
    l[0] = (flags & kAboveMissing) ? l[1] : Row(block, step, -1)[-1];
}

// F[1..16] of a reference array, as 16 bytes.
ZVOPIX_INLINE __m128i Filter121(const uint8_t a[32]) {
    const __m128i x = simd::Load16(a), y = simd::Load16(a + 1), z = simd::Load16(a + 2);
    const __m128i two = _mm_set1_epi16(2);
    const __m128i lo = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(simd::WidenLo8(x), simd::WidenLo8(z)),
                      _mm_add_epi16(_mm_slli_epi16(simd::WidenLo8(y), 1), two)),
        2);
    const __m128i hi = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(simd::WidenHi8(x), simd::WidenHi8(z)),
                      _mm_add_epi16(_mm_slli_epi16(simd::WidenHi8(y), 1), two)),
        2);
    return _mm_packus_epi16(lo, hi);
}

ZVOPIX_INLINE void StoreRows(uint8_t* block, int32_t step, __m128i row) {
    for (int y = 0; y < 8; ++y, NextRow(block, step)) simd::Store8(block, row);
}

ZVOPIX_INLINE void Fill128(uint8_t* block, int32_t step) { StoreRows(block, step, _mm_set1_epi8(-128)); }

// Row y is bytes `first - y` .. `first - y + 7` of the line.
ZVOPIX_INLINE void StoreWindows(uint8_t* block, int32_t step, __m128i line, int first, int dir) {
    uint8_t buf[16];
    simd::Store16(buf, line);
    for (int y = 0; y < 8; ++y, NextRow(block, step)) simd::Store8(block, simd::Load8(buf + first + dir * y));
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
    uint8_t t[32], l[32];
    switch (flags & (kLeftMissing | kAboveMissing)) {
        case kLeftMissing | kAboveMissing:
            return Fill128(block, step);
        case kLeftMissing:
            GatherTop(block, step, flags, t);
            return StoreRows(block, step, Filter121(t));
        case kAboveMissing: {
            GatherLeft(block, step, flags, l);
            const __m128i fl = Filter121(l);
            uint8_t f[16];
            simd::Store16(f, fl);
            for (int y = 0; y < 8; ++y, NextRow(block, step)) simd::Store8(block, _mm_set1_epi8(static_cast<char>(f[y])));
            return;
        }
        default: {
            GatherTop(block, step, flags, t);
            GatherLeft(block, step, flags, l);
            const __m128i ft = Filter121(t);
            uint8_t f[16];
            simd::Store16(f, Filter121(l));
            for (int y = 0; y < 8; ++y, NextRow(block, step))
                simd::Store8(block, simd::AvgDownU8(ft, _mm_set1_epi8(static_cast<char>(f[y]))));
            return;
        }
    }
}

void PredictIntraDownLeft8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags) {
    if (flags & (kLeftMissing | kAboveMissing)) return Fill128(block, step);
    uint8_t t[32], l[32];
    GatherTop(block, step, flags, t);
    GatherLeft(block, step, flags, l);
    // Byte j holds (FT[j+1] + FL[j+1]) >> 1; sample (x, y) takes index x + y + 2.
    StoreWindows(block, step, simd::AvgDownU8(Filter121(t), Filter121(l)), 1, 1);
}

void PredictIntraDownRight8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags) {
    if (flags & (kLeftMissing | kAboveMissing)) return Fill128(block, step);
    uint8_t t[32], l[32];
    // Only T[0..8] and L[0..8] enter: the extensions are not read.
    GatherTop(block, step, AvsMissingAboveRight, t);
    GatherLeft(block, step, AvsMissingBelowLeft, l);
    const int32_t fc = (l[1] + 2 * t[0] + t[1] + 2) >> 2;
    // The line FL[7] .. FL[1], FC, FT[1] .. FT[7]: sample (x, y) takes byte 7 + x - y.
    const __m128i fl = simd::ReverseBytes(Filter121(l));
    const __m128i line = _mm_or_si128(_mm_or_si128(_mm_srli_si128(fl, 9), _mm_slli_si128(Filter121(t), 8)),
                                      _mm_slli_si128(_mm_cvtsi32_si128(fc), 7));
    StoreWindows(block, step, line, 7, -1);
}

void PredictIntraPlane8x8_AVS_8u(uint8_t* block, int32_t step, int32_t flags) {
    if (flags & (kLeftMissing | kAboveMissing)) return Fill128(block, step);
    uint8_t t[32], l[32];
    GatherTop(block, step, AvsMissingAboveRight, t);
    GatherLeft(block, step, AvsMissingBelowLeft, l);
    int32_t ih = 0, iv = 0;
    for (int i = 1; i <= 4; ++i) {
        ih += i * (t[4 + i] - t[4 - i]);
        iv += i * (l[4 + i] - l[4 - i]);
    }
    const int32_t ia = 16 * (t[8] + l[8]);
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
