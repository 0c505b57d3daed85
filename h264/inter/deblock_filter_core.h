// The H.264 loop filter of one edge: the sample decision, the normal filter
// (bS 1..3) and the strong filter (bS 4), for luma and for chroma lines.
//
// Two forms of the same arithmetic:
// - per line, templated over the sample type (8-bit and 16-bit samples), with
//   the line given as the address of q0 and the step from one sample of the
//   line to the next (1 across a vertical edge, the pitch across a horizontal
//   one);
// - for 8-bit samples, sixteen lines at once in byte lanes, each lane with its
//   own alpha, beta, bS, tc0 and choice of the strong filter, on registers that
//   hold one sample position (p2 .. q2) of every line.
// Both form tc in the sample type's width (tc0 + 1 of 255 gives 0 for 8-bit
// samples) and, for 8-bit samples, stop the positive correction of p0 and q0 at
// 94; neither matters for the standard's tc0 of 0..25.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix::deblock {

// ---- per line ----

template <class T>
struct Line {
    T* q;
    ptrdiff_t step;
    ZVOPIX_INLINE T& p(int i) const { return q[-(i + 1) * step]; }
    ZVOPIX_INLINE T& qs(int i) const { return q[i * step]; }
};

ZVOPIX_INLINE int32_t Abs(int32_t v) { return v < 0 ? -v : v; }

// |p0 - q0| < alpha, |p1 - p0| < beta and |q1 - q0| < beta.
template <class T>
ZVOPIX_INLINE bool LinePasses(const Line<T>& l, int32_t alpha, int32_t beta) {
    const int32_t p0 = l.p(0), q0 = l.qs(0);
    return Abs(p0 - q0) < alpha && Abs(l.p(1) - p0) < beta && Abs(l.qs(1) - q0) < beta;
}

// The correction of p0 and q0 of the normal filters, clipped to -tc..tc (and
// to 94 above for 8-bit samples).
template <class T>
ZVOPIX_INLINE int32_t NormalDelta(int32_t p1, int32_t p0, int32_t q0, int32_t q1, int32_t tc) {
    const int32_t hi = sizeof(T) == 1 && tc > 94 ? 94 : tc;
    return Clip3(-tc, hi, ((q0 - p0) * 4 + (p1 - q1) + 4) >> 3);
}

template <class T>
ZVOPIX_INLINE void StoreP0Q0(const Line<T>& l, int32_t p0, int32_t q0, int32_t delta, int32_t maxValue) {
    l.p(0) = static_cast<T>(Clip3(0, maxValue, p0 + delta));
    l.qs(0) = static_cast<T>(Clip3(0, maxValue, q0 - delta));
}

template <class T>
inline constexpr int32_t kTcMask = sizeof(T) == 1 ? 0xFF : 0xFFFF;

// Luma normal filter of a passing line.
template <class T>
ZVOPIX_INLINE void FilterLumaNormalLine(const Line<T>& l, int32_t tc0, int32_t beta, int32_t maxValue) {
    const int32_t p2 = l.p(2), p1 = l.p(1), p0 = l.p(0), q0 = l.qs(0), q1 = l.qs(1), q2 = l.qs(2);
    const int32_t ap = Abs(p2 - p0) < beta, aq = Abs(q2 - q0) < beta;
    const int32_t tc = (tc0 + ap + aq) & kTcMask<T>;
    StoreP0Q0(l, p0, q0, NormalDelta<T>(p1, p0, q0, q1, tc), maxValue);
    const int32_t avg = (p0 + q0 + 1) >> 1;
    if (ap) l.p(1) = static_cast<T>(p1 + Clip3(-tc0, tc0, (p2 + avg - 2 * p1) >> 1));
    if (aq) l.qs(1) = static_cast<T>(q1 + Clip3(-tc0, tc0, (q2 + avg - 2 * q1) >> 1));
}

// Luma strong filter of a passing line.
template <class T>
ZVOPIX_INLINE void FilterLumaStrongLine(const Line<T>& l, int32_t alpha, int32_t beta) {
    const int32_t p3 = l.p(3), p2 = l.p(2), p1 = l.p(1), p0 = l.p(0);
    const int32_t q0 = l.qs(0), q1 = l.qs(1), q2 = l.qs(2), q3 = l.qs(3);
    const bool s = Abs(p0 - q0) < (alpha >> 2) + 2;
    if (s && Abs(p2 - p0) < beta) {
        l.p(0) = static_cast<T>((p2 + 2 * p1 + 2 * p0 + 2 * q0 + q1 + 4) >> 3);
        l.p(1) = static_cast<T>((p2 + p1 + p0 + q0 + 2) >> 2);
        l.p(2) = static_cast<T>((2 * p3 + 3 * p2 + p1 + p0 + q0 + 4) >> 3);
    } else {
        l.p(0) = static_cast<T>((2 * p1 + p0 + q1 + 2) >> 2);
    }
    if (s && Abs(q2 - q0) < beta) {
        l.qs(0) = static_cast<T>((p1 + 2 * p0 + 2 * q0 + 2 * q1 + q2 + 4) >> 3);
        l.qs(1) = static_cast<T>((p0 + q0 + q1 + q2 + 2) >> 2);
        l.qs(2) = static_cast<T>((2 * q3 + 3 * q2 + q1 + q0 + p0 + 4) >> 3);
    } else {
        l.qs(0) = static_cast<T>((2 * q1 + q0 + p1 + 2) >> 2);
    }
}

