// AVS deblocking of one macroblock's luma edges or one chroma block's edge, in
// place, line by line by boundary strength: 1 the weak filter (clipped deltas),
// 2 the strong one (smoothed values), anything else leaves the line. Eight
// lines go at a time in 16-bit lanes: one segment of equal strength. A line
// reads p2..q2 and writes p1..q1 at most, so the edges of a macroblock do not
// interact and the lines of a vertical edge are moved through 8x8 transposes.
#include "core/simd.h"
#include "zvopix/avs.h"

namespace zvopix {
namespace {

struct Line8 {
    __m128i p2, p1, p0, q0, q1, q2;
};

struct Thresholds {
    __m128i alpha, beta, c;
};

ZVOPIX_INLINE Thresholds ThresholdsOf(const EdgeFilterRecord_8u& r, int32_t entry) {
    return {_mm_set1_epi16(r.alpha[entry]), _mm_set1_epi16(r.beta[entry]), _mm_set1_epi16(r.clip[entry])};
}

ZVOPIX_INLINE __m128i AbsDiff(__m128i a, __m128i b) { return _mm_abs_epi16(_mm_sub_epi16(a, b)); }
ZVOPIX_INLINE __m128i Clip1(__m128i v) {
    return _mm_min_epi16(_mm_max_epi16(v, _mm_setzero_si128()), _mm_set1_epi16(255));
}
ZVOPIX_INLINE __m128i Clip3(__m128i c, __m128i v) {
    return _mm_min_epi16(_mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), c)), c);
}
// (a + 2b + c + 2) >> 2
ZVOPIX_INLINE __m128i Smooth(__m128i a, __m128i b, __m128i c) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(a, _mm_add_epi16(b, b)), _mm_add_epi16(c, _mm_set1_epi16(2))), 2);
}
// (3 * a + b + 4) >> 3, arithmetic
ZVOPIX_INLINE __m128i Delta(__m128i a, __m128i b) {
    return _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(_mm_add_epi16(a, a), a), _mm_add_epi16(b, _mm_set1_epi16(4))), 3);
}

// Filters eight lines in place: lanes of `strong` by the strong filter, of
// `weak` by the weak one, the others are left (either mask may be all zero).
template <bool kLuma>
ZVOPIX_INLINE void FilterLines(Line8& l, __m128i strong, __m128i weak, const Thresholds& t) {
    const __m128i d0 = AbsDiff(l.p0, l.q0);
    const __m128i on = _mm_and_si128(_mm_cmplt_epi16(d0, t.alpha),
                                     _mm_and_si128(_mm_cmplt_epi16(AbsDiff(l.p1, l.p0), t.beta),
                                                   _mm_cmplt_epi16(AbsDiff(l.q1, l.q0), t.beta)));
    const __m128i pSide = _mm_cmplt_epi16(AbsDiff(l.p2, l.p0), t.beta);
    const __m128i qSide = _mm_cmplt_epi16(AbsDiff(l.q2, l.q0), t.beta);
    __m128i p1 = l.p1, p0 = l.p0, q0 = l.q0, q1 = l.q1;
    if (_mm_movemask_epi8(_mm_and_si128(on, weak))) {
        const __m128i delta = Clip3(t.c, Delta(_mm_sub_epi16(l.q0, l.p0), _mm_sub_epi16(l.p1, l.q1)));
        const __m128i P0 = Clip1(_mm_add_epi16(l.p0, delta));
        const __m128i Q0 = Clip1(_mm_sub_epi16(l.q0, delta));
        p0 = P0;
        q0 = Q0;
        if constexpr (kLuma) {
            const __m128i dp = Clip3(t.c, Delta(_mm_sub_epi16(P0, l.p1), _mm_sub_epi16(l.p2, Q0)));
            const __m128i dq = Clip3(t.c, Delta(_mm_sub_epi16(l.q1, Q0), _mm_sub_epi16(P0, l.q2)));
            p1 = simd::Select(pSide, Clip1(_mm_add_epi16(l.p1, dp)), l.p1);
            q1 = simd::Select(qSide, Clip1(_mm_sub_epi16(l.q1, dq)), l.q1);
        }
    }
    if (_mm_movemask_epi8(_mm_and_si128(on, strong))) {
        const __m128i near = _mm_cmplt_epi16(d0, _mm_add_epi16(_mm_srli_epi16(t.alpha, 2), _mm_set1_epi16(2)));
        const __m128i fullP = _mm_and_si128(pSide, near), fullQ = _mm_and_si128(qSide, near);
        const __m128i halfP = Smooth(l.p0, l.p1, l.q0);  // (2 p1 + p0 + q0 + 2) >> 2
        const __m128i halfQ = Smooth(l.q0, l.q1, l.p0);
        const __m128i sp0 = simd::Select(fullP, Smooth(l.p1, l.p0, l.q0), halfP);  // full: (p1 + 2 p0 + q0 + 2) >> 2
        const __m128i sq0 = simd::Select(fullQ, Smooth(l.q1, l.q0, l.p0), halfQ);
        p0 = simd::Select(strong, sp0, p0);
        q0 = simd::Select(strong, sq0, q0);
        if constexpr (kLuma) {
            p1 = simd::Select(strong, simd::Select(fullP, halfP, l.p1), p1);
            q1 = simd::Select(strong, simd::Select(fullQ, halfQ, l.q1), q1);
        }
    }
    const __m128i apply = _mm_and_si128(on, _mm_or_si128(strong, weak));
    l.p1 = simd::Select(apply, p1, l.p1);
    l.p0 = simd::Select(apply, p0, l.p0);
    l.q0 = simd::Select(apply, q0, l.q0);
    l.q1 = simd::Select(apply, q1, l.q1);
}

