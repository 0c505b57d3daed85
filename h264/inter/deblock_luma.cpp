// The 8-bit luma deblocking kernels and exports.
#include "h264/inter/deblock_luma.h"

#include "h264/inter/deblock_filter_core.h"
#include "zvopix/h264_inter.h"

namespace zvopix {
namespace {

using deblock::EdgeLanes;

// Filters the luma block edges of 8-bit pictures in place, treating every edge as one between
// rows, with one line of samples in each byte lane. Horizontal edges are handed to the shared row
// filter straight from the picture. Vertical edges are first transposed into a buffer, filtered
// there and transposed back. The two macroblock kernels share one loop over four edges, while the
// MBAFF kernel does a single edge of eight rows in a work area that its caller supplies. The
// exports reject null pointers before any kernel runs.
ZVOPIX_INLINE uint32_t Word(const uint8_t* p) { return LoadUnaligned<uint32_t>(p); }

// Entry 0 of alpha and beta serves edge 0 and entry 1 the three inner edges. The bS and tc0 bytes
// lie four to an edge, so edge 2 takes bytes 8 to 11.
ZVOPIX_INLINE EdgeLanes MacroblockEdgeLanes(const uint8_t* alpha, const uint8_t* beta, const uint8_t* tc0,
                                            const uint8_t* bs, int edge, __m128i strong) {
    const int t = edge ? 1 : 0;
    return {_mm_set1_epi8(static_cast<char>(alpha[t])), _mm_set1_epi8(static_cast<char>(beta[t])),
            deblock::SegmentLanes(bs + 4 * edge), deblock::SegmentLanes(tc0 + 4 * edge), strong};
}

// Filters the four edges of a block whose lines are the 16-byte rows of `rows`
// (row 4e the q0 row of edge e), the strong lanes of edge 0 given.
ZVOPIX_INLINE void FilterFourEdges(uint8_t* rows, ptrdiff_t step, const uint8_t* alpha, const uint8_t* beta,
                                   const uint8_t* tc0, const uint8_t* bs, __m128i strong0, bool anyStrong0) {
    // The order matters: neighbouring edges are four rows apart, so the p samples of edge 1 are
    // the q samples that edge 0 may just have changed.
    for (int e = 0; e < 4; ++e) {
        if (Word(bs + 4 * e) == 0) continue;
        if (alpha[e ? 1 : 0] == 0 || beta[e ? 1 : 0] == 0) continue;  // no line passes
        // Inner edges get an empty strong mask, so a bS of 4 there still takes the normal filter.
        const EdgeLanes lanes = MacroblockEdgeLanes(alpha, beta, tc0, bs, e, e ? _mm_setzero_si128() : strong0);
        deblock::FilterLumaEdgeRows(rows + 4 * e * step, step, lanes, e == 0 && anyStrong0);
    }
}

}  // namespace

StatusCode FilterLumaHorEdges_H264_8u(uint8_t* srcDst, int32_t pitch, const uint8_t* alpha, const uint8_t* beta,
                                      const uint8_t* tc0, const uint8_t* bs) {
    // One compare tests all four segments. With bS 4, 4, 4, 3 it fails, and the whole edge takes
    // the normal filter.
    const bool strong = Word(bs) == 0x04040404u;
    FilterFourEdges(srcDst, pitch, alpha, beta, tc0, bs, strong ? _mm_set1_epi8(-1) : _mm_setzero_si128(), strong);
    return StatusOk;
}

StatusCode FilterLumaVerEdges_H264_8u(uint8_t* srcDst, int32_t pitch, const uint8_t* alpha, const uint8_t* beta,
                                      const uint8_t* tc0, const uint8_t* bs) {
    // The 20 columns -4 .. 15 of the 16 rows, transposed: buffer row c + 4
    // holds column c, one byte per row.
    alignas(16) uint8_t cols[20 * 16];
    {
        __m128i r[16];
        // Sixteen bytes from column -4 end at column 11, so columns 12 to 15 need the separate
        // pass below.
        for (int y = 0; y < 16; ++y) r[y] = simd::Load16(Row(srcDst, pitch, y) - 4);
        simd::Transpose16x16_8(r);
        for (int c = 0; c < 16; ++c) simd::Store16Aligned(cols + 16 * c, r[c]);
        // Columns 12 .. 15: four rows per register, each 4 x 4 block transposed.
        const __m128i byColumn = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
        __m128i q[4];
        for (int k = 0; k < 4; ++k) {
            // Four-byte loads keep the reads within column 15.
            const __m128i a = _mm_unpacklo_epi32(simd::Load4(Row(srcDst, pitch, 4 * k) + 12),
                                                 simd::Load4(Row(srcDst, pitch, 4 * k + 1) + 12));
            const __m128i b = _mm_unpacklo_epi32(simd::Load4(Row(srcDst, pitch, 4 * k + 2) + 12),
                                                 simd::Load4(Row(srcDst, pitch, 4 * k + 3) + 12));
            // Each dword of q[k] now holds one column of rows 4k to 4k + 3; dword 1, from bytes 1,
            // 5, 9 and 13, is column 13.
            q[k] = _mm_shuffle_epi8(_mm_unpacklo_epi64(a, b), byColumn);
        }
        // Despite the names, c01 and c23 hold columns 12 and 13 for the upper and lower eight
        // rows, and c45 and c67 hold columns 14 and 15. Joining their halves gives full columns of
        // sixteen rows.
        const __m128i c01 = _mm_unpacklo_epi32(q[0], q[1]), c23 = _mm_unpacklo_epi32(q[2], q[3]);
        const __m128i c45 = _mm_unpackhi_epi32(q[0], q[1]), c67 = _mm_unpackhi_epi32(q[2], q[3]);
        simd::Store16Aligned(cols + 16 * 16, _mm_unpacklo_epi64(c01, c23));
        simd::Store16Aligned(cols + 16 * 17, _mm_unpackhi_epi64(c01, c23));
        simd::Store16Aligned(cols + 16 * 18, _mm_unpacklo_epi64(c45, c67));
        simd::Store16Aligned(cols + 16 * 19, _mm_unpackhi_epi64(c45, c67));
    }
    // A half is strong only as a whole: bS 4, 3 in the top half sends all eight of its rows to the
    // normal filter.
    const bool strongTop = bs[0] == 4 && bs[1] == 4, strongBottom = bs[2] == 4 && bs[3] == 4;
    const __m128i strong = _mm_setr_epi32(strongTop ? -1 : 0, strongTop ? -1 : 0, strongBottom ? -1 : 0,
                                          strongBottom ? -1 : 0);
    // Buffer row 4 is column 0, the q0 row of edge 0. Edge 3 then starts at buffer row 16 and its
    // q3 is row 19, the last one.
    FilterFourEdges(cols + 16 * 4, 16, alpha, beta, tc0, bs, strong, strongTop || strongBottom);

    // Back: columns -2 .. 13 as whole rows; column -3 only where edge 0 took
    // the strong filter, the one filter that changes it.
    __m128i r[16];
    // Column 13 is q1 of edge 3, the furthest sample the normal filter changes, so columns 14 and
    // 15 need no write.
    for (int c = 0; c < 16; ++c) r[c] = simd::Load16Aligned(cols + 16 * (c + 2));
    simd::Transpose16x16_8(r);
    for (int y = 0; y < 16; ++y) simd::Store16(Row(srcDst, pitch, y) - 2, r[y]);
    // Column -3 is buffer row 1, hence index 16 + y. If only the bottom half is strong, y runs
    // from 8 to 15.
    if ((strongTop || strongBottom) && Word(bs) != 0 && alpha[0] != 0 && beta[0] != 0)
        for (int y = strongTop ? 0 : 8; y < (strongBottom ? 16 : 8); ++y) Row(srcDst, pitch, y)[-3] = cols[16 + y];
    return StatusOk;
}

// The work area must be 16-byte aligned because aligned stores are used; the kernel touches its
// first 128 bytes.
StatusCode FilterLumaVerEdgeMBAFF_H264_8u(uint8_t* srcDst, uint8_t* work, int32_t pitch, const uint8_t* bs,
                                          uint32_t alphaPair, uint32_t strongPair, uint32_t betaPair,
                                          const uint8_t* tc0) {
    // The packed thresholds are signed 16-bit values: below 1 no line passes;
    // above 255 they act as 255. The strong threshold is formed again from
    // alpha by the shared filter, (alpha >> 2) + 2 as packed.
    const auto byteThreshold = [](uint32_t pair) {
        // Only the low half is read, as a signed value: 300 becomes 255, and 0xFFFF reads as -1
        // and becomes 0.
        const int32_t v = static_cast<int16_t>(pair & 0xFFFF);
        return v < 0 ? 0 : (v > 255 ? 255 : v);
    };
    const int32_t alpha = byteThreshold(alphaPair), beta = byteThreshold(betaPair);
    (void)strongPair;
    if (alpha == 0 || beta == 0) return StatusOk;
    // The eight rows p3 .. q3 transposed: work row i holds sample i - 4 of every row.
    __m128i r[16];
    for (int y = 0; y < 8; ++y) r[y] = simd::Load8(Row(srcDst, pitch, y) - 4);
    for (int y = 8; y < 16; ++y) r[y] = _mm_setzero_si128();
    simd::Transpose16x16_8(r);
    for (int i = 0; i < 8; ++i) simd::Store16Aligned(work + 16 * i, r[i]);
    // An index of -1 makes the shuffle write zero. The bS bytes 4, 0, 3, 1 become 4, 4, 0, 0, 3,
    // 3, 1, 1 and eight zeros, so the lanes without a picture row stay unfiltered.
    const __m128i rowPairs = _mm_setr_epi8(0, 0, 1, 1, 2, 2, 3, 3, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i bsLanes = _mm_shuffle_epi8(simd::Load4(bs), rowPairs);
    // Strength is chosen per row pair here, so strong and normal lanes can mix within one call.
    const deblock::EdgeLanes lanes{_mm_set1_epi8(static_cast<char>(alpha)), _mm_set1_epi8(static_cast<char>(beta)),
                                   bsLanes, _mm_shuffle_epi8(simd::Load4(tc0), rowPairs),
                                   _mm_cmpeq_epi8(bsLanes, _mm_set1_epi8(4))};
    deblock::FilterLumaEdgeRows(work + 16 * 4, 16, lanes, true);
    for (int i = 0; i < 8; ++i) r[i] = simd::Load16Aligned(work + 16 * i);
    for (int i = 8; i < 16; ++i) r[i] = _mm_setzero_si128();
    simd::Transpose16x16_8(r);
    for (int y = 0; y < 8; ++y) simd::Store8(Row(srcDst, pitch, y) - 4, r[y]);
    return StatusOk;
}

}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingLuma_VerEdge_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch,
                                                                       const uint8_t* alpha, const uint8_t* beta,
                                                                       const uint8_t* tc0, const uint8_t* bs) {
    if (!srcDst || !alpha || !beta || !tc0 || !bs) return StatusNullPointer;
    return FilterLumaVerEdges_H264_8u(srcDst, pitch, alpha, beta, tc0, bs);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingLuma_HorEdge_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch,
                                                                       const uint8_t* alpha, const uint8_t* beta,
                                                                       const uint8_t* tc0, const uint8_t* bs) {
    if (!srcDst || !alpha || !beta || !tc0 || !bs) return StatusNullPointer;
    return FilterLumaHorEdges_H264_8u(srcDst, pitch, alpha, beta, tc0, bs);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingLuma_VerEdge_MBAFF_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch,
                                                                             int32_t alpha, int32_t beta,
                                                                             const uint8_t* tc0, const uint8_t* bs) {
    if (!srcDst || !tc0 || !bs) return StatusNullPointer;
    // A zero beta is left to the kernel, which returns before it touches the picture.
    if (alpha == 0) return StatusOk;
    if (LoadUnaligned<uint32_t>(bs) == 0) return StatusOk;
    alignas(16) uint8_t work[352];
    // The mask stops the sign bits of a negative value from spilling into the high half. For 40
    // the result is 0x00280028.
    const auto pair = [](int32_t v) { return (static_cast<uint32_t>(v) << 16) | (static_cast<uint32_t>(v) & 0xFFFF); };
    return FilterLumaVerEdgeMBAFF_H264_8u(srcDst, work, pitch, bs, pair(alpha), pair((alpha >> 2) + 2), pair(beta),
                                          tc0);
}
