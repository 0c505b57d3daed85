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
//   hold one sample position (p2 .. q2) of every line;
// - for 16-bit samples, eight lines at once in word lanes, exact for every
//   sample value, threshold and tc0 (see the section below).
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

// A correction of 0 writes nothing, so p0 and q0 keep their values even when
// they lie above maxValue.
template <class T>
ZVOPIX_INLINE void StoreP0Q0(const Line<T>& l, int32_t p0, int32_t q0, int32_t delta, int32_t maxValue) {
    if (delta == 0) return;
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

// ---- eight 16-bit lines in word lanes ----
//
// Every sum that could leave 16 bits is formed as nested averages (the normal
// filters) or in 32-bit lanes of biased samples (the luma strong filter), so
// the results equal the per-line form above for any sample, alpha, beta and
// tc0, bit depth 16 and samples above the clip bound included.

// The operands of one edge's word lanes.
struct EdgeLanes16 {
    __m128i alpha;   // 0 in lanes whose bS is 0: no such line passes
    __m128i beta;
    __m128i tc0;
    __m128i strong;  // 0xFFFF where a passing line takes the strong filter
};

ZVOPIX_INLINE __m128i AllOnes() {
    const __m128i z = _mm_setzero_si128();
    return _mm_cmpeq_epi16(z, z);
}

ZVOPIX_INLINE __m128i AbsDiffU16(__m128i a, __m128i b) {
    return _mm_or_si128(_mm_subs_epu16(a, b), _mm_subs_epu16(b, a));
}

// 0xFFFF where |a - b| >= t (unsigned).
ZVOPIX_INLINE __m128i NotBelow16(__m128i a, __m128i b, __m128i t) {
    return _mm_cmpeq_epi16(_mm_subs_epu16(t, AbsDiffU16(a, b)), _mm_setzero_si128());
}

// Unsigned word maximum and minimum (no pmaxuw / pminuw before SSE4.1).
ZVOPIX_INLINE __m128i MaxU16(__m128i a, __m128i b) { return _mm_adds_epu16(_mm_subs_epu16(a, b), b); }
ZVOPIX_INLINE __m128i MinU16(__m128i a, __m128i b) { return _mm_sub_epi16(a, _mm_subs_epu16(a, b)); }

// floor((a + b) / 2).
ZVOPIX_INLINE __m128i AvgDownU16(__m128i a, __m128i b) {
    return _mm_sub_epi16(_mm_avg_epu16(a, b), _mm_and_si128(_mm_xor_si128(a, b), _mm_srli_epi16(AllOnes(), 15)));
}

// 0xFFFF where the line passes the sample decision (alpha is 0 where bS is 0).
ZVOPIX_INLINE __m128i PassMask16(__m128i p1, __m128i p0, __m128i q0, __m128i q1, const EdgeLanes16& e) {
    const __m128i fail = _mm_or_si128(_mm_or_si128(NotBelow16(p0, q0, e.alpha), NotBelow16(p1, p0, e.beta)),
                                      NotBelow16(q1, q0, e.beta));
    return _mm_xor_si128(fail, AllOnes());
}

// p0 and q0 of the normal filters: d = clip(((q0 - p0) * 4 + (p1 - q1) + 4) >> 3,
// -tc, tc), p0 + d and q0 - d clipped to 0..maxValue, both left as they are
// where d is 0 (tc 0 included).
//
// p0 + (the unclipped d) = (4 (p0 + q0) + (p1 - q1) + 4) >> 3
//                        = floor((p0 + q0) / 2) + ((k + ((p0 ^ q0) & 1)) >> 1)
// with k = (p1 - q1 + 4) >> 2 in -16383..16384 from two averages; q0 - d is
// ceil((p0 + q0) / 2) minus the same term. Both are saturated to 0..65535 and
// then clamped to [x - tc, x + tc] within 0..maxValue, which equals clipping d
// first and the sample after.
ZVOPIX_INLINE void NormalP0Q0_16(__m128i p1, __m128i& p0, __m128i& q0, __m128i q1, __m128i tc, __m128i maxValue) {
    const __m128i one = _mm_srli_epi16(AllOnes(), 15);
    const __m128i h = _mm_avg_epu16(p1, _mm_xor_si128(q1, AllOnes()));                       // (p1 - q1) >> 1, + 32768
    const __m128i k = _mm_sub_epi16(_mm_avg_epu16(h, one), _mm_slli_epi16(one, 14));         // (p1 - q1 + 4) >> 2
    const __m128i odd = _mm_and_si128(_mm_xor_si128(p0, q0), one);
    const __m128i up = _mm_avg_epu16(p0, q0), down = _mm_sub_epi16(up, odd);
    const __m128i delta = _mm_srai_epi16(_mm_add_epi16(k, odd), 1);                          // -8192..8192
    const __m128i pos = _mm_max_epi16(delta, _mm_setzero_si128()), neg = _mm_sub_epi16(pos, delta);
    const __m128i vp = _mm_subs_epu16(_mm_adds_epu16(down, pos), neg);
    const __m128i vq = _mm_subs_epu16(_mm_adds_epu16(up, neg), pos);
    // d is 0 where tc is 0 or the unclipped d is (|d| < 65536, so its low 16 bits tell).
    const __m128i zero = _mm_setzero_si128();
    const __m128i keep = _mm_or_si128(_mm_cmpeq_epi16(tc, zero),
                                      _mm_cmpeq_epi16(_mm_add_epi16(down, delta), p0));
    const __m128i np = MinU16(MaxU16(vp, _mm_subs_epu16(p0, tc)), MinU16(_mm_adds_epu16(p0, tc), maxValue));
    const __m128i nq = MinU16(MaxU16(vq, _mm_subs_epu16(q0, tc)), MinU16(_mm_adds_epu16(q0, tc), maxValue));
    p0 = Blend(keep, p0, np);
    q0 = Blend(keep, q0, nq);
}

// (2 p1 + p0 + q1 + 2) >> 2.
ZVOPIX_INLINE __m128i ChromaStrongP0_16(__m128i p1, __m128i p0, __m128i q1) {
    return _mm_avg_epu16(p1, AvgDownU16(p0, q1));
}

// p1 + clip((p2 + ((p0 + q0 + 1) >> 1) - 2 p1) >> 1, -tc0, tc0)
// = clamp((p2 + avg) >> 1, p1 - tc0, p1 + tc0); tc0 0 leaves p1.
ZVOPIX_INLINE __m128i LumaP1_16(__m128i p2, __m128i p1, __m128i avgP0Q0, __m128i tc0) {
    return MinU16(MaxU16(AvgDownU16(p2, avgP0Q0), _mm_subs_epu16(p1, tc0)), _mm_adds_epu16(p1, tc0));
}

// Chroma lines: p0 and q0 replaced.
ZVOPIX_INLINE void FilterChromaLanes16(__m128i p1, __m128i& p0, __m128i& q0, __m128i q1, const EdgeLanes16& e,
                                       __m128i maxValue) {
    const __m128i pass = PassMask16(p1, p0, q0, q1, e);
    const __m128i strong = _mm_and_si128(e.strong, pass);
    const __m128i tc = _mm_andnot_si128(e.strong, _mm_and_si128(pass, _mm_sub_epi16(e.tc0, AllOnes())));
    const __m128i sp0 = ChromaStrongP0_16(p1, p0, q1), sq0 = ChromaStrongP0_16(q1, q0, p1);
    NormalP0Q0_16(p1, p0, q0, q1, tc, maxValue);
    p0 = Blend(strong, sp0, p0);
    q0 = Blend(strong, sq0, q0);
}

// The luma strong filter of the near side of eight lines: p0', p1' and p2' of
// the filter with ap and s. The samples come biased by -32768 (signed words),
// so pmaddwd forms the weighted sums in 32-bit lanes; each weight sum is a
// multiple of the divisor, so the bias leaves the quotient biased by exactly
// -32768 and the result packs back through signed saturation untouched.
ZVOPIX_INLINE StrongSide LumaStrongBiased16(__m128i p3, __m128i p2, __m128i p1, __m128i p0, __m128i q0, __m128i q1) {
    const __m128i four = _mm_set1_epi16(4);
    const __m128i w11 = _mm_set1_epi16(1), w12 = _mm_setr_epi16(1, 2, 1, 2, 1, 2, 1, 2);
    const __m128i w31 = _mm_setr_epi16(3, 1, 3, 1, 3, 1, 3, 1), w21 = _mm_setr_epi16(2, 1, 2, 1, 2, 1, 2, 1);
    const __m128i two32 = _mm_set1_epi32(2);
    __m128i r0[2], r1[2], r2[2];
    for (int half = 0; half < 2; ++half) {
        const auto mix = [half](__m128i a, __m128i b) { return half ? _mm_unpackhi_epi16(a, b) : _mm_unpacklo_epi16(a, b); };
        const __m128i a = mix(p2, p1), b = mix(p0, q0);
        const __m128i bSum = _mm_madd_epi16(b, w11);                                   // p0 + q0
        r1[half] = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(a, w11), bSum), two32), 2);
        r0[half] = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(a, w12), _mm_slli_epi32(bSum, 1)),
                                                _mm_madd_epi16(mix(q1, four), w11)), 3);
        r2[half] = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(a, w31), bSum),
                                                _mm_madd_epi16(mix(p3, four), w21)), 3);
    }
    return {_mm_packs_epi32(r0[0], r0[1]), _mm_packs_epi32(r1[0], r1[1]), _mm_packs_epi32(r2[0], r2[1])};
}

