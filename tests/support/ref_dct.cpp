/*
 * Runs an 8x8 inverse DCT in 16-bit fixed point, a forward and inverse 2-4-8 DCT in place, and
 * coefficient reordering through scan tables. The four AAN output forms go through
 * TransformAndWrite to AanInverse, which picks a full, corner-only or DC-only path by count;
 * AanFull prescales and then applies Stage along each direction. Saturating sums, wrapping shifts
 * and floor divisions are separate helpers, because exact results depend on which one is used and
 * in what order. The prescale and scan tables are built on first use and only read afterwards.
 */
#include "tests/support/ref_dct.h"

#include <stddef.h>

#include <cmath>

namespace zvopix::ref {
namespace {

int16_t Sat(int64_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }
int16_t Add(int16_t a, int16_t b) { return Sat(int32_t{a} + b); }
int16_t Sub(int16_t a, int16_t b) { return Sat(int32_t{a} - b); }
// Keeps the low 16 bits, unlike Sat: 32768 becomes -32768 here and 32767 there.
int16_t Wrap(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v) & 0xFFFF)); }
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
// floor(a * k / 65536)
int16_t Hi(int16_t a, int16_t k) {
    // The division is spelled out so that negatives round down and not toward zero: a = -1, k =
    // 16384 gives -1, because (16384 + 65535) / 65536 is 1.
    const int32_t p = int32_t{a} * k;
    return static_cast<int16_t>(p >= 0 ? p / 65536 : -((-static_cast<int64_t>(p) + 65535) / 65536));
}
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }
// floor(v / 2^n)
int32_t Shr(int64_t v, int n) {
    const int64_t d = int64_t{1} << n;
    return static_cast<int32_t>(v >= 0 ? v / d : -((-v + d - 1) / d));
}

// ---- AAN ----

enum class Mul { M14, M14d };

// Works out x * k / 2^14, so 23170 acts as about 1.4142. The factor 4 wraps before the multiply
// once x leaves -8192..8191.
int16_t Mul14(int16_t x, int16_t k) { return Hi(Wrap(4 * int32_t{x}), k); }
// Same scale as Mul14, but doubling after the floor makes the result even and sometimes one lower:
// x = 5, k = 23170 gives 6 here and 7 there.
int16_t Mul14d(int16_t x, int16_t k) { return static_cast<int16_t>(2 * Hi(Wrap(2 * int32_t{x}), k)); }
// Works out x * k / 2^13, so -21407 acts as about -2.613, a factor that would not fit an int16_t
// at the 2^14 scale.
int16_t Mul13(int16_t x, int16_t k) { return Hi(Wrap(8 * int32_t{x}), k); }

// One 8-point inverse pass. The odd inputs build t4..t7 and the even ones e0..e3; outputs k and 7
// - k are then the sum and difference of one such pair, with the sum going to 4 in the pair 3 and
// 4. Each addition saturates, so regrouping them can change results near the 16-bit limits.
void Stage(const int16_t in[8], int16_t out[8], Mul form, AanArith arith) {
    auto M = [form](int16_t x, int16_t k) { return form == Mul::M14 ? Mul14(x, k) : Mul14d(x, k); };
    const int16_t z13 = Add(in[5], in[3]), z10 = Sub(in[5], in[3]);
    const int16_t z11 = Add(in[1], in[7]), z12 = Sub(in[1], in[7]);
    const int16_t t7 = Add(z11, z13);
    const int16_t t11 = M(Sub(z11, z13), 23170);
    const int16_t z5 = M(Add(z12, z10), 30274);
    const int16_t t10 = Sub(M(z12, 17734), z5);
    // Both forms approximate z5 - 2.613 * z10. Single splits off one z10 so that the remaining
    // factor, about -1.613, fits the 2^14 scale. They floor differently, so one cannot replace the
    // other.
    const int16_t t12 = arith == AanArith::Single ? Add(M(z10, -26428), Sub(z5, z10))
                                                  : Add(Mul13(z10, -21407), z5);
    const int16_t t6 = Sub(t12, t7);
    const int16_t t5 = Sub(t11, t6);
    const int16_t t4 = Add(t10, t5);
    const int16_t e10 = Add(in[0], in[4]), e11 = Sub(in[0], in[4]);
    const int16_t e13 = Add(in[2], in[6]);
    const int16_t e12 = Sub(M(Sub(in[2], in[6]), 23170), e13);
    const int16_t e0 = Add(e10, e13), e3 = Sub(e10, e13), e1 = Add(e11, e12), e2 = Sub(e11, e12);
    out[0] = Add(e0, t7);
    out[7] = Sub(e0, t7);
    out[1] = Add(e1, t6);
    out[6] = Sub(e1, t6);
    out[2] = Add(e2, t5);
    out[5] = Sub(e2, t5);
    out[4] = Add(e3, t4);
    out[3] = Sub(e3, t4);
}

