// AVS quarter-sample luma interpolation: the kernels, the sum helpers and the
// block export. Eight outputs go at a time in 16-bit lanes; the half-sample
// sums come from pmaddubsw over interleaved sample pairs with the taps (-1, 5)
// and (5, -1), and the weighted combinations that pass 16 bits run in 32-bit
// lanes through pmaddwd.
#include "avs/interpolate_luma.h"

#include "core/simd.h"
#include "zvopix/avs.h"

namespace zvopix {
namespace {

ZVOPIX_INLINE __m128i Taps(int8_t a, int8_t b) {
    return _mm_set1_epi16(static_cast<int16_t>((static_cast<uint16_t>(static_cast<uint8_t>(b)) << 8) |
                                               static_cast<uint8_t>(a)));
}

// -a + 5 b + 5 c - d for eight lanes of four byte rows.
ZVOPIX_INLINE __m128i FourTap8(__m128i a, __m128i b, __m128i c, __m128i d) {
    return _mm_add_epi16(_mm_maddubs_epi16(_mm_unpacklo_epi8(a, b), Taps(-1, 5)),
                         _mm_maddubs_epi16(_mm_unpacklo_epi8(c, d), Taps(5, -1)));
}

// b' at the eight positions from p (reads p[-1] .. p[9]).
ZVOPIX_INLINE __m128i SumHor8(const uint8_t* p) {
    return FourTap8(simd::Load8(p - 1), simd::Load8(p), simd::Load8(p + 1), simd::Load8(p + 2));
}

// h' at the eight positions from p (reads the rows -1 .. 2 around p).
ZVOPIX_INLINE __m128i SumVer8(const uint8_t* p, int32_t step) {
    return FourTap8(simd::Load8(Row(p, step, -1)), simd::Load8(p), simd::Load8(Row(p, step, 1)),
                    simd::Load8(Row(p, step, 2)));
}

// 5 (b + c) - a - d of 16-bit lanes (the centre filter over vertical sums).
ZVOPIX_INLINE __m128i FourTap16(__m128i a, __m128i b, __m128i c, __m128i d) {
    const __m128i s = _mm_add_epi16(b, c);
    return _mm_sub_epi16(_mm_add_epi16(_mm_slli_epi16(s, 2), s), _mm_add_epi16(a, d));
}

ZVOPIX_INLINE __m128i Samples8(const uint8_t* p) { return simd::WidenLo8(simd::Load8(p)); }
ZVOPIX_INLINE __m128i Sums8(const int16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
ZVOPIX_INLINE void StoreSums8(int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

ZVOPIX_INLINE __m128i Pair(int16_t lo, int16_t hi) {
    return _mm_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16) |
                                               static_cast<uint16_t>(lo)));
}

// (k1 x1 + k2 x2 + k3 y1 + k4 y2 + round) >> shift in 32-bit lanes, packed to
// eight clipped bytes.
template <int K1, int K2, int K3, int K4, int kRound, int kShift>
ZVOPIX_INLINE __m128i Combine8(__m128i x1, __m128i x2, __m128i y1, __m128i y2) {
    const __m128i kx = Pair(K1, K2), ky = Pair(K3, K4), round = _mm_set1_epi32(kRound);
    const __m128i lo = _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(x1, x2), kx),
                                                   _mm_madd_epi16(_mm_unpacklo_epi16(y1, y2), ky)),
                                     round);
    const __m128i hi = _mm_add_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(x1, x2), kx),
                                                   _mm_madd_epi16(_mm_unpackhi_epi16(y1, y2), ky)),
                                     round);
    const __m128i v = _mm_packs_epi32(_mm_srai_epi32(lo, kShift), _mm_srai_epi32(hi, kShift));
    return _mm_packus_epi16(v, v);
}

// (x + round) >> shift in 16-bit lanes, packed to eight clipped bytes.
template <int kRound, int kShift>
ZVOPIX_INLINE __m128i Round8(__m128i x) {
    const __m128i v = _mm_srai_epi16(_mm_add_epi16(x, _mm_set1_epi16(kRound)), kShift);
    return _mm_packus_epi16(v, v);
}

