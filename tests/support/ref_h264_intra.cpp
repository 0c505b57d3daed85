/*
 * Rebuilds H.264 macroblock samples in place: intra prediction from neighbouring samples, then a
 * scaled inverse transform whose residual is added with a clip. The macroblock functions walk
 * their blocks in coding order, and each coded block takes the next coefficients at the cursor, so
 * the cbp bits and the packed coefficients must agree. In the Intra4x4 and Intra8x8 paths a
 * block's residual is added before the next block is predicted, because later blocks read those
 * finished samples. Neighbour state comes in two senses: missing has a bit set for an absent
 * neighbour, flags and avail have it set for a present one.
 */
#include "tests/support/ref_h264_intra.h"

#include <string.h>

#include "core/base.h"

namespace zvopix::ref {
namespace {

int Clip(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }
// Takes an int, so a 64-bit value has to be brought into int range before it gets here.
int16_t Sat(int v) { return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

template <class T>
T& At(T* p, int32_t pitch, int x, int y) {
    return Row(p, pitch, y)[x];
}

// p[x, -1] for x = -1..7 and p[-1, y] for y = 0..3 as the standard writes them,
// with the substitutions of a missing group.
template <class T>
bool Intra4x4(T* p, int32_t pitch, int mode, uint32_t flags, int sub) {
    // Set bits mean present: 0x01 above, 0x02 left, 0x20 above-left, 0x40 above-right.
    const bool A = flags & 0x01, L = flags & 0x02, AL = flags & 0x20, AR = flags & 0x40;
    int top[8], left[4], corner;
    for (int x = 0; x < 4; ++x) top[x] = A ? At(p, pitch, x, -1) : sub;
    // Without above-right samples the last sample above is repeated four times; sub is used when
    // the row above is absent too.
    for (int x = 4; x < 8; ++x) top[x] = AR ? At(p, pitch, x, -1) : (A ? top[3] : sub);
    for (int y = 0; y < 4; ++y) left[y] = L ? At(p, pitch, -1, y) : sub;
    corner = AL ? At(p, pitch, -1, -1) : sub;
    auto P = [&](int x, int y) {  // p[x, y] with x = -1 or y = -1
        if (y == -1) return x == -1 ? corner : top[x];
        return left[y];
    };
    // Reports that the mode depends on an absent neighbour. The block is still predicted from the
    // substitutes, so the caller may carry on with a warning.
    bool missing = false;
    int dc = sub;
    switch (mode) {
        // These modes ask for the row above alone, since an absent above-right group has its own
        // substitution and is no error.
        case 0: case 3: case 7: missing = !A; break;
        case 1: case 8: missing = !L; break;
        case 4: case 5: case 6: missing = !A || !L || !AL; break;
        default: {
            int s = 0;
            // Eight samples are averaged with + 4 >> 3, four samples with + 2 >> 2. With neither
            // side present dc stays at sub, so this mode does not report a missing neighbour.
            if (A && L) { for (int i = 0; i < 4; ++i) s += top[i] + left[i]; dc = (s + 4) >> 3; }
            else if (A) { for (int i = 0; i < 4; ++i) s += top[i]; dc = (s + 2) >> 2; }
            else if (L) { for (int i = 0; i < 4; ++i) s += left[i]; dc = (s + 2) >> 2; }
        }
    }
    T out[4][4];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            int v = 0;
            switch (mode) {
                case 0: v = P(x, -1); break;
                case 1: v = P(-1, y); break;
                case 2: v = dc; break;
                case 3:
                    // The last sample would need a ninth sample above, p[8, -1], so the eighth
                    // takes its weight and counts three times.
                    v = (x == 3 && y == 3) ? (P(6, -1) + 3 * P(7, -1) + 2) >> 2
                                           : (P(x + y, -1) + 2 * P(x + y + 1, -1) + P(x + y + 2, -1) + 2) >> 2;
                    break;
                case 4:
                    // Follows the down-right diagonal back to the border. For x 2, y 0 it filters
                    // top samples 0, 1 and 2; for x 1, y 0 the first of the three is the corner.
                    if (x > y) v = (P(x - y - 2, -1) + 2 * P(x - y - 1, -1) + P(x - y, -1) + 2) >> 2;
                    else if (x < y) v = (P(-1, y - x - 2) + 2 * P(-1, y - x - 1) + P(-1, y - x) + 2) >> 2;
                    else v = (P(0, -1) + 2 * P(-1, -1) + P(-1, 0) + 2) >> 2;
                    break;
                case 5: {
                    // z tells where the steep diagonal meets the border: even values fall between
                    // two top samples, odd ones on a three-tap position, and -1 on the corner.
                    // Below -1 only x 0 with y 2 or 3 remains, so that formula needs no x.
                    const int z = 2 * x - y;
                    if (z >= 0 && !(z & 1)) v = (P(x - (y >> 1) - 1, -1) + P(x - (y >> 1), -1) + 1) >> 1;
                    else if (z >= 0) v = (P(x - (y >> 1) - 2, -1) + 2 * P(x - (y >> 1) - 1, -1) + P(x - (y >> 1), -1) + 2) >> 2;
                    else if (z == -1) v = (P(-1, 0) + 2 * P(-1, -1) + P(0, -1) + 2) >> 2;
                    else v = (P(-1, y - 1) + 2 * P(-1, y - 2) + P(-1, y - 3) + 2) >> 2;
                    break;
                }
                case 6: {
                    // The mode above with rows and columns exchanged; z below -1 occurs only in
                    // row 0, at x 2 and 3.
                    const int z = 2 * y - x;
                    if (z >= 0 && !(z & 1)) v = (P(-1, y - (x >> 1) - 1) + P(-1, y - (x >> 1)) + 1) >> 1;
                    else if (z >= 0) v = (P(-1, y - (x >> 1) - 2) + 2 * P(-1, y - (x >> 1) - 1) + P(-1, y - (x >> 1)) + 2) >> 2;
                    else if (z == -1) v = (P(-1, 0) + 2 * P(-1, -1) + P(0, -1) + 2) >> 2;
                    else v = (P(x - 1, -1) + 2 * P(x - 2, -1) + P(x - 3, -1) + 2) >> 2;
                    break;
                }
                case 7:
                    // The direction moves half a sample per row, so even rows average two samples
                    // and odd rows filter three. The furthest sample read is top[6], for x 3, y 3.
                    if (!(y & 1)) v = (P(x + (y >> 1), -1) + P(x + (y >> 1) + 1, -1) + 1) >> 1;
                    else v = (P(x + (y >> 1), -1) + 2 * P(x + (y >> 1) + 1, -1) + P(x + (y >> 1) + 2, -1) + 2) >> 2;
                    break;
                default: {
                    // z counts half samples down the left column. At 5 the filter would run past
                    // left[3], which is then weighted three times; beyond 5 left[3] is copied. For
                    // x 1, y 0, z is 1 and rows 0, 1 and 2 are filtered.
                    const int z = x + 2 * y;
                    if (z > 5) v = P(-1, 3);
                    else if (z == 5) v = (P(-1, 2) + 3 * P(-1, 3) + 2) >> 2;
                    else if (z & 1) v = (P(-1, y + (x >> 1)) + 2 * P(-1, y + (x >> 1) + 1) + P(-1, y + (x >> 1) + 2) + 2) >> 2;
                    else v = (P(-1, y + (x >> 1)) + P(-1, y + (x >> 1) + 1) + 1) >> 1;
                }
            }
            out[y][x] = static_cast<T>(v);
        }
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) At(p, pitch, x, y) = out[y][x];
    return missing;
}

}  // namespace

