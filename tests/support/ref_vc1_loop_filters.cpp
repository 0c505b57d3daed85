/*
 * Models three VC-1 picture steps: overlap smoothing across block edges, in-loop deblocking and
 * range mapping. Smoothing takes 16-bit residual samples, two from each side of an edge, passes
 * them through one shared line filter and writes the clipped results to the picture. Deblocking
 * works directly on 8-bit picture samples and first measures all lines, because one line of each
 * group of four decides for the whole group.
 */
#include "tests/support/ref_vc1_loop_filters.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

namespace zvopix::test {
namespace {

int16_t Sat(int v) { return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

uint8_t Clip(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

uint8_t* At(uint8_t* p, int32_t pitch, int r, int c) { return p + static_cast<ptrdiff_t>(pitch) * r + c; }

// Pitches count bytes, and memcpy allows rows at odd addresses.
int16_t Get16(const int16_t* p, int32_t pitch, int r, int c) {
    int16_t v;
    memcpy(&v, reinterpret_cast<const uint8_t*>(p) + static_cast<ptrdiff_t>(pitch) * r + 2 * c, 2);
    return v;
}

void Put16(int16_t* p, int32_t pitch, int r, int c, int16_t v) {
    memcpy(reinterpret_cast<uint8_t*>(p) + static_cast<ptrdiff_t>(pitch) * r + 2 * c, &v, 2);
}

}  // namespace

void RefSmoothLine_VC1(const int16_t x[4], int r0, bool vertical, int16_t y[4]) {
    const int r1 = 7 - r0;
    const int16_t e = Sat(x[3] - x[0]);
    const int16_t s = vertical ? Sat(Sat(x[2] - x[1]) + e) : Sat(Sat(x[2] + e) - x[1]);
    y[0] = Sat(x[0] + (Sat(e + r0) >> 3));
    y[1] = Sat(x[1] + (Sat(s + r1) >> 3));
    y[2] = Sat(x[2] + (Sat(r0 - s) >> 3));
    y[3] = Sat(x[3] + (Sat(r1 - e) >> 3));
}

void RefSmoothHorEdge_VC1(int columns, int32_t flags, const int16_t* src1, int32_t src1Pitch, const int16_t* src2,
                          int32_t src2Pitch, uint8_t* dst, int32_t dstPitch) {
    for (int c = 0; c < columns; ++c) {
        // Either of bits 0 and 1 enables the left eight columns, either of bits 2 and 3 the right
        // eight. Other widths ignore flags.
        if (columns == 16 && !(flags & (c < 8 ? 3 : 12))) continue;
        const int16_t x[4] = {Get16(src1, src1Pitch, 0, c), Get16(src1, src1Pitch, 1, c), Get16(src2, src2Pitch, 0, c),
                              Get16(src2, src2Pitch, 1, c)};
        int16_t y[4];
        // The rounding alternates from column to column. The 16-bit sources stay unchanged; only
        // the picture is written.
        RefSmoothLine_VC1(x, c % 2 == 0 ? 4 : 3, false, y);
        for (int k = 0; k < 4; ++k) *At(dst, dstPitch, k - 2, c) = Clip(y[k]);
    }
}

void RefSmoothVerEdge_VC1(int rows, int32_t layout, int32_t flags, int16_t* src1, int32_t src1Pitch, int16_t* src2,
                          int32_t src2Pitch, uint8_t* dst, int32_t dstPitch) {
    if (rows == 16 && (flags == 0 || layout < 0 || layout > 3)) return;
    if (rows == 8) layout = 0;
    // The row of each operand that line i of pass `pass` uses: an interleaved
    // block's field rows lie at 2 * p bytes apart from pass * p, p the pitch
    // made even toward zero; everything else by plain row index.
    for (int pass = 0; pass < rows / 8; ++pass) {
        // The flags select halves only in layout 0; in the other layouts a nonzero value filters
        // all 16 lines.
        if (layout == 0 && rows == 16 && !(flags & (pass == 0 ? 3 : 12))) continue;
        for (int i = 0; i < 8; ++i) {
            int16_t* row1;
            int16_t* row2;
            const int p1 = src1Pitch - src1Pitch % 2, p2 = src2Pitch - src2Pitch % 2;
            if (layout == 1)
                row1 = reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(src1) + static_cast<ptrdiff_t>(p1) * (pass + 2 * i));
            else
                row1 = reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(src1) + static_cast<ptrdiff_t>(src1Pitch) * (8 * pass + i));
            if (layout == 2)
                row2 = reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(src2) + static_cast<ptrdiff_t>(p2) * (pass + 2 * i));
            else
                row2 = reinterpret_cast<int16_t*>(reinterpret_cast<uint8_t*>(src2) + static_cast<ptrdiff_t>(src2Pitch) * (8 * pass + i));
            // Outside layout 0 the two passes interleave in the picture: pass 1, i = 3 is picture
            // row 7. An operand addressed by plain index supplies its row 11 for that line, an
            // interleaved one its row 7.
            const int pictureRow = layout == 0 ? 8 * pass + i : 2 * i + pass;
            const int16_t x[4] = {Get16(row1, 0, 0, 0), Get16(row1, 0, 0, 1), Get16(row2, 0, 0, 0), Get16(row2, 0, 0, 1)};
            int16_t y[4];
            RefSmoothLine_VC1(x, pictureRow % 2 == 0 ? 4 : 3, true, y);
            // The unclipped results go back into both operands, so later work on them sees the
            // smoothed values; the picture gets clipped copies.
            Put16(row1, 0, 0, 0, y[0]);
            Put16(row1, 0, 0, 1, y[1]);
            Put16(row2, 0, 0, 0, y[2]);
            Put16(row2, 0, 0, 1, y[3]);
            for (int k = 0; k < 4; ++k) *At(dst, dstPitch, pictureRow, k - 2) = Clip(y[k]);
        }
    }
}

