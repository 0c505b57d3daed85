// H.264 intra 4x4 prediction: the nine mode kernels of 8-bit samples, the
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

int32_t PredictIntra4x4Vertical_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags);
int32_t PredictIntra4x4Horizontal_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags);
int32_t PredictIntra4x4DC_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags);
int32_t PredictIntra4x4DiagDownLeft_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags);
int32_t PredictIntra4x4DiagDownRight_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags);
int32_t PredictIntra4x4VerticalRight_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags);
int32_t PredictIntra4x4HorizontalDown_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags);
int32_t PredictIntra4x4VerticalLeft_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags);
int32_t PredictIntra4x4HorizontalUp_H264_8u(uint8_t* p, int32_t pitch, uint32_t flags);

// Mode order 0..8.
inline constexpr Intra4x4PredKernel_8u Intra4x4PredTable_8u[9] = {
    PredictIntra4x4Vertical_H264_8u,       PredictIntra4x4Horizontal_H264_8u,
    PredictIntra4x4DC_H264_8u,             PredictIntra4x4DiagDownLeft_H264_8u,
    PredictIntra4x4DiagDownRight_H264_8u,  PredictIntra4x4VerticalRight_H264_8u,
    PredictIntra4x4HorizontalDown_H264_8u, PredictIntra4x4VerticalLeft_H264_8u,
    PredictIntra4x4HorizontalUp_H264_8u,
};

}  // namespace zvopix
