/*
 * Scalar arithmetic for turning H.264 transform coefficients back into residuals or samples, with
 * 16-bit and 32-bit forms. The DC routines transform and dequantise a block of DC values in place,
 * so they must run before the 4x4 routines that take those results through `dc`, where the value
 * replaces coefficient 0 already dequantised. The 4x4 routines scale the coefficients by QP, run a
 * row pass and then a column pass, round by 32 and shift by 6, and some then add a prediction and
 * clip. What sets the variants apart is mainly how a sum that outgrows its type behaves: Sat16
 * clamps it, Wrap16 and Wrap32 keep its low bits. No state is kept between calls; the tables are
 * constant.
 */
#include "tests/support/ref_h264_inverse.h"

#include "core/base.h"

namespace zvopix::ref {
namespace {

// Sorts raster position p into the three columns of the factor tables: 0 when row and column are
// both even, 1 when both are odd, 2 when they differ. For example p = 5 is row 1, column 1 and
// gives 1, while p = 1 gives 2.
int Class4x4(int p) {
    const int i = p / 4, j = p % 4;
    if (i % 2 == 0 && j % 2 == 0) return 0;
    if (i % 2 == 1 && j % 2 == 1) return 1;
    return 2;
}

// Clamps where Wrap16 discards high bits: 40000 becomes 32767 here but -25536 there. Swapping one
// for the other changes results only on overflow, so ordinary input will not reveal the mistake.
int32_t Sat16(int64_t v) { return v < -32768 ? -32768 : (v > 32767 ? 32767 : static_cast<int32_t>(v)); }
int32_t Wrap16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFF)); }
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
// The lower bound is fixed at 0, since the results are samples; hi is the largest sample value.
int32_t Clip(int64_t v, int64_t hi) { return static_cast<int32_t>(v < 0 ? 0 : (v > hi ? hi : v)); }

// Arithmetic shifts of 32-bit values kept modulo 2^32.
int32_t Shl32(int32_t v, int n) { return Wrap32(static_cast<int64_t>(static_cast<uint32_t>(v)) << n); }

// One 1-D inverse core transform step on x[0..3] with the given sum operation.
template <class Op>
void Inverse1D(int32_t* x, Op op) {
    // Sums are formed in 64 bits so that op sees the true value before it clamps or wraps. The
    // halvings are arithmetic shifts taken before the sum, so an odd input loses its low bit: 5 >>
    // 1 is 2 and -5 >> 1 is -3.
    const int32_t e0 = op(int64_t{x[0]} + x[2]), e1 = op(int64_t{x[0]} - x[2]);
    const int32_t e2 = op(int64_t{x[1] >> 1} - x[3]), e3 = op(int64_t{x[1]} + (x[3] >> 1));
    x[0] = op(int64_t{e0} + e3);
    x[1] = op(int64_t{e1} + e2);
    x[2] = op(int64_t{e1} - e2);
    x[3] = op(int64_t{e0} - e3);
}

// Rows then columns; the columns' outputs are left for the caller's rounding.
template <class Op>
void InverseRows(int32_t (&m)[16], Op op) {
    // Only the rows are transformed here. Each caller does its own column pass, because the place
    // of the rounding term and the overflow rule differ between them.
    for (int i = 0; i < 4; ++i) Inverse1D(m + 4 * i, op);
}

void AddPred8u(const uint8_t* pred, int32_t predStep, uint8_t* dst, int32_t dstStep, const int32_t (&r)[16]) {
    // The whole prediction is copied before the first write, so pred and dst may be the same block
    // or overlap.
    uint8_t p[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) p[4 * i + j] = Row(pred, predStep, i)[j];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) Row(dst, dstStep, i)[j] = static_cast<uint8_t>(Clip(int64_t{p[4 * i + j]} + r[4 * i + j], 255));
}

}  // namespace

// Dequantisation factor for m = qp % 6 at raster position p. Both index fixed tables directly, so
// m must be 0..5 and p 0..15.
int NormAdjust4x4(int m, int p) {
    static const int v[6][3] = {{10, 16, 13}, {11, 18, 14}, {13, 20, 16}, {14, 23, 18}, {16, 25, 20}, {18, 29, 23}};
    return v[m][Class4x4(p)];
}