// The substitute is 128, the middle of the 8-bit range; the 16-bit form takes it from the caller
// because it depends on the bit depth.
bool PredictIntra4x4_8u(uint8_t* p, int32_t pitch, int mode, uint32_t flags) {
    return Intra4x4(p, pitch, mode, flags, 128);
}
bool PredictIntra4x4_16u(uint16_t* p, int32_t pitch, int mode, uint32_t flags, int sub) {
    return Intra4x4(p, pitch, mode, flags, sub);
}

namespace {
template <class T>
void Intra16x16(T* p, int32_t pitch, int mode, uint32_t flags, int sub, int maxValue) {
    int top[17], left[17];  // index 0 is p[-1, -1]
    for (int i = -1; i < 16; ++i) {
        // The corner is read whatever the mode and flags, so p[-1, -1] must be readable memory on
        // each call. An absent left column is filled with the corner value, an absent top row with
        // zeros.
        top[i + 1] = (flags & 1) || i < 0 ? At(p, pitch, i, -1) : 0;
        left[i + 1] = (flags & 2) && i >= 0 ? At(p, pitch, -1, i) : top[0];
    }
    // Only the groups the mode reads are read above; the corner is read only by plane.
    T out[16][16];
    int dc = sub;
    if (mode == 2) {
        int st = 0, sl = 0;
        // The sums start at index 1 to leave the corner out. Both sides give 32 samples and a
        // shift by 5, one side 16 samples and a shift by 4.
        for (int i = 1; i <= 16; ++i) st += top[i], sl += left[i];
        if ((flags & 3) == 3) dc = (st + sl + 16) >> 5;
        else if (flags & 1) dc = (st + 8) >> 4;
        else if (flags & 2) dc = (sl + 8) >> 4;
    }
    int b = 0, c = 0, a = 0;
    if (mode == 3) {
        // h and v sum differences between samples mirrored about the middle, weighted by distance;
        // the outermost pair, i 7, subtracts the corner. A top row rising by 2 per sample gives h
        // = 4 * 204 = 816 and b = (4080 + 32) >> 6 = 64.
        int h = 0, v = 0;
        for (int i = 0; i < 8; ++i) {
            h += (i + 1) * (top[9 + i] - top[7 - i]);
            v += (i + 1) * (left[9 + i] - left[7 - i]);
        }
        a = 16 * (left[16] + top[16]);
        b = (5 * h + 32) >> 6;
        c = (5 * v + 32) >> 6;
    }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // For plane, b and c are slopes in 1/32 sample, so a b of 64 means 2 per column. At x
            // 7, y 7 the value is the rounded mean of the two far edge samples. The plane can
            // leave the sample range towards the corners, hence the clip.
            int v;
            if (mode == 0) v = top[x + 1];
            else if (mode == 1) v = left[y + 1];
            else if (mode == 2) v = dc;
            else v = Clip((a + b * (x - 7) + c * (y - 7) + 16) >> 5, maxValue);
            out[y][x] = static_cast<T>(v);
        }
    for (int y = 0; y < 16; ++y) memcpy(Row(p, pitch, y), out[y], 16 * sizeof(T));
}

}  // namespace

void PredictIntra16x16_8u(uint8_t* p, int32_t pitch, int mode, uint32_t flags) { Intra16x16(p, pitch, mode, flags, 128, 255); }
void PredictIntra16x16_16u(uint16_t* p, int32_t pitch, int mode, uint32_t flags, int sub, int maxValue) {
    Intra16x16(p, pitch, mode, flags, sub, maxValue);
}