// The column chunks of a row: 0 and, for 16-wide blocks, 8; of a sum row of n
// values the last chunk ends flush with it.
template <class F>
ZVOPIX_INLINE void ForChunks(int32_t n, F f) {
    for (int32_t c = 0; c < n; c = c + 8 < n && c + 16 > n ? n - 8 : c + 8) f(c);
}

}  // namespace

void HalfPelSumsHor_AVS_8u16s(int16_t* sums, int32_t stride, const uint8_t* src, int32_t srcStep, int32_t width,
                              int32_t height) {
    for (int32_t v = 0; v < height; ++v) {
        const uint8_t* s = Row(src, srcStep, v);
        ForChunks(width, [&](int32_t c) { StoreSums8(sums + v * stride + c, SumHor8(s + c)); });
    }
}

void HalfPelSumsVer_AVS_8u16s(int16_t* sums, int32_t stride, const uint8_t* src, int32_t srcStep, int32_t width,
                              int32_t height) {
    for (int32_t v = 0; v < height; ++v) {
        const uint8_t* s = Row(src, srcStep, v);
        ForChunks(width, [&](int32_t c) { StoreSums8(sums + v * stride + c, SumVer8(s + c, srcStep)); });
    }
}

void HalfPelSumsCentre_AVS_8u16s(int16_t* sums, int32_t stride, const uint8_t* src, int32_t srcStep, int32_t width,
                                 int32_t height) {
    // h' of columns -1 .. width+2 of each row (width is at most 17), then the
    // horizontal filter.
    int16_t ver[24];
    for (int32_t v = 0; v < height; ++v) {
        const uint8_t* s = Row(src, srcStep, v) - 1;
        ForChunks(width + 4, [&](int32_t c) { StoreSums8(ver + c, SumVer8(s + c, srcStep)); });
        ForChunks(width, [&](int32_t c) {
            StoreSums8(sums + v * stride + c, FourTap16(Sums8(ver + c), Sums8(ver + c + 1), Sums8(ver + c + 2),
                                                        Sums8(ver + c + 3)));
        });
    }
}