// Forward counterpart of NormAdjust4x4, used to requantise predictions in the SI/SP routines. The
// two factors and SpFactor multiply to about 2^21 in every class, for example 13107 * 10 * 16 =
// 2097120, which is what the shifts there cancel.
int QuantFactor4x4(int m, int p) {
    static const int v[6][3] = {{13107, 5243, 8066}, {11916, 4660, 7490}, {10082, 4194, 6554},
                                {9362, 3647, 5825},  {8192, 3355, 5243},  {7282, 2893, 4559}};
    return v[m][Class4x4(p)];
}

// The factor doubles every 6 QP steps: qp 28 at p = 0 gives 16 << 4 = 256.
int FlatFactor4x4(int qp, int p) { return NormAdjust4x4(qp % 6, p) << (qp / 6); }

// Adds the residual to pred and stores the clipped sum in dst. With acFlag nonzero, srcDst is
// overwritten by the residual; with acFlag 0 it is left as it was and every sample gets the same
// DC offset.
void DequantTransformAdd4x4(const uint8_t* pred, int16_t* srcDst, const int16_t* dc, uint8_t* dst,
                            int32_t predStep, int32_t dstStep, int qp, int acFlag) {
    // A supplied dc is used as it is, without scaling; otherwise coefficient 0 is scaled and cut
    // to its low 16 bits.
    const int32_t d = dc ? *dc : Wrap16(int64_t{srcDst[0]} * FlatFactor4x4(qp, 0));
    int32_t r[16];
    if (acFlag == 0) {
        const int32_t v = (d + 32 > 32767 ? 32767 : d + 32) >> 6;
        for (int32_t& x : r) x = v;
    } else {
        int32_t m[16];
        for (int p = 0; p < 16; ++p) m[p] = Wrap16(int64_t{srcDst[p]} * FlatFactor4x4(qp, p));
        // Must follow the loop above, which has put the scaled srcDst[0] here even when dc is
        // given.
        m[0] = d;
        InverseRows(m, Sat16);
        for (int j = 0; j < 4; ++j) {
            const int32_t b0 = m[j], b1 = m[4 + j], b2 = m[8 + j], b3 = m[12 + j];
            int32_t e0 = Sat16(int64_t{b0} + b2), e1 = Sat16(int64_t{b0} - b2);
            const int32_t e2 = Sat16(int64_t{b1 >> 1} - b3), e3 = Sat16(int64_t{b1} + (b3 >> 1));
            // The 32 goes in after the even sums saturate and before the odd part is added, and
            // the order shows at the limits. With e0 = 32767 and e3 = -64, e0 stays 32767 and the
            // result is 32703 >> 6 = 510; adding 32 last would give 511.
            e0 = Sat16(int64_t{e0} + 32);
            e1 = Sat16(int64_t{e1} + 32);
            r[j] = Sat16(int64_t{e0} + e3) >> 6;
            r[4 + j] = Sat16(int64_t{e1} + e2) >> 6;
            r[8 + j] = Sat16(int64_t{e1} - e2) >> 6;
            r[12 + j] = Sat16(int64_t{e0} - e3) >> 6;
        }
        for (int p = 0; p < 16; ++p) srcDst[p] = static_cast<int16_t>(r[p]);
    }
    AddPred8u(pred, predStep, dst, dstStep, r);
}