// Chroma normal filter (tc = tc0 + 1) of a passing line.
template <class T>
ZVOPIX_INLINE void FilterChromaNormalLine(const Line<T>& l, int32_t tc0, int32_t maxValue) {
    const int32_t p1 = l.p(1), p0 = l.p(0), q0 = l.qs(0), q1 = l.qs(1);
    StoreP0Q0(l, p0, q0, NormalDelta<T>(p1, p0, q0, q1, (tc0 + 1) & kTcMask<T>), maxValue);
}

// Chroma strong filter of a passing line.
template <class T>
ZVOPIX_INLINE void FilterChromaStrongLine(const Line<T>& l) {
    const int32_t p1 = l.p(1), p0 = l.p(0), q0 = l.qs(0), q1 = l.qs(1);
    l.p(0) = static_cast<T>((2 * p1 + p0 + q1 + 2) >> 2);
    l.qs(0) = static_cast<T>((2 * q1 + q0 + p1 + 2) >> 2);
}

// One line with its own bS (0 nothing, 4 strong when `strongAllowed`, else the
// normal filter with tc0), after the sample decision.
template <class T>
ZVOPIX_INLINE void FilterLumaLine(const Line<T>& l, int32_t bs, bool strong, int32_t tc0, int32_t alpha, int32_t beta,
                                  int32_t maxValue) {
    if (bs == 0 || !LinePasses(l, alpha, beta)) return;
    if (strong) FilterLumaStrongLine(l, alpha, beta);
    else FilterLumaNormalLine(l, tc0, beta, maxValue);
}

template <class T>
ZVOPIX_INLINE void FilterChromaLine(const Line<T>& l, int32_t bs, bool strong, int32_t tc0, int32_t alpha,
                                    int32_t beta, int32_t maxValue) {
    if (bs == 0 || !LinePasses(l, alpha, beta)) return;
    if (strong) FilterChromaStrongLine(l);
    else FilterChromaNormalLine(l, tc0, maxValue);
}

// ---- sixteen 8-bit lines in byte lanes ----

// The operands of one edge's lanes.
struct EdgeLanes {
    __m128i alpha, beta;  // thresholds
    __m128i bs;           // boundary strength, 0 lanes are not filtered
    __m128i tc0;
    __m128i strong;       // 0xFF where a passing line takes the strong filter
};

ZVOPIX_INLINE __m128i AbsDiffU8(__m128i a, __m128i b) {
    return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
}

// 0xFF where |a - b| < t.
ZVOPIX_INLINE __m128i BelowMask(__m128i a, __m128i b, __m128i t) {
    return _mm_xor_si128(_mm_cmpeq_epi8(_mm_subs_epu8(t, AbsDiffU8(a, b)), _mm_setzero_si128()),
                         _mm_set1_epi8(-1));
}

// 0xFF where the line has a non-zero bS and passes the sample decision.
ZVOPIX_INLINE __m128i PassMask(__m128i p1, __m128i p0, __m128i q0, __m128i q1, const EdgeLanes& e) {
    const __m128i m0 = _mm_min_epu8(_mm_subs_epu8(e.alpha, AbsDiffU8(p0, q0)), _mm_subs_epu8(e.beta, AbsDiffU8(p1, p0)));
    const __m128i m1 = _mm_min_epu8(_mm_subs_epu8(e.beta, AbsDiffU8(q1, q0)), e.bs);
    return _mm_xor_si128(_mm_cmpeq_epi8(_mm_min_epu8(m0, m1), _mm_setzero_si128()), _mm_set1_epi8(-1));
}

