/*
 * Models AVS macroblock reconstruction from 8x8 blocks. The reconstruct functions walk the block
 * numbers and, where the cbp bit is set, Block dequantises and inverse transforms the coefficients
 * in place, adds them to the samples already in the destination and advances the cursor. The intra
 * functions write a block's prediction just before its residual, so later luma blocks predict from
 * finished neighbours.
 */
#include "tests/support/ref_avs_recon.h"

#include "avs/dequant_transform.h"
#include "core/base.h"

namespace zvopix::ref {
namespace {

// The dequantisation region and the transform input region of a count.
bool InDequantRegion(int32_t n, int i) {
    if (n == 1) return i == 0;
    // Covers columns 0 to 3 of rows 0 to 2, plus the first coefficient of row 3. The transform
    // region below is the full 4x4 corner, so index 25 enters the transform undequantised.
    if (n <= 10) return (i < 24 && (i & 7) < 4) || i == 24;
    return true;
}
bool InTransformRegion(int32_t n, int i) {
    if (n == 1) return i == 0;
    if (n <= 10) return i < 32 && (i & 7) < 4;
    return true;
}

int32_t ShiftDown(int32_t v, int s) { return v >> s; }

uint8_t& At(uint8_t* b, int32_t step, int x, int y) { return Row(b, step, y)[x]; }

// The reference arrays T[0..17] and L[0..17] by the flag rules.
void Arrays(uint8_t* b, int32_t step, int32_t flags, int t[18], int l[18]) {
    // Index 0 is the corner, 1 to 8 the adjacent samples and 9 to 16 their extension. Bits 0x01
    // and 0x04 mark left and above as missing; 0x20 and 0x40 replace the above-right and
    // below-left extension by the last adjacent sample.
    const bool left = !(flags & 0x01), above = !(flags & 0x04);
    for (int i = 0; i < 18; ++i) t[i] = l[i] = 0;
    if (above) {
        for (int x = 0; x < 8; ++x) t[1 + x] = At(b, step, x, -1);
        for (int x = 8; x < 16; ++x) t[1 + x] = (flags & 0x20) ? t[8] : At(b, step, x, -1);
        // The down-left prediction filters up to index 7 + 7 + 2 = 16, whose right-hand tap reads
        // entry 17.
        t[17] = t[16];
    }
    if (left) {
        for (int y = 0; y < 8; ++y) l[1 + y] = At(b, step, -1, y);
        for (int y = 8; y < 16; ++y) l[1 + y] = (flags & 0x40) ? l[8] : At(b, step, -1, y);
        l[17] = l[16];
    }
    // The corner is read only when both sides exist; otherwise each array repeats its own first
    // sample, so F at index 1 has a left-hand tap.
    if (left && above) t[0] = l[0] = At(b, step, -1, -1);
    else t[0] = t[1], l[0] = l[1];
}

int F(const int a[18], int k) { return (a[k - 1] + 2 * a[k] + a[k + 1] + 2) >> 2; }

void Fill(uint8_t* b, int32_t step, int v) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) At(b, step, x, y) = static_cast<uint8_t>(v);
}

enum Kind { Vertical, Horizontal, DC, DownLeft, DownRight, Plane, Fill128 };