// Leaves the residual in block itself and adds no prediction. Sums wrap to 16 bits instead of
// saturating, apart from the final column sums, which stay in 32 bits until after the shift.
void DequantTransformResidual4x4(int16_t* block, int32_t step, const int16_t* dc, int acFlag, int qp) {
    // Clears the low bit, so an odd step acts as the next lower even one: 9 becomes 8.
    step &= ~1;
    auto at = [&](int p) -> int16_t& { return Row(block, step, p / 4)[p % 4]; };
    const int32_t d = dc ? *dc : Wrap16(int64_t{at(0)} * FlatFactor4x4(qp, 0));
    at(0) = static_cast<int16_t>(d);
    if (acFlag == 0) {
        for (int p = 0; p < 16; ++p) at(p) = static_cast<int16_t>((d + 32) >> 6);
        return;
    }
    int32_t m[16];
    m[0] = d;
    for (int p = 1; p < 16; ++p) m[p] = Wrap16(int64_t{at(p)} * FlatFactor4x4(qp, p));
    InverseRows(m, Wrap16);
    for (int j = 0; j < 4; ++j) {
        const int32_t b0 = m[j], b1 = m[4 + j], b2 = m[8 + j], b3 = m[12 + j];
        const int32_t e0 = Wrap16(int64_t{b0} + b2), e1 = Wrap16(int64_t{b0} - b2);
        const int32_t e2 = Wrap16(int64_t{b1 >> 1} - b3), e3 = Wrap16(int64_t{b1} + (b3 >> 1));
        at(j) = static_cast<int16_t>((e0 + e3 + 32) >> 6);
        at(4 + j) = static_cast<int16_t>((e1 + e2 + 32) >> 6);
        at(8 + j) = static_cast<int16_t>((e1 - e2 + 32) >> 6);
        at(12 + j) = static_cast<int16_t>((e0 - e3 + 32) >> 6);
    }
}

// Applies the symmetric 4x4 matrix on both sides of the block, then scales by a quarter of the
// flat factor. All of f is computed before block is written, because each output depends on all 16
// inputs.
void TransformDequantLumaDC(int16_t* block, int qp) {
    static const int h[4][4] = {{1, 1, 1, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -1, 1, -1}};
    int32_t f[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            int64_t acc = 0;
            for (int a = 0; a < 4; ++a)
                for (int b = 0; b < 4; ++b) acc += h[i][a] * int64_t{block[4 * a + b]} * h[b][j];
            f[4 * i + j] = Wrap16(acc);
        }
    // sh serves as both the shift and the rounding term, since 1 << (sh - 1) equals sh for 1 and
    // 2, and 0 needs no rounding. At qp 10, s = 16 and sh = 1, so f = 3 gives (48 + 1) >> 1 = 24;
    // from qp 12 on the quarter is taken out of the left shift instead.
    const int sh = qp < 6 ? 2 : qp < 12 ? 1 : 0;
    const int s = NormAdjust4x4(qp % 6, 0) << (qp / 6 >= 2 ? qp / 6 - 2 : 0);
    for (int p = 0; p < 16; ++p) block[p] = static_cast<int16_t>(Wrap16((f[p] * s + sh) >> sh));
}

// 2x2 transform in place, then the flat factor and a halving without rounding: at qp 28 a sum of 3
// gives 3 * 256 >> 1 = 384. The inputs are read first because each output needs all four.
void TransformDequantChromaDC(int16_t* block, int qp) {
    const int32_t c0 = block[0], c1 = block[1], c2 = block[2], c3 = block[3];
    const int32_t d[4] = {Wrap16(c0 + c1 + c2 + c3), Wrap16(c0 - c1 + c2 - c3), Wrap16(c0 + c1 - c2 - c3),
                          Wrap16(c0 - c1 - c2 + c3)};
    for (int i = 0; i < 4; ++i) block[i] = static_cast<int16_t>(Wrap16((d[i] * FlatFactor4x4(qp, 0)) >> 1));
}

// Forward core transform, the matrix times the samples times its transpose, with no scaling. A
// flat block of 100 gives dst[0] = 1600 and zeros elsewhere. The largest magnitudes fit in 16
// bits, so the final cast loses nothing.
void TransformPrediction4x4(const uint8_t* pred, int32_t predStep, int16_t* dst) {
    static const int cf[4][4] = {{1, 1, 1, 1}, {2, 1, -1, -2}, {1, -1, -1, 1}, {1, -2, 2, -1}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            int acc = 0;
            for (int a = 0; a < 4; ++a)
                for (int b = 0; b < 4; ++b) acc += cf[i][a] * Row(pred, predStep, a)[b] * cf[j][b];
            dst[4 * i + j] = static_cast<int16_t>(acc);
        }
}