ZVOPIX_INLINE __m128i Blend(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// p0 += d, q0 -= d with d = clip(((q0 - p0) * 4 + (p1 - q1) + 4) >> 3, -tc, tc)
// in byte lanes: the sum rides at an offset of 161 in saturating bytes, exact
// for every input up to a positive d of 94.
ZVOPIX_INLINE void NormalP0Q0(__m128i p1, __m128i& p0, __m128i& q0, __m128i q1, __m128i tc) {
    const __m128i ones = _mm_set1_epi8(-1);
    __m128i t1 = _mm_avg_epu8(p1, _mm_xor_si128(q1, ones));
    t1 = _mm_avg_epu8(t1, _mm_set1_epi8(3));
    const __m128i t2 = _mm_avg_epu8(_mm_xor_si128(p0, ones), q0);
    t1 = _mm_avg_epu8(t1, _mm_and_si128(_mm_xor_si128(p0, q0), _mm_set1_epi8(1)));
    const __m128i t = _mm_adds_epu8(t1, t2);
    const __m128i bias = _mm_set1_epi8(static_cast<char>(161));
    const __m128i up = _mm_min_epu8(_mm_subs_epu8(t, bias), tc);
    const __m128i down = _mm_min_epu8(_mm_subs_epu8(bias, t), tc);
    p0 = _mm_adds_epu8(_mm_subs_epu8(p0, down), up);
    q0 = _mm_adds_epu8(_mm_subs_epu8(q0, up), down);
}

// (p1 + ((p0 + q1) >> 1) + 1) >> 1 = (2 p1 + p0 + q1 + 2) >> 2.
ZVOPIX_INLINE __m128i ChromaStrongP0(__m128i p1, __m128i p0, __m128i q1) {
    const __m128i half = _mm_sub_epi8(_mm_avg_epu8(p0, q1), _mm_and_si128(_mm_xor_si128(p0, q1), _mm_set1_epi8(1)));
    return _mm_avg_epu8(p1, half);
}

// clip((p2 + ((p0 + q0 + 1) >> 1)) >> 1, p1 - tc0, p1 + tc0): p1 + the luma
// correction; tc0 0 leaves p1.
ZVOPIX_INLINE __m128i LumaP1(__m128i p2, __m128i p1, __m128i avgP0Q0, __m128i tc0) {
    const __m128i v = _mm_sub_epi8(_mm_avg_epu8(p2, avgP0Q0), _mm_and_si128(_mm_xor_si128(p2, avgP0Q0), _mm_set1_epi8(1)));
    return _mm_min_epu8(_mm_max_epu8(v, _mm_subs_epu8(p1, tc0)), _mm_adds_epu8(p1, tc0));
}

// Chroma lines: p0 and q0 replaced.
ZVOPIX_INLINE void FilterChromaLanes(__m128i p1, __m128i& p0, __m128i& q0, __m128i q1, const EdgeLanes& e) {
    const __m128i pass = PassMask(p1, p0, q0, q1, e);
    const __m128i tc = _mm_andnot_si128(e.strong, _mm_and_si128(pass, _mm_add_epi8(e.tc0, _mm_set1_epi8(1))));
    const __m128i sp0 = ChromaStrongP0(p1, p0, q1), sq0 = ChromaStrongP0(q1, q0, p1);
    NormalP0Q0(p1, p0, q0, q1, tc);
    const __m128i strong = _mm_and_si128(e.strong, pass);
    p0 = Blend(strong, sp0, p0);
    q0 = Blend(strong, sq0, q0);
}

// The luma strong filter of the near side in 16-bit lanes: p0', p1', p2' of
// the filter with ap and s, from one half of the byte lanes widened.
struct StrongSide {
    __m128i p0, p1, p2;
};
ZVOPIX_INLINE StrongSide LumaStrong16(__m128i p3, __m128i p2, __m128i p1, __m128i p0, __m128i q0, __m128i q1) {
    const __m128i s = _mm_add_epi16(_mm_add_epi16(p1, p0), q0);
    const __m128i two = _mm_set1_epi16(2), four = _mm_set1_epi16(4);
    const __m128i sp1 = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(p2, s), two), 2);
    const __m128i sp0 = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(p2, _mm_add_epi16(s, s)), _mm_add_epi16(q1, four)), 3);
    const __m128i p3x2 = _mm_add_epi16(p3, p3);
    const __m128i sp2 = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(p3x2, _mm_add_epi16(p2, _mm_add_epi16(p2, p2))), _mm_add_epi16(s, four)), 3);
    return {sp0, sp1, sp2};
}

// The strong filter's p0, p1, p2 of all sixteen lanes, packed back to bytes.
ZVOPIX_INLINE StrongSide LumaStrongBytes(__m128i p3, __m128i p2, __m128i p1, __m128i p0, __m128i q0, __m128i q1) {
    const StrongSide lo = LumaStrong16(simd::WidenLo8(p3), simd::WidenLo8(p2), simd::WidenLo8(p1), simd::WidenLo8(p0),
                                       simd::WidenLo8(q0), simd::WidenLo8(q1));
    const StrongSide hi = LumaStrong16(simd::WidenHi8(p3), simd::WidenHi8(p2), simd::WidenHi8(p1), simd::WidenHi8(p0),
                                       simd::WidenHi8(q0), simd::WidenHi8(q1));
    return {_mm_packus_epi16(lo.p0, hi.p0), _mm_packus_epi16(lo.p1, hi.p1), _mm_packus_epi16(lo.p2, hi.p2)};
}

