// The 16-bit chroma deblocking kernels and exports.
#include "h264/inter/deblock_chroma_16u.h"

#include "h264/inter/deblock_filter_core.h"
#include "h264/inter/deblock_luma_16u.h"

namespace zvopix {
namespace {

using deblock::EdgeLanes16;
using deblock::Load2;
using deblock::MaxValueLanes;
using deblock::SampleRow16;

// Smooths the chroma samples on both sides of block edges in place, following one path for each
// layout. An exported wrapper hands the record to a kernel, which tests groups of bS bytes for
// zero, expands bS, tc0, alpha and beta into word lanes and runs FilterChromaLanes16 on p1, p0,
// q0, q1. Horizontal edges load rows directly as those operands, while vertical edges are
// transposed first and only p0 and q0 are stored back. The kernels share no state beyond the
// record, and they dereference its pointers unchecked, so validation must come first.
ZVOPIX_INLINE uint32_t Word(const uint8_t* p) { return LoadUnaligned<uint32_t>(p); }

// Edge e's lanes of eight lines in pairs: bS bytes and tc0 entries from `first`.
ZVOPIX_INLINE EdgeLanes16 PairLanes(const EdgeFilterRecord_16u* rec, int bsFirst, int tcFirst, int edge,
                                    bool strongBs4, bool strongAll) {
    const int t = edge ? 1 : 0;
    // Four bS bytes and four tc0 words each serve two neighbouring lanes. For example, bS 1, 0, 2,
    // 2 becomes lanes 1, 1, 0, 0, 2, 2, 2, 2, and alpha is zeroed in lanes 2 and 3 so those lines
    // cannot pass.
    return deblock::MakeEdgeLanes16<2>(simd::Load4(rec->strength + bsFirst), simd::Load8(rec->clip + tcFirst),
                                       rec->alpha[t], rec->beta[t], strongBs4, strongAll);
}

// One horizontal edge of eight columns whose q0 row is `q0Row`.
ZVOPIX_INLINE void FilterHorEdge(uint16_t* q0Row, int32_t pitch, const EdgeLanes16& e, __m128i maxValue) {
    const __m128i p1 = simd::Load16(SampleRow16(q0Row, pitch, -2)), q1 = simd::Load16(SampleRow16(q0Row, pitch, 1));
    __m128i p0 = simd::Load16(SampleRow16(q0Row, pitch, -1)), q0 = simd::Load16(q0Row);
    deblock::FilterChromaLanes16(p1, p0, q0, q1, e, maxValue);
    // Whole rows are stored, including columns that failed the decision; their tc is 0, so they
    // get their old values back.
    simd::Store16(SampleRow16(q0Row, pitch, -1), p0);
    simd::Store16(q0Row, q0);
}

// The two vertical edges (columns 0 and 4) of eight rows. Reads columns
// -2 .. 5, writes -1, 0, 3 and 4.
ZVOPIX_INLINE void FilterVer8Rows(uint16_t* rows, int32_t pitch, const EdgeLanes16& e0, const EdgeLanes16& e1,
                                  __m128i maxValue) {
    __m128i r[8];
    // Starting two samples to the left makes the transpose yield columns -2 .. 1 in r[0] .. r[3]
    // and 2 .. 5 in r[4] .. r[7], which are p1, p0, q0, q1 of each edge.
    for (int y = 0; y < 8; ++y) r[y] = simd::Load16(SampleRow16(rows, pitch, y) - 2);
    deblock::Transpose8(r);
    deblock::FilterChromaLanes16(r[0], r[1], r[2], r[3], e0, maxValue);
    deblock::FilterChromaLanes16(r[4], r[5], r[6], r[7], e1, maxValue);
    uint16_t* lower = SampleRow16(rows, pitch, 4);
    // Interleaving p0 with q0 gives one two-sample store per row, so the p1 and q1 columns are
    // never written.
    deblock::StorePairs4Rows(rows - 1, pitch, _mm_unpacklo_epi16(r[1], r[2]));
    deblock::StorePairs4Rows(lower - 1, pitch, _mm_unpackhi_epi16(r[1], r[2]));
    deblock::StorePairs4Rows(rows + 3, pitch, _mm_unpacklo_epi16(r[5], r[6]));
    deblock::StorePairs4Rows(lower + 3, pitch, _mm_unpackhi_epi16(r[5], r[6]));
}

}  // namespace

StatusCode FilterChromaHorEdges_H264_16u(const EdgeFilterRecord_16u* rec) {
    const uint8_t* bs = rec->strength;
    if (Word(bs + 8) == 0) return StatusOk;
    const __m128i maxValue = MaxValueLanes(rec->bitDepth);
    // Byte 0 alone picks the filter for the whole edge: bS 4, 3, 0, 4 filters columns 0 .. 3, 6
    // and 7 strongly and skips 4 and 5.
    if (Word(bs) != 0) FilterHorEdge(rec->srcDst, rec->pitch, PairLanes(rec, 0, 0, 0, false, bs[0] == 4), maxValue);
    FilterHorEdge(SampleRow16(rec->srcDst, rec->pitch, 4), rec->pitch, PairLanes(rec, 8, 4, 1, false, false),
                  maxValue);
    return StatusOk;
}

StatusCode FilterChromaVerEdges_H264_16u(const EdgeFilterRecord_16u* rec) {
    const uint8_t* bs = rec->strength;
    // One edge with all-zero bS still goes through the filter when the other has work, and its
    // samples come out unchanged.
    if ((Word(bs) | Word(bs + 8)) == 0) return StatusOk;
    FilterVer8Rows(rec->srcDst, rec->pitch, PairLanes(rec, 0, 0, 0, true, false), PairLanes(rec, 8, 4, 1, true, false),
                   MaxValueLanes(rec->bitDepth));
    return StatusOk;
}

StatusCode FilterChromaVerEdgeMBAFF_H264_16u(const EdgeFilterRecord_16u* rec) {
    uint16_t* q0 = rec->srcDst;
    const int32_t pitch = rec->pitch;
    __m128i p1 = simd::Load8(q0 - 2), p0 = simd::Load8(SampleRow16(q0, pitch, 1) - 2);
    __m128i qq0 = simd::Load8(SampleRow16(q0, pitch, 2) - 2), q1 = simd::Load8(SampleRow16(q0, pitch, 3) - 2);
    simd::Transpose4x4_16(p1, p0, qq0, q1);
    const EdgeLanes16 lanes = deblock::MakeEdgeLanes16<1>(simd::Load4(rec->strength), simd::Load8(rec->clip),
                                                          rec->alpha[0], rec->beta[0], true, false);
    deblock::FilterChromaLanes16(p1, p0, qq0, q1, lanes, MaxValueLanes(rec->bitDepth));
    // Only the low four lanes hold rows of this edge, and the low unpack keeps the rest out of
    // memory.
    deblock::StorePairs4Rows(q0 - 1, pitch, _mm_unpacklo_epi16(p0, qq0));
    return StatusOk;
}

StatusCode FilterChroma422HorEdges_H264_16u(const EdgeFilterRecord_16u* rec) {
    const uint8_t* bs = rec->strength;
    const __m128i maxValue = MaxValueLanes(rec->bitDepth);
    for (int e = 0; e < 4; ++e) {
        if (Word(bs + 4 * e) == 0) continue;
        // Edge e reads rows 4e - 2 .. 4e + 1 and writes 4e - 1 and 4e, so no edge sees another's
        // output.
        FilterHorEdge(SampleRow16(rec->srcDst, rec->pitch, 4 * e), rec->pitch,
                      PairLanes(rec, 4 * e, 4 * e, e, false, bs[4 * e] == 4), maxValue);
    }
    return StatusOk;
}

StatusCode FilterChroma422VerEdges_H264_16u(const EdgeFilterRecord_16u* rec) {
    const uint8_t* bs = rec->strength;
    const __m128i maxValue = MaxValueLanes(rec->bitDepth);
    for (int h = 0; h < 2; ++h) {
        // Rows 8h .. 8h + 7: two groups of four rows per edge.
        const int b0 = 2 * h, b1 = 8 + 2 * h;
        if ((bs[b0] | bs[b0 + 1] | bs[b1] | bs[b1 + 1]) == 0) continue;
        const auto lanes = [&](int edge) {
            // Each entry covers four rows. With h = 1 and edge 1, bS bytes 10 and 11 and tc0
            // entries 6 and 7 serve rows 8 .. 11 and 12 .. 15.
            return deblock::MakeEdgeLanes16<4>(Load2(bs + 8 * edge + 2 * h), simd::Load4(rec->clip + 4 * edge + 2 * h),
                                               rec->alpha[edge], rec->beta[edge], true, false);
        };
        FilterVer8Rows(SampleRow16(rec->srcDst, rec->pitch, 8 * h), rec->pitch, lanes(0), lanes(1), maxValue);
    }
    return StatusOk;
}

}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChromaVerEdge_H264_16u_C1IR(const EdgeFilterRecord_16u* rec) {
    return FilterCheckedRecord16<FilterChromaVerEdges_H264_16u>(rec);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChromaHorEdge_H264_16u_C1IR(const EdgeFilterRecord_16u* rec) {
    return FilterCheckedRecord16<FilterChromaHorEdges_H264_16u>(rec);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChromaVerEdgeMBAFF_H264_16u_C1IR(const EdgeFilterRecord_16u* rec) {
    // This form tests its pointers in its own order: sample, tc0, bS, alpha, beta.
    if (!rec || !rec->srcDst || !rec->clip || !rec->strength || !rec->alpha || !rec->beta) return StatusNullPointer;
    // The depth test precedes the early exit, so a bad depth is reported even when there is
    // nothing to filter.
    if (BitDepthOutOfRange16(rec)) return StatusOutOfRange;
    // With alpha 0 no line can satisfy |p0 - q0| < alpha, so returning here leaves the same
    // samples as running the kernel.
    if (rec->alpha[0] == 0 || LoadUnaligned<uint32_t>(rec->strength) == 0) return StatusOk;
    return FilterChromaVerEdgeMBAFF_H264_16u(rec);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChroma422HorEdge_H264_16u_C1IR(const EdgeFilterRecord_16u* rec) {
    return FilterCheckedRecord16<FilterChroma422HorEdges_H264_16u>(rec);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChroma422VerEdge_H264_16u_C1IR(const EdgeFilterRecord_16u* rec) {
    return FilterCheckedRecord16<FilterChroma422VerEdges_H264_16u>(rec);
}
