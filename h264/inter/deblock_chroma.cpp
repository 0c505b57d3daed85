// The 8-bit chroma deblocking kernels and exports.
#include "h264/inter/deblock_chroma.h"

#include "h264/inter/deblock_filter_core.h"
#include "h264/intra/saturation_table.h"
#include "zvopix/h264_inter.h"

namespace zvopix {
namespace {

using deblock::EdgeLanes;

// Loads four strengths as one word, so that "all zero" or "all equal to 4" takes a single
// comparison. The pointer needs no alignment.
ZVOPIX_INLINE uint32_t Word(const uint8_t* p) { return LoadUnaligned<uint32_t>(p); }

// Two bytes per pair of lanes: lanes 2i and 2i + 1 take byte i of the eight.
ZVOPIX_INLINE __m128i PairLanes(__m128i eightBytes) {
    // One strength or clip value governs two chroma samples along an edge, so eight values fill
    // sixteen lanes.
    return _mm_shuffle_epi8(eightBytes, _mm_setr_epi8(0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7));
}

// Lanes 0..7 of value a, lanes 8..15 of value b.
ZVOPIX_INLINE __m128i Halves(uint8_t a, uint8_t b) {
    // Gives each of the two edges filtered together its own threshold.
    return _mm_unpacklo_epi64(_mm_set1_epi8(static_cast<char>(a)), _mm_set1_epi8(static_cast<char>(b)));
}

ZVOPIX_INLINE __m128i Rows2(const uint8_t* a, const uint8_t* b) {
    return _mm_unpacklo_epi64(simd::Load8(a), simd::Load8(b));
}

// Two horizontal edges four rows apart, q0 rows at `q0` and `q0` + 4 rows;
// lanes 0..7 the first edge's columns, 8..15 the second's.
ZVOPIX_INLINE void FilterHorPair(uint8_t* q0, int32_t pitch, const EdgeLanes& e) {
    // The second edge lies at row 4, so its p1 and p0 are rows 2 and 3, while the first edge's q1
    // is row 1. The edges share no row, which lets both be filtered in one pass.
    const __m128i p1 = Rows2(Row(q0, pitch, -2), Row(q0, pitch, 2));
    __m128i p0 = Rows2(Row(q0, pitch, -1), Row(q0, pitch, 3));
    __m128i q = Rows2(q0, Row(q0, pitch, 4));
    const __m128i q1 = Rows2(Row(q0, pitch, 1), Row(q0, pitch, 5));
    deblock::FilterChromaLanes(p1, p0, q, q1, e);
    // Only p0 and q0 are stored, since p1 and q1 are inputs alone. The low half goes back to the
    // first edge and the high half to the second.
    simd::Store8(Row(q0, pitch, -1), p0);
    simd::Store8(Row(q0, pitch, 3), _mm_unpackhi_epi64(p0, p0));
    simd::Store8(q0, q);
    simd::Store8(Row(q0, pitch, 4), _mm_unpackhi_epi64(q, q));
}

// Two vertical edges (columns 0 and 4) of eight rows; lanes 0..7 the rows of
// edge 0, 8..15 those of edge 1. Reads columns -2 .. 5, writes -1, 0, 3 and 4.
ZVOPIX_INLINE void FilterVer8Rows(uint8_t* block, int32_t pitch, const EdgeLanes& e) {
    // The zero rows fill up the 16 x 16 transpose. Afterwards r[k] holds column k - 2 of the eight
    // rows in its low eight lanes.
    __m128i r[16];
    for (int y = 0; y < 8; ++y) r[y] = simd::Load8(Row(block, pitch, y) - 2);
    for (int y = 8; y < 16; ++y) r[y] = _mm_setzero_si128();
    simd::Transpose16x16_8(r);
    // r[0] to r[3] are columns -2 to 1 around edge 0, and r[4] to r[7] are columns 2 to 5 around
    // edge 1.
    const __m128i p1 = _mm_unpacklo_epi64(r[0], r[4]);
    __m128i p0 = _mm_unpacklo_epi64(r[1], r[5]), q0 = _mm_unpacklo_epi64(r[2], r[6]);
    const __m128i q1 = _mm_unpacklo_epi64(r[3], r[7]);
    deblock::FilterChromaLanes(p1, p0, q0, q1, e);
    // Interleaving makes 16-bit element y the pair (p0, q0) of row y, in memory order, so each row
    // of an edge needs one two-byte store.
    const __m128i edge0 = _mm_unpacklo_epi8(p0, q0), edge1 = _mm_unpackhi_epi8(p0, q0);
    const auto store = [&](int y, int32_t v0, int32_t v1) {
        StoreUnaligned<uint16_t>(Row(block, pitch, y) - 1, static_cast<uint16_t>(v0));
        StoreUnaligned<uint16_t>(Row(block, pitch, y) + 3, static_cast<uint16_t>(v1));
    };
    // Written out row by row because _mm_extract_epi16 takes its index as a compile-time constant.
    store(0, _mm_extract_epi16(edge0, 0), _mm_extract_epi16(edge1, 0));
    store(1, _mm_extract_epi16(edge0, 1), _mm_extract_epi16(edge1, 1));
    store(2, _mm_extract_epi16(edge0, 2), _mm_extract_epi16(edge1, 2));
    store(3, _mm_extract_epi16(edge0, 3), _mm_extract_epi16(edge1, 3));
    store(4, _mm_extract_epi16(edge0, 4), _mm_extract_epi16(edge1, 4));
    store(5, _mm_extract_epi16(edge0, 5), _mm_extract_epi16(edge1, 5));
    store(6, _mm_extract_epi16(edge0, 6), _mm_extract_epi16(edge1, 6));
    store(7, _mm_extract_epi16(edge0, 7), _mm_extract_epi16(edge1, 7));
}

// The lanes of both 4:2:0 edges: bS bytes 0..3 and 8..11, tc0 bytes 0..7.
ZVOPIX_INLINE EdgeLanes Chroma420Lanes(const uint8_t* alpha, const uint8_t* beta, const uint8_t* tc0,
                                       const uint8_t* bs) {
    // Only the first edge can be strong here, and only when all four of its strengths are 4. The
    // mask's last two words, which cover lanes 8 to 15, stay zero for the second edge.
    const bool strong = Word(bs) == 0x04040404u;
    // The second edge's strengths start at byte 8, with bytes 4 to 7 skipped, whereas its tc0
    // values follow directly at byte 4.
    return {Halves(alpha[0], alpha[1]), Halves(beta[0], beta[1]),
            PairLanes(_mm_unpacklo_epi32(simd::Load4(bs), simd::Load4(bs + 8))), PairLanes(simd::Load8(tc0)),
            _mm_setr_epi32(strong ? -1 : 0, strong ? -1 : 0, 0, 0)};
}

}  // namespace

StatusCode FilterChromaHorEdges_H264_8u(uint8_t* srcDst, int32_t pitch, const uint8_t* alpha, const uint8_t* beta,
                                        const uint8_t* tc0, const uint8_t* bs) {
    // With no strength set on either edge, the samples, thresholds and tc0 are not touched at all.
    if ((Word(bs) | Word(bs + 8)) == 0) return StatusOk;
    FilterHorPair(srcDst, pitch, Chroma420Lanes(alpha, beta, tc0, bs));
    return StatusOk;
}

StatusCode FilterChromaVerEdges_H264_8u(uint8_t* srcDst, int32_t pitch, const uint8_t* alpha, const uint8_t* beta,
                                        const uint8_t* tc0, const uint8_t* bs) {
    if ((Word(bs) | Word(bs + 8)) == 0) return StatusOk;
    FilterVer8Rows(srcDst, pitch, Chroma420Lanes(alpha, beta, tc0, bs));
    return StatusOk;
}

// Filters four rows of one vertical edge, with one strength and one tc0 value per row. The caller
// must make sure the four strengths are equal, because bs[0] alone selects the strong filter for
// all rows.
StatusCode FilterChromaVerEdgeMBAFFUniform_H264_8u(uint8_t* srcDst, int32_t pitch, int32_t alpha, int32_t beta,
                                                   const uint8_t* tc0, const uint8_t* bs) {
    const __m128i rows = _mm_unpacklo_epi64(
        _mm_unpacklo_epi32(simd::Load4(srcDst - 2), simd::Load4(Row(srcDst, pitch, 1) - 2)),
        _mm_unpacklo_epi32(simd::Load4(Row(srcDst, pitch, 2) - 2), simd::Load4(Row(srcDst, pitch, 3) - 2)));
    // Transposes the 4 x 4 bytes: lanes 0 to 3 take bytes 0, 4, 8 and 12, which are column -2 of
    // the four rows, and the next groups take columns -1, 0 and 1.
    const __m128i cols = _mm_shuffle_epi8(rows, _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15));
    // Clears the lanes beyond the four rows. q1 needs no mask because its shift by 12 bytes
    // already brings in zeros.
    const __m128i keep4 = _mm_setr_epi32(-1, 0, 0, 0);
    const __m128i p1 = _mm_and_si128(cols, keep4);
    __m128i p0 = _mm_and_si128(_mm_srli_si128(cols, 4), keep4), q0 = _mm_and_si128(_mm_srli_si128(cols, 8), keep4);
    const __m128i q1 = _mm_srli_si128(cols, 12);
    const __m128i bsLanes = simd::Load4(bs);
    // The casts keep only the low byte of alpha and beta, and the row-by-row path in the export
    // masks them to match.
    const EdgeLanes e{_mm_set1_epi8(static_cast<char>(alpha)), _mm_set1_epi8(static_cast<char>(beta)), bsLanes,
                      simd::Load4(tc0), bs[0] == 4 ? _mm_set1_epi8(-1) : _mm_setzero_si128()};
    deblock::FilterChromaLanes(p1, p0, q0, q1, e);
    const __m128i pq = _mm_unpacklo_epi8(p0, q0);
    StoreUnaligned<uint16_t>(srcDst - 1, static_cast<uint16_t>(_mm_extract_epi16(pq, 0)));
    StoreUnaligned<uint16_t>(Row(srcDst, pitch, 1) - 1, static_cast<uint16_t>(_mm_extract_epi16(pq, 1)));
    StoreUnaligned<uint16_t>(Row(srcDst, pitch, 2) - 1, static_cast<uint16_t>(_mm_extract_epi16(pq, 2)));
    StoreUnaligned<uint16_t>(Row(srcDst, pitch, 3) - 1, static_cast<uint16_t>(_mm_extract_epi16(pq, 3)));
    return StatusOk;
}