namespace {

// sign(x) x ((|x| x mf + 2^(shift - 1)) >> shift), products kept modulo 2^32 as signed values.
int32_t Requantise(int64_t x, int64_t mf, int shift) {
    // Rounding the magnitude and restoring the sign keeps the result symmetric: x = 10, mf =
    // 13107, shift = 15 gives 147454 >> 15 = 4, and x = -10 gives -4. Zero yields 0, as the
    // rounding term alone shifts out.
    const int64_t magnitude = x < 0 ? -x : x;
    const int32_t q = Wrap32(magnitude * mf + (int64_t{1} << (shift - 1))) >> shift;
    return x > 0 ? q : -q;
}

int SpFactor(int p) {
    static const int a[3] = {16, 25, 20};
    return a[Class4x4(p)];
}

}  // namespace

// Combines levels and prediction in the transform domain, so no prediction is added at the end and
// srcDst receives finished samples clipped to 0..255. The full transform runs even with acFlag 0,
// because predCoef still feeds all 16 positions.
void DequantTransformResidualSISP(int16_t* srcDst, const int16_t* predCoef, const int16_t* dc, int acFlag, int qp,
                                  int qs, int switchFlag) {
    int32_t m[16];
    for (int p = 0; p < 16; ++p) {
        const int32_t level = (p == 0 || acFlag) ? srcDst[p] : 0;
        int32_t c;
        if (switchFlag) {
            // Here the level is already in qs steps, so only the prediction is requantised before
            // the two are added.
            c = level + Requantise(predCoef[p], QuantFactor4x4(qs % 6, p), 15 + qs / 6);
        } else {
            // Brings the level to the scale of predCoef so the sum can be requantised with qs.
            // With qp = qs = 0 and no prediction, level 1 becomes 160 >> 6 = 2, and requantising
            // gives (26214 + 16384) >> 15 = 1 again.
            const int32_t scaled = Wrap32(int64_t{level} * FlatFactor4x4(qp, p) * SpFactor(p)) >> 6;
            c = Requantise(int64_t{predCoef[p]} + scaled, QuantFactor4x4(qs % 6, p), 15 + qs / 6);
        }
        m[p] = Wrap16(int64_t{c} * FlatFactor4x4(qs, p));
    }
    // Replaces the combined value after dequantisation, so dc must already be in dequantised
    // scale.
    if (dc) m[0] = *dc;
    InverseRows(m, Wrap16);
    int32_t r[16];
    for (int j = 0; j < 4; ++j) {
        const int32_t b0 = m[j], b1 = m[4 + j], b2 = m[8 + j], b3 = m[12 + j];
        const int32_t e0 = Wrap16(int64_t{b0} + b2), e1 = Wrap16(int64_t{b0} - b2);
        const int32_t e2 = Wrap16(int64_t{b1 >> 1} - b3), e3 = Wrap16(int64_t{b1} + (b3 >> 1));
        r[j] = (e0 + e3 + 32) >> 6;
        r[4 + j] = (e1 + e2 + 32) >> 6;
        r[8 + j] = (e1 - e2 + 32) >> 6;
        r[12 + j] = (e0 - e3 + 32) >> 6;
    }
    for (int p = 0; p < 16; ++p) srcDst[p] = static_cast<int16_t>(Clip(r[p], 255));
}

