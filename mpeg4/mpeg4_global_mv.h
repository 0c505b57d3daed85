// The global motion vector of a GMC macroblock: the average displacement of
// its 256 luma samples under the record's mapping, in the vector's unit.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"
#include "mpeg4/mpeg4_warp_record.h"

namespace zvopix {

namespace globalmv {

// The low 16 bits of v as a signed value, clipped to the record's range.
ZVOPIX_INLINE int16_t ClipComponent(int32_t v, const SpriteWarpRecord& r) {
    if (v < r.mvMin) return static_cast<int16_t>(r.mvMin);
    return static_cast<int16_t>(v < r.mvMax ? v : r.mvMax);
}

// The sum over the 16x16 block of (coefficient along x) (xOffset + bx) +
// (along y) (yOffset + by) + half, each shifted right by `shift` (counts above
// 31 act as 31), in 32-bit wrapping arithmetic, four samples at a time from
// the record's group steps (`lanes`: 0, 1, 2, 3 times the coefficient along x;
// `group`: four times it).
ZVOPIX_INLINE int32_t SumShifted(const int32_t* lanes, const int32_t* group, int32_t alongX, int32_t alongY,
                                 int32_t xOffset, int32_t yOffset, int32_t half, int32_t shift) {
    const __m128i count = _mm_cvtsi32_si128(shift < 0 ? 0 : (shift > 31 ? 31 : shift));
    const __m128i step = simd::Load16(group);
    __m128i row = _mm_add_epi32(simd::Load16(lanes),
                                _mm_set1_epi32(AddWrap(AddWrap(MulWrap(alongX, xOffset), MulWrap(alongY, yOffset)), half)));
    const __m128i rowStep = _mm_set1_epi32(alongY);
    __m128i sum = _mm_setzero_si128();
    for (int by = 0; by < 16; ++by, row = _mm_add_epi32(row, rowStep)) {
        __m128i v = row;
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g, v = _mm_add_epi32(v, step)) sum = _mm_add_epi32(sum, _mm_sra_epi32(v, count));
    }
    return simd::HorizontalSum32(sum);
}

// (S - (S < 0) + 2^(k-1)) >> k in 32-bit wrapping arithmetic.
ZVOPIX_INLINE int32_t RoundAverage(int32_t s, int32_t k) {
    return AddWrap(AddWrap(s, s < 0 ? -1 : 0), 1 << (k - 1)) >> k;
}

}  // namespace globalmv

// (xOffset, yOffset, mv, record): the vector of the macroblock at (xOffset,
// yOffset); a 4-point record (static sprite) gives (0, 0).
inline StatusCode CalcGlobalMV_MPEG4(int32_t xOffset, int32_t yOffset, MotionVector16* mv,
                                     const SpriteWarpRecord& r) {
    using namespace globalmv;
    int16_t vx = 0, vy = 0;
    if (r.numPoints == 1) {
        const int32_t q = r.quarterSample;
        vx = ClipComponent(static_cast<int16_t>(r.x0 >> (3 - q)), r);
        vy = ClipComponent(static_cast<int16_t>(r.y0 >> (3 - q)), r);
    } else if (r.numPoints == 2 || r.numPoints == 3) {
        const int32_t rho = 3 - r.accuracy, s = 2 << r.accuracy, k = r.accuracy + 8 - r.quarterSample;
        const int32_t base = AddWrap(MulWrap(256, AddWrap(r.x0 >> rho, -MulWrap(s, xOffset))), -(1920 * s));
        const int32_t baseY = AddWrap(MulWrap(256, AddWrap(r.y0 >> rho, -MulWrap(s, yOffset))), -(1920 * s));
        const int32_t sx = AddWrap(base, SumShifted(r.groupSteps + 16, r.groupSteps + 8, r.dFdx, r.dFdy, xOffset,
                                                    yOffset, r.roundingHalf, r.shift));
        const int32_t sy = AddWrap(baseY, SumShifted(r.groupSteps + 20, r.groupSteps + 12, r.dGdx, r.dGdy, xOffset,
                                                     yOffset, r.roundingHalf, r.shift));
        vx = ClipComponent(RoundAverage(sx, k), r);
        vy = ClipComponent(RoundAverage(sy, k), r);
    }
    mv->dx = vx;
    mv->dy = vy;
    return StatusOk;
}

}  // namespace zvopix
