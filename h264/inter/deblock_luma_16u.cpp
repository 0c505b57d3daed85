// The 16-bit luma deblocking kernels and exports.
#include "h264/inter/deblock_luma_16u.h"

#include "h264/inter/deblock_filter_core.h"

#if defined(__i386__)
#include <stddef.h>
static_assert(sizeof(EdgeFilterRecord_16u) == 28);
static_assert(offsetof(EdgeFilterRecord_16u, strength) == 20 && offsetof(EdgeFilterRecord_16u, bitDepth) == 24);
#endif

namespace zvopix {
namespace {

using deblock::EdgeLanes16;

using deblock::Load2;
using deblock::MaxValueLanes;
using deblock::SampleRow16;
using deblock::Transpose8;

// The lanes of eight lines of a macroblock edge: segments `first` and
// `first` + 1 (four lines each) of the 16 bS bytes and tc0 entries.
ZVOPIX_INLINE EdgeLanes16 SegmentPairLanes(const EdgeFilterRecord_16u* rec, int edge, int first) {
    const int k = 4 * edge + first, t = edge ? 1 : 0;
    return deblock::MakeEdgeLanes16<4>(Load2(rec->strength + k), simd::Load4(rec->clip + k), rec->alpha[t],
                                       rec->beta[t], true, false);
}

// Whether edge `edge` filters any line of segments `first` and `first` + 1,
// and whether any of them takes the strong filter.
ZVOPIX_INLINE bool PairFilters(const EdgeFilterRecord_16u* rec, int edge, int first, bool& anyStrong) {
    const uint8_t a = rec->strength[4 * edge + first], b = rec->strength[4 * edge + first + 1];
    const int t = edge ? 1 : 0;
    anyStrong = a == 4 || b == 4;
    return (a | b) != 0 && rec->alpha[t] != 0 && rec->beta[t] != 0;
}

}  // namespace

StatusCode FilterLumaHorEdges_H264_16u(const EdgeFilterRecord_16u* rec) {
    const __m128i maxValue = MaxValueLanes(rec->bitDepth);
    for (int e = 0; e < 4; ++e) {
        if (LoadUnaligned<uint32_t>(rec->strength + 4 * e) == 0) continue;
        uint16_t* q0Row = SampleRow16(rec->srcDst, rec->pitch, 4 * e);
        for (int h = 0; h < 2; ++h) {
            bool anyStrong;
            if (!PairFilters(rec, e, 2 * h, anyStrong)) continue;
            deblock::FilterLumaEdgeRows16(q0Row + 8 * h, rec->pitch, SegmentPairLanes(rec, e, 2 * h), anyStrong,
                                          maxValue);
        }
    }
    return StatusOk;
}

StatusCode FilterLumaVerEdges_H264_16u(const EdgeFilterRecord_16u* rec) {
    const __m128i maxValue = MaxValueLanes(rec->bitDepth);
    for (int h = 0; h < 2; ++h) {
        bool strong[4], filters[4], any = false;
        for (int e = 0; e < 4; ++e) any |= filters[e] = PairFilters(rec, e, 2 * h, strong[e]);
        if (!any) continue;
        uint16_t* rows = SampleRow16(rec->srcDst, rec->pitch, 8 * h);
        // Columns -4 .. 15 of the eight rows, transposed: buffer row c + 4
        // holds column c, one sample per row.
        uint16_t cols[20 * 8];
        __m128i r[8];
        for (int g = 0; g < 2; ++g) {
            for (int y = 0; y < 8; ++y) r[y] = simd::Load16(SampleRow16(rows, rec->pitch, y) - 4 + 8 * g);
            Transpose8(r);
            for (int c = 0; c < 8; ++c) simd::Store16(cols + 8 * (8 * g + c), r[c]);
        }
        for (int y = 0; y < 8; ++y) r[y] = simd::Load8(SampleRow16(rows, rec->pitch, y) + 12);
        Transpose8(r);
        for (int c = 0; c < 4; ++c) simd::Store16(cols + 8 * (16 + c), r[c]);

        bool changed = false;
        for (int e = 0; e < 4; ++e)
            if (filters[e])
                changed |= deblock::FilterLumaEdgeRows16(cols + 8 * (4 * e + 4), 8, SegmentPairLanes(rec, e, 2 * h),
                                                         strong[e], maxValue);
        if (!changed) continue;  // no line passed: the rows are as they were

        // Back: columns -3 .. 12 as two groups of eight, 13 and 14 in pairs;
        // columns -4 and 15 are only read.
        for (int g = 0; g < 2; ++g) {
            for (int c = 0; c < 8; ++c) r[c] = simd::Load16(cols + 8 * (8 * g + c + 1));
            Transpose8(r);
            for (int y = 0; y < 8; ++y) simd::Store16(SampleRow16(rows, rec->pitch, y) - 3 + 8 * g, r[y]);
        }
        const __m128i c13 = simd::Load16(cols + 8 * 17), c14 = simd::Load16(cols + 8 * 18);
        const __m128i lo = _mm_unpacklo_epi16(c13, c14), hi = _mm_unpackhi_epi16(c13, c14);
        deblock::StorePairs4Rows(rows + 13, rec->pitch, lo);
        deblock::StorePairs4Rows(SampleRow16(rows, rec->pitch, 4) + 13, rec->pitch, hi);
    }
    return StatusOk;
}

StatusCode FilterLumaVerEdgeMBAFF_H264_16u(const EdgeFilterRecord_16u* rec) {
    const uint8_t* bs = rec->strength;
    if (rec->beta[0] == 0) return StatusOk;  // no line passes
    uint16_t* q0 = rec->srcDst;
    // p3 .. q3 of the eight rows transposed: buffer row i holds sample i - 4 of every row.
    uint16_t lines[8 * 8];
    __m128i r[8];
    for (int y = 0; y < 8; ++y) r[y] = simd::Load16(SampleRow16(q0, rec->pitch, y) - 4);
    Transpose8(r);
    for (int i = 0; i < 8; ++i) simd::Store16(lines + 8 * i, r[i]);
    const bool anyStrong = bs[0] == 4 || bs[1] == 4 || bs[2] == 4 || bs[3] == 4;
    const EdgeLanes16 lanes = deblock::MakeEdgeLanes16<2>(simd::Load4(bs), simd::Load8(rec->clip), rec->alpha[0],
                                                          rec->beta[0], true, false);
    if (!deblock::FilterLumaEdgeRows16(lines + 8 * 4, 8, lanes, anyStrong, MaxValueLanes(rec->bitDepth)))
        return StatusOk;  // no line passed
    for (int i = 0; i < 8; ++i) r[i] = simd::Load16(lines + 8 * i);
    Transpose8(r);
    // Samples p2 .. q2 only: p3 and q3 are read, never written.
    for (int y = 0; y < 8; ++y) {
        uint16_t* row = SampleRow16(q0, rec->pitch, y);
        simd::Store8(row - 3, _mm_srli_si128(r[y], 2));
        simd::Store8(row, _mm_unpackhi_epi64(r[y], r[y]));
    }
    return StatusOk;
}

}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingLumaVerEdge_H264_16u_C1IR(const EdgeFilterRecord_16u* rec) {
    return FilterCheckedRecord16<FilterLumaVerEdges_H264_16u>(rec);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingLumaHorEdge_H264_16u_C1IR(const EdgeFilterRecord_16u* rec) {
    return FilterCheckedRecord16<FilterLumaHorEdges_H264_16u>(rec);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingLumaVerEdgeMBAFF_H264_16u_C1IR(const EdgeFilterRecord_16u* rec) {
    if (EdgeRecordIncomplete(rec)) return StatusNullPointer;
    if (BitDepthOutOfRange16(rec)) return StatusOutOfRange;
    if (rec->alpha[0] == 0 || LoadUnaligned<uint32_t>(rec->strength) == 0) return StatusOk;
    return FilterLumaVerEdgeMBAFF_H264_16u(rec);
}