// Lane masks of strength 2 and 1 for eight lines, lanes 0-3 of strength a and
// 4-7 of strength b.
ZVOPIX_INLINE void StrengthMasks(uint8_t a, uint8_t b, __m128i& strong, __m128i& weak) {
    const __m128i s = _mm_unpacklo_epi64(_mm_set1_epi16(a), _mm_set1_epi16(b));
    strong = _mm_cmpeq_epi16(s, _mm_set1_epi16(2));
    weak = _mm_cmpeq_epi16(s, _mm_set1_epi16(1));
}

ZVOPIX_INLINE bool Filtered(uint8_t strength) { return strength == 1 || strength == 2; }

ZVOPIX_INLINE __m128i Widen8(const uint8_t* p) { return simd::WidenLo8(simd::Load8(p)); }

// Eight lines across a horizontal edge: columns of the rows above and below
// `q` (the first row on the q side).
template <bool kLuma>
void FilterHorizontal8(uint8_t* q, int32_t pitch, __m128i strong, __m128i weak, const Thresholds& t) {
    Line8 l{Widen8(Row(q, pitch, -3)), Widen8(Row(q, pitch, -2)), Widen8(Row(q, pitch, -1)),
            Widen8(q),                 Widen8(Row(q, pitch, 1)),  Widen8(Row(q, pitch, 2))};
    FilterLines<kLuma>(l, strong, weak, t);
    const __m128i zero = _mm_setzero_si128();
    if constexpr (kLuma) simd::Store8(Row(q, pitch, -2), _mm_packus_epi16(l.p1, zero));
    simd::Store8(Row(q, pitch, -1), _mm_packus_epi16(l.p0, zero));
    simd::Store8(q, _mm_packus_epi16(l.q0, zero));
    if constexpr (kLuma) simd::Store8(Row(q, pitch, 1), _mm_packus_epi16(l.q1, zero));
}

ZVOPIX_INLINE void StorePair(uint8_t* p, int v) { StoreUnaligned(p, static_cast<uint16_t>(v)); }

// Eight lines across a vertical edge: rows of eight, from the sample left of the
// edge three columns in to the one three columns right of it. Each row is read
// as its six samples p2..q2 and written as p1..q1 (p0, q0 for chroma).
template <bool kLuma>
void FilterVertical8(uint8_t* q, int32_t pitch, __m128i strong, __m128i weak, const Thresholds& t) {
    __m128i r[8];
    for (int32_t i = 0; i < 8; ++i) {
        const uint8_t* p = Row(q, pitch, i) - 3;
        uint16_t tail;
        memcpy(&tail, p + 4, 2);
        r[i] = _mm_insert_epi16(simd::Load4(p), tail, 2);
    }
    const __m128i a0 = _mm_unpacklo_epi8(r[0], r[1]), a1 = _mm_unpacklo_epi8(r[2], r[3]);
    const __m128i a2 = _mm_unpacklo_epi8(r[4], r[5]), a3 = _mm_unpacklo_epi8(r[6], r[7]);
    const __m128i b0 = _mm_unpacklo_epi16(a0, a1), b1 = _mm_unpackhi_epi16(a0, a1);
    const __m128i b2 = _mm_unpacklo_epi16(a2, a3), b3 = _mm_unpackhi_epi16(a2, a3);
    const __m128i c0 = _mm_unpacklo_epi32(b0, b2);  // columns p2 | p1
    const __m128i c1 = _mm_unpackhi_epi32(b0, b2);  // p0 | q0
    const __m128i c2 = _mm_unpacklo_epi32(b1, b3);  // q1 | q2
    const __m128i zero = _mm_setzero_si128();
    Line8 l{_mm_unpacklo_epi8(c0, zero), _mm_unpackhi_epi8(c0, zero), _mm_unpacklo_epi8(c1, zero),
            _mm_unpackhi_epi8(c1, zero), _mm_unpacklo_epi8(c2, zero), _mm_unpackhi_epi8(c2, zero)};
    FilterLines<kLuma>(l, strong, weak, t);
    if constexpr (kLuma) {
        const __m128i u = _mm_unpacklo_epi8(_mm_packus_epi16(l.p1, zero), _mm_packus_epi16(l.p0, zero));
        const __m128i v = _mm_unpacklo_epi8(_mm_packus_epi16(l.q0, zero), _mm_packus_epi16(l.q1, zero));
        __m128i rows = _mm_unpacklo_epi16(u, v);  // p1 p0 q0 q1 of rows 0..3
        for (int32_t i = 0; i < 4; ++i, rows = _mm_srli_si128(rows, 4)) simd::Store4(Row(q, pitch, i) - 2, rows);
        rows = _mm_unpackhi_epi16(u, v);
        for (int32_t i = 4; i < 8; ++i, rows = _mm_srli_si128(rows, 4)) simd::Store4(Row(q, pitch, i) - 2, rows);
    } else {
        const __m128i pq = _mm_unpacklo_epi8(_mm_packus_epi16(l.p0, zero), _mm_packus_epi16(l.q0, zero));
        StorePair(Row(q, pitch, 0) - 1, _mm_extract_epi16(pq, 0));
        StorePair(Row(q, pitch, 1) - 1, _mm_extract_epi16(pq, 1));
        StorePair(Row(q, pitch, 2) - 1, _mm_extract_epi16(pq, 2));
        StorePair(Row(q, pitch, 3) - 1, _mm_extract_epi16(pq, 3));
        StorePair(Row(q, pitch, 4) - 1, _mm_extract_epi16(pq, 4));
        StorePair(Row(q, pitch, 5) - 1, _mm_extract_epi16(pq, 5));
        StorePair(Row(q, pitch, 6) - 1, _mm_extract_epi16(pq, 6));
        StorePair(Row(q, pitch, 7) - 1, _mm_extract_epi16(pq, 7));
    }
}

