// The 8-bit Intra16x16 mode kernels and the 16x16 prediction export. The
// kernels stay out of line, so that the export needs no stack frame of its own.
#include "h264/intra/predict_intra_16x16.h"

#include "core/simd.h"

namespace zvopix {
namespace {

ZVOPIX_INLINE void FillRows16(uint8_t* p, int32_t pitch, __m128i v) {
    for (int y = 0; y < 16; ++y) simd::Store16(Row(p, pitch, y), v);
}

// Sums the column just left of the block, with even and odd rows in separate totals so that the
// additions do not form one long dependency chain. The result is at most 16 * 255 = 4080.
ZVOPIX_INLINE uint32_t LeftSum16(const uint8_t* p, int32_t pitch) {
    uint32_t s0 = 0, s1 = 0;
    for (int y = 0; y < 16; y += 2) {
        s0 += Row(p, pitch, y)[-1];
        s1 += Row(p, pitch, y + 1)[-1];
    }
    return s0 + s1;
}

}  // namespace

// The row above is loaded once, before any store, and repeated in all sixteen rows.
__attribute__((noinline)) void PredictIntra16x16Vertical_H264_8u(uint8_t* p, int32_t pitch) { FillRows16(p, pitch, simd::Load16(Row(p, pitch, -1))); }

__attribute__((noinline)) void PredictIntra16x16Horizontal_H264_8u(uint8_t* p, int32_t pitch) {
    for (int y = 0; y < 16; ++y) {
        uint8_t* row = Row(p, pitch, y);
        simd::Store16(row, _mm_set1_epi8(static_cast<char>(row[-1])));
    }
}

__attribute__((noinline)) void PredictIntra16x16DC_H264_8u(uint8_t* p, int32_t pitch, int32_t topMissing, int32_t leftMissing) {
    // Stays at mid-grey when both edges are missing.
    uint32_t dc = 128;
    if (!topMissing) {
        // The sum of absolute differences against zero is simply the sum of the sixteen bytes.
        const uint32_t st = simd::SadTotal(_mm_sad_epu8(simd::Load16(Row(p, pitch, -1)), _mm_setzero_si128()));
        // Rounded mean of 16 or 32 samples. With sums of 1600 above and 3200 at left, (4800 + 16)
        // >> 5 = 150; with the top alone, (1600 + 8) >> 4 = 100.
        dc = leftMissing ? (st + 8) >> 4 : (st + LeftSum16(p, pitch) + 16) >> 5;
    } else if (!leftMissing) {
        dc = (LeftSum16(p, pitch) + 8) >> 4;
    }
    FillRows16(p, pitch, _mm_set1_epi8(static_cast<char>(dc)));
}

// Fits a plane to the edges: H and V are weighted differences along the top row and left column,
// and b and c the slopes derived from them. Reads the above, left and corner samples without
// checking, so callers must ensure that they exist.
__attribute__((noinline)) void PredictIntra16x16Plane_H264_8u(uint8_t* p, int32_t pitch) {
    const uint8_t* above = Row(p, pitch, -1);
    // H from T8..T15 and T6..T(-1); V from L8..L15 and L6..L(-1), in 16-bit lanes.
    const __m128i zero = _mm_setzero_si128();
    const __m128i tHi = _mm_unpacklo_epi8(simd::Load8(above + 8), zero);
    // Reverses T(-1)..T6 so that lane i holds T(6 - i), opposite T(8 + i) in tHi. One subtraction
    // then gives all eight differences for the weights 1..8.
    const __m128i tLo = _mm_unpacklo_epi8(
        _mm_shuffle_epi8(simd::Load8(above - 1), _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, -1, -1, -1, -1, -1, -1, -1, -1)),
        zero);
    auto left = [p, pitch](int y) -> int32_t { return Row(p, pitch, y)[-1]; };
    const int32_t m = above[-1], l15 = left(15);
    // V in scalar code beside the vector H: two partial sums keep the chains short.
    const int32_t vA = (left(8) - left(6)) + 2 * (left(9) - left(5)) + 3 * (left(10) - left(4)) + 4 * (left(11) - left(3));
    // The corner m serves as L(-1), the partner of L15 with weight 8.
    const int32_t vB = 5 * (left(12) - left(2)) + 6 * (left(13) - left(1)) + 7 * (left(14) - left(0)) + 8 * (l15 - m);
    const int32_t v = vA + vB;
    const __m128i w = _mm_setr_epi16(1, 2, 3, 4, 5, 6, 7, 8);
    const int32_t h = simd::HorizontalSum32(_mm_madd_epi16(_mm_sub_epi16(tHi, tLo), w));
    const int32_t a = 16 * (l15 + above[15]);
    const int32_t b = (5 * h + 32) >> 6, c = (5 * v + 32) >> 6;
    const __m128i vb = _mm_set1_epi16(static_cast<int16_t>(b)), vc = _mm_set1_epi16(static_cast<int16_t>(c));
    // This is the value at column 7, row 0, with 16 added to round the later shift by 5. Each
    // slope lies within -717..717, so all plane values fit 16-bit lanes.
    const __m128i base = _mm_set1_epi16(static_cast<int16_t>(a - 7 * c + 16));
    __m128i v0 = _mm_add_epi16(base, _mm_mullo_epi16(vb, _mm_setr_epi16(-7, -6, -5, -4, -3, -2, -1, 0)));
    __m128i v1 = _mm_add_epi16(base, _mm_mullo_epi16(vb, _mm_setr_epi16(1, 2, 3, 4, 5, 6, 7, 8)));
    for (int y = 0; y < 16; ++y) {
        // The pack clamps to 0..255, which is needed because the plane can overshoot the sample
        // range. With both slopes 0 and corner samples of 200, a = 6400 and (6400 + 16) >> 5 =
        // 200.
        simd::Store16(Row(p, pitch, y), _mm_packus_epi16(_mm_srai_epi16(v0, 5), _mm_srai_epi16(v1, 5)));
        // Moving down a row adds c to every column, which avoids a multiplication per row.
        v0 = _mm_add_epi16(v0, vc);
        v1 = _mm_add_epi16(v1, vc);
    }
}

}  // namespace zvopix

// Checks the edges a mode needs, then predicts in place. Set availability bits mean that a
// neighbour is present, so they are negated for the DC kernel, which expects missing flags.
ZVOPIX_EXPORT StatusCode zvoiPredictIntra_16x16_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcDstStep, int32_t mode,
                                                            NeighbourAvailability availability) {
    using namespace zvopix;
    if (!pSrcDst) return StatusNullPointer;
    switch (mode) {
        case 0:
            if (!(availability & NeighbourAbove)) return StatusMissingNeighbour;
            PredictIntra16x16Vertical_H264_8u(pSrcDst, srcDstStep);
            return StatusOk;
        case 1:
            if (!(availability & NeighbourLeft)) return StatusMissingNeighbour;
            PredictIntra16x16Horizontal_H264_8u(pSrcDst, srcDstStep);
            return StatusOk;
        case 2:
            PredictIntra16x16DC_H264_8u(pSrcDst, srcDstStep, !(availability & NeighbourAbove),
                                        !(availability & NeighbourLeft));
            return StatusOk;
        case 3:
            // Plane needs above (0x01), left (0x02) and above-left (0x20) together, so the masked
            // value must equal 0x23; a non-zero test would accept a single edge.
            if ((availability & 0x23) != 0x23) return StatusMissingNeighbour;
            PredictIntra16x16Plane_H264_8u(pSrcDst, srcDstStep);
            return StatusOk;
        default: return StatusOutOfRange;
    }
}
