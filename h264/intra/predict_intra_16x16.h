// H.264 Intra16x16 prediction of 8-bit luma: the four mode kernels, which the
// prediction export and the Intra16x16 reconstructions call, and the formulas
// over any sample type for the high-bit-depth forms.
//
// The kernels check nothing and write exactly the 256 samples of the block;
// each reads only the neighbour groups its mode uses (DC: those not missing).
#pragma once

#include "core/base.h"
#include "zvopix/h264_intra.h"

namespace zvopix {

enum class Intra16x16Mode : int32_t { Vertical, Horizontal, DC, Plane };

// (block, pitch in bytes); DC also takes top-missing and left-missing (non-zero: missing).
void PredictIntra16x16Vertical_H264_8u(uint8_t* p, int32_t pitch);
void PredictIntra16x16Horizontal_H264_8u(uint8_t* p, int32_t pitch);
void PredictIntra16x16DC_H264_8u(uint8_t* p, int32_t pitch, int32_t topMissing, int32_t leftMissing);
void PredictIntra16x16Plane_H264_8u(uint8_t* p, int32_t pitch);

// The neighbour bits each Intra16x16 mode requires.
constexpr uint32_t Intra16x16Needs(Intra16x16Mode m) {
    switch (m) {
        case Intra16x16Mode::Vertical: return NeighbourAbove;
        case Intra16x16Mode::Horizontal: return NeighbourLeft;
        case Intra16x16Mode::DC: return 0;
        default: return NeighbourAbove | NeighbourLeft | NeighbourAboveLeft;
    }
}

// Any sample type: the 16x16 prediction by mode; sub is the DC with no
// neighbour, maxValue the clip bound of the plane mode. Pitch in bytes.
template <class T>
ZVOPIX_INLINE void PredictIntra16x16(Intra16x16Mode mode, T* p, int32_t pitch, bool topMissing, bool leftMissing,
                                     T sub, int32_t maxValue) {
    const T* above = Row(p, pitch, -1);
    auto left = [p, pitch](int y) -> int32_t { return Row(p, pitch, y)[-1]; };
    if (mode == Intra16x16Mode::Vertical) {
        for (int y = 0; y < 16; ++y) memcpy(Row(p, pitch, y), above, 16 * sizeof(T));
    } else if (mode == Intra16x16Mode::Horizontal) {
        for (int y = 0; y < 16; ++y) {
            const T v = static_cast<T>(left(y));
            T* row = Row(p, pitch, y);
            for (int x = 0; x < 16; ++x) row[x] = v;
        }
    } else if (mode == Intra16x16Mode::DC) {
        int32_t st = 0, sl = 0;
        if (!topMissing)
            for (int x = 0; x < 16; ++x) st += above[x];
        if (!leftMissing)
            for (int y = 0; y < 16; ++y) sl += left(y);
        T v = sub;
        if (!topMissing && !leftMissing) v = static_cast<T>((st + sl + 16) >> 5);
        else if (!topMissing) v = static_cast<T>((st + 8) >> 4);
        else if (!leftMissing) v = static_cast<T>((sl + 8) >> 4);
        for (int y = 0; y < 16; ++y) {
            T* row = Row(p, pitch, y);
            for (int x = 0; x < 16; ++x) row[x] = v;
        }
    } else {
        int32_t h = 0, v = 0;
        for (int i = 0; i < 8; ++i) {
            h += (i + 1) * (above[8 + i] - above[6 - i]);
            v += (i + 1) * (left(8 + i) - left(6 - i));
        }
        const int32_t a = 16 * (left(15) + above[15]);
        const int32_t b = (5 * h + 32) >> 6, c = (5 * v + 32) >> 6;
        for (int y = 0; y < 16; ++y) {
            T* row = Row(p, pitch, y);
            for (int x = 0; x < 16; ++x) row[x] = static_cast<T>(Clip3(0, maxValue, (a + b * (x - 7) + c * (y - 7) + 16) >> 5));
        }
    }
}

}  // namespace zvopix
