// H.264 chroma intra prediction of one plane: the formulas over the sample
// type, the substitute value and the clip bound, for 8-sample-wide blocks of 8
// (4:2:0) or 16 (4:2:2) rows, and the 8-bit 8x8 fast paths.
#pragma once

#include "core/base.h"
#include "zvopix/h264_intra.h"

namespace zvopix {

// intra_chroma_pred_mode numbering.
enum class ChromaMode : int32_t { DC, Horizontal, Vertical, Plane };

constexpr uint32_t ChromaNeeds(ChromaMode m) {
    switch (m) {
        case ChromaMode::Vertical: return NeighbourAbove;
        case ChromaMode::Horizontal: return NeighbourLeft;
        case ChromaMode::DC: return 0;
        default: return NeighbourAbove | NeighbourLeft | NeighbourAboveLeft;
    }
}

// DC of the 4x4 chroma block at (xO, yO) from its above sum st and left sum sl,
// by the standard's per-block preference: blocks on the diagonal take both
// edges, the others of the top row prefer the above edge, those of the left
// column the left edge.
template <class T>
ZVOPIX_INLINE T ChromaBlockDC(int xO, int yO, int32_t st, int32_t sl, bool above, bool left, T sub) {
    const bool both = (xO == 0 && yO == 0) || (xO > 0 && yO > 0);
    if (both && above && left) return static_cast<T>((st + sl + 4) >> 3);
    const bool preferAbove = xO > 0 && yO == 0;
    if (preferAbove) {
        if (above) return static_cast<T>((st + 2) >> 2);
        if (left) return static_cast<T>((sl + 2) >> 2);
    } else {
        if (left) return static_cast<T>((sl + 2) >> 2);
        if (above) return static_cast<T>((st + 2) >> 2);
    }
    return sub;
}

// The DC mode of one chroma plane of 8 x H samples with the left edge's
// presence given per half (rows 0..H/2-1 and H/2..H-1): the standard's rule
// with the left availability taken per half. Reads only the samples that
// enter a value.
template <class T, int H>
ZVOPIX_INLINE void PredictChromaDC(T* p, int32_t pitch, bool above, bool upperLeft, bool lowerLeft, T sub) {
    const T* top = Row(p, pitch, -1);
    int32_t st[2] = {0, 0};
    if (above)
        for (int x = 0; x < 8; ++x) st[x >> 2] += top[x];
    for (int yO = 0; yO < H; yO += 4) {
        const bool left = yO < H / 2 ? upperLeft : lowerLeft;
        int32_t sl = 0;
        if (left)
            for (int y = yO; y < yO + 4; ++y) sl += Row(p, pitch, y)[-1];
        for (int xO = 0; xO < 8; xO += 4) {
            const T v = ChromaBlockDC<T>(xO, yO, st[xO >> 2], sl, above, left, sub);
            for (int y = yO; y < yO + 4; ++y)
                for (int x = xO; x < xO + 4; ++x) Row(p, pitch, y)[x] = v;
        }
    }
}

// One chroma plane of 8 x H samples (H 8 or 16), pitch in bytes, by mode: the
// caller has checked that the mode's neighbours are present. sub is the DC
// value with no neighbour, maxValue the clip bound of the plane mode.
template <class T, int H>
ZVOPIX_INLINE void PredictChroma(ChromaMode mode, T* p, int32_t pitch, uint32_t flags, T sub, int32_t maxValue) {
    const T* above = Row(p, pitch, -1);
    auto left = [p, pitch](int y) -> int32_t { return Row(p, pitch, y)[-1]; };
    const bool hasAbove = (flags & NeighbourAbove) != 0, hasLeft = (flags & NeighbourLeft) != 0;
    switch (mode) {
        case ChromaMode::Vertical:
            for (int y = 0; y < H; ++y) memcpy(Row(p, pitch, y), above, 8 * sizeof(T));
            return;
        case ChromaMode::Horizontal:
            for (int y = 0; y < H; ++y) {
                const T v = static_cast<T>(left(y));
                T* row = Row(p, pitch, y);
                for (int x = 0; x < 8; ++x) row[x] = v;
            }
            return;
        case ChromaMode::DC: PredictChromaDC<T, H>(p, pitch, hasAbove, hasLeft, hasLeft, sub); return;
        default: {
            constexpr int kYc = H == 16 ? 4 : 0;  // yCF
            int32_t h = 0, v = 0;
            for (int i = 0; i < 4; ++i) h += (i + 1) * (above[4 + i] - above[2 - i]);
            for (int i = 0; i < 4 + kYc; ++i) v += (i + 1) * (left(4 + kYc + i) - left(2 + kYc - i));
            const int32_t a = 16 * (left(H - 1) + above[7]);
            const int32_t b = (34 * h + 32) >> 6;
            const int32_t c = ((H == 16 ? 5 : 34) * v + 32) >> 6;
            for (int y = 0; y < H; ++y) {
                T* row = Row(p, pitch, y);
                for (int x = 0; x < 8; ++x)
                    row[x] = static_cast<T>(Clip3(0, maxValue, (a + b * (x - 3) + c * (y - 3 - kYc) + 16) >> 5));
            }
            return;
        }
    }
}

// The 8-bit 8x8 forms (SSSE3), same contract; DC with the left presence per half.
void PredictChromaDC8x8_8u(uint8_t* p, int32_t pitch, bool above, bool upperLeft, bool lowerLeft);
void PredictChromaHorizontal8x8_8u(uint8_t* p, int32_t pitch);
void PredictChromaVertical8x8_8u(uint8_t* p, int32_t pitch);
void PredictChromaPlane8x8_8u(uint8_t* p, int32_t pitch);

}  // namespace zvopix