void AanFull(const int16_t c[64], AanArith arith, bool eightBit, int16_t out[64]) {
    const int16_t* ps = AanPrescaleTable();
    int16_t p[64], t[64], v[64];
    // Apart from the table factor, this leaves 4 times the coefficient for Single and 2 times for
    // Pair. A lone c[0] of 80 becomes 320 or 160, both passes carry it unchanged to each position,
    // and the final shift by 5 or 4 makes it 10.
    for (int i = 0; i < 64; ++i)
        p[i] = Hi(Wrap((arith == AanArith::Single ? 16 : 8) * int32_t{c[i]}), ps[i]);
    // First pass: for each stored column c, inputs p[0][c]..p[7][c] give T[x][c].
    for (int col = 0; col < 8; ++col) {
        int16_t in[8], o[8];
        for (int r = 0; r < 8; ++r) in[r] = p[8 * r + col];
        Stage(in, o, Mul::M14, arith);
        for (int x = 0; x < 8; ++x) t[8 * x + col] = o[x];
    }
    // Second pass: for each output column x, inputs T[x][0..7] give v[y][x].
    for (int x = 0; x < 8; ++x) {
        int16_t in[8], o[8];
        for (int col = 0; col < 8; ++col) in[col] = t[8 * x + col];
        // Single uses the doubled multiplier in this pass only, so swapping the two passes can
        // change low bits.
        Stage(in, o, arith == AanArith::Single ? Mul::M14d : Mul::M14, arith);
        for (int y = 0; y < 8; ++y) v[8 * y + x] = o[y];
    }
    for (int i = 0; i < 64; ++i) {
        int32_t r;
        // Pair to 8 bits truncates while the other cases round: v = 15 gives 0 there, but (15 + 8)
        // >> 4 = 1 for Pair to 16 bits. Add saturates, so the rounding term cannot turn a large v
        // negative.
        if (arith == AanArith::Single) r = Shr(Add(v[i], 16), 5);
        else if (eightBit) r = Shr(v[i], 4);
        else r = Shr(Add(v[i], 8), 4);
        out[i] = static_cast<int16_t>(eightBit ? Clamp(r, 0, 255) : Clamp(r, -256, 255));
    }
}

// ---- 2-4-8 ----

constexpr int16_t kFwdK[8] = {0, 22725, 21407, 19266, 16384, 12873, 8867, 4520};
// kFwdK times about 1.3066, as in 16384 to 21407, for the odd rows, whose vertical step leaves
// that factor out.
constexpr int16_t kFwdL[8] = {0, 29692, 27969, 25172, 21407, 16819, 11585, 5906};

// Outputs k and 3 - k are the sum and difference of the same two terms. After the shift by 2,
// 21406 acts as about 1.3065. Adding 32 rounds the final shift: r = {640, 0, 0, 0} gives 672 >> 6
// = 10 four times.
void FourPointInverse(const int16_t r[4], int16_t out[4]) {
    const int16_t t0 = Add(r[0], r[2]), t1 = Sub(r[0], r[2]);
    const int16_t a = Wrap(4 * int32_t{r[1]}), b = Wrap(4 * int32_t{r[3]});
    const int16_t m0 = Add(Hi(a, 21406), Hi(b, 8866));
    const int16_t m1 = Sub(Hi(a, 8866), Hi(b, 21406));
    out[0] = static_cast<int16_t>(Shr(Add(Add(t0, m0), 32), 6));
    out[1] = static_cast<int16_t>(Shr(Add(Add(t1, m1), 32), 6));
    out[2] = static_cast<int16_t>(Shr(Add(Sub(t1, m1), 32), 6));
    out[3] = static_cast<int16_t>(Shr(Add(Sub(t0, m0), 32), 6));
}

// ---- scans ----