void Predict(uint8_t* b, int32_t step, Kind kind, int32_t flags) {
    const bool leftMissing = flags & 0x01, aboveMissing = flags & 0x04;
    int t[18], l[18];
    Arrays(b, step, flags, t, l);
    int p[8][8];
    switch (kind) {
        case Vertical:
            if (aboveMissing) return Fill(b, step, 128);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) p[y][x] = t[x + 1];
            break;
        case Horizontal:
            if (leftMissing) return Fill(b, step, 128);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) p[y][x] = l[y + 1];
            break;
        case DC:
            if (leftMissing && aboveMissing) return Fill(b, step, 128);
            // This mode is not flat: a sample averages the smoothed above value of its column and
            // the smoothed left value of its row, or uses the one side that exists.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    p[y][x] = leftMissing ? F(t, x + 1) : aboveMissing ? F(l, y + 1) : (F(t, x + 1) + F(l, y + 1)) >> 1;
            break;
        case DownLeft:
            if (leftMissing || aboveMissing) return Fill(b, step, 128);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) p[y][x] = (F(t, x + y + 2) + F(l, x + y + 2)) >> 1;
            break;
        case DownRight:
            if (leftMissing || aboveMissing) return Fill(b, step, 128);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    p[y][x] = x > y ? F(t, x - y) : x < y ? F(l, y - x) : (l[1] + 2 * t[0] + t[1] + 2) >> 2;
            break;
        case Plane: {
            if (leftMissing || aboveMissing) return Fill(b, step, 128);
            const int32_t ia = 16 * (t[8] + l[8]);
            int32_t ih = 0, iv = 0;
            // At i = 4 the difference reaches the corner, t[0] or l[0]. For a ramp rising by 1 per
            // sample ih = 2 * (1 + 4 + 9 + 16) = 60 and ib = (1020 + 16) >> 5 = 32, which is one
            // level per column after the final shift.
            for (int i = 1; i <= 4; ++i) ih += i * (t[4 + i] - t[4 - i]), iv += i * (l[4 + i] - l[4 - i]);
            const int32_t ib = ShiftDown(17 * ih + 16, 5), ic = ShiftDown(17 * iv + 16, 5);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) p[y][x] = ClipU8(ShiftDown(ia + (x - 3) * ib + (y - 3) * ic + 16, 5));
            break;
        }
        case Fill128:
            return Fill(b, step, 128);
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) At(b, step, x, y) = static_cast<uint8_t>(p[y][x]);
}

// On return the 64 entries hold the residual instead of coefficients, and the cursor moves by 64
// whatever n is.
void Block(int16_t*& cursor, uint8_t* b, int32_t step, int32_t n, int qp) {
    uint32_t scale, shift;
    AvsDequantEntry(qp, &scale, &shift);
    AvsDequant8x8(cursor, n, scale, shift);
    AvsTransformInv8x8(cursor, n);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) At(b, step, x, y) = ClipU8(At(b, step, x, y) + cursor[8 * y + x]);
    cursor += 64;
}

uint8_t* LumaBlock(uint8_t* mb, int32_t step, int i) { return Row(mb, step, 8 * (i / 2)) + 8 * (i % 2); }

}  // namespace

void AvsDequantEntry(int qp, uint32_t* scale, uint32_t* shift) {
    *scale = DequantTable_AVS[qp].scale;
    *shift = DequantTable_AVS[qp].shift;
}

void AvsDequant8x8(int16_t* c, int32_t n, uint32_t scale, uint32_t shift) {
    for (int i = 0; i < 64; ++i)
        if (InDequantRegion(n, i)) {
            // The rounding term needs a shift of at least 1. The result keeps its low 16 bits
            // instead of saturating, so 40000 becomes -25536.
            const int64_t v = (static_cast<int64_t>(c[i]) * scale + (int64_t{1} << (shift - 1))) >> shift;
            c[i] = static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
        }
}

// Rows come first, then columns; rounding and clamping between the passes make that order part of
// the result. Both passes clamp before shifting, so the output stays within -32768 >> 7 = -256 and
// 32767 >> 7 = 255.
void AvsTransformInv8x8(int16_t* c, int32_t n) {
    int64_t in[8][8], h[8][8];
    // Coefficients outside the region count as zero whatever the buffer holds, but all 64 outputs
    // are written.
    for (int i = 0; i < 64; ++i) in[i / 8][i % 8] = InTransformRegion(n, i) ? c[i] : 0;
    for (int r = 0; r < 8; ++r)
        for (int x = 0; x < 8; ++x) {
            int64_t s = 0;
            for (int k = 0; k < 8; ++k) s += in[r][k] * TransformMatrix_AVS[k][x];
            s += 4;
            h[r][x] = (s < -32768 ? -32768 : s > 32767 ? 32767 : s) >> 3;
        }
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) {
            int64_t s = 0;
            for (int r = 0; r < 8; ++r) s += h[r][x] * TransformMatrix_AVS[r][y];
            s += 64;
            c[8 * y + x] = static_cast<int16_t>((s < -32768 ? -32768 : s > 32767 ? 32767 : s) >> 7);
        }
}