// The mode numbers differ from the 16x16 luma ones: here 0 is DC, 1 horizontal, 2 vertical and 3
// plane. height is 8 or 16, the latter filling the whole of out.
void PredictChroma_8u(uint8_t* p, int32_t pitch, int mode, uint32_t flags, int height) {
    const bool A = flags & 1, L = flags & 2;
    int top[9], left[17];  // index 0 is p[-1, -1]
    // The corner is touched only for plane, so the other modes work where that sample does not
    // exist.
    top[0] = left[0] = (mode == 3) ? At(p, pitch, -1, -1) : 0;
    for (int x = 0; x < 8; ++x) top[x + 1] = A ? At(p, pitch, x, -1) : 0;
    for (int y = 0; y < height; ++y) left[y + 1] = L ? At(p, pitch, -1, y) : 0;
    uint8_t out[16][8];
    // For 16 rows this moves the vertical centre from row 3 to row 7 and raises the number of
    // mirrored pairs from 4 to 8.
    const int yCF = height == 16 ? 4 : 0;
    int a = 0, b = 0, c = 0;
    if (mode == 3) {
        int h = 0, v = 0;
        for (int i = 0; i <= 3; ++i) h += (i + 1) * (top[1 + 4 + i] - top[1 + 2 - i]);
        for (int i = 0; i <= 3 + yCF; ++i) v += (i + 1) * (left[1 + 4 + yCF + i] - left[1 + 2 + yCF - i]);
        a = 16 * (left[height] + top[8]);
        // The factor 34 belongs to an edge of 8 samples and 34 - 29 = 5 to one of 16. A top row
        // rising by 2 per sample gives h = 4 * 30 = 120 and b = (4080 + 32) >> 6 = 64, the same
        // slope unit as in luma.
        b = (34 * h + 32) >> 6;
        c = ((34 - 29 * (height == 16)) * v + 32) >> 6;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 8; ++x) {
            int v;
            if (mode == 2) v = top[x + 1];
            else if (mode == 1) v = left[y + 1];
            else if (mode == 3) v = Clip((a + b * (x - 3) + c * (y - 3 - yCF) + 16) >> 5, 255);
            else {
                // clause 8.3.4.1-3 per 4x4 chroma block
                const int xO = x & ~3, yO = y & ~3;
                // st is taken from the row above the whole plane and sl from the column left of
                // it, also for inner blocks, so no block depends on another.
                int st = 0, sl = 0;
                for (int i = 0; i < 4; ++i) st += top[1 + xO + i], sl += left[1 + yO + i];
                v = 128;
                // The top-left block and the blocks off both edges use both sides when they can.
                // The remaining top block prefers the row above and the remaining left blocks
                // prefer the left column, each falling back to the other side and then to 128.
                if ((xO == 0 && yO == 0) || (xO > 0 && yO > 0)) {
                    if (A && L) v = (st + sl + 4) >> 3;
                    else if (L) v = (sl + 2) >> 2;
                    else if (A) v = (st + 2) >> 2;
                } else if (xO > 0 && yO == 0) {
                    if (A) v = (st + 2) >> 2;
                    else if (L) v = (sl + 2) >> 2;
                } else {
                    if (L) v = (sl + 2) >> 2;
                    else if (A) v = (st + 2) >> 2;
                }
            }
            out[y][x] = static_cast<uint8_t>(v);
        }
    for (int y = 0; y < height; ++y) memcpy(Row(p, pitch, y), out[y], 8);
}

// Rows first, then columns, with every sum saturated to 16 bits. Saturating sums depend on their
// order, so regrouping the terms can change results for large input. A lone DC of 64 passes the
// rows as 64 and comes out as (64 + 32) >> 6 = 1 in all 16 places.
void InverseTransform4x4Sat(const int16_t* d, int16_t* r) {
    int16_t f[16];
    for (int i = 0; i < 4; ++i) {
        const int16_t* x = d + 4 * i;
        const int16_t e0 = Sat(x[0] + x[2]), e1 = Sat(x[0] - x[2]);
        const int16_t e2 = Sat((x[1] >> 1) - x[3]), e3 = Sat(x[1] + (x[3] >> 1));
        f[4 * i + 0] = Sat(e0 + e3);
        f[4 * i + 1] = Sat(e1 + e2);
        f[4 * i + 2] = Sat(e1 - e2);
        f[4 * i + 3] = Sat(e0 - e3);
    }
    for (int j = 0; j < 4; ++j) {
        const int g0 = f[j], g1 = f[4 + j], g2 = f[8 + j], g3 = f[12 + j];
        // The rounding 32 joins both even terms, so it reaches each of the four outputs exactly
        // once.
        const int16_t h0 = Sat(Sat(g0 + g2) + 32), h1 = Sat(Sat(g0 - g2) + 32);
        const int16_t h2 = Sat((g1 >> 1) - g3), h3 = Sat(g1 + (g3 >> 1));
        r[j] = static_cast<int16_t>(Sat(h0 + h3) >> 6);
        r[4 + j] = static_cast<int16_t>(Sat(h1 + h2) >> 6);
        r[8 + j] = static_cast<int16_t>(Sat(h1 - h2) >> 6);
        r[12 + j] = static_cast<int16_t>(Sat(h0 - h3) >> 6);
    }
}

// Splits the scaling by 2^(qp / 6 - base) into a rounded right shift or a left shift, at most one
// of them non-zero. With base 4, qp 14 gives round 2 and shiftR 2, and qp 30 gives shiftL 1. qp
// must not be negative.
void ScaledShifts(int qp, int base, int& round, int& shiftR, int& shiftL) {
    const int q = qp / 6;
    if (q < base) { round = 1 << (base - 1 - q); shiftR = base - q; shiftL = 0; }
    else { round = 0; shiftR = 0; shiftL = q - base; }
}

int FlatDequant4x4(int qp, int pos) {
    static const int v[6][3] = {{10, 16, 13}, {11, 18, 14}, {13, 20, 16}, {14, 23, 18}, {16, 25, 20}, {18, 29, 23}};
    const int i = pos / 4, j = pos % 4;
    // The factor depends on whether row and column are both even, both odd or mixed. Position 5 is
    // row 1, column 1, so at qp 28 it takes 25 from the fifth row and returns 25 << 4 = 400.
    const int cls = (i % 2 == 0 && j % 2 == 0) ? 0 : (i % 2 == 1 && j % 2 == 1) ? 1 : 2;
    return v[qp % 6][cls] << (qp / 6);
}

namespace {
void AddResidual(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch, const int* r) {
    // The 16 sums are finished before the first store, so pred and dst may be the same block.
    uint8_t out[16];
    for (int k = 0; k < 16; ++k) out[k] = static_cast<uint8_t>(Clip(At(pred, predPitch, k % 4, k / 4) + r[k], 255));
    for (int k = 0; k < 16; ++k) At(dst, dstPitch, k % 4, k / 4) = out[k];
}
}  // namespace

void DequantScaleTransformAdd4x4(const uint8_t* pred, int16_t* coeffs, const int16_t* table, const int16_t* dc,
                                 uint8_t* dst, int32_t predPitch, int32_t dstPitch, int round, int shiftR, int shiftL,
                                 int full) {
    int16_t d0;
    // A given dc is already scaled and replaces coeffs[0]; without one the first coefficient is
    // scaled here.
    if (dc) d0 = *dc;
    else {
        const int64_t v = ((int64_t{coeffs[0]} * table[0] + round) >> shiftR) * (int64_t{1} << shiftL);
        // The DC keeps the low 16 bits and wraps, with no saturation.
        d0 = static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
    }
    int r[16];
    if (!full) {
        // A block with DC alone has a constant residual. This is the value the full transform
        // would give, including its saturation when 32 is added.
        const int v = (d0 + 32 > 32767 ? 32767 : d0 + 32) >> 6;
        for (int& x : r) x = v;
    } else {
        int16_t d[16], out[16];
        d[0] = d0;
        for (int i = 1; i < 16; ++i) {
            // Saturation comes before the left shift and the shifted value then wraps, so the
            // order of these two steps matters for large products.
            const int16_t s = Sat((int64_t{coeffs[i]} * table[i] + round) >> shiftR);
            d[i] = static_cast<int16_t>(static_cast<uint16_t>((s * (1 << shiftL)) & 0xFFFF));
        }
        InverseTransform4x4Sat(d, out);
        // The residual also overwrites the caller's coefficients, so a block cannot be scaled a
        // second time from the same buffer.
        for (int i = 0; i < 16; ++i) r[i] = coeffs[i] = out[i];
    }
    AddResidual(pred, predPitch, dst, dstPitch, r);
}