// DC counterpart of the routine above: the prediction's DCs go through a 2x2 transform, are merged
// with the levels and requantised at qs, then dequantised and transformed back in place.
void TransformDequantChromaDCSISP(int16_t* srcDst, const int16_t* predDc, int qp, int qs, int switchFlag) {
    const int32_t p0 = predDc[0], p1 = predDc[1], p2 = predDc[2], p3 = predDc[3];
    const int32_t q[4] = {Wrap16(p0 + p1 + p2 + p3), Wrap16(p0 - p1 + p2 - p3), Wrap16(p0 + p1 - p2 - p3),
                          Wrap16(p0 - p1 - p2 + p3)};
    int64_t d[4];
    for (int i = 0; i < 4; ++i) {
        int32_t c;
        if (switchFlag) {
            c = srcDst[i] + Requantise(q[i], QuantFactor4x4(qs % 6, 0), 16 + qs / 6);
        } else {
            // The 2x2 pass doubles the scale, hence >> 5 here and a base shift of 16, where the
            // 4x4 form has 6 and 15. At qp = qs = 0, level 1 becomes 5 and requantises to 1.
            const int32_t scaled = Wrap32(int64_t{srcDst[i]} * FlatFactor4x4(qp, 0) * 16) >> 5;
            c = Requantise(int64_t{q[i]} + scaled, QuantFactor4x4(qs % 6, 0), 16 + qs / 6);
        }
        d[i] = int64_t{c} * FlatFactor4x4(qs, 0);
    }
    srcDst[0] = static_cast<int16_t>(Wrap16((d[0] + d[1] + d[2] + d[3]) >> 1));
    srcDst[1] = static_cast<int16_t>(Wrap16((d[0] - d[1] + d[2] - d[3]) >> 1));
    srcDst[2] = static_cast<int16_t>(Wrap16((d[0] + d[1] - d[2] - d[3]) >> 1));
    srcDst[3] = static_cast<int16_t>(Wrap16((d[0] - d[1] - d[2] + d[3]) >> 1));
}

namespace {

// Only the first entry of a scale table is used for DC. The flat value carries a factor of 16,
// which the shifts of the callers take out again.
int32_t DcScale(const int16_t* scale, int m) { return scale ? *scale : 16 * NormAdjust4x4(m, 0); }

template <class T>
void ChromaDC2x2(T* block, int qp, const int16_t* scale) {
    const int k = qp / 6;
    const int64_t s = DcScale(scale, qp % 6);
    const int64_t c0 = block[0], c1 = block[1], c2 = block[2], c3 = block[3];
    const int64_t d[4] = {c0 + c1 + c2 + c3, c0 - c1 + c2 - c3, c0 + c1 - c2 - c3, c0 - c1 - c2 + c3};
    for (int i = 0; i < 4; ++i) {
        const int32_t product = Wrap32(d[i] * s);
        // The right shift truncates without a rounding term. At qp 28 a sum of 3 with flat scale
        // gives 768 >> 1 = 384, matching TransformDequantChromaDC; from qp 30 on the shift is to
        // the left or zero.
        const int32_t v = k < 5 ? product >> (5 - k) : Shl32(product, k - 5);
        block[i] = static_cast<T>(sizeof(T) == 2 ? Wrap16(v) : v);
    }
}

// Dequantisation of a 16-bit DC (2x4 chroma and luma forms).
int16_t ScaleDc16(int32_t f, int32_t s, int qp) {
    const int k = qp / 6;
    // Below qp 36 the result is rounded and saturated, for example f = 10, s = 256, qp = 28 gives
    // (2560 + 2) >> 2 = 640. From 36 on the product is wrapped before the left shift and again
    // after it, so large values wrap and do not clamp.
    if (qp < 36) return static_cast<int16_t>(Sat16((int64_t{f} * s + (1 << (5 - k))) >> (6 - k)));
    return static_cast<int16_t>(Wrap16(int64_t{Wrap16(int64_t{f} * s)} << (k - 6)));
}

// As ScaleDc16, but the product, the rounding sum and the left shift all wrap at 32 bits and
// nothing saturates.
int32_t ScaleDc32(int32_t f, int32_t s, int qp) {
    const int k = qp / 6;
    const int32_t product = Wrap32(int64_t{f} * s);
    if (qp < 36) return Wrap32(int64_t{product} + (1 << (5 - k))) >> (6 - k);
    return Shl32(product, k - 6);
}

}  // namespace

void ChromaDC2x2_16s(int16_t* block, int qp, const int16_t* scale) { ChromaDC2x2(block, qp, scale); }
void ChromaDC2x2_32s(int32_t* block, int qp, const int16_t* scale) { ChromaDC2x2(block, qp, scale); }