struct ScanTables {
    uint8_t zigzag[64], vertical[64], horizontal[64];
    ScanTables() {
        int n = 0;
        for (int d = 0; d <= 14; ++d) {
            // Odd diagonals from the top-right end with the row rising, even
            // ones from the bottom-left end with the row falling.
            for (int k = 0; k < 8; ++k) {
                // Diagonal 1 visits 1 then 8, and diagonal 2 visits 16, 9, 2; the column test
                // drops steps that fall outside the block.
                const int row = d % 2 ? k : 7 - k;
                const int col = d - row;
                if (col >= 0 && col < 8) zigzag[n++] = static_cast<uint8_t>(8 * row + col);
            }
        }
        // Scan position of each coefficient, by (row = vertical frequency, column).
        static const uint8_t kAlternatePositions[8][8] = {
            {0, 4, 6, 20, 22, 36, 38, 52},   {1, 5, 7, 21, 23, 37, 39, 53},
            {2, 8, 19, 24, 34, 40, 50, 54},  {3, 9, 18, 25, 35, 41, 51, 55},
            {10, 17, 26, 30, 42, 46, 56, 60}, {11, 16, 27, 31, 43, 47, 57, 61},
            {12, 15, 28, 32, 44, 48, 58, 62}, {13, 14, 29, 33, 45, 49, 59, 63},
        };
        // Inverts the position matrix, so that vertical[i] is the raster index at scan position i:
        // position 1 sits at row 1, column 0, hence vertical[1] = 8. The transposed table is
        // derived from it next, giving horizontal[1] = 1.
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) vertical[kAlternatePositions[row][col]] = static_cast<uint8_t>(8 * row + col);
        for (int i = 0; i < 64; ++i) horizontal[i] = static_cast<uint8_t>(8 * (vertical[i] % 8) + vertical[i] / 8);
    }
};

const ScanTables& Tables() {
    static const ScanTables tables;
    return tables;
}

}  // namespace

const int16_t* AanPrescaleTable() {
    static const struct Table {
        int16_t v[64];
        Table() {
            double s[8];
            s[0] = 1.0;
            // The largest product, s[1] * s[1], is about 1.924, so its scaled value of about 31521
            // still fits an int16_t.
            for (int k = 1; k < 8; ++k) s[k] = std::sqrt(2.0) * std::cos(k * M_PI / 16.0);
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c) v[8 * r + c] = static_cast<int16_t>(std::lround(16384.0 * s[r] * s[c]));
        }
    } table;
    return table.v;
}

void AanInverse(const int16_t* coeffs, int32_t count, AanArith arith, bool eightBit, int16_t out[64]) {
    // count is not compared with the data: from 1 to 9, nonzero coefficients outside the 4x4
    // corner are ignored, and at 0 or below so is everything but coeffs[0].
    if (count >= 10) {
        int16_t c[64];
        for (int i = 0; i < 64; ++i) c[i] = coeffs[i];
        AanFull(c, arith, eightBit, out);
    } else if (count >= 1) {
        // Exactly the full transform of the 4x4 low-frequency corner, zeros elsewhere.
        int16_t c[64] = {};
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col) c[8 * r + col] = coeffs[8 * r + col];
        AanFull(c, arith, eightBit, out);
    } else {
        // This path need not match the full one: coeffs[0] = 12 gives 12 / 8 = 1 here, while
        // Single arithmetic gives (48 + 16) >> 5 = 2. The 16-bit case truncates toward zero, so -9
        // gives -1, and a negative count gives zeros.
        const int32_t d = coeffs[0];
        int32_t value;
        if (eightBit) value = Clamp(Shr(d, 3), 0, 255);
        else if (count == 0) value = Clamp(d / 8, -256, 255);
        else value = 0;
        for (int i = 0; i < 64; ++i) out[i] = static_cast<int16_t>(value);
    }
}

// Transforms `blocks` blocks and writes their 8 rows interleaved value by
// value (one block: plain rows).
template <class T>
void TransformAndWrite(const int16_t* const* src, const int32_t* counts, int blocks, AanArith arith, T* dst,
                       int32_t dstPitch) {
    // Holds two blocks, so blocks must be 1 or 2. Both are transformed before the first write, and
    // a one-byte T selects the 8-bit clamp.
    int16_t out[2][64];
    for (int b = 0; b < blocks; ++b) AanInverse(src[b], counts[b], arith, sizeof(T) == 1, out[b]);
    for (int y = 0; y < 8; ++y) {
        T* row = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(dst) + static_cast<ptrdiff_t>(y) * dstPitch);
        for (int x = 0; x < 8; ++x)
            for (int b = 0; b < blocks; ++b) row[blocks * x + b] = static_cast<T>(out[b][8 * y + x]);
    }
}

void AanInverse_16s8u(const int16_t* src, uint8_t* dst, int32_t dstPitch, int32_t count) {
    TransformAndWrite(&src, &count, 1, AanArith::Single, dst, dstPitch);
}

void AanInverse_16s(const int16_t* src, int16_t* dst, int32_t dstPitch, int32_t count) {
    TransformAndWrite(&src, &count, 1, AanArith::Single, dst, dstPitch);
}