void BypassAdd4x4(const uint8_t* pred, const int16_t* coeffs, const int16_t* dc, uint8_t* dst, int32_t predPitch,
                  int32_t dstPitch, int full) {
    // In bypass the values are the residual itself, so a lone DC changes just the first sample;
    // the other 15 are not written and keep what dst holds.
    if (!full) {
        dst[0] = static_cast<uint8_t>(dc ? Clip(pred[0] + *dc, 255) : pred[0]);
        return;
    }
    int r[16];
    for (int i = 0; i < 16; ++i) r[i] = coeffs[i];
    // coeffs[0] is ignored in favour of dc, so a caller whose DC sits in the block passes the
    // block itself as dc.
    r[0] = dc ? *dc : 0;
    AddResidual(pred, predPitch, dst, dstPitch, r);
}

void DequantFlatTransformAdd4x4(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch,
                                const int16_t* coeffs, int qp) {
    int16_t d[16], out[16];
    // Products wrap to 16 bits before the transform. Unlike the table version, this one leaves the
    // coefficients untouched.
    for (int i = 0; i < 16; ++i) d[i] = static_cast<int16_t>(static_cast<uint16_t>((coeffs[i] * FlatDequant4x4(qp, i)) & 0xFFFF));
    InverseTransform4x4Sat(d, out);
    int r[16];
    for (int i = 0; i < 16; ++i) r[i] = out[i];
    AddResidual(pred, predPitch, dst, dstPitch, r);
}

namespace {
// Block numbers run in Z order, four 4x4 blocks within each 8x8 quarter. Block 6 lies at x 8, y 4.
int BlockX(int n) { return 8 * ((n >> 2) & 1) + 4 * (n & 1); }
int BlockY(int n) { return 8 * ((n >> 3) & 1) + 4 * ((n >> 1) & 1); }
}  // namespace

void ReconstructLumaInter4x4MB(int16_t** cursor, uint8_t* dst, int32_t pitch, uint32_t cbp, int qp,
                               const int16_t* table, uint8_t bypass) {
    int round, shiftR, shiftL;
    ScaledShifts(qp, 4, round, shiftR, shiftL);
    for (int n = 0; n < 16; ++n) {
        // Block n uses bit n + 1, as bit 0 marks the DC group of Intra16x16. A block without its
        // bit occupies no coefficients, so the cursor stays.
        if (!(cbp & (1u << (n + 1)))) continue;
        uint8_t* b = Row(dst, pitch, BlockY(n)) + BlockX(n);
        // Bypass needs both the flag and qp 0; with another qp the flag has no effect.
        if (bypass && qp == 0) BypassAdd4x4(b, *cursor, *cursor, b, pitch, pitch, 1);
        else DequantScaleTransformAdd4x4(b, *cursor, table, nullptr, b, pitch, pitch, round, shiftR, shiftL, 1);
        *cursor += 16;
    }
}

void ReconstructLumaInterMB(int16_t** cursor, uint8_t* dst, int32_t pitch, uint32_t cbp, int qp) {
    for (int n = 0; n < 16; ++n) {
        if (!(cbp & (1u << (n + 1)))) continue;
        uint8_t* b = Row(dst, pitch, BlockY(n)) + BlockX(n);
        DequantFlatTransformAdd4x4(b, pitch, b, pitch, *cursor, qp);
        *cursor += 16;
    }
}

}  // namespace zvopix::ref