// Block holds four rows of two. Each row is reduced to a sum and a difference, and the 4x4 matrix
// then combines the rows for each column.
void ChromaDC2x4_16s(int16_t* block, int qp, const int16_t* scale) {
    static const int a[4][4] = {{1, 1, 1, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -1, 1, -1}};
    // This form scales with a QP raised by 3, so both the table row and the shift come from qpDc;
    // the left-shift branch starts at qp 33.
    const int qpDc = qp + 3;
    const int32_t s = DcScale(scale, qpDc % 6);
    int64_t rowTerm[4][2];
    for (int i = 0; i < 4; ++i) {
        rowTerm[i][0] = int64_t{block[2 * i]} + block[2 * i + 1];
        rowTerm[i][1] = int64_t{block[2 * i]} - block[2 * i + 1];
    }
    int32_t f[8];
    for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 2; ++j) {
            int64_t acc = 0;
            // Each signed term saturates by itself, after the sign is applied, while the total
            // wraps. Saturating the total instead would give other results on overflow.
            for (int i = 0; i < 4; ++i) acc += Sat16(a[r][i] * rowTerm[i][j]);
            f[2 * r + j] = Wrap16(acc);
        }
    for (int p = 0; p < 8; ++p) block[p] = ScaleDc16(f[p], s, qpDc);
}

void ChromaDC2x4_32s(int32_t* block, int qp, const int16_t* scale) {
    static const int a[4][4] = {{1, 1, 1, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -1, 1, -1}};
    const int qpDc = qp + 3;
    const int32_t s = DcScale(scale, qpDc % 6);
    int32_t f[8];
    for (int r = 0; r < 4; ++r)
        for (int j = 0; j < 2; ++j) {
            int64_t acc = 0;
            for (int i = 0; i < 4; ++i) acc += a[r][i] * (int64_t{block[2 * i]} + (j ? -1 : 1) * int64_t{block[2 * i + 1]});
            f[2 * r + j] = Wrap32(acc);
        }
    for (int p = 0; p < 8; ++p) block[p] = ScaleDc32(f[p], s, qpDc);
}

namespace {

// The luma DC Hadamard pass on x[0], x[stride], x[2 stride], x[3 stride].
template <class T, class Op>
void HadamardLine(T* x, int stride, Op op) {
    // All four inputs are loaded first because the outputs overwrite them. Outputs 2 and 3 are x0
    // - x1 - x2 + x3 and x0 - x1 + x2 - x3, the same row order as the matrices above.
    const int64_t x0 = x[0], x1 = x[stride], x2 = x[2 * stride], x3 = x[3 * stride];
    const int64_t u = op(x0 + x1), v = op(x0 - x1), w = op(x2 + x3), z = op(x2 - x3);
    x[0] = static_cast<T>(op(u + w));
    x[stride] = static_cast<T>(op(u - w));
    x[2 * stride] = static_cast<T>(op(v - z));
    x[3 * stride] = static_cast<T>(op(v + z));
}

}  // namespace

void LumaDC4x4_16s(int16_t* block, int qp, const int16_t* scale) {
    // Columns come before rows. Without overflow the order would not matter, but the saturated
    // intermediate sums make it part of the result.
    for (int j = 0; j < 4; ++j) HadamardLine(block + j, 4, Sat16);
    for (int i = 0; i < 4; ++i) HadamardLine(block + 4 * i, 1, Sat16);
    const int32_t s = DcScale(scale, qp % 6);
    for (int p = 0; p < 16; ++p) block[p] = ScaleDc16(block[p], s, qp);
}

void LumaDC4x4_32s(int32_t* block, int qp, const int16_t* scale) {
    for (int j = 0; j < 4; ++j) HadamardLine(block + j, 4, Wrap32);
    for (int i = 0; i < 4; ++i) HadamardLine(block + 4 * i, 1, Wrap32);
    const int32_t s = DcScale(scale, qp % 6);
    for (int p = 0; p < 16; ++p) block[p] = ScaleDc32(block[p], s, qp);
}