void AanInversePair_16s8u(const int16_t* srcU, const int16_t* srcV, uint8_t* dst, int32_t dstPitch,
                          int32_t countU, int32_t countV) {
    const int16_t* src[2] = {srcU, srcV};
    const int32_t counts[2] = {countU, countV};
    TransformAndWrite(src, counts, 2, AanArith::Pair, dst, dstPitch);
}

void AanInversePair_16s(const int16_t* srcU, const int16_t* srcV, int16_t* dst, int32_t dstPitch,
                        int32_t countU, int32_t countV) {
    const int16_t* src[2] = {srcU, srcV};
    const int32_t counts[2] = {countU, countV};
    TransformAndWrite(src, counts, 2, AanArith::Pair, dst, dstPitch);
}

void Dct2x4x8Forward(int16_t block[64]) {
    int16_t b[64];
    for (int i = 0; i < 64; ++i) b[i] = block[i];
    // Vertical: pair sums and differences, then a 4-point DCT over the pairs.
    for (int x = 0; x < 8; ++x) {
        int16_t p[8];
        for (int y = 0; y < 8; ++y) p[y] = b[8 * y + x];
        for (int half = 0; half < 2; ++half) {
            int16_t a[4];
            for (int z = 0; z < 4; ++z) a[z] = half == 0 ? Add(p[2 * z], p[2 * z + 1]) : Sub(p[2 * z], p[2 * z + 1]);
            const int16_t e = Add(a[0], a[3]), f = Sub(a[0], a[3]), g = Add(a[1], a[2]), h = Sub(a[1], a[2]);
            const int16_t F = Wrap(8 * int32_t{f}), H = Wrap(8 * int32_t{h});
            // Sums land in rows 0..3 and differences in rows 4..7, the split that Dct2x4x8Inverse
            // expects.
            const int base = 4 * half;
            b[8 * (base + 0) + x] = Wrap(8 * int32_t{Add(e, g)});
            b[8 * (base + 2) + x] = Wrap(8 * int32_t{Sub(e, g)});
            // 27146 / 2^16 is about tan(pi / 8): the common cosine is left out of these two rows,
            // and kFwdL brings it back in the row step.
            b[8 * (base + 1) + x] = Add(Hi(H, 27146), F);
            b[8 * (base + 3) + x] = Sub(Hi(F, 27146), H);
        }
    }
    // Horizontal: the 8-point DCT of each row, with K on even rows and L on odd rows.
    for (int r = 0; r < 8; ++r) {
        const int16_t* W = r % 2 == 0 ? kFwdK : kFwdL;
        const int16_t* y = b + 8 * r;
        int64_t s[4], d[4];
        for (int k = 0; k < 4; ++k) {
            s[k] = Add(y[k], y[7 - k]);
            d[k] = Sub(y[k], y[7 - k]);
        }
        const int64_t sums[8] = {
            W[4] * s[0] + W[4] * s[1] + W[4] * s[2] + W[4] * s[3],
            W[1] * d[0] + W[3] * d[1] + W[5] * d[2] + W[7] * d[3],
            W[2] * s[0] + W[6] * s[1] - W[6] * s[2] - W[2] * s[3],
            W[3] * d[0] - W[7] * d[1] - W[1] * d[2] - W[5] * d[3],
            W[4] * s[0] - W[4] * s[1] - W[4] * s[2] + W[4] * s[3],
            W[5] * d[0] - W[1] * d[1] + W[7] * d[2] + W[3] * d[3],
            W[6] * s[0] - W[2] * s[1] + W[2] * s[2] - W[6] * s[3],
            W[7] * d[0] - W[5] * d[1] + W[3] * d[2] - W[1] * d[3],
        };
        // 524288 is half of 2^20 and rounds the shift. The sum wraps to 32 bits before the shift
        // and saturates to 16 after it. A flat block of 10 arrives with each s[k] = 1280 and gives
        // block[0] = 80.
        for (int u = 0; u < 8; ++u) block[8 * r + u] = Sat(Shr(Wrap32(sums[u] + 524288), 20));
    }
}