// One luma edge of eight lines whose samples p3 .. q3 lie at q0Row - 4 * step
// .. q0Row + 3 * step (eight samples each; step in samples). When a line
// passes, writes back p1 .. q1, and p2 and q2 when `anyStrong`, and returns
// true; otherwise writes nothing.
ZVOPIX_INLINE bool FilterLumaEdgeRows16(uint16_t* q0Row, ptrdiff_t step, const EdgeLanes16& e, bool anyStrong,
                                        __m128i maxValue) {
    const __m128i p1 = simd::Load16(q0Row - 2 * step), p0 = simd::Load16(q0Row - step);
    const __m128i q0 = simd::Load16(q0Row), q1 = simd::Load16(q0Row + step);
    const __m128i pass = PassMask16(p1, p0, q0, q1, e);
    if (_mm_movemask_epi8(pass) == 0) return false;
    const __m128i p2 = simd::Load16(q0Row - 3 * step), q2 = simd::Load16(q0Row + 2 * step);
    const __m128i ap = _mm_xor_si128(NotBelow16(p2, p0, e.beta), AllOnes());
    const __m128i aq = _mm_xor_si128(NotBelow16(q2, q0, e.beta), AllOnes());
    const __m128i normal = _mm_andnot_si128(e.strong, pass);
    const __m128i tc0 = _mm_and_si128(e.tc0, normal);
    const __m128i apN = _mm_and_si128(ap, normal), aqN = _mm_and_si128(aq, normal);
    const __m128i tc = _mm_sub_epi16(_mm_sub_epi16(tc0, apN), aqN);  // tc0 + ap + aq, modulo 65536
    const __m128i avg = _mm_avg_epu16(p0, q0);
    const __m128i p1n = LumaP1_16(p2, p1, avg, _mm_and_si128(tc0, apN));
    const __m128i q1n = LumaP1_16(q2, q1, avg, _mm_and_si128(tc0, aqN));
    __m128i p0n = p0, q0n = q0;
    NormalP0Q0_16(p1, p0n, q0n, q1, tc, maxValue);
    if (!anyStrong) {
        simd::Store16(q0Row - 2 * step, p1n);
        simd::Store16(q0Row - step, p0n);
        simd::Store16(q0Row, q0n);
        simd::Store16(q0Row + step, q1n);
        return true;
    }
    const __m128i strong = _mm_and_si128(e.strong, pass);
    const __m128i s = _mm_andnot_si128(
        NotBelow16(p0, q0, _mm_add_epi16(_mm_srli_epi16(e.alpha, 2), _mm_set1_epi16(2))), strong);
    const __m128i fullP = _mm_and_si128(s, ap), fullQ = _mm_and_si128(s, aq);
    const __m128i bias = _mm_slli_epi16(AllOnes(), 15);
    const __m128i b3 = _mm_xor_si128(simd::Load16(q0Row - 4 * step), bias), b2 = _mm_xor_si128(p2, bias);
    const __m128i b1 = _mm_xor_si128(p1, bias), b0 = _mm_xor_si128(p0, bias);
    const __m128i c0 = _mm_xor_si128(q0, bias), c1 = _mm_xor_si128(q1, bias), c2 = _mm_xor_si128(q2, bias);
    const StrongSide sp = LumaStrongBiased16(b3, b2, b1, b0, c0, c1);
    const StrongSide sq = LumaStrongBiased16(_mm_xor_si128(simd::Load16(q0Row + 3 * step), bias), c2, c1, c0, b0, b1);
    const __m128i wp0 = ChromaStrongP0_16(p1, p0, q1), wq0 = ChromaStrongP0_16(q1, q0, p1);
    simd::Store16(q0Row - 3 * step, Blend(fullP, _mm_xor_si128(sp.p2, bias), p2));
    simd::Store16(q0Row - 2 * step, Blend(fullP, _mm_xor_si128(sp.p1, bias), p1n));
    simd::Store16(q0Row - step, Blend(strong, Blend(fullP, _mm_xor_si128(sp.p0, bias), wp0), p0n));
    simd::Store16(q0Row, Blend(strong, Blend(fullQ, _mm_xor_si128(sq.p0, bias), wq0), q0n));
    simd::Store16(q0Row + step, Blend(fullQ, _mm_xor_si128(sq.p1, bias), q1n));
    simd::Store16(q0Row + 2 * step, Blend(fullQ, _mm_xor_si128(sq.p2, bias), q2));
    return true;
}

