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

// The kernels below load no constant vector: on i686 a constant costs the PIC
// register, and with it the kernels would need a stack frame.

constexpr uint32_t kSub4 = 0x80808080u;  // four substitute samples

ZVOPIX_INLINE uint32_t LoadRow4(const uint8_t* p) { return LoadUnaligned<uint32_t>(p); }

ZVOPIX_INLINE uint32_t Lane4(__m128i v) { return static_cast<uint32_t>(_mm_cvtsi128_si32(v)); }

ZVOPIX_INLINE void StoreRows4(uint8_t* p, int32_t pitch, uint32_t r0, uint32_t r1, uint32_t r2, uint32_t r3) {
    StoreUnaligned(Row(p, pitch, 0), r0);
    StoreUnaligned(Row(p, pitch, 1), r1);
    StoreUnaligned(Row(p, pitch, 2), r2);
    StoreUnaligned(Row(p, pitch, 3), r3);
}

// The left column L0..L3 in 16-bit lanes 0..3 (kReversed: L3..L0), or four
// substitutes. Gathered with pinsrw, so that only one general register holds a
// sample at a time.
template <bool kReversed>
ZVOPIX_INLINE __m128i LeftColumn16(const uint8_t* p, int32_t pitch, uint32_t flags) {
    if (!(flags & NeighbourLeft)) return _mm_cvtsi32_si128(0);  // replaced by the caller
    const uint8_t* q = p - 1;
    __m128i v = _mm_cvtsi32_si128(q[0]);
    if constexpr (kReversed) v = _mm_slli_epi64(v, 48);
    v = _mm_insert_epi16(v, Row(q, pitch, 1)[0], kReversed ? 2 : 1);
    v = _mm_insert_epi16(v, Row(q, pitch, 2)[0], kReversed ? 1 : 2);
    return _mm_insert_epi16(v, Row(q, pitch, 3)[0], kReversed ? 0 : 3);
}

// The left column as four bytes in lanes 0..3, substitutes when it is missing.
template <bool kReversed>
ZVOPIX_INLINE __m128i LeftBytes(const uint8_t* p, int32_t pitch, uint32_t flags) {
    if (!(flags & NeighbourLeft)) return _mm_cvtsi32_si128(static_cast<int32_t>(kSub4));
    const __m128i v = LeftColumn16<kReversed>(p, pitch, flags);
    return _mm_packus_epi16(v, _mm_setzero_si128());
}

// (a + 2b + c + 2) >> 2 per byte: pavgb of a and c rounds up, and the carried-in
// one is the low bit of a ^ c; the second pavgb then rounds the right way.
ZVOPIX_INLINE __m128i Filter3(__m128i a, __m128i b, __m128i c) {
    const __m128i ones = _mm_abs_epi8(_mm_cmpeq_epi8(a, a));
    const __m128i ac = _mm_sub_epi8(_mm_avg_epu8(a, c), _mm_and_si128(_mm_xor_si128(a, c), ones));
    return _mm_avg_epu8(ac, b);
}

// Filter (lane i from lanes i - 1, i, i + 1) and average (lanes i, i + 1) of an edge.
ZVOPIX_INLINE void FilterAndAverage(__m128i e, __m128i& f, __m128i& a) {
    const __m128i next = _mm_srli_si128(e, 1);
    f = Filter3(_mm_slli_si128(e, 1), e, next);
    a = _mm_avg_epu8(e, next);
}

// The four bytes of v from byte k on.
template <int k>
ZVOPIX_INLINE uint32_t Bytes4(__m128i v) {
    return Lane4(_mm_srli_si128(v, k));
}

// T0..T7 in lanes 0..7 and T7 again in lane 8; T4..T7 as the rules settle them.
ZVOPIX_INLINE __m128i AboveEdge(const uint8_t* p, int32_t pitch, uint32_t flags) {
    const uint8_t* above = Row(p, pitch, -1);
    __m128i t;
    if (flags & NeighbourAboveRight) {
        const uint32_t lo = (flags & NeighbourAbove) ? LoadRow4(above) : kSub4;
        t = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(lo)), simd::Load4(above + 4));
    } else {
        const uint32_t lo = (flags & NeighbourAbove) ? LoadRow4(above) : kSub4;
        t = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(lo)),
                               _mm_cvtsi32_si128(static_cast<int32_t>((lo >> 24) * 0x01010101u)));
    }
    return _mm_unpacklo_epi64(t, _mm_srli_si128(t, 7));
}