namespace zvopix::ref {

// Turns the macroblock's missing bits into the flags of one block. Neighbours outside the
// macroblock are judged by missing; those inside are present if they come earlier in decoding
// order.
uint32_t BlockAvailability(int size, int bx, int by, uint32_t missing, int index) {
    auto order = [size](int x, int y) {
        if (size == 8) return (y / 8) * 2 + x / 8;
        for (int n = 0; n < 16; ++n)
            if (x >= BlockX(n) && x < BlockX(n) + 4 && y >= BlockY(n) && y < BlockY(n) + 4) return n;
        return 99;
    };
    // Block 3 at (4, 4) has (8, 3) above to its right, which belongs to block 4 and is not decoded
    // yet, so 0x40 stays clear. For block 5 at (12, 0) that position is (16, -1), and bit 0x20 of
    // missing decides.
    auto present = [&](int x, int y) {
        if (y < 0 && x >= 16) return !(missing & 0x20);
        if (y < 0 && x < 0) return !(missing & 0x10);
        if (y < 0) return !(missing & 0x04);
        if (x < 0) return !(missing & 0x01);
        // The macroblock to the right follows this one in decoding order.
        if (x >= 16) return false;
        return order(x, y) < index;
    };
    return (present(bx, by - 1) ? 0x01u : 0u) | (present(bx - 1, by) ? 0x02u : 0u) |
           (present(bx - 1, by - 1) ? 0x20u : 0u) | (present(bx + size, by - 1) ? 0x40u : 0u);
}

int ReconstructLumaIntra4x4(int16_t** cursor, uint8_t* dst, int32_t pitch, const uint32_t* modes, int blocks,
                            uint32_t cbp, int qp, uint32_t missing, const int16_t* table, uint8_t bypass) {
    int round, shiftR, shiftL;
    ScaledShifts(qp, 4, round, shiftR, shiftL);
    int16_t* c = *cursor;
    bool warn = false;
    for (int n = 0; n < blocks; ++n) {
        // This return leaves *cursor as it was, but blocks before the bad mode are already written
        // to dst.
        if (modes[n] > 8) return -11;
        uint8_t* b = Row(dst, pitch, BlockY(n)) + BlockX(n);
        // A missing neighbour is remembered and decoding goes on; the status 11 appears only after
        // the last block.
        warn |= PredictIntra4x4_8u(b, pitch, static_cast<int>(modes[n]), BlockAvailability(4, BlockX(n), BlockY(n), missing, n));
        // With 16 blocks the bits begin at 1, with a smaller count at 0.
        const int bit = blocks == 16 ? n + 1 : n;
        if (!(cbp & (1u << bit))) continue;
        // A null table selects the flat factors, and bypass is then not considered.
        if (!table) DequantFlatTransformAdd4x4(b, pitch, b, pitch, c, qp);
        else if (bypass && qp == 0) BypassAdd4x4(b, c, c, b, pitch, pitch, 1);
        else DequantScaleTransformAdd4x4(b, c, table, nullptr, b, pitch, pitch, round, shiftR, shiftL, 1);
        c += 16;
    }
    *cursor = c;
    return warn ? 11 : 0;
}

// A 4x4 Hadamard transform with saturated sums, rows then columns. It neither rounds nor scales,
// which is left to the caller: an input of 5 in the first place alone gives 5 in all 16 outputs.
void InverseLumaDC(const int16_t* c, int* f) {
    int16_t t[16];
    for (int i = 0; i < 4; ++i) {
        const int16_t* r = c + 4 * i;
        const int16_t a0 = Sat(r[0] + r[1]), a1 = Sat(r[0] - r[1]), a2 = Sat(r[2] + r[3]), a3 = Sat(r[2] - r[3]);
        t[4 * i] = Sat(a0 + a2);
        t[4 * i + 1] = Sat(a0 - a2);
        t[4 * i + 2] = Sat(a1 - a3);
        t[4 * i + 3] = Sat(a1 + a3);
    }
    for (int j = 0; j < 4; ++j) {
        const int16_t a0 = Sat(t[j] + t[4 + j]), a1 = Sat(t[j] - t[4 + j]);
        const int16_t a2 = Sat(t[8 + j] + t[12 + j]), a3 = Sat(t[8 + j] - t[12 + j]);
        f[j] = Sat(a0 + a2);
        f[4 + j] = Sat(a0 - a2);
        f[8 + j] = Sat(a1 - a3);
        f[12 + j] = Sat(a1 + a3);
    }
}

void ReconstructLumaIntra16x16(int16_t** cursor, uint8_t* dst, int32_t pitch, int mode, uint32_t cbp, int qp,
                               uint32_t missing, const int16_t* table, uint8_t bypass) {
    // The missing bits 4, 1 and 0x10 become the present flags 1, 2 and 0x20.
    const uint32_t flags = (missing & 4 ? 0u : 1u) | (missing & 1 ? 0u : 2u) | (missing & 0x10 ? 0u : 0x20u);
    PredictIntra16x16_8u(dst, pitch, mode, flags);
    // Bit 0 is the DC group and bits 1 to 16 are the blocks. With none set the prediction is the
    // result and the cursor does not move.
    if (!(cbp & 0x1FFFF)) return;
    const bool byp = table && bypass && qp == 0;
    // Stays zero when the DC group is not coded, which the block loop below relies on.
    int16_t dc[16] = {};
    int16_t* c = *cursor;
    if (cbp & 1) {
        if (!byp) {
            int f[16];
            InverseLumaDC(c, f);
            for (int i = 0; i < 16; ++i) {
                int64_t v;
                if (!table) {
                    // Shifting down by qp / 6 recovers the unshifted factor, which then gets qp /
                    // 6 - 2 back. At qp 30 that is 320, then 10, then 80.
                    const int s = FlatDequant4x4(qp, 0) >> (qp / 6) << (qp / 6 > 2 ? qp / 6 - 2 : 0);
                    // k is the remaining right shift and also its rounding term, as 2 and 1 are
                    // half of 4 and 2. At qp 5 the result is (f * 18 + 2) >> 2.
                    const int k = qp < 6 ? 2 : (qp < 12 ? 1 : 0);
                    v = (int64_t{f[i]} * s + k) >> k;
                } else {
                    int round, shiftR, shiftL;
                    // The DC uses base 6, two more than the blocks below. At qp 0 a table entry of
                    // 160 gives (f * 160 + 32) >> 6, which equals the flat (f * 10 + 2) >> 2.
                    ScaledShifts(qp, 6, round, shiftR, shiftL);
                    v = ((int64_t{f[i]} * table[0] + round) >> shiftR) * (int64_t{1} << shiftL);
                }
                // The first clamp makes the value fit an int and lies outside the 16-bit range, so
                // Sat still decides the result. The scaled DCs replace the coefficients in the
                // caller's buffer.
                c[i] = Sat(static_cast<int>(v < -40000 ? -40000 : (v > 40000 ? 40000 : v)));
            }
        }
        for (int i = 0; i < 16; ++i) dc[i] = c[i];
        c += 16;
    }
    int round, shiftR, shiftL;
    ScaledShifts(qp, 4, round, shiftR, shiftL);
    for (int n = 0; n < 16; ++n) {
        uint8_t* b = Row(dst, pitch, BlockY(n)) + BlockX(n);
        // The DCs are in raster order while n runs in Z order. BlockY is already four times the
        // block row, so block 4 at x 8, y 0 takes dc[2].
        const int16_t* d = dc + BlockY(n) + BlockX(n) / 4;
        const bool coded = cbp & (1u << (n + 1));
        if (!table) {
            int16_t d4[16] = {}, out[16];
            if (coded)
                for (int i = 1; i < 16; ++i)
                    d4[i] = static_cast<int16_t>(static_cast<uint16_t>((c[i] * FlatDequant4x4(qp, i)) & 0xFFFF));
            // The DC comes from its own group; a coded block still occupies 16 coefficients, of
            // which the first is unused.
            d4[0] = *d;
            int r[16];
            if (coded) {
                InverseTransform4x4Sat(d4, out);
                for (int i = 0; i < 16; ++i) r[i] = out[i];
            } else {
                for (int& x : r) x = (*d + 32 > 32767 ? 32767 : *d + 32) >> 6;
            }
            AddResidual(b, pitch, b, pitch, r);
        } else if (byp) {
            BypassAdd4x4(b, c, d, b, pitch, pitch, coded);
        } else {
            // Uncoded blocks still need their DC added. The function then does not look at c,
            // because a dc is given and full is zero.
            DequantScaleTransformAdd4x4(b, c, table, d, b, pitch, pitch, round, shiftR, shiftL, coded);
        }
        if (coded) c += 16;
    }
    *cursor = c;
}

void ReconstructChromaInter(int16_t** cursor, uint8_t* u, uint8_t* v, int32_t pitch, uint32_t cbp, int qpU, int qpV,
                            const int16_t* tableU, const int16_t* tableV, uint8_t bypass) {
    if (!(cbp & (0x7FFu << 17))) return;
    uint8_t* planes[2] = {u, v};
    const int qps[2] = {qpU, qpV};
    const int16_t* tables[2] = {tableU, tableV};
    int16_t dc[2][4] = {};
    int16_t* c = *cursor;
    // Both DC groups, bits 17 and 18, precede the blocks of either plane in the coefficients, so
    // they are consumed in a loop of their own.
    for (int pl = 0; pl < 2; ++pl) {
        if (!(cbp & (1u << (17 + pl)))) continue;
        const bool byp = tables[pl] && bypass && qps[pl] == 0;
        if (!byp) {
            // The 2x2 transform: f[0] is the sum of the four values, f[1] the left column minus
            // the right, f[2] the top row minus the bottom and f[3] the diagonal difference.
            const int16_t a0 = Sat(c[0] + c[2]), a1 = Sat(c[0] - c[2]), a2 = Sat(c[1] + c[3]), a3 = Sat(c[1] - c[3]);
            int f[4];
            if (tables[pl]) {
                f[0] = Sat(a0 + a2), f[1] = Sat(a0 - a2), f[2] = Sat(a1 + a3), f[3] = Sat(a1 - a3);
                const int q = qps[pl] / 6;
                for (int i = 0; i < 4; ++i) {
                    const int16_t s = Sat((f[i] * tables[pl][0]) >> (q > 5 ? 0 : 5 - q));
                    // A single doubling is enough for qp / 6 equal to 6, and H.264 chroma qp ends
                    // at 39 for 8-bit video. The product wraps to 16 bits after the saturation
                    // above.
                    c[i] = static_cast<int16_t>(static_cast<uint16_t>((s * (q > 5 ? 2 : 1)) & 0xFFFF));
                }
            } else {
                // p = a0, r = a1, q = a2, t = a3
                f[0] = a0 + a2, f[1] = a0 - a2, f[2] = a1 + a3, f[3] = a1 - a3;
                const int s = FlatDequant4x4(qps[pl], 0);
                for (int i = 0; i < 4; ++i) {
                    // The flat factor already contains the shift by qp / 6, so just the halving
                    // remains. The sums in f are not saturated in this branch, hence the 64-bit
                    // product.
                    const int64_t x = (int64_t{f[i]} * s) >> 1;
                    c[i] = Sat(static_cast<int>(x < -40000 ? -40000 : (x > 40000 ? 40000 : x)));
                }
            }
        }
        for (int i = 0; i < 4; ++i) dc[pl][i] = c[i];
        c += 4;
    }
    for (int pl = 0; pl < 2; ++pl) {
        int round, shiftR, shiftL;
        ScaledShifts(qps[pl], 4, round, shiftR, shiftL);
        const bool byp = tables[pl] && bypass && qps[pl] == 0;
        for (int m = 0; m < 4; ++m) {
            uint8_t* b = Row(planes[pl], pitch, 4 * (m >> 1)) + 4 * (m & 1);
            // Bits 19 to 22 are the four blocks of the first plane, 23 to 26 those of the second.
            const bool coded = cbp & (1u << (19 + 4 * pl + m));
            if (byp) BypassAdd4x4(b, c, &dc[pl][m], b, pitch, pitch, coded);
            else if (tables[pl]) DequantScaleTransformAdd4x4(b, c, tables[pl], &dc[pl][m], b, pitch, pitch, round, shiftR, shiftL, coded);
            else {
                // flat: every entry scaled, entry 0 replaced by the DC
                int16_t d4[16], out[16];
                int r[16];
                if (coded) {
                    for (int i = 0; i < 16; ++i)
                        d4[i] = static_cast<int16_t>(static_cast<uint16_t>((c[i] * FlatDequant4x4(qps[pl], i)) & 0xFFFF));
                    d4[0] = dc[pl][m];
                    InverseTransform4x4Sat(d4, out);
                    // The residual is written back over the coefficients here too, as in the table
                    // version.
                    for (int i = 0; i < 16; ++i) r[i] = c[i] = out[i];
                } else {
                    for (int& x : r) x = (dc[pl][m] + 32 > 32767 ? 32767 : dc[pl][m] + 32) >> 6;
                }
                AddResidual(b, pitch, b, pitch, r);
            }
            if (coded) c += 16;
        }
    }
    *cursor = c;
}

// Chroma DC prediction of an 8x8 plane where the upper and lower four rows of the left neighbour
// can be present independently.
void PredictChromaHalves_8u(uint8_t* p, int32_t pitch, bool above, bool upperLeft, bool lowerLeft) {
    int st0 = 0, st1 = 0, sl0 = 0, sl1 = 0;
    for (int i = 0; i < 4; ++i) {
        if (above) st0 += At(p, pitch, i, -1), st1 += At(p, pitch, 4 + i, -1);
        if (upperLeft) sl0 += At(p, pitch, -1, i);
        if (lowerLeft) sl1 += At(p, pitch, -1, 4 + i);
    }
    int q[4];
    // Quarters in raster order. The lower two ignore the upper-left samples: with upperLeft alone
    // present, the upper quarters take its mean and the lower ones 128.
    q[0] = above && upperLeft ? (st0 + sl0 + 4) >> 3 : upperLeft ? (sl0 + 2) >> 2 : above ? (st0 + 2) >> 2 : 128;
    q[1] = above ? (st1 + 2) >> 2 : upperLeft ? (sl0 + 2) >> 2 : 128;
    q[2] = lowerLeft ? (sl1 + 2) >> 2 : above ? (st0 + 2) >> 2 : 128;
    q[3] = above && lowerLeft ? (st1 + sl1 + 4) >> 3 : lowerLeft ? (sl1 + 2) >> 2 : above ? (st1 + 2) >> 2 : 128;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) At(p, pitch, x, y) = static_cast<uint8_t>(q[(y / 4) * 2 + x / 4]);
}

}  // namespace zvopix::ref