// Lanes of the words (or bytes) of a group of entries: each entry serves
// kRepeat consecutive lanes (1, 2 or 4).
template <int kRepeat>
ZVOPIX_INLINE __m128i RepeatWords(__m128i words) {
    if constexpr (kRepeat == 1) return words;
    const __m128i twice = _mm_unpacklo_epi16(words, words);
    return kRepeat == 2 ? twice : _mm_unpacklo_epi32(twice, twice);
}
template <int kRepeat>
ZVOPIX_INLINE __m128i RepeatBytes(__m128i bytes) {
    return RepeatWords<kRepeat>(_mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
}

// The lanes of an edge from its entries: bS bytes and tc0 words (one per
// kRepeat lanes), alpha and beta, and which bS takes the strong filter: every
// bS of 4 (`strongBs4`), all lanes with a non-zero bS (`strongAll`), or none.
template <int kRepeat>
ZVOPIX_INLINE EdgeLanes16 MakeEdgeLanes16(__m128i bsBytes, __m128i tc0Words, uint16_t alpha, uint16_t beta,
                                          bool strongBs4, bool strongAll) {
    const __m128i bs = RepeatBytes<kRepeat>(bsBytes);
    const __m128i zero = _mm_setzero_si128();
    const __m128i strong = strongAll ? AllOnes() : (strongBs4 ? _mm_cmpeq_epi16(bs, _mm_set1_epi16(4)) : zero);
    return {_mm_andnot_si128(_mm_cmpeq_epi16(bs, zero), _mm_set1_epi16(static_cast<int16_t>(alpha))),
            _mm_set1_epi16(static_cast<int16_t>(beta)), RepeatWords<kRepeat>(tc0Words), strong};
}

// Row y of a plane of 16-bit samples whose rows are `pitch` samples apart.
ZVOPIX_INLINE uint16_t* SampleRow16(uint16_t* base, int32_t pitch, int32_t y) {
    return base + static_cast<ptrdiff_t>(pitch) * y;
}

// (1 << bitDepth) - 1 in every lane, bitDepth 1..16.
ZVOPIX_INLINE __m128i MaxValueLanes(int32_t bitDepth) {
    return _mm_set1_epi16(static_cast<int16_t>((1u << bitDepth) - 1u));
}

// The four 32-bit lanes of v (two samples each) to `at` in rows 0..3.
ZVOPIX_INLINE void StorePairs4Rows(uint16_t* at, int32_t pitch, __m128i v) {
    simd::Store4(at, v);
    simd::Store4(SampleRow16(at, pitch, 1), _mm_srli_si128(v, 4));
    simd::Store4(SampleRow16(at, pitch, 2), _mm_srli_si128(v, 8));
    simd::Store4(SampleRow16(at, pitch, 3), _mm_srli_si128(v, 12));
}

ZVOPIX_INLINE __m128i Load2(const void* p) { return _mm_cvtsi32_si128(LoadUnaligned<uint16_t>(p)); }

ZVOPIX_INLINE void Transpose8(__m128i r[8]) { simd::Transpose8x8_16(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7]); }

}  // namespace zvopix::deblock