// L3, L2, L1, L0, M, T0..T3 in lanes 0..8: the edge of modes 4, 5 and 6.
ZVOPIX_INLINE __m128i LeftAboveEdge(const uint8_t* p, int32_t pitch, uint32_t flags) {
    const uint8_t* above = Row(p, pitch, -1);
    const __m128i l = LeftBytes<true>(p, pitch, flags);
    const uint32_t m = (flags & NeighbourAboveLeft) ? above[-1] : 0x80u;
    const uint32_t t = (flags & NeighbourAbove) ? LoadRow4(above) : kSub4;
    const __m128i lo = _mm_unpacklo_epi32(l, _mm_cvtsi32_si128(static_cast<int32_t>(m | t << 8)));
    return _mm_unpacklo_epi64(lo, _mm_cvtsi32_si128(static_cast<int32_t>(t >> 24)));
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
    } else if constexpr (M == Intra4x4Mode::Horizontal) {
        if (flags & NeighbourLeft) {
            for (int y = 0; y < 4; ++y) StoreUnaligned(Row(p, pitch, y), Row(p, pitch, y)[-1] * 0x01010101u);
        } else {
            StoreRows4(p, pitch, kSub4, kSub4, kSub4, kSub4);
        }
    } else if constexpr (M == Intra4x4Mode::DC) {
        // Both edges in one psadbw: above (or zeros) in the low dword, left (or zeros) in the next.
        const uint32_t t = (flags & NeighbourAbove) ? LoadRow4(Row(p, pitch, -1)) : 0;
        const __m128i l = (flags & NeighbourLeft) ? LeftBytes<false>(p, pitch, flags) : _mm_setzero_si128();
        const uint32_t sum = Lane4(_mm_sad_epu8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int32_t>(t)), l),
                                                _mm_setzero_si128()));
        const uint32_t both = NeighbourAbove | NeighbourLeft;
        uint32_t dc = 128;
        if ((flags & both) == both) dc = (sum + 4) >> 3;
        else if (flags & both) dc = (sum + 2) >> 2;
        const uint32_t v = dc * 0x01010101u;
        StoreRows4(p, pitch, v, v, v, v);
    } else if constexpr (M == Intra4x4Mode::DiagDownLeft) {
        const __m128i t = AboveEdge(p, pitch, flags);
        const __m128i f = Filter3(_mm_slli_si128(t, 1), t, _mm_srli_si128(t, 1));
        StoreRows4(p, pitch, Bytes4<1>(f), Bytes4<2>(f), Bytes4<3>(f), Bytes4<4>(f));
    } else if constexpr (M == Intra4x4Mode::DiagDownRight) {
        const __m128i e = LeftAboveEdge(p, pitch, flags);
        const __m128i f = Filter3(_mm_slli_si128(e, 1), e, _mm_srli_si128(e, 1));
        StoreRows4(p, pitch, Bytes4<4>(f), Bytes4<3>(f), Bytes4<2>(f), Bytes4<1>(f));
    } else if constexpr (M == Intra4x4Mode::VerticalRight) {
        __m128i f, a;
        FilterAndAverage(LeftAboveEdge(p, pitch, flags), f, a);
        // rows: A4..A7; F4..F7; F3 A4 A5 A6; F2 F4 F5 F6 (palignr: one byte of F before three of A or F)
        const uint32_t r2 = Lane4(_mm_alignr_epi8(_mm_srli_si128(a, 4), _mm_slli_si128(f, 12), 15));
        const uint32_t r3 = Lane4(_mm_alignr_epi8(_mm_srli_si128(f, 4), _mm_slli_si128(f, 13), 15));
        StoreRows4(p, pitch, Bytes4<4>(a), Bytes4<4>(f), r2, r3);
    } else if constexpr (M == Intra4x4Mode::HorizontalDown) {
        __m128i f, a;
        FilterAndAverage(LeftAboveEdge(p, pitch, flags), f, a);
        const __m128i c = _mm_unpacklo_epi8(a, _mm_srli_si128(f, 1));  // A0 F1 A1 F2 ...
        // row 0: A3 F4 F5 F6
        const uint32_t r0 = Lane4(_mm_alignr_epi8(_mm_srli_si128(f, 5), _mm_slli_si128(c, 8), 14));
        StoreRows4(p, pitch, r0, Bytes4<4>(c), Bytes4<2>(c), Lane4(c));
    } else if constexpr (M == Intra4x4Mode::VerticalLeft) {
        __m128i f, a;
        FilterAndAverage(AboveEdge(p, pitch, flags), f, a);
        StoreRows4(p, pitch, Lane4(a), Bytes4<1>(f), Bytes4<1>(a), Bytes4<2>(f));
    } else {  // horizontal up
        // L0..L3, then L3 in lanes 4..8.
        __m128i w = (flags & NeighbourLeft) ? LeftColumn16<false>(p, pitch, flags)
                                             : _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(kSub4)), _mm_setzero_si128());
        const __m128i w3 = _mm_shufflelo_epi16(w, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i l3 = _mm_packus_epi16(_mm_unpacklo_epi64(w, w3), w3);
        __m128i f, a;
        FilterAndAverage(l3, f, a);
        const __m128i c = _mm_unpacklo_epi8(a, _mm_srli_si128(f, 1));  // A0 F1 A1 F2 ...
        StoreRows4(p, pitch, Lane4(c), Bytes4<2>(c), Bytes4<4>(c), Bytes4<6>(c));
    }
    return Intra4x4Result(flags, Intra4x4Needs(M));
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