// One luma edge of sixteen lines whose eight samples p3 .. q3 lie in rows
// q0Row - 4 * step .. q0Row + 3 * step (16 bytes each). Writes back p1 .. q1,
// and p2 and q2 where a lane takes the strong filter.
ZVOPIX_INLINE void FilterLumaEdgeRows(uint8_t* q0Row, ptrdiff_t step, const EdgeLanes& e, bool anyStrong) {
    const __m128i p2 = simd::Load16(q0Row - 3 * step), p1 = simd::Load16(q0Row - 2 * step);
    __m128i p0 = simd::Load16(q0Row - step), q0 = simd::Load16(q0Row);
    const __m128i q1 = simd::Load16(q0Row + step), q2 = simd::Load16(q0Row + 2 * step);
    const __m128i pass = PassMask(p1, p0, q0, q1, e);
    const __m128i ap = BelowMask(p2, p0, e.beta), aq = BelowMask(q2, q0, e.beta);
    const __m128i normal = _mm_andnot_si128(e.strong, pass);
    const __m128i tc0 = _mm_and_si128(e.tc0, normal);
    const __m128i apN = _mm_and_si128(ap, normal), aqN = _mm_and_si128(aq, normal);
    const __m128i tc = _mm_sub_epi8(_mm_sub_epi8(tc0, apN), aqN);
    const __m128i avg = _mm_avg_epu8(p0, q0);
    const __m128i p1n = LumaP1(p2, p1, avg, _mm_and_si128(tc0, apN));
    const __m128i q1n = LumaP1(q2, q1, avg, _mm_and_si128(tc0, aqN));
    if (!anyStrong) {
        NormalP0Q0(p1, p0, q0, q1, tc);
        simd::Store16(q0Row - 2 * step, p1n);
        simd::Store16(q0Row - step, p0);
        simd::Store16(q0Row, q0);
        simd::Store16(q0Row + step, q1n);
        return;
    }
    const __m128i p3 = simd::Load16(q0Row - 4 * step), q3 = simd::Load16(q0Row + 3 * step);
    const __m128i strong = _mm_and_si128(e.strong, pass);
    const __m128i s = BelowMask(p0, q0, _mm_add_epi8(_mm_srli_epi16(_mm_and_si128(e.alpha, _mm_set1_epi8(-4)), 2),
                                                      _mm_set1_epi8(2)));
    const __m128i fullP = _mm_and_si128(strong, _mm_and_si128(s, ap));
    const __m128i fullQ = _mm_and_si128(strong, _mm_and_si128(s, aq));
    const StrongSide sp = LumaStrongBytes(p3, p2, p1, p0, q0, q1);
    const StrongSide sq = LumaStrongBytes(q3, q2, q1, q0, p0, p1);
    const __m128i wp0 = ChromaStrongP0(p1, p0, q1), wq0 = ChromaStrongP0(q1, q0, p1);
    const __m128i p0s = Blend(fullP, sp.p0, wp0), q0s = Blend(fullQ, sq.p0, wq0);
    NormalP0Q0(p1, p0, q0, q1, tc);
    simd::Store16(q0Row - 3 * step, Blend(fullP, sp.p2, p2));
    simd::Store16(q0Row - 2 * step, Blend(fullP, sp.p1, p1n));
    simd::Store16(q0Row - step, Blend(strong, p0s, p0));
    simd::Store16(q0Row, Blend(strong, q0s, q0));
    simd::Store16(q0Row + step, Blend(fullQ, sq.p1, q1n));
    simd::Store16(q0Row + 2 * step, Blend(fullQ, sq.p2, q2));
}

// Each of the four bytes at p repeated four times: lanes 4s .. 4s + 3 take byte s.
ZVOPIX_INLINE __m128i SegmentLanes(const uint8_t* p) {
    return _mm_shuffle_epi8(simd::Load4(p), _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3));
}

// Transpose of a 16 x 16 block of bytes in place: four rounds of the same
// perfect shuffle.
ZVOPIX_INLINE void Transpose16x16(__m128i r[16]) {
    for (int round = 0; round < 4; ++round) {
        __m128i t[16];
        for (int i = 0; i < 8; ++i) {
            t[2 * i] = _mm_unpacklo_epi8(r[i], r[i + 8]);
            t[2 * i + 1] = _mm_unpackhi_epi8(r[i], r[i + 8]);
        }
        for (int i = 0; i < 16; ++i) r[i] = t[i];
    }
}

}  // namespace zvopix::deblock