// Expects lines to be a multiple of 4, up to 16. The edge lies between k = 3 and k = 4, with four
// samples read on each side.
void RefDeblock_VC1(int lines, bool vertical, uint8_t* srcDst, int32_t quant, int32_t pitch, int32_t flags) {
    // Only the low 16 bits count, read as signed; at zero or below no line can pass.
    const int q = static_cast<int16_t>(static_cast<uint32_t>(quant) & 0xFFFF);
    auto sample = [&](int line, int k) -> uint8_t& {  // k = 0 .. 7 for P1 .. P8
        return vertical ? *At(srcDst, pitch, line, k - 4) : *At(srcDst, pitch, k - 4, line);
    };
    int p[16][8];
    bool passes[16];
    int d[16];
    for (int l = 0; l < lines; ++l) {
        for (int k = 0; k < 8; ++k) p[l][k] = sample(l, k);
        const int a0 = (2 * (p[l][2] - p[l][5]) - 5 * (p[l][3] - p[l][4]) + 4) >> 3;
        const int a1 = (2 * (p[l][0] - p[l][3]) - 5 * (p[l][1] - p[l][2]) + 4) >> 3;
        const int a2 = (2 * (p[l][4] - p[l][7]) - 5 * (p[l][5] - p[l][6]) + 4) >> 3;
        const int a3 = abs(a1) < abs(a2) ? abs(a1) : abs(a2);
        const int clip = (p[l][3] - p[l][4]) / 2;
        passes[l] = abs(a0) < q && a3 < abs(a0) && clip != 0;
        const int sign = a0 > 0 ? 1 : (a0 < 0 ? -1 : 0);
        // For four samples of 10 followed by four of 14, a0 = 2, a3 = 0 and clip = -2, so dd = -10
        // / 8 = -1 and the edge samples become 11 and 13.
        int dd = 5 * (sign * a3 - a0) / 8;
        // Keeping dd between 0 and clip moves the edge samples toward each other without crossing,
        // so they stay within 0..255.
        if (clip > 0) dd = dd < 0 ? 0 : (dd > clip ? clip : dd);
        else dd = dd > 0 ? 0 : (dd < clip ? clip : dd);
        d[l] = dd;
    }
    for (int l = 0; l < lines; ++l) {
        const int segment = l / 4;
        // A set bit switches its group off. Sixteen lines use bits 0 to 3, shorter edges start at
        // bit 1.
        const int bit = lines == 16 ? segment : segment + 1;
        if (flags & (1 << bit)) continue;
        // The third line of each group must pass too, or the whole group stays as it was.
        if (!passes[l] || !passes[4 * segment + 2]) continue;
        sample(l, 3) = static_cast<uint8_t>(p[l][3] - d[l]);
        sample(l, 4) = static_cast<uint8_t>(p[l][4] + d[l]);
    }
}

void RefRangeMap_VC1(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int w, int h,
                     int32_t rangeMap) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int s = src[static_cast<ptrdiff_t>(srcPitch) * y + x];
            // Scales the distance from 128 by (rangeMap + 9) / 8 with a floor shift: for rangeMap
            // 7, 100 becomes 72, and 200 becomes 272, clipped to 255.
            dst[static_cast<ptrdiff_t>(dstPitch) * y + x] = Clip((((s - 128) * (rangeMap + 9) + 4) >> 3) + 128);
        }
}

}  // namespace zvopix::test