// Filters edges at rows 0, 4, 8 and 12 in two pairs, with four strengths and four clip values per
// edge stored one edge after another.
StatusCode FilterChroma422HorEdges_H264_8u(const EdgeFilterRecord_8u* rec, const uint8_t* clip) {
    (void)clip;  // the byte lanes saturate to 0..255 themselves
    const uint8_t* bs = rec->strength;
    // The pair at e = 0 reads rows -2 to 5 and the pair at e = 2 reads rows 6 to 13, so neither
    // sees the other's output.
    for (int e = 0; e < 4; e += 2) {
        if ((Word(bs + 4 * e) | Word(bs + 4 * e + 4)) == 0) continue;
        // The first strength of an edge decides the strong mask for all eight of its columns,
        // unlike the 4:2:0 edges, where all four are compared.
        const int32_t strongA = bs[4 * e] == 4 ? -1 : 0, strongB = bs[4 * e + 4] == 4 ? -1 : 0;
        // alpha[0] and beta[0] belong to the edge at row 0 alone; the other three edges use entry
        // 1.
        const EdgeLanes lanes{Halves(rec->alpha[e ? 1 : 0], rec->alpha[1]), Halves(rec->beta[e ? 1 : 0], rec->beta[1]),
                              PairLanes(simd::Load8(bs + 4 * e)), PairLanes(simd::Load8(rec->clip + 4 * e)),
                              _mm_setr_epi32(strongA, strongA, strongB, strongB)};
        FilterHorPair(Row(rec->srcDst, rec->pitch, 4 * e), rec->pitch, lanes);
    }
    return StatusOk;
}