namespace {

int32_t FlatInvScale(int m, int p) { return 16 * NormAdjust4x4(m, p); }

// H.264's 4x4 residual scaling, modulo 2^32.
int32_t DequantCoeff(int32_t c, int32_t s, int qp) {
    // Takes out the factor of 16 in s. At qp 10, c = 3 and s = 256 give (768 + 4) >> 3 = 96; at qp
    // 28 the shift is 0 and the result is 768, both equal to c times FlatFactor4x4. From qp 24 on
    // no rounding is needed.
    const int k = qp / 6;
    const int32_t product = Wrap32(int64_t{c} * s);
    if (qp >= 24) return Shl32(product, k - 4);
    return Wrap32(int64_t{product} + (1 << (3 - k))) >> (4 - k);
}

}  // namespace

void AddPred4x4_16s(const uint8_t* pred, int32_t predStep, int16_t* srcDst, const int16_t* dc, uint8_t* dst,
                    int32_t dstStep, int qp, int acFlag, const int16_t* scale) {
    auto s = [&](int p) { return scale ? scale[p] : FlatInvScale(qp % 6, p); };
    int32_t r[16];
    // Only the lowest bit of acFlag counts, so a value of 2 takes the DC-only path. That path
    // leaves srcDst unchanged and does not saturate the dequantised DC.
    if (!(acFlag & 1)) {
        const int64_t d = dc ? *dc : DequantCoeff(srcDst[0], s(0), qp);
        for (int32_t& x : r) x = static_cast<int32_t>((d + 32) >> 6);
        AddPred8u(pred, predStep, dst, dstStep, r);
        return;
    }
    int32_t m[16];
    for (int p = 0; p < 16; ++p) m[p] = Sat16(DequantCoeff(srcDst[p], s(p), qp));
    if (dc) m[0] = *dc;
    InverseRows(m, Sat16);
    for (int j = 0; j < 4; ++j) {
        int32_t col[4] = {m[j], m[4 + j], m[8 + j], m[12 + j]};
        Inverse1D(col, Sat16);
        // The 32 is added after the finished column sum, with a saturation of its own, unlike
        // DequantTransformAdd4x4, which adds it to the even part.
        for (int i = 0; i < 4; ++i) r[4 * i + j] = Sat16(int64_t{col[i]} + 32) >> 6;
    }
    for (int p = 0; p < 16; ++p) srcDst[p] = static_cast<int16_t>(r[p]);
    AddPred8u(pred, predStep, dst, dstStep, r);
}

void AddPred4x4_32s(const uint16_t* pred, int32_t predStep, int32_t* srcDst, const int32_t* dc, uint16_t* dst,
                    int32_t dstStep, int qp, int acFlag, int bitDepth, const int16_t* scale) {
    auto s = [&](int p) { return scale ? scale[p] : FlatInvScale(qp % 6, p); };
    // Largest sample for the depth: bitDepth 10 gives 1023.
    const int64_t max = (int64_t{1} << bitDepth) - 1;
    // 64 bits wide because the DC-only path adds 32 to a 32-bit value without wrapping, and so
    // that the later sum with the prediction cannot overflow.
    int64_t r[16];
    if (!(acFlag & 1)) {
        const int64_t d = dc ? *dc : DequantCoeff(srcDst[0], s(0), qp);
        for (int64_t& x : r) x = (d + 32) >> 6;
    } else {
        int32_t m[16];
        for (int p = 0; p < 16; ++p) m[p] = DequantCoeff(srcDst[p], s(p), qp);
        if (dc) m[0] = *dc;
        InverseRows(m, Wrap32);
        for (int j = 0; j < 4; ++j) {
            int32_t col[4] = {m[j], m[4 + j], m[8 + j], m[12 + j]};
            Inverse1D(col, Wrap32);
            for (int i = 0; i < 4; ++i) r[4 * i + j] = Wrap32(int64_t{col[i]} + 32) >> 6;
        }
        // Only the full path hands the residual back through srcDst; the DC-only path leaves it
        // alone.
        for (int p = 0; p < 16; ++p) srcDst[p] = static_cast<int32_t>(r[p]);
    }
    // Copied in full before dst is written, so that prediction and destination may share memory.
    uint16_t p[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) p[4 * i + j] = Row(pred, predStep, i)[j];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) Row(dst, dstStep, i)[j] = static_cast<uint16_t>(Clip(p[4 * i + j] + r[4 * i + j], max));
}

}  // namespace zvopix::ref