template <int FX, int FY>
void InterpLuma_AVS_8u(const InterpKernelArgs* a) {
    const uint8_t* src = static_cast<const uint8_t*>(a->src);
    uint8_t* dst = static_cast<uint8_t*>(a->dst);
    const int32_t step = a->srcStep, w = a->width, h = a->height;
    constexpr int32_t S = kHalfPelSumStride_AVS;
    auto rows = [&](auto rowChunk) {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t c = 0; c < w; c += 8) simd::Store8(Row(dst, a->dstStep, y) + c, rowChunk(y, c));
    };
    auto r = [&](int32_t y, int32_t c) { return Row(src, step, y) + c; };
    if constexpr (FY == 0) {
        rows([&](int32_t y, int32_t c) {
            const uint8_t* p = r(y, c);
            if constexpr (FX == 2) return Round8<4, 3>(SumHor8(p));
            else if constexpr (FX == 1) return Combine8<1, 7, 56, 8, 64, 7>(SumHor8(p - 1), SumHor8(p), Samples8(p), Samples8(p + 1));
            else return Combine8<7, 1, 8, 56, 64, 7>(SumHor8(p), SumHor8(p + 1), Samples8(p), Samples8(p + 1));
        });
    } else if constexpr (FX == 0) {
        // Down each 8-column strip with the rows in registers: every output row
        // loads one new reference row, and h' of the row before is carried.
        for (int32_t c = 0; c < w; c += 8) {
            const uint8_t* p = Row(src, step, -1) + c;
            __m128i r0 = simd::Load8(p), r1 = simd::Load8(Row(p, step, 1)), r2 = simd::Load8(Row(p, step, 2));
            p = Row(p, step, 3);
            __m128i carried = _mm_setzero_si128();
            if constexpr (FY == 1) carried = FourTap8(simd::Load8(Row(src, step, -2) + c), r0, r1, r2);  // h'(0, -1)
            for (int32_t y = 0; y < h; ++y, p = Row(p, step, 1)) {
                const __m128i r3 = simd::Load8(p);  // row y + 2
                const __m128i hv = FourTap8(r0, r1, r2, r3);  // h'(0, y)
                __m128i out;
                if constexpr (FY == 2) {
                    out = Round8<4, 3>(hv);
                } else if constexpr (FY == 1) {
                    out = Combine8<1, 7, 56, 8, 64, 7>(carried, hv, simd::WidenLo8(r1), simd::WidenLo8(r2));
                    carried = hv;
                } else {
                    const __m128i next = FourTap8(r1, r2, r3, simd::Load8(Row(p, step, 1)));  // h'(0, y + 1)
                    out = Combine8<7, 1, 8, 56, 64, 7>(hv, next, simd::WidenLo8(r1), simd::WidenLo8(r2));
                }
                simd::Store8(Row(dst, a->dstStep, y) + c, out);
                r0 = r1;
                r1 = r2;
                r2 = r3;
            }
        }
    } else {
        // Every other position uses j'; the rows of FY 1 and 3 and the columns
        // of FX 1 and 3 need it (and b' or h') one row or column further.
        constexpr bool kExtraRow = FX == 2 && FY != 2;
        constexpr bool kExtraCol = FY == 2 && FX != 2;
        constexpr int32_t kJRow = FX == 2 && FY == 1 ? -1 : 0;   // j' from row -1 for (2, 1)
        constexpr int32_t kJCol = FY == 2 && FX == 1 ? -1 : 0;   // j' from column -1 for (1, 2)
        alignas(16) int16_t j[S * 17 + 8];
        alignas(16) int16_t half[S * 17 + 8];
        HalfPelSumsCentre_AVS_8u16s(j, S, r(kJRow, kJCol), step, w + (kExtraCol ? 1 : 0), h + (kExtraRow ? 1 : 0));
        if constexpr (kExtraRow) HalfPelSumsHor_AVS_8u16s(half, S, src, step, w, h + 1);
        if constexpr (kExtraCol) HalfPelSumsVer_AVS_8u16s(half, S, src, step, w + 1, h);
        rows([&](int32_t y, int32_t c) {
            const int16_t* jr = j + y * S + c;
            const int16_t* hr = half + y * S + c;
            if constexpr (FX == 2 && FY == 2) return Round8<32, 6>(Sums8(jr));
            else if constexpr (FX == 2 && FY == 1)  // j'(0,-1) j'(0,0) b'(0,0) b'(0,1)
                return Combine8<1, 7, 56, 8, 512, 10>(Sums8(jr), Sums8(jr + S), Sums8(hr), Sums8(hr + S));
            else if constexpr (FX == 2 && FY == 3)  // j'(0,0) j'(0,1) b'(0,0) b'(0,1)
                return Combine8<7, 1, 8, 56, 512, 10>(Sums8(jr), Sums8(jr + S), Sums8(hr), Sums8(hr + S));
            else if constexpr (FX == 1 && FY == 2)  // j'(-1,0) j'(0,0) h'(0,0) h'(1,0)
                return Combine8<1, 7, 56, 8, 512, 10>(Sums8(jr), Sums8(jr + 1), Sums8(hr), Sums8(hr + 1));
            else if constexpr (FX == 3 && FY == 2)  // j'(0,0) j'(1,0) h'(0,0) h'(1,0)
                return Combine8<7, 1, 8, 56, 512, 10>(Sums8(jr), Sums8(jr + 1), Sums8(hr), Sums8(hr + 1));
            else  // the diagonal quarters: 64 R + j' of the nearest full sample
                return Combine8<64, 1, 0, 0, 64, 7>(Samples8(r(y + (FY == 3), c + (FX == 3))), Sums8(jr),
                                                     _mm_setzero_si128(), _mm_setzero_si128());
        });
    }
}

}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiInterpolateLumaBlock_AVS_8u_P1R(const MotionBlockRecord_8u* r) {
    if (!r || !r->src0 || !r->dst0) return StatusNullPointer;
    const int32_t w = r->blockWidth, h = r->blockHeight;
    const bool servedW = w == 0 || w == 8 || w == 16, servedH = h == 0 || h == 8 || h == 16;
    if (!servedW || !servedH) return StatusBadSize;
    if (w == 0 || h == 0) return StatusOk;
    if (r->frameWidth < 1 || r->frameHeight < 1) return StatusBadSize;
    InterpKernelArgs a;
    const int32_t flags = PrepareLumaBlock(r, a);
    alignas(32) uint8_t area[21 * 32];
    PlaceSource(r, a, flags, area);
    LumaInterpKernels_AVS[LumaInterpSlot_AVS(a.dx, a.dy)](&a);
    return StatusOk;
}