// Filters two vertical edges over sixteen rows, in two groups of eight rows that each cover both
// edges.
StatusCode FilterChroma422VerEdges_H264_8u(const EdgeFilterRecord_8u* rec, const uint8_t* clip) {
    (void)clip;
    const uint8_t* bs = rec->strength;
    const uint8_t* tc0 = rec->clip;
    for (int h = 0; h < 2; ++h) {
        // Collects two strengths of edge 0, then two of edge 1. For h = 1 these are bs[2], bs[3],
        // bs[10] and bs[11], while the clip values are tc0[2], tc0[3], tc0[6] and tc0[7], since
        // the clip values have no gap between the edges.
        const uint8_t groupBs[4] = {bs[2 * h], bs[2 * h + 1], bs[8 + 2 * h], bs[9 + 2 * h]};
        if (Word(groupBs) == 0) continue;
        const uint8_t groupTc0[4] = {tc0[2 * h], tc0[2 * h + 1], tc0[4 + 2 * h], tc0[5 + 2 * h]};
        const __m128i bsLanes = deblock::SegmentLanes(groupBs);
        // The strong mask is set lane by lane, so a strength of 4 and a lower one may meet within
        // the same edge.
        const EdgeLanes lanes{Halves(rec->alpha[0], rec->alpha[1]), Halves(rec->beta[0], rec->beta[1]), bsLanes,
                              deblock::SegmentLanes(groupTc0), _mm_cmpeq_epi8(bsLanes, _mm_set1_epi8(4))};
        FilterVer8Rows(Row(rec->srcDst, rec->pitch, 8 * h), rec->pitch, lanes);
    }
    return StatusOk;
}

}  // namespace zvopix

