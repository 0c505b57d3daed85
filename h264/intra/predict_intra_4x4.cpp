// The nine 8-bit intra 4x4 mode kernels and the 4x4 prediction export. The
// directional modes settle their reference samples in one register, form the
// three-tap filter and the two-tap average of every position with pavgb, and
// pick the 16 outputs with one pshufb.
#include "h264/intra/predict_intra_4x4.h"

namespace zvopix {
namespace {

constexpr uint32_t kSub4 = 0x80808080u;  // four substitute samples

ZVOPIX_INLINE uint32_t LoadRow4(const uint8_t* p) { return LoadUnaligned<uint32_t>(p); }

ZVOPIX_INLINE void StoreRows4(uint8_t* p, int32_t pitch, uint32_t r0, uint32_t r1, uint32_t r2, uint32_t r3) {
    StoreUnaligned(Row(p, pitch, 0), r0);
    StoreUnaligned(Row(p, pitch, 1), r1);
    StoreUnaligned(Row(p, pitch, 2), r2);
    StoreUnaligned(Row(p, pitch, 3), r3);
}

// The 16 output bytes, rows 0..3, to the block.
ZVOPIX_INLINE void StoreBlock4x4(uint8_t* p, int32_t pitch, __m128i v) {
    StoreRows4(p, pitch, static_cast<uint32_t>(_mm_cvtsi128_si32(v)),
               static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 4))),
               static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8))),
               static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 12))));
}

// L0..L3 in bytes 0..3 (L0 lowest), or four substitutes.
ZVOPIX_INLINE uint32_t LeftColumn(const uint8_t* p, int32_t pitch, uint32_t flags) {
    if (!(flags & NeighbourLeft)) return kSub4;
    return static_cast<uint32_t>(Row(p, pitch, 0)[-1]) | static_cast<uint32_t>(Row(p, pitch, 1)[-1]) << 8 |
           static_cast<uint32_t>(Row(p, pitch, 2)[-1]) << 16 | static_cast<uint32_t>(Row(p, pitch, 3)[-1]) << 24;
}

// (a + 2b + c + 2) >> 2 per byte: pavgb of a and c rounds up, and the carried-in
// one is the low bit of a ^ c; the second pavgb then rounds the right way.
ZVOPIX_INLINE __m128i Filter3(__m128i a, __m128i b, __m128i c) {
    const __m128i ac = _mm_sub_epi8(_mm_avg_epu8(a, c), _mm_and_si128(_mm_xor_si128(a, c), _mm_set1_epi8(1)));
    return _mm_avg_epu8(ac, b);
}

// Filter (lane i from lanes i - 1, i, i + 1) and average (lanes i, i + 1) of an edge.
ZVOPIX_INLINE void FilterAndAverage(__m128i e, __m128i& f, __m128i& a) {
    const __m128i next = _mm_srli_si128(e, 1);
    f = Filter3(_mm_slli_si128(e, 1), e, next);
    a = _mm_avg_epu8(e, next);
}

// T0..T7 in lanes 0..7 and T7 again above them; T4..T7 as the rules settle them.
ZVOPIX_INLINE __m128i AboveEdge(const uint8_t* p, int32_t pitch, uint32_t flags) {
    const uint8_t* above = Row(p, pitch, -1);
    const __m128i pad8 = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7);
    if (flags & NeighbourAboveRight) {
        __m128i t = (flags & NeighbourAbove) ? simd::Load8(above)
                                             : _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(kSub4)),
                                                                  simd::Load4(above + 4));
        return _mm_shuffle_epi8(t, pad8);
    }
    if (flags & NeighbourAbove)
        return _mm_shuffle_epi8(simd::Load4(above), _mm_setr_epi8(0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3));
    return _mm_set1_epi8(static_cast<char>(0x80));
}

// L3, L2, L1, L0, M, T0..T3 in lanes 0..8: the edge of modes 4, 5 and 6.
ZVOPIX_INLINE __m128i LeftAboveEdge(const uint8_t* p, int32_t pitch, uint32_t flags) {
    const uint8_t* above = Row(p, pitch, -1);
    const uint32_t l = LeftColumn(p, pitch, flags);
    const int32_t m = (flags & NeighbourAboveLeft) ? above[-1] : 0x80;
    const uint32_t t = (flags & NeighbourAbove) ? LoadRow4(above) : kSub4;
    // [L0 L1 L2 L3 | M T0 T1 T2 | T3] then reversed left part.
    const __m128i lo = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(l)),
                                          _mm_cvtsi32_si128(static_cast<int32_t>(static_cast<uint32_t>(m) | t << 8)));
    const __m128i v = _mm_unpacklo_epi64(lo, _mm_cvtsi32_si128(static_cast<int32_t>(t >> 24)));
    return _mm_shuffle_epi8(v, _mm_setr_epi8(3, 2, 1, 0, 4, 5, 6, 7, 8, -1, -1, -1, -1, -1, -1, -1));
}

template <Intra4x4Mode M>
ZVOPIX_INLINE int32_t Result(uint32_t flags) {
    return Intra4x4Result(flags, Intra4x4Needs(M));
}

}  // namespace

