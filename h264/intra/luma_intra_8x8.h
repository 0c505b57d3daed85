// H.264 Intra8x8 prediction over any sample type and substitute: the 25
// reference samples of a block gathered with substitutes for the missing
// groups, filtered, and the nine modes. The 8-bit Intra8x8 reconstructions and
// the high-bit-depth ones instantiate it.
#pragma once

#include "core/base.h"
#include "zvopix/h264_intra.h"

namespace zvopix {

// The filtered references of a block: top[i + 1] = p'[i, -1] for i = -1..15,
// left[j + 1] = p'[-1, j] for j = -1..7 (top[0] == left[0] is the corner).
template <class T>
struct Intra8x8Refs {
    int32_t top[17];
    int32_t left[9];
};

// Gathers and filters the references of the block at q (pitch in bytes) with
// availability flags (0x01 above, 0x02 left, 0x20 above-left, 0x40 above-right).
// Every filter rule is chosen by availability alone.
template <class T>
ZVOPIX_INLINE void GatherIntra8x8Refs(const T* q, int32_t pitch, uint32_t avail, T sub, Intra8x8Refs<T>& r) {
    const bool A = avail & NeighbourAbove, L = avail & NeighbourLeft, AL = avail & NeighbourAboveLeft,
               AR = avail & NeighbourAboveRight;
    const T* above = Row(q, pitch, -1);
    int32_t p[16], l[8];
    for (int x = 0; x < 8; ++x) p[x] = A ? above[x] : sub;
    for (int x = 8; x < 16; ++x) p[x] = AR ? above[x] : p[7];
    for (int y = 0; y < 8; ++y) l[y] = L ? Row(q, pitch, y)[-1] : sub;
    const int32_t c = AL ? above[-1] : sub;
    int32_t* t = r.top + 1;
    int32_t* lf = r.left + 1;
    for (int x = 0; x < 16; ++x) t[x] = p[x];
    for (int y = 0; y < 8; ++y) lf[y] = l[y];
    if (A) {
        t[0] = AL ? (c + 2 * p[0] + p[1] + 2) >> 2 : (3 * p[0] + p[1] + 2) >> 2;
        for (int x = 1; x < 15; ++x) t[x] = (p[x - 1] + 2 * p[x] + p[x + 1] + 2) >> 2;
        t[15] = (p[14] + 3 * p[15] + 2) >> 2;
    }
    int32_t cf = c;
    if (AL) {
        if (A && L) cf = (p[0] + 2 * c + l[0] + 2) >> 2;
        else if (A) cf = (3 * c + p[0] + 2) >> 2;
        else if (L) cf = (3 * c + l[0] + 2) >> 2;
    }
    r.top[0] = r.left[0] = cf;
    if (L) {
        lf[0] = AL ? (c + 2 * l[0] + l[1] + 2) >> 2 : (3 * l[0] + l[1] + 2) >> 2;
        for (int y = 1; y < 7; ++y) lf[y] = (l[y - 1] + 2 * l[y] + l[y + 1] + 2) >> 2;
        lf[7] = (l[6] + 3 * l[7] + 2) >> 2;
    }
}

// The prediction of mode 0..8 from filtered references into the 64 samples at q.
template <class T>
ZVOPIX_INLINE void PredictIntra8x8FromRefs(uint32_t mode, const Intra8x8Refs<T>& r, uint32_t avail, T sub, T* q,
                                           int32_t pitch) {
    auto P = [&r](int i) { return r.top[i + 1]; };
    auto Lf = [&r](int j) { return r.left[j + 1]; };
    auto F3 = [](int32_t a, int32_t b, int32_t c) { return (a + 2 * b + c + 2) >> 2; };
    auto F2 = [](int32_t a, int32_t b) { return (a + b + 1) >> 1; };
    int32_t dc = sub;
    if (mode == 2) {
        int32_t st = 0, sl = 0;
        for (int i = 0; i < 8; ++i) st += P(i), sl += Lf(i);
        const bool A = avail & NeighbourAbove, L = avail & NeighbourLeft;
        if (A && L) dc = (st + sl + 8) >> 4;
        else if (A) dc = (st + 4) >> 3;
        else if (L) dc = (sl + 4) >> 3;
    }
    for (int y = 0; y < 8; ++y) {
        T* row = Row(q, pitch, y);
        for (int x = 0; x < 8; ++x) {
            int32_t v;
            switch (mode) {
                case 0: v = P(x); break;
                case 1: v = Lf(y); break;
                case 2: v = dc; break;
                case 3: v = (x == 7 && y == 7) ? (P(14) + 3 * P(15) + 2) >> 2 : F3(P(x + y), P(x + y + 1), P(x + y + 2)); break;
                case 4:
                    if (x > y) v = F3(P(x - y - 2), P(x - y - 1), P(x - y));
                    else if (x < y) v = F3(Lf(y - x - 2), Lf(y - x - 1), Lf(y - x));
                    else v = F3(P(0), P(-1), Lf(0));
                    break;
                case 5: {
                    const int z = 2 * x - y, s = x - (y >> 1);
                    if (z >= 0 && !(z & 1)) v = F2(P(s - 1), P(s));
                    else if (z > 0) v = F3(P(s - 2), P(s - 1), P(s));
                    else if (z == -1) v = F3(Lf(0), P(-1), P(0));
                    else v = F3(Lf(y - 2 * x - 1), Lf(y - 2 * x - 2), Lf(y - 2 * x - 3));
                    break;
                }
                case 6: {
                    const int z = 2 * y - x, s = y - (x >> 1);
                    if (z >= 0 && !(z & 1)) v = F2(Lf(s - 1), Lf(s));
                    else if (z > 0) v = F3(Lf(s - 2), Lf(s - 1), Lf(s));
                    else if (z == -1) v = F3(Lf(0), P(-1), P(0));
                    else v = F3(P(x - 2 * y - 1), P(x - 2 * y - 2), P(x - 2 * y - 3));
                    break;
                }
                case 7: {
                    const int s = x + (y >> 1);
                    v = (y & 1) ? F3(P(s), P(s + 1), P(s + 2)) : F2(P(s), P(s + 1));
                    break;
                }
                default: {
                    const int z = x + 2 * y, s = y + (x >> 1);
                    if (z > 13) v = Lf(7);
                    else if (z == 13) v = (Lf(6) + 3 * Lf(7) + 2) >> 2;
                    else if (z & 1) v = F3(Lf(s), Lf(s + 1), Lf(s + 2));
                    else v = F2(Lf(s), Lf(s + 1));
                    break;
                }
            }
            row[x] = static_cast<T>(v);
        }
    }
}

}  // namespace zvopix