void Dct2x4x8Inverse(int16_t block[64]) {
    int16_t b[64];
    // Row step.
    for (int v = 0; v < 8; ++v) {
        int64_t c[8];
        for (int u = 0; u < 8; ++u) c[u] = Wrap(16 * int32_t{block[8 * v + u]});
        const int64_t P = 22725 * c[1] + 4520 * c[7], Q = 4520 * c[1] - 22725 * c[7];
        const int64_t U = 19265 * c[3] + 12872 * c[5], V = 19265 * c[5] - 12872 * c[3];
        const int16_t o0 = Sat(Shr(Wrap32(P + U + 16384), 15));
        const int16_t o3 = Sat(Shr(Wrap32(Q + V + 16384), 15));
        // t1 and t2 keep one extra bit and wrap instead of saturating; the factor 11585 / 2^15
        // then brings them to the scale of o0 and o3.
        const int16_t t1 = Wrap(Shr(Wrap32(P + Q - U - V + 8192), 14));
        const int16_t t2 = Wrap(Shr(Wrap32(P - Q - U + V + 8192), 14));
        const int16_t o1 = Sat(Shr(11585 * int64_t{t1} + 16384, 15));
        const int16_t o2 = Sat(Shr(11585 * int64_t{t2} + 16384, 15));
        const int64_t E0 = 16384 * (c[0] + c[4]), E1 = 16384 * (c[0] - c[4]);
        const int64_t O0 = 21406 * c[2] + 8866 * c[6], O1 = 8866 * c[2] - 21406 * c[6];
        const int16_t e0 = Sat(Shr(Wrap32(E0 + O0 + 16384), 15));
        const int16_t e3 = Sat(Shr(Wrap32(E0 - O0 + 16384), 15));
        const int16_t e1 = Sat(Shr(Wrap32(E1 + O1 + 16384), 15));
        const int16_t e2 = Sat(Shr(Wrap32(E1 - O1 + 16384), 15));
        int16_t* y = b + 8 * v;
        y[0] = Add(e0, o0);
        y[1] = Add(e1, o1);
        y[2] = Add(e2, o2);
        y[3] = Add(e3, o3);
        y[4] = Sub(e3, o3);
        y[5] = Sub(e2, o2);
        y[6] = Sub(e1, o1);
        y[7] = Sub(e0, o0);
    }
    // Column step: 4-point inverse on the sums (rows 0..3) and the differences (rows 4..7).
    for (int x = 0; x < 8; ++x) {
        int16_t rs[4], rd[4], S[4], D[4];
        for (int k = 0; k < 4; ++k) {
            rs[k] = b[8 * k + x];
            rd[k] = b[8 * (k + 4) + x];
        }
        FourPointInverse(rs, S);
        FourPointInverse(rd, D);
        // S[k] and D[k] are half the sum and half the difference of a row pair, so adding and
        // subtracting restore rows 2k and 2k + 1. The flat block of 10 has S = 10 and D = 0.
        for (int k = 0; k < 4; ++k) {
            block[8 * (2 * k) + x] = Add(S[k], D[k]);
            block[8 * (2 * k + 1) + x] = Sub(S[k], D[k]);
        }
    }
}

const uint8_t* ZigzagScan() { return Tables().zigzag; }
const uint8_t* AlternateVerticalScan() { return Tables().vertical; }
const uint8_t* AlternateHorizontalScan() { return Tables().horizontal; }
const uint8_t* ScanForSelector(int32_t scan) {
    return scan == 1 ? AlternateVerticalScan() : scan == 2 ? AlternateHorizontalScan() : ZigzagScan();
}

void ScanForward(const int16_t* src, int16_t* dst, int32_t count, int32_t scan) {
    const uint8_t* t = ScanForSelector(scan);
    // From 20 on, all 64 values are copied. Below that, copying stops after count nonzero values,
    // so count = 2 with nonzero values at scan positions 0, 5 and 9 drops the last. dst is written
    // before src is fully read, so the two must not overlap.
    if (count >= 20) {
        for (int i = 0; i < 64; ++i) dst[i] = src[t[i]];
        return;
    }
    for (int i = 0; i < 64; ++i) dst[i] = 0;
    int32_t stored = 0;
    for (int i = 0; i < 64 && stored < count; ++i)
        if (src[t[i]] != 0) {
            dst[i] = src[t[i]];
            ++stored;
        }
}

void ScanInverse(const int16_t* src, int16_t* dst, int32_t last, int32_t scan) {
    const uint8_t* t = ScanForSelector(scan);
    for (int i = 0; i < 64; ++i) dst[i] = 0;
    // Set whatever last is. last is inclusive and must not exceed 63; values after it stay zero in
    // dst.
    dst[0] = src[0];
    for (int i = 1; i <= last; ++i) dst[t[i]] = src[i];
}

int32_t CountZeros(const int16_t* block) {
    int32_t n = 0;
    for (int i = 0; i < 64; ++i) n += block[i] == 0;
    return n;
}

}  // namespace zvopix::ref