namespace zvopix::ref {

void DequantScaleTransformAdd8x8(uint8_t* block, const int16_t* coeffs, const int16_t* scale, int32_t pitch, int round,
                                 int shiftR, int shiftL) {
    int16_t d[64];
    for (int j = 0; j < 64; ++j) {
        const int64_t p = int64_t{coeffs[j]} * scale[j];
        // A non-zero round means a right shift, as ScaledShifts sets both together; otherwise the
        // value is shifted left, possibly by zero. The result wraps to 16 bits without the
        // saturation of the 4x4 version.
        const int64_t v = round ? (p + round) >> shiftR : p * (int64_t{1} << shiftL);
        d[j] = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFF));
    }
    // One 8-point transform in place over entries s apart. The nested Sat calls fix the order of
    // the sums, which matters once one saturates.
    auto pass = [](int16_t* x, int s) {
        auto X = [&](int i) -> int { return x[i * s]; };
        const int16_t e0 = Sat(X(0) + X(4)), e2 = Sat(X(0) - X(4)), e4 = Sat((X(2) >> 1) - X(6)), e6 = Sat(X(2) + (X(6) >> 1));
        const int16_t e1 = Sat(Sat(Sat(X(5) - X(3)) - X(7)) - (X(7) >> 1));
        const int16_t e3 = Sat(Sat(Sat(X(1) + X(7)) - X(3)) - (X(3) >> 1));
        const int16_t e5 = Sat(Sat(Sat(X(7) - X(1)) + X(5)) + (X(5) >> 1));
        const int16_t e7 = Sat(Sat(Sat(X(5) + X(3)) + X(1)) + (X(1) >> 1));
        const int16_t f0 = Sat(e0 + e6), f6 = Sat(e0 - e6), f2 = Sat(e2 + e4), f4 = Sat(e2 - e4);
        const int16_t f1 = Sat(e1 + (e7 >> 2)), f7 = Sat(e7 - (e1 >> 2)), f3 = Sat(e3 + (e5 >> 2)), f5 = Sat((e3 >> 2) - e5);
        // All eight outputs are formed before the first store, since X reads the array being
        // overwritten.
        const int16_t g[8] = {Sat(f0 + f7), Sat(f2 + f5), Sat(f4 + f3), Sat(f6 + f1),
                              Sat(f6 - f1), Sat(f4 - f3), Sat(f2 - f5), Sat(f0 - f7)};
        for (int i = 0; i < 8; ++i) x[i * s] = g[i];
    };
    // Rows with stride 1, then columns with stride 8; exchanging the passes can change rounding
    // and saturation.
    for (int i = 0; i < 8; ++i) pass(d + 8 * i, 1);
    for (int j = 0; j < 8; ++j) pass(d + j, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t& s = At(block, pitch, x, y);
            // The rounding is added per sample after both passes. A lone scaled DC of 64 adds (64
            // + 32) >> 6 = 1 to each sample of the block.
            s = static_cast<uint8_t>(Clip(s + (Sat(d[8 * y + x] + 32) >> 6), 255));
        }
}

