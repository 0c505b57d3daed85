#include "tests/support/ref_h264_intra.h"

#include <string.h>

#include "core/base.h"

namespace zvopix::ref {
namespace {

int Clip(int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); }
int16_t Sat(int v) { return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

template <class T>
T& At(T* p, int32_t pitch, int x, int y) {
    return Row(p, pitch, y)[x];
}

// p[x, -1] for x = -1..7 and p[-1, y] for y = 0..3 as the standard writes them,
// with the substitutions of a missing group.
template <class T>
bool Intra4x4(T* p, int32_t pitch, int mode, uint32_t flags, int sub) {
    const bool A = flags & 0x01, L = flags & 0x02, AL = flags & 0x20, AR = flags & 0x40;
    int top[8], left[4], corner;
    for (int x = 0; x < 4; ++x) top[x] = A ? At(p, pitch, x, -1) : sub;
    for (int x = 4; x < 8; ++x) top[x] = AR ? At(p, pitch, x, -1) : (A ? top[3] : sub);
    for (int y = 0; y < 4; ++y) left[y] = L ? At(p, pitch, -1, y) : sub;
    corner = AL ? At(p, pitch, -1, -1) : sub;
    auto P = [&](int x, int y) {  // p[x, y] with x = -1 or y = -1
        if (y == -1) return x == -1 ? corner : top[x];
        return left[y];
    };
    bool missing = false;
    int dc = sub;
    switch (mode) {
        case 0: case 3: case 7: missing = !A; break;
        case 1: case 8: missing = !L; break;
        case 4: case 5: case 6: missing = !A || !L || !AL; break;
        default: {
            int s = 0;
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
                    v = (x == 3 && y == 3) ? (P(6, -1) + 3 * P(7, -1) + 2) >> 2
                                           : (P(x + y, -1) + 2 * P(x + y + 1, -1) + P(x + y + 2, -1) + 2) >> 2;
                    break;
                case 4:
                    if (x > y) v = (P(x - y - 2, -1) + 2 * P(x - y - 1, -1) + P(x - y, -1) + 2) >> 2;
                    else if (x < y) v = (P(-1, y - x - 2) + 2 * P(-1, y - x - 1) + P(-1, y - x) + 2) >> 2;
                    else v = (P(0, -1) + 2 * P(-1, -1) + P(-1, 0) + 2) >> 2;
                    break;
                case 5: {
                    const int z = 2 * x - y;
                    if (z >= 0 && !(z & 1)) v = (P(x - (y >> 1) - 1, -1) + P(x - (y >> 1), -1) + 1) >> 1;
                    else if (z >= 0) v = (P(x - (y >> 1) - 2, -1) + 2 * P(x - (y >> 1) - 1, -1) + P(x - (y >> 1), -1) + 2) >> 2;
                    else if (z == -1) v = (P(-1, 0) + 2 * P(-1, -1) + P(0, -1) + 2) >> 2;
                    else v = (P(-1, y - 1) + 2 * P(-1, y - 2) + P(-1, y - 3) + 2) >> 2;
                    break;
                }
                case 6: {
                    const int z = 2 * y - x;
                    if (z >= 0 && !(z & 1)) v = (P(-1, y - (x >> 1) - 1) + P(-1, y - (x >> 1)) + 1) >> 1;
                    else if (z >= 0) v = (P(-1, y - (x >> 1) - 2) + 2 * P(-1, y - (x >> 1) - 1) + P(-1, y - (x >> 1)) + 2) >> 2;
                    else if (z == -1) v = (P(-1, 0) + 2 * P(-1, -1) + P(0, -1) + 2) >> 2;
                    else v = (P(x - 1, -1) + 2 * P(x - 2, -1) + P(x - 3, -1) + 2) >> 2;
                    break;
                }
                case 7:
                    if (!(y & 1)) v = (P(x + (y >> 1), -1) + P(x + (y >> 1) + 1, -1) + 1) >> 1;
                    else v = (P(x + (y >> 1), -1) + 2 * P(x + (y >> 1) + 1, -1) + P(x + (y >> 1) + 2, -1) + 2) >> 2;
                    break;
                default: {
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

bool PredictIntra4x4_8u(uint8_t* p, int32_t pitch, int mode, uint32_t flags) {
    return Intra4x4(p, pitch, mode, flags, 128);
}
bool PredictIntra4x4_16u(uint16_t* p, int32_t pitch, int mode, uint32_t flags, int sub) {
    return Intra4x4(p, pitch, mode, flags, sub);
}

void PredictIntra16x16_8u(uint8_t* p, int32_t pitch, int mode, uint32_t flags) {
    int top[17], left[17];  // index 0 is p[-1, -1]
    for (int i = -1; i < 16; ++i) {
        top[i + 1] = (flags & 1) || i < 0 ? At(p, pitch, i, -1) : 0;
        left[i + 1] = (flags & 2) && i >= 0 ? At(p, pitch, -1, i) : top[0];
    }
    // Only the groups the mode reads are read above; the corner is read only by plane.
    uint8_t out[16][16];
    int dc = 128;
    if (mode == 2) {
        int st = 0, sl = 0;
        for (int i = 1; i <= 16; ++i) st += top[i], sl += left[i];
        if ((flags & 3) == 3) dc = (st + sl + 16) >> 5;
        else if (flags & 1) dc = (st + 8) >> 4;
        else if (flags & 2) dc = (sl + 8) >> 4;
    }
    int b = 0, c = 0, a = 0;
    if (mode == 3) {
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
            int v;
            if (mode == 0) v = top[x + 1];
            else if (mode == 1) v = left[y + 1];
            else if (mode == 2) v = dc;
            else v = Clip((a + b * (x - 7) + c * (y - 7) + 16) >> 5, 255);
            out[y][x] = static_cast<uint8_t>(v);
        }
    for (int y = 0; y < 16; ++y) memcpy(Row(p, pitch, y), out[y], 16);
}

void PredictChroma_8u(uint8_t* p, int32_t pitch, int mode, uint32_t flags, int height) {
    const bool A = flags & 1, L = flags & 2;
    int top[9], left[17];  // index 0 is p[-1, -1]
    top[0] = left[0] = (mode == 3) ? At(p, pitch, -1, -1) : 0;
    for (int x = 0; x < 8; ++x) top[x + 1] = A ? At(p, pitch, x, -1) : 0;
    for (int y = 0; y < height; ++y) left[y + 1] = L ? At(p, pitch, -1, y) : 0;
    uint8_t out[16][8];
    const int yCF = height == 16 ? 4 : 0;
    int a = 0, b = 0, c = 0;
    if (mode == 3) {
        int h = 0, v = 0;
        for (int i = 0; i <= 3; ++i) h += (i + 1) * (top[1 + 4 + i] - top[1 + 2 - i]);
        for (int i = 0; i <= 3 + yCF; ++i) v += (i + 1) * (left[1 + 4 + yCF + i] - left[1 + 2 + yCF - i]);
        a = 16 * (left[height] + top[8]);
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
                int st = 0, sl = 0;
                for (int i = 0; i < 4; ++i) st += top[1 + xO + i], sl += left[1 + yO + i];
                v = 128;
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
        const int16_t h0 = Sat(Sat(g0 + g2) + 32), h1 = Sat(Sat(g0 - g2) + 32);
        const int16_t h2 = Sat((g1 >> 1) - g3), h3 = Sat(g1 + (g3 >> 1));
        r[j] = static_cast<int16_t>(Sat(h0 + h3) >> 6);
        r[4 + j] = static_cast<int16_t>(Sat(h1 + h2) >> 6);
        r[8 + j] = static_cast<int16_t>(Sat(h1 - h2) >> 6);
        r[12 + j] = static_cast<int16_t>(Sat(h0 - h3) >> 6);
    }
}

void ScaledShifts(int qp, int base, int& round, int& shiftR, int& shiftL) {
    const int q = qp / 6;
    if (q < base) { round = 1 << (base - 1 - q); shiftR = base - q; shiftL = 0; }
    else { round = 0; shiftR = 0; shiftL = q - base; }
}

int FlatDequant4x4(int qp, int pos) {
    static const int v[6][3] = {{10, 16, 13}, {11, 18, 14}, {13, 20, 16}, {14, 23, 18}, {16, 25, 20}, {18, 29, 23}};
    const int i = pos / 4, j = pos % 4;
    const int cls = (i % 2 == 0 && j % 2 == 0) ? 0 : (i % 2 == 1 && j % 2 == 1) ? 1 : 2;
    return v[qp % 6][cls] << (qp / 6);
}

namespace {
void AddResidual(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch, const int* r) {
    uint8_t out[16];
    for (int k = 0; k < 16; ++k) out[k] = static_cast<uint8_t>(Clip(At(pred, predPitch, k % 4, k / 4) + r[k], 255));
    for (int k = 0; k < 16; ++k) At(dst, dstPitch, k % 4, k / 4) = out[k];
}
}  // namespace

void DequantScaleTransformAdd4x4(const uint8_t* pred, int16_t* coeffs, const int16_t* table, const int16_t* dc,
                                 uint8_t* dst, int32_t predPitch, int32_t dstPitch, int round, int shiftR, int shiftL,
                                 int full) {
    int16_t d0;
    if (dc) d0 = *dc;
    else {
        const int64_t v = ((int64_t{coeffs[0]} * table[0] + round) >> shiftR) * (int64_t{1} << shiftL);
        d0 = static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
    }
    int r[16];
    if (!full) {
        const int v = (d0 + 32 > 32767 ? 32767 : d0 + 32) >> 6;
        for (int& x : r) x = v;
    } else {
        int16_t d[16], out[16];
        d[0] = d0;
        for (int i = 1; i < 16; ++i) {
            const int16_t s = Sat((int64_t{coeffs[i]} * table[i] + round) >> shiftR);
            d[i] = static_cast<int16_t>(static_cast<uint16_t>((s * (1 << shiftL)) & 0xFFFF));
        }
        InverseTransform4x4Sat(d, out);
        for (int i = 0; i < 16; ++i) r[i] = coeffs[i] = out[i];
    }
    AddResidual(pred, predPitch, dst, dstPitch, r);
}

void BypassAdd4x4(const uint8_t* pred, const int16_t* coeffs, const int16_t* dc, uint8_t* dst, int32_t predPitch,
                  int32_t dstPitch, int full) {
    if (!full) {
        dst[0] = static_cast<uint8_t>(dc ? Clip(pred[0] + *dc, 255) : pred[0]);
        return;
    }
    int r[16];
    for (int i = 0; i < 16; ++i) r[i] = coeffs[i];
    r[0] = dc ? *dc : 0;
    AddResidual(pred, predPitch, dst, dstPitch, r);
}

void DequantFlatTransformAdd4x4(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch,
                                const int16_t* coeffs, int qp) {
    int16_t d[16], out[16];
    for (int i = 0; i < 16; ++i) d[i] = static_cast<int16_t>(static_cast<uint16_t>((coeffs[i] * FlatDequant4x4(qp, i)) & 0xFFFF));
    InverseTransform4x4Sat(d, out);
    int r[16];
    for (int i = 0; i < 16; ++i) r[i] = out[i];
    AddResidual(pred, predPitch, dst, dstPitch, r);
}

namespace {
int BlockX(int n) { return 8 * ((n >> 2) & 1) + 4 * (n & 1); }
int BlockY(int n) { return 8 * ((n >> 3) & 1) + 4 * ((n >> 1) & 1); }
}  // namespace

void ReconstructLumaInter4x4MB(int16_t** cursor, uint8_t* dst, int32_t pitch, uint32_t cbp, int qp,
                               const int16_t* table, uint8_t bypass) {
    int round, shiftR, shiftL;
    ScaledShifts(qp, 4, round, shiftR, shiftL);
    for (int n = 0; n < 16; ++n) {
        if (!(cbp & (1u << (n + 1)))) continue;
        uint8_t* b = Row(dst, pitch, BlockY(n)) + BlockX(n);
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