using namespace zvopix;

// alpha and beta each supply two entries, one per edge. tc0 is read through byte 7 and bs through
// byte 11.
ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChroma_VerEdge_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch,
                                                                         const uint8_t* alpha, const uint8_t* beta,
                                                                         const uint8_t* tc0, const uint8_t* bs) {
    if (!srcDst || !alpha || !beta || !tc0 || !bs) return StatusNullPointer;
    return FilterChromaVerEdges_H264_8u(srcDst, pitch, alpha, beta, tc0, bs);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChroma_HorEdge_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch,
                                                                         const uint8_t* alpha, const uint8_t* beta,
                                                                         const uint8_t* tc0, const uint8_t* bs) {
    if (!srcDst || !alpha || !beta || !tc0 || !bs) return StatusNullPointer;
    return FilterChromaHorEdges_H264_8u(srcDst, pitch, alpha, beta, tc0, bs);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChroma_VerEdge_MBAFF_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch,
                                                                               int32_t alpha, int32_t beta,
                                                                               const uint8_t* tc0, const uint8_t* bs) {
    if (!srcDst || !tc0 || !bs) return StatusNullPointer;
    // The filter requires |p0 - q0| to be below alpha, so a zero alpha can change no sample.
    if (alpha == 0) return StatusOk;
    const uint32_t strengths = LoadUnaligned<uint32_t>(bs);
    if (strengths == 0) return StatusOk;
    // Multiplying the low byte by 0x01010101 repeats it four times. 0x03030303 equals its product
    // and takes the vector kernel, while 0x03030302 gives 0x02020202 and goes row by row.
    if (strengths == (strengths & 0xFF) * 0x01010101u)
        return FilterChromaVerEdgeMBAFFUniform_H264_8u(srcDst, pitch, alpha, beta, tc0, bs);
    // Unequal strengths: row by row, through the same per-line filter, with the
    // low bytes of alpha and beta as the uniform kernel takes them.
    for (int j = 0; j < 4; ++j)
        deblock::FilterChromaLine(deblock::Line<uint8_t>{Row(srcDst, pitch, j), 1}, bs[j], bs[j] == 4, tc0[j],
                                  alpha & 0xFF, beta & 0xFF, 255);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChroma422HorEdge_H264_8u_C1IR(const EdgeFilterRecord_8u* rec) {
    // rec is tested first, so the pointers inside it are read only from a non-null record.
    if (!rec || !rec->srcDst || !rec->alpha || !rec->beta || !rec->clip || !rec->strength) return StatusNullPointer;
    return FilterChroma422HorEdges_H264_8u(rec, ClipTable_8u);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChroma422VerEdge_H264_8u_C1IR(const EdgeFilterRecord_8u* rec) {
    if (!rec || !rec->srcDst || !rec->alpha || !rec->beta || !rec->clip || !rec->strength) return StatusNullPointer;
    return FilterChroma422VerEdges_H264_8u(rec, ClipTable_8u);
}

// The 4:2:2 frame/field edge is not provided; its 8-bit and 16-bit names are
// this one entry point.
ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_8u_C1IR(const void*) {
    // The argument is ignored, so even a null pointer gets this status.
    return StatusNotImplemented;
}
// An alias needs its target defined in the same translation unit, so this declaration has to stay
// beside the 8-bit function.
extern "C" ZVOPIX_API StatusCode zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_16u_C1IR(const void*)
    __attribute__((alias("zvoiFilterDeblockingChroma422VerEdgeMBAFF_H264_8u_C1IR")));