void ReconstructLumaInter8x8MB(int16_t** cursor, uint8_t* dst, int32_t pitch, uint32_t cbp, int qp,
                               const int16_t* table, uint8_t bypass) {
    int round, shiftR, shiftL;
    ScaledShifts(qp, 6, round, shiftR, shiftL);
    for (int k = 0; k < 4; ++k) {
        // The four 8x8 blocks use bits 0 to 3, without the offset of one that the 4x4 layout has.
        if (!(cbp & (1u << k))) continue;
        uint8_t* b = Row(dst, pitch, 8 * (k >> 1)) + 8 * (k & 1);
        // In bypass the 64 values are the residual in raster order and table is not used;
        // otherwise table must be given, as there is no flat branch.
        if (bypass && qp == 0) {
            for (int j = 0; j < 64; ++j) {
                uint8_t& s = At(b, pitch, j % 8, j / 8);
                s = static_cast<uint8_t>(Clip(s + (*cursor)[j], 255));
            }
        } else {
            DequantScaleTransformAdd8x8(b, *cursor, table, pitch, round, shiftR, shiftL);
        }
        *cursor += 64;
    }
}

namespace {

template <class T>
void Intra8x8(T* q, int32_t pitch, int mode, uint32_t avail, int sub) {
    const bool A = avail & 1, L = avail & 2, AL = avail & 0x20, AR = avail & 0x40;
    int p[16], l[8], c;
    // The -1 is a placeholder that the next loop replaces with p[7], which is itself sub when the
    // row above is absent.
    for (int x = 0; x < 16; ++x) p[x] = x < 8 ? (A ? At(q, pitch, x, -1) : sub) : (AR ? At(q, pitch, x, -1) : -1);
    for (int x = 8; x < 16; ++x)
        if (!AR) p[x] = p[7];
    for (int y = 0; y < 8; ++y) l[y] = L ? At(q, pitch, -1, y) : sub;
    c = AL ? At(q, pitch, -1, -1) : sub;
    // clause 8.3.2.2.1
    int pf[16], lf[8], cf = c;
    // The filtered arrays start as copies, so an absent group keeps its substitute unfiltered.
    for (int x = 0; x < 16; ++x) pf[x] = p[x];
    for (int y = 0; y < 8; ++y) lf[y] = l[y];
    if (A) {
        // Without a corner the first sample takes over its weight: 100 and 104 give (300 + 104 +
        // 2) >> 2 = 101.
        pf[0] = AL ? (c + 2 * p[0] + p[1] + 2) >> 2 : (3 * p[0] + p[1] + 2) >> 2;
        // Reads p and writes pf, because filtering in place would feed smoothed values into the
        // next sample.
        for (int x = 1; x <= 14; ++x) pf[x] = (p[x - 1] + 2 * p[x] + p[x + 1] + 2) >> 2;
        pf[15] = (p[14] + 3 * p[15] + 2) >> 2;
    }
    if (AL) {
        // The corner is smoothed with whichever sides exist, and an absent side hands its weight
        // to the corner.
        if (A && L) cf = (p[0] + 2 * c + l[0] + 2) >> 2;
        else if (A) cf = (3 * c + p[0] + 2) >> 2;
        else if (L) cf = (3 * c + l[0] + 2) >> 2;
    }
    if (L) {
        lf[0] = AL ? (c + 2 * l[0] + l[1] + 2) >> 2 : (3 * l[0] + l[1] + 2) >> 2;
        for (int y = 1; y <= 6; ++y) lf[y] = (l[y - 1] + 2 * l[y] + l[y + 1] + 2) >> 2;
        lf[7] = (l[6] + 3 * l[7] + 2) >> 2;
    }
    auto P = [&](int x, int y) {  // p'[x, y], one of x, y being -1
        if (y == -1) return x == -1 ? cf : pf[x];
        return lf[y];
    };
    int dc = sub;
    if (mode == 2) {
        int st = 0, sl = 0;
        // The mean is taken over the smoothed samples, and the above-right half of pf is not part
        // of it.
        for (int i = 0; i < 8; ++i) st += pf[i], sl += lf[i];
        if (A && L) dc = (st + sl + 8) >> 4;
        else if (A) dc = (st + 4) >> 3;
        else if (L) dc = (sl + 4) >> 3;
    }
    T out[8][8];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            int v;
            switch (mode) {
                case 0: v = P(x, -1); break;
                case 1: v = P(-1, y); break;
                case 2: v = dc; break;
                case 3:
                    // The last sample would need p'[16, -1], so p'[15, -1] counts three times.
                    v = (x == 7 && y == 7) ? (P(14, -1) + 3 * P(15, -1) + 2) >> 2
                                           : (P(x + y, -1) + 2 * P(x + y + 1, -1) + P(x + y + 2, -1) + 2) >> 2;
                    break;
                case 4:
                    if (x > y) v = (P(x - y - 2, -1) + 2 * P(x - y - 1, -1) + P(x - y, -1) + 2) >> 2;
                    else if (x < y) v = (P(-1, y - x - 2) + 2 * P(-1, y - x - 1) + P(-1, y - x) + 2) >> 2;
                    else v = (P(0, -1) + 2 * P(-1, -1) + P(-1, 0) + 2) >> 2;
                    break;
                case 5: {
                    // Unlike in a 4x4 block, z below -1 occurs in several columns, so the
                    // left-column formula subtracts 2 * x. For x 1, y 5 it filters left rows 2, 1
                    // and 0.
                    const int z = 2 * x - y;
                    if (z >= 0 && z % 2 == 0) v = (P(x - (y >> 1) - 1, -1) + P(x - (y >> 1), -1) + 1) >> 1;
                    else if (z > 0) v = (P(x - (y >> 1) - 2, -1) + 2 * P(x - (y >> 1) - 1, -1) + P(x - (y >> 1), -1) + 2) >> 2;
                    else if (z == -1) v = (P(-1, 0) + 2 * P(-1, -1) + P(0, -1) + 2) >> 2;
                    else v = (P(-1, y - 2 * x - 1) + 2 * P(-1, y - 2 * x - 2) + P(-1, y - 2 * x - 3) + 2) >> 2;
                    break;
                }
                case 6: {
                    // The same with rows and columns exchanged, so the top-row formula subtracts 2
                    // * y.
                    const int z = 2 * y - x;
                    if (z >= 0 && z % 2 == 0) v = (P(-1, y - (x >> 1) - 1) + P(-1, y - (x >> 1)) + 1) >> 1;
                    else if (z > 0) v = (P(-1, y - (x >> 1) - 2) + 2 * P(-1, y - (x >> 1) - 1) + P(-1, y - (x >> 1)) + 2) >> 2;
                    else if (z == -1) v = (P(-1, 0) + 2 * P(-1, -1) + P(0, -1) + 2) >> 2;
                    else v = (P(x - 2 * y - 1, -1) + 2 * P(x - 2 * y - 2, -1) + P(x - 2 * y - 3, -1) + 2) >> 2;
                    break;
                }
                case 7:
                    if (y % 2 == 0) v = (P(x + (y >> 1), -1) + P(x + (y >> 1) + 1, -1) + 1) >> 1;
                    else v = (P(x + (y >> 1), -1) + 2 * P(x + (y >> 1) + 1, -1) + P(x + (y >> 1) + 2, -1) + 2) >> 2;
                    break;
                default: {
                    // The left column ends at row 7, so 13 is the last filtered position, for
                    // example x 7, y 3, and larger values copy that sample.
                    const int z = x + 2 * y;
                    if (z > 13) v = P(-1, 7);
                    else if (z == 13) v = (P(-1, 6) + 3 * P(-1, 7) + 2) >> 2;
                    else if (z % 2 == 0) v = (P(-1, y + (x >> 1)) + P(-1, y + (x >> 1) + 1) + 1) >> 1;
                    else v = (P(-1, y + (x >> 1)) + 2 * P(-1, y + (x >> 1) + 1) + P(-1, y + (x >> 1) + 2) + 2) >> 2;
                }
            }
            out[y][x] = static_cast<T>(v);
        }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) At(q, pitch, x, y) = out[y][x];
}

}  // namespace

