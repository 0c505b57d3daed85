// 8-bit chroma 8x8 intra prediction and its export. The kernels stay out of
// line, so that the export needs no stack frame of its own.
#include "h264/intra/predict_intra_chroma.h"

#include "core/simd.h"

namespace zvopix {
namespace {

ZVOPIX_INLINE uint32_t LeftSum4(const uint8_t* p, int32_t pitch, int y0) {
    return static_cast<uint32_t>(Row(p, pitch, y0)[-1]) + Row(p, pitch, y0 + 1)[-1] + Row(p, pitch, y0 + 2)[-1] +
           Row(p, pitch, y0 + 3)[-1];
}

// Writes four rows of eight samples, left in bytes 0..3 and right in bytes 4..7. Both values must
// be at most 255, or the multiplication that replicates them would carry into the next byte.
ZVOPIX_INLINE void FillQuadrantRows(uint8_t* p, int32_t pitch, int y0, uint32_t left, uint32_t right) {
    const __m128i v = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(left * 0x01010101u)),
                                         _mm_cvtsi32_si128(static_cast<int32_t>(right * 0x01010101u)));
    for (int y = y0; y < y0 + 4; ++y) simd::Store8(Row(p, pitch, y), v);
}

}  // namespace

__attribute__((noinline)) void PredictChromaDC8x8_8u(uint8_t* p, int32_t pitch, bool above, bool upperLeft, bool lowerLeft) {
    // A missing edge keeps its sum at zero, and the selections below never pick a value built from
    // it, so its samples are neither read nor counted.
    uint32_t st0 = 0, st1 = 0, sl0 = 0, sl1 = 0;
    if (above) {
        // T0..T3 and T4..T7 in the two halves: one psadbw gives both sums.
        const __m128i t = _mm_unpacklo_epi32(simd::Load8(Row(p, pitch, -1)), _mm_setzero_si128());
        const __m128i s = _mm_sad_epu8(t, _mm_setzero_si128());
        st0 = static_cast<uint32_t>(_mm_cvtsi128_si32(s));
        st1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(s, 8)));
    }
    if (upperLeft) sl0 = LeftSum4(p, pitch, 0);
    if (lowerLeft) sl1 = LeftSum4(p, pitch, 4);
    const uint32_t t0 = (st0 + 2) >> 2, t1 = (st1 + 2) >> 2, l0 = (sl0 + 2) >> 2, l1 = (sl1 + 2) >> 2;
    // The top-left quadrant averages both edges over eight samples: st0 = 40 and sl0 = 80 give (40
    // + 80 + 4) >> 3 = 15. With one edge it takes that edge's four-sample mean, with none 128.
    const uint32_t q0 = above && upperLeft ? (st0 + sl0 + 4) >> 3 : (upperLeft ? l0 : (above ? t0 : 128));
    // Top right prefers the above edge even when the left one is present; bottom left does the
    // reverse.
    const uint32_t q1 = above ? t1 : (upperLeft ? l0 : 128);
    const uint32_t q2 = lowerLeft ? l1 : (above ? t0 : 128);
    const uint32_t q3 = above && lowerLeft ? (st1 + sl1 + 4) >> 3 : (lowerLeft ? l1 : (above ? t1 : 128));
    FillQuadrantRows(p, pitch, 0, q0, q1);
    FillQuadrantRows(p, pitch, 4, q2, q3);
}

__attribute__((noinline)) void PredictChromaHorizontal8x8_8u(uint8_t* p, int32_t pitch) {
    for (int y = 0; y < 8; ++y) {
        uint8_t* row = Row(p, pitch, y);
        // The store starts at row[0], so the left neighbour column stays intact.
        simd::Store8(row, _mm_set1_epi8(static_cast<char>(row[-1])));
    }
}

__attribute__((noinline)) void PredictChromaVertical8x8_8u(uint8_t* p, int32_t pitch) {
    const __m128i t = simd::Load8(Row(p, pitch, -1));
    for (int y = 0; y < 8; ++y) simd::Store8(Row(p, pitch, y), t);
}