void AvsPredictLuma8x8(uint8_t* b, int32_t step, int mode, int32_t flags) {
    // Only the low three bits of the mode count, and 5 to 7 fill the block with 128.
    static const Kind kinds[8] = {Vertical, Horizontal, DC, DownLeft, DownRight, Fill128, Fill128, Fill128};
    Predict(b, step, kinds[mode & 7], flags);
}

void AvsPredictChroma8x8(uint8_t* b, int32_t step, int mode, int32_t flags) {
    static const Kind kinds[4] = {DC, Horizontal, Vertical, Plane};
    Predict(b, step, kinds[mode & 3], flags);
}

void AvsReconstructLumaInter(int16_t** cursor, uint8_t* mb, int32_t step, const int32_t* n, int32_t cbp, int32_t qp) {
    int16_t* c = *cursor;
    // Coefficients are packed by coded block while n is indexed by block number: cbp = 10 uses
    // n[1] and n[3] but advances the cursor by only 128.
    for (int i = 0; i < 4; ++i)
        if (cbp & (1 << i)) Block(c, LumaBlock(mb, step, i), step, n[i], qp);
    if (cbp & 15) *cursor = c;
}

void AvsReconstructLumaIntra(int16_t** cursor, uint8_t* mb, int32_t step, const int32_t* modes, const int32_t* n,
                             int32_t cbp, int32_t qp, int32_t flags) {
    // Neighbours inside the macroblock override the caller's flags. Block 1 has block 0 on its
    // left, but block 2, its below-left, is not yet rebuilt; block 3 has neither extension. For
    // example, flags 0x05 become 0x05, 0x44, 0x41 and 0x60.
    const int32_t blockFlags[4] = {flags & ~0x20, (flags | 0x40) & ~0x01, (flags & 0x01) | 0x40, 0x60};
    int16_t* c = *cursor;
    for (int i = 0; i < 4; ++i) {
        AvsPredictLuma8x8(LumaBlock(mb, step, i), step, modes[i], blockFlags[i]);
        if (cbp & (1 << i)) Block(c, LumaBlock(mb, step, i), step, n[i], qp);
    }
    if (cbp & 15) *cursor = c;
}

void AvsReconstructChromaInter(int16_t** cursor, uint8_t* u, uint8_t* v, int32_t step, const int32_t* n,
                               int32_t cbp, int32_t qp) {
    // The cbp bits alternate between the planes: bits 0 and 1 are the upper u and v blocks, bits 2
    // and 3 the ones eight rows below.
    uint8_t* blocks[4] = {u, v, Row(u, step, 8), Row(v, step, 8)};
    int16_t* c = *cursor;
    for (int i = 0; i < 4; ++i)
        if (cbp & (1 << i)) Block(c, blocks[i], step, n[i], qp);
    if (cbp & 15) *cursor = c;
}

void AvsReconstructChromaIntra(int16_t** cursor, uint8_t* u, uint8_t* v, int32_t step, int32_t mode,
                               const int32_t* n, int32_t cbp, int32_t qp, int32_t flags) {
    int16_t* c = *cursor;
    // Setting 0x40 keeps the model from reading left samples below row 7; the smoothed left value
    // of the last row then repeats l[8].
    AvsPredictChroma8x8(u, step, mode, flags | 0x40);
    if (cbp & 1) Block(c, u, step, n[0], qp);
    AvsPredictChroma8x8(v, step, mode, flags | 0x40);
    if (cbp & 2) Block(c, v, step, n[1], qp);
    if (cbp & 3) *cursor = c;
}

}  // namespace zvopix::ref
