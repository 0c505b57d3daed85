// H.264 intra 4x4 prediction: the nine mode kernels of 8-bit samples (their
// directional modes settle the references in one register, form the three-tap
// filter and two-tap average of every position with pavgb and pick the 16
// outputs with one pshufb), the
// reference-sample gathering and the formulas over any sample type (the
// high-bit-depth forms instantiate them for 16-bit samples), and the table of
// kernels in mode order.
//
// Kernel contract: a kernel writes exactly the 16 samples of its block, reads a
// neighbour group only when its flag is set and its mode uses it, and returns 0
// when every group its mode needs was present, else StatusWarnMissingNeighbour
// (the substitute stood in for a needed sample).
#pragma once

#include "core/base.h"
#include "core/simd.h"

#include <array>
#include <utility>
#include "zvopix/h264_intra.h"

namespace zvopix {

// (block, pitch in bytes, NeighbourAvailability with only the bits 0x63 set).
using Intra4x4PredKernel_8u = int32_t (*)(uint8_t* block, int32_t pitch, uint32_t flags);

enum class Intra4x4Mode : uint32_t {
    Vertical,
    Horizontal,
    DC,
    DiagDownLeft,
    DiagDownRight,
    VerticalRight,
    HorizontalDown,
    VerticalLeft,
    HorizontalUp,
};

// Groups a mode reads when they are present, and groups whose absence it reports.
constexpr uint32_t Intra4x4Reads(Intra4x4Mode m) {
    switch (m) {
        case Intra4x4Mode::Vertical: return NeighbourAbove;
        case Intra4x4Mode::Horizontal:
        case Intra4x4Mode::HorizontalUp: return NeighbourLeft;
        case Intra4x4Mode::DC: return NeighbourAbove | NeighbourLeft;
        case Intra4x4Mode::DiagDownLeft:
        case Intra4x4Mode::VerticalLeft: return NeighbourAbove | NeighbourAboveRight;
        default: return NeighbourAbove | NeighbourLeft | NeighbourAboveLeft;
    }
}
constexpr uint32_t Intra4x4Needs(Intra4x4Mode m) {
    switch (m) {
        case Intra4x4Mode::DC: return 0;
        case Intra4x4Mode::DiagDownLeft:
        case Intra4x4Mode::VerticalLeft: return NeighbourAbove;
        default: return Intra4x4Reads(m);
    }
}

ZVOPIX_INLINE int32_t Intra4x4Result(uint32_t flags, uint32_t needs) {
    return (flags & needs) == needs ? 0 : StatusWarnMissingNeighbour;
}

// The reference samples of a 4x4 block as one edge: e[0..3] = L3..L0, e[4] = M,
// e[5..12] = T0..T7, e[13] = T7 again (the last tap of diagonal down left).
template <class T>
struct Intra4x4Edge {
    T e[14];
};

// Settles the references a mode reads: T0..T3 from above or the substitute;
// T4..T7 from above-right, else copies of T3 when above is present, else the
// substitute; L0..L3 and M from their groups or the substitute.
template <class T>
ZVOPIX_INLINE void GatherIntra4x4Edge(const T* p, int32_t pitch, uint32_t flags, uint32_t reads, T sub,
                                      Intra4x4Edge<T>& edge) {
    T* e = edge.e;
    const T* above = Row(p, pitch, -1);
    const uint32_t present = flags & reads;
    for (int x = 0; x < 4; ++x) e[5 + x] = (present & NeighbourAbove) ? above[x] : sub;
    for (int x = 4; x < 8; ++x)
        e[5 + x] = (present & NeighbourAboveRight) ? above[x] : ((present & NeighbourAbove) ? e[8] : sub);
    e[13] = e[12];
    for (int y = 0; y < 4; ++y) e[3 - y] = (present & NeighbourLeft) ? Row(p, pitch, y)[-1] : sub;
    e[4] = (present & NeighbourAboveLeft) ? above[-1] : sub;
}

// The formulas of every mode over a settled edge (DC by its own rules), writing
// the 16 samples. F(i) = (e[i-1] + 2e[i] + e[i+1] + 2) >> 2, A(i) = (e[i] + e[i+1] + 1) >> 1.
template <class T>
ZVOPIX_INLINE void PredictIntra4x4FromEdge(Intra4x4Mode mode, const Intra4x4Edge<T>& edge, uint32_t flags, T sub,
                                           T* p, int32_t pitch) {
    const T* e = edge.e;
    auto F = [e](int i) { return static_cast<T>((e[i - 1] + 2 * e[i] + e[i + 1] + 2) >> 2); };
    auto A = [e](int i) { return static_cast<T>((e[i] + e[i + 1] + 1) >> 1); };
    const T l[8] = {e[3], e[2], e[1], e[0], e[0], e[0], e[0], e[0]};  // HU: L0..L3, then L3
    T dc = sub;
    if (mode == Intra4x4Mode::DC) {
        const int32_t st = e[5] + e[6] + e[7] + e[8], sl = e[0] + e[1] + e[2] + e[3];
        const bool a = (flags & NeighbourAbove) != 0, lf = (flags & NeighbourLeft) != 0;
        if (a && lf) dc = static_cast<T>((st + sl + 4) >> 3);
        else if (a) dc = static_cast<T>((st + 2) >> 2);
        else if (lf) dc = static_cast<T>((sl + 2) >> 2);
    }
    for (int y = 0; y < 4; ++y) {
        T* row = Row(p, pitch, y);
        for (int x = 0; x < 4; ++x) {
            T v;
            switch (mode) {
                case Intra4x4Mode::Vertical: v = e[5 + x]; break;
                case Intra4x4Mode::Horizontal: v = e[3 - y]; break;
                case Intra4x4Mode::DC: v = dc; break;
                case Intra4x4Mode::DiagDownLeft: v = F(6 + x + y); break;
                case Intra4x4Mode::DiagDownRight: v = F(4 + x - y); break;
                case Intra4x4Mode::VerticalRight: {
                    const int z = 2 * x - y;
                    v = z < 0 ? F(5 + z) : ((z & 1) ? F(4 + (z + 1) / 2) : A(4 + z / 2));
                    break;
                }
                case Intra4x4Mode::HorizontalDown: {
                    const int z = 2 * y - x;
                    v = z < 0 ? F(3 - z) : ((z & 1) ? F((7 - z) / 2) : A(3 - z / 2));
                    break;
                }
                case Intra4x4Mode::VerticalLeft: v = (y & 1) ? F(6 + x + y / 2) : A(5 + x + y / 2); break;
                default: {  // horizontal up
                    const int z = x + 2 * y, k = y + (x >> 1);
                    if (z > 5) v = l[3];
                    else if (z & 1) v = static_cast<T>((l[k] + 2 * l[k + 1] + l[k + 2] + 2) >> 2);
                    else v = static_cast<T>((l[k] + l[k + 1] + 1) >> 1);
                    break;
                }
            }
            row[x] = v;
        }
    }
}

// Any sample type: gather, predict, report.
template <class T>
ZVOPIX_INLINE int32_t PredictIntra4x4(Intra4x4Mode mode, T* p, int32_t pitch, uint32_t flags, T sub) {
    Intra4x4Edge<T> edge;
    GatherIntra4x4Edge(p, pitch, flags, Intra4x4Reads(mode), sub, edge);
    PredictIntra4x4FromEdge(mode, edge, flags, sub, p, pitch);
    return Intra4x4Result(flags, Intra4x4Needs(mode));
}

namespace intra4x4_detail {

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
}  // namespace intra4x4_detail

// The 8-bit kernels' bodies, always inlined: the kernels below and the flat
// half Intra4x4 reconstruction, which predicts without a call, share them.
template <Intra4x4Mode M>
ZVOPIX_INLINE int32_t PredictIntra4x4Body_8u(uint8_t* p, int32_t pitch, uint32_t flags) {
    using namespace intra4x4_detail;
    if constexpr (M == Intra4x4Mode::Vertical) {
        const uint32_t t = (flags & NeighbourAbove) ? LoadRow4(Row(p, pitch, -1)) : kSub4;
        StoreRows4(p, pitch, t, t, t, t);
        return Intra4x4Result(flags, Intra4x4Needs(M));
    } else if constexpr (M == Intra4x4Mode::Horizontal) {
        if (flags & NeighbourLeft) {
            for (int y = 0; y < 4; ++y) StoreUnaligned(Row(p, pitch, y), Row(p, pitch, y)[-1] * 0x01010101u);
            return 0;
        }
        StoreRows4(p, pitch, kSub4, kSub4, kSub4, kSub4);
        return StatusWarnMissingNeighbour;
    } else if constexpr (M == Intra4x4Mode::DC) {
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
    } else if constexpr (M == Intra4x4Mode::DiagDownLeft) {
        const __m128i t = AboveEdge(p, pitch, flags);
        const __m128i f = Filter3(_mm_slli_si128(t, 1), t, _mm_srli_si128(t, 1));
        StoreBlock4x4(p, pitch, _mm_shuffle_epi8(f, _mm_setr_epi8(1, 2, 3, 4, 2, 3, 4, 5, 3, 4, 5, 6, 4, 5, 6, 7)));
        return Intra4x4Result(flags, Intra4x4Needs(M));
    } else if constexpr (M == Intra4x4Mode::DiagDownRight) {
        const __m128i e = LeftAboveEdge(p, pitch, flags);
        const __m128i f = Filter3(_mm_slli_si128(e, 1), e, _mm_srli_si128(e, 1));
        StoreBlock4x4(p, pitch, _mm_shuffle_epi8(f, _mm_setr_epi8(4, 5, 6, 7, 3, 4, 5, 6, 2, 3, 4, 5, 1, 2, 3, 4)));
        return Intra4x4Result(flags, Intra4x4Needs(M));
    } else if constexpr (M == Intra4x4Mode::VerticalRight) {
        __m128i f, a;
        FilterAndAverage(LeftAboveEdge(p, pitch, flags), f, a);
        const __m128i c = _mm_unpacklo_epi64(a, f);  // A0..A7, F0..F7
        StoreBlock4x4(p, pitch, _mm_shuffle_epi8(c, _mm_setr_epi8(4, 5, 6, 7, 12, 13, 14, 15, 11, 4, 5, 6, 10, 12, 13, 14)));
        return Intra4x4Result(flags, Intra4x4Needs(M));
    } else if constexpr (M == Intra4x4Mode::HorizontalDown) {
        __m128i f, a;
        FilterAndAverage(LeftAboveEdge(p, pitch, flags), f, a);
        const __m128i c = _mm_unpacklo_epi8(a, _mm_srli_si128(f, 1));  // A0 F1 A1 F2 ...
        StoreBlock4x4(p, pitch, _mm_shuffle_epi8(c, _mm_setr_epi8(6, 7, 9, 11, 4, 5, 6, 7, 2, 3, 4, 5, 0, 1, 2, 3)));
        return Intra4x4Result(flags, Intra4x4Needs(M));
    } else if constexpr (M == Intra4x4Mode::VerticalLeft) {
        __m128i f, a;
        FilterAndAverage(AboveEdge(p, pitch, flags), f, a);
        const __m128i c = _mm_unpacklo_epi64(a, f);  // A0..A7, F0..F7
        StoreBlock4x4(p, pitch, _mm_shuffle_epi8(c, _mm_setr_epi8(0, 1, 2, 3, 9, 10, 11, 12, 1, 2, 3, 4, 10, 11, 12, 13)));
        return Intra4x4Result(flags, Intra4x4Needs(M));
    } else {  // horizontal up
        const __m128i l = _mm_shuffle_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(LeftColumn(p, pitch, flags))),
                                           _mm_setr_epi8(0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3));
        __m128i f, a;
        FilterAndAverage(l, f, a);
        const __m128i c = _mm_unpacklo_epi8(a, _mm_srli_si128(f, 1));  // A0 F1 A1 F2 ...
        StoreBlock4x4(p, pitch, _mm_shuffle_epi8(c, _mm_setr_epi8(0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7, 8, 9)));
        return Intra4x4Result(flags, Intra4x4Needs(M));
    }
}