__attribute__((noinline)) void PredictChromaPlane8x8_8u(uint8_t* p, int32_t pitch) {
    const uint8_t* above = Row(p, pitch, -1);
    auto left = [p, pitch](int y) -> int32_t { return Row(p, pitch, y)[-1]; };
    const int32_t m = above[-1];
    // The corner sample m ends both gradients, standing in for index -1 of each edge. An above row
    // rising by 1 per sample gives h = 2 + 8 + 18 + 32 = 60.
    const int32_t h = (above[4] - above[2]) + 2 * (above[5] - above[1]) + 3 * (above[6] - above[0]) + 4 * (above[7] - m);
    const int32_t l7 = left(7);
    const int32_t v = (left(4) - left(2)) + 2 * (left(5) - left(1)) + 3 * (left(6) - left(0)) + 4 * (l7 - m);
    const int32_t a = 16 * (l7 + above[7]);
    // The slopes are in 1/32 sample units: h = 60 gives b = (2040 + 32) >> 6 = 32, one sample per
    // column.
    const int32_t b = (34 * h + 32) >> 6, c = (34 * v + 32) >> 6;
    // 16-bit lanes suffice: h and v stay within 2550 either way, so b and c stay within 1355, and
    // a is at most 8160.
    const __m128i vc2 = _mm_set1_epi16(static_cast<int16_t>(2 * c));
    // Rows y and y + 1 in one register: lanes 0..7 row y, lanes 8..15 row y + 1.
    __m128i r0 = _mm_add_epi16(_mm_set1_epi16(static_cast<int16_t>(a - 3 * c + 16)),
                               _mm_mullo_epi16(_mm_set1_epi16(static_cast<int16_t>(b)), _mm_setr_epi16(-3, -2, -1, 0, 1, 2, 3, 4)));
    __m128i r1 = _mm_add_epi16(r0, _mm_set1_epi16(static_cast<int16_t>(c)));
    for (int y = 0; y < 8; y += 2) {
        // The arithmetic shift keeps negative sums negative, and the unsigned saturating pack then
        // clips every sample to 0..255.
        const __m128i out = _mm_packus_epi16(_mm_srai_epi16(r0, 5), _mm_srai_epi16(r1, 5));
        simd::Store8(Row(p, pitch, y), out);
        simd::Store8(Row(p, pitch, y + 1), _mm_srli_si128(out, 8));
        r0 = _mm_add_epi16(r0, vc2);
        r1 = _mm_add_epi16(r1, vc2);
    }
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiPredictIntraChroma8x8_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcDstStep, int32_t mode,
                                                               NeighbourAvailability availability) {
    using namespace zvopix;
    if (!pSrcDst) return StatusNullPointer;
    // This also turns away zero and negative pitches, before the mode is looked at.
    if (srcDstStep < 8) return StatusBadPitch;
    switch (mode) {
        case 0: {
            // One flag covers the whole left edge here, so both halves get the same value.
            const bool left = (availability & NeighbourLeft) != 0;
            PredictChromaDC8x8_8u(pSrcDst, srcDstStep, (availability & NeighbourAbove) != 0, left, left);
            return StatusOk;
        }
        case 1:
            // Unlike DC, which substitutes 128, this mode needs its edge and returns with the
            // block unwritten.
            if (!(availability & NeighbourLeft)) return StatusMissingNeighbour;
            PredictChromaHorizontal8x8_8u(pSrcDst, srcDstStep);
            return StatusOk;
        case 2:
            if (!(availability & NeighbourAbove)) return StatusMissingNeighbour;
            PredictChromaVertical8x8_8u(pSrcDst, srcDstStep);
            return StatusOk;
        case 3:
            // Plane reads the above row, the left column and the corner, so every bit of the mask
            // must be set.
            if ((availability & 0x23) != 0x23) return StatusMissingNeighbour;
            PredictChromaPlane8x8_8u(pSrcDst, srcDstStep);
            return StatusOk;
        default: return StatusOutOfRange;
    }
}