int32_t PredictIntra4x4Vertical_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags) {
    const uint32_t t = (flags & NeighbourAbove) ? LoadRow4(Row(p, pitch, -1)) : kSub4;
    StoreRows4(p, pitch, t, t, t, t);
    return Result<Intra4x4Mode::Vertical>(flags);
}

int32_t PredictIntra4x4Horizontal_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags) {
    if (flags & NeighbourLeft) {
        for (int y = 0; y < 4; ++y) StoreUnaligned(Row(p, pitch, y), Row(p, pitch, y)[-1] * 0x01010101u);
        return 0;
    }
    StoreRows4(p, pitch, kSub4, kSub4, kSub4, kSub4);
    return StatusWarnMissingNeighbour;
}

int32_t PredictIntra4x4DC_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags) {
    uint32_t sum = 0;
    if (flags & NeighbourAbove) sum = simd::SadTotal(_mm_sad_epu8(simd::Load4(Row(p, pitch, -1)), _mm_setzero_si128()));
    if (flags & NeighbourLeft)
        for (int y = 0; y < 4; ++y) sum += Row(p, pitch, y)[-1];
    uint32_t dc = 128;
    if ((flags & (NeighbourAbove | NeighbourLeft)) == (NeighbourAbove | NeighbourLeft)) dc = (sum + 4) >> 3;
    else if (flags & (NeighbourAbove | NeighbourLeft)) dc = (sum + 2) >> 2;
    const uint32_t v = dc * 0x01010101u;
    StoreRows4(p, pitch, v, v, v, v);
    return 0;
}

int32_t PredictIntra4x4DiagDownLeft_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags) {
    const __m128i t = AboveEdge(p, pitch, flags);
    const __m128i f = Filter3(_mm_slli_si128(t, 1), t, _mm_srli_si128(t, 1));
    StoreBlock4x4(p, pitch, _mm_shuffle_epi8(f, _mm_setr_epi8(1, 2, 3, 4, 2, 3, 4, 5, 3, 4, 5, 6, 4, 5, 6, 7)));
    return Result<Intra4x4Mode::DiagDownLeft>(flags);
}

int32_t PredictIntra4x4VerticalLeft_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags) {
    __m128i f, a;
    FilterAndAverage(AboveEdge(p, pitch, flags), f, a);
    const __m128i c = _mm_unpacklo_epi64(a, f);  // A0..A7, F0..F7
    StoreBlock4x4(p, pitch, _mm_shuffle_epi8(c, _mm_setr_epi8(0, 1, 2, 3, 9, 10, 11, 12, 1, 2, 3, 4, 10, 11, 12, 13)));
    return Result<Intra4x4Mode::VerticalLeft>(flags);
}

int32_t PredictIntra4x4DiagDownRight_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags) {
    const __m128i e = LeftAboveEdge(p, pitch, flags);
    const __m128i f = Filter3(_mm_slli_si128(e, 1), e, _mm_srli_si128(e, 1));
    StoreBlock4x4(p, pitch, _mm_shuffle_epi8(f, _mm_setr_epi8(4, 5, 6, 7, 3, 4, 5, 6, 2, 3, 4, 5, 1, 2, 3, 4)));
    return Result<Intra4x4Mode::DiagDownRight>(flags);
}

int32_t PredictIntra4x4VerticalRight_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags) {
    __m128i f, a;
    FilterAndAverage(LeftAboveEdge(p, pitch, flags), f, a);
    const __m128i c = _mm_unpacklo_epi64(a, f);  // A0..A7, F0..F7
    StoreBlock4x4(p, pitch, _mm_shuffle_epi8(c, _mm_setr_epi8(4, 5, 6, 7, 12, 13, 14, 15, 11, 4, 5, 6, 10, 12, 13, 14)));
    return Result<Intra4x4Mode::VerticalRight>(flags);
}

int32_t PredictIntra4x4HorizontalDown_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags) {
    __m128i f, a;
    FilterAndAverage(LeftAboveEdge(p, pitch, flags), f, a);
    const __m128i c = _mm_unpacklo_epi8(a, _mm_srli_si128(f, 1));  // A0 F1 A1 F2 ...
    StoreBlock4x4(p, pitch, _mm_shuffle_epi8(c, _mm_setr_epi8(6, 7, 9, 11, 4, 5, 6, 7, 2, 3, 4, 5, 0, 1, 2, 3)));
    return Result<Intra4x4Mode::HorizontalDown>(flags);
}

int32_t PredictIntra4x4HorizontalUp_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags) {
    const __m128i l = _mm_shuffle_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(LeftColumn(p, pitch, flags))),
                                       _mm_setr_epi8(0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3));
    __m128i f, a;
    FilterAndAverage(l, f, a);
    const __m128i c = _mm_unpacklo_epi8(a, _mm_srli_si128(f, 1));  // A0 F1 A1 F2 ...
    StoreBlock4x4(p, pitch, _mm_shuffle_epi8(c, _mm_setr_epi8(0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7, 8, 9)));
    return Result<Intra4x4Mode::HorizontalUp>(flags);
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiPredictIntra_4x4_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcDstStep, uint32_t mode,
                                                          NeighbourAvailability availability) {
    if (!pSrcDst) return StatusNullPointer;
    if (mode > 8) return StatusOutOfRange;
    return zvopix::Intra4x4PredTable_8u[mode](pSrcDst, srcDstStep, availability & 0x63);
}