ZVOPIX_INLINE bool RecordComplete(const EdgeFilterRecord_8u* r) {
    return r && r->srcDst && r->alpha && r->beta && r->clip && r->strength;
}

// The two luma edges (0 and 8) of a macroblock; strength entries of the two
// segments of each edge as the direction gives them.
template <bool kVertical>
StatusCode FilterLumaEdges(const EdgeFilterRecord_8u* record) {
    const EdgeFilterRecord_8u& r = *record;
    const uint8_t* bS = r.strength;
    for (int32_t edge = 0; edge < 2; ++edge) {
        for (int32_t segment = 0; segment < 2; ++segment) {
            const uint8_t s = kVertical ? bS[edge + 2 * segment] : bS[2 * edge + segment];
            if (!Filtered(s)) continue;
            __m128i strong, weak;
            StrengthMasks(s, s, strong, weak);
            const Thresholds t = ThresholdsOf(r, edge);
            if constexpr (kVertical) FilterVertical8<true>(Row(r.srcDst, r.pitch, 8 * segment) + 8 * edge, r.pitch, strong, weak, t);
            else FilterHorizontal8<true>(Row(r.srcDst, r.pitch, 8 * edge) + 8 * segment, r.pitch, strong, weak, t);
        }
    }
    return StatusOk;
}

// The macroblock edge of one chroma block: two segments of four lines, with the
// strengths of the luma macroblock edge.
template <bool kVertical>
StatusCode FilterChromaEdge(EdgeFilterRecord_8u* record) {
    EdgeFilterRecord_8u& r = *record;
    const uint8_t a = r.strength[0], b = r.strength[kVertical ? 2 : 1];
    if (Filtered(a) || Filtered(b)) {
        __m128i strong, weak;
        StrengthMasks(a, b, strong, weak);
        const Thresholds t = ThresholdsOf(r, 0);
        if constexpr (kVertical) FilterVertical8<false>(r.srcDst, r.pitch, strong, weak, t);
        else FilterHorizontal8<false>(r.srcDst, r.pitch, strong, weak, t);
    }
    r.srcDst = kVertical ? Row(r.srcDst, r.pitch, 8) : r.srcDst + 8;
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingLuma_HorEdge_AVS_8u_C1IR(const EdgeFilterRecord_8u* record) {
    if (!RecordComplete(record)) return StatusNullPointer;
    return FilterLumaEdges<false>(record);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingLuma_VerEdge_AVS_8u_C1IR(const EdgeFilterRecord_8u* record) {
    if (!RecordComplete(record)) return StatusNullPointer;
    return FilterLumaEdges<true>(record);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChroma_HorEdge_AVS_8u_C1IR(EdgeFilterRecord_8u* record) {
    if (!RecordComplete(record)) return StatusNullPointer;
    return FilterChromaEdge<false>(record);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChroma_VerEdge_AVS_8u_C1IR(EdgeFilterRecord_8u* record) {
    if (!RecordComplete(record)) return StatusNullPointer;
    return FilterChromaEdge<true>(record);
}