void PredictIntra8x8_8u(uint8_t* q, int32_t pitch, int mode, uint32_t avail) { Intra8x8(q, pitch, mode, avail, 128); }
void PredictIntra8x8_16u(uint16_t* q, int32_t pitch, int mode, uint32_t avail, int sub) {
    Intra8x8(q, pitch, mode, avail, sub);
}

int ReconstructLumaIntra8x8(int16_t** cursor, uint8_t* dst, int32_t pitch, const uint32_t* modes, int blocks,
                            uint32_t cbp, int qp, uint32_t missing, const int16_t* table, uint8_t bypass) {
    int round, shiftR, shiftL;
    ScaledShifts(qp, 6, round, shiftR, shiftL);
    int16_t* c = *cursor;
    for (int k = 0; k < blocks; ++k) {
        // Leaves *cursor unchanged, while the blocks before this one are already rebuilt in dst.
        if (modes[k] > 8) return -11;
        uint8_t* b = Row(dst, pitch, 8 * (k >> 1)) + 8 * (k & 1);
        // Prediction runs for uncoded blocks as well; their samples are then final and serve the
        // blocks after them. An absent neighbour is not reported here, unlike in the 4x4 path.
        PredictIntra8x8_8u(b, pitch, static_cast<int>(modes[k]), BlockAvailability(8, 8 * (k & 1), 8 * (k >> 1), missing, k));
        if (!(cbp & (1u << k))) continue;
        if (bypass && qp == 0) {
            for (int j = 0; j < 64; ++j) {
                uint8_t& s = At(b, pitch, j % 8, j / 8);
                s = static_cast<uint8_t>(Clip(s + c[j], 255));
            }
        } else {
            DequantScaleTransformAdd8x8(b, c, table, pitch, round, shiftR, shiftL);
        }
        c += 64;
    }
    *cursor = c;
    return 0;
}

}  // namespace zvopix::ref