// The kernel of one mode, and the named kernels of the table.
template <Intra4x4Mode M>
int32_t PredictIntra4x4Kernel_8u(uint8_t* p, int32_t pitch, uint32_t flags) {
    return PredictIntra4x4Body_8u<M>(p, pitch, flags);
}
inline constexpr Intra4x4PredKernel_8u PredictIntra4x4Vertical_H264_8u = &PredictIntra4x4Kernel_8u<Intra4x4Mode::Vertical>;
inline constexpr Intra4x4PredKernel_8u PredictIntra4x4Horizontal_H264_8u = &PredictIntra4x4Kernel_8u<Intra4x4Mode::Horizontal>;
inline constexpr Intra4x4PredKernel_8u PredictIntra4x4DC_H264_8u = &PredictIntra4x4Kernel_8u<Intra4x4Mode::DC>;
inline constexpr Intra4x4PredKernel_8u PredictIntra4x4DiagDownLeft_H264_8u = &PredictIntra4x4Kernel_8u<Intra4x4Mode::DiagDownLeft>;
inline constexpr Intra4x4PredKernel_8u PredictIntra4x4DiagDownRight_H264_8u = &PredictIntra4x4Kernel_8u<Intra4x4Mode::DiagDownRight>;
inline constexpr Intra4x4PredKernel_8u PredictIntra4x4VerticalRight_H264_8u = &PredictIntra4x4Kernel_8u<Intra4x4Mode::VerticalRight>;
inline constexpr Intra4x4PredKernel_8u PredictIntra4x4HorizontalDown_H264_8u = &PredictIntra4x4Kernel_8u<Intra4x4Mode::HorizontalDown>;
inline constexpr Intra4x4PredKernel_8u PredictIntra4x4VerticalLeft_H264_8u = &PredictIntra4x4Kernel_8u<Intra4x4Mode::VerticalLeft>;
inline constexpr Intra4x4PredKernel_8u PredictIntra4x4HorizontalUp_H264_8u = &PredictIntra4x4Kernel_8u<Intra4x4Mode::HorizontalUp>;

namespace intra4x4_detail {
template <size_t... M>
constexpr std::array<Intra4x4PredKernel_8u, 9> BuildPredTable(std::index_sequence<M...>) {
    return {&PredictIntra4x4Kernel_8u<static_cast<Intra4x4Mode>(M)>...};
}
}  // namespace intra4x4_detail

// Mode order 0..8: vertical, horizontal, DC, diagonal down left, diagonal down
// right, vertical right, horizontal down, vertical left, horizontal up.
inline constexpr std::array<Intra4x4PredKernel_8u, 9> Intra4x4PredTable_8u =
    intra4x4_detail::BuildPredTable(std::make_index_sequence<9>());

}  // namespace zvopix
