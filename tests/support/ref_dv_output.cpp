/*
 * Packs the decoded blocks of one DV macroblock into 4:2:2 bytes, and separately models an inverse
 * DCT that yields a 4x4 block. The converter takes the output size from RefDvOutShape and walks it
 * in pairs of pixels. For each pair, two switches on the form pick two luma values and one value
 * of each chroma through Mb, a view that copies nothing. The inverse DCT shares only the small
 * arithmetic helpers with that path and builds its tables from the two basis functions.
 */
#include "tests/support/ref_dv_output.h"

#include <math.h>
#include <stddef.h>

namespace zvopix::test {
namespace {

int16_t Sat16(int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
// Keeps the low 16 bits, so overflow wraps where Sat16 would clamp: 32768 becomes -32768.
int16_t Low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
int16_t MulHi(int16_t a, int16_t b) { return static_cast<int16_t>((int32_t{a} * b) >> 16); }
uint8_t Sample(int32_t v) { return static_cast<uint8_t>(v + 128 < 0 ? 0 : v + 128 > 255 ? 255 : v + 128); }
int32_t Avg(int32_t a, int32_t b) { return (a + b) >> 1; }  // floor of the exact sum

// V(b, r, c) and W(b, r, c).
struct Mb {
    // Blocks lie 64 values apart in both layouts. W reads rows of 4, so a reduced block fills only
    // the first 16 values of its slot.
    const int16_t* p;
    int32_t V(int b, int r, int c) const { return p[64 * b + 8 * r + c]; }
    int32_t W(int b, int r, int c) const { return p[64 * b + 4 * r + c]; }
    // Column sum of n rows, saturating at every addition.
    int32_t S(int b, int n, int r, int c) const {
        // Clamping at every step makes the order matter: rows 32767, 1, -1, 0 end at 32766, while
        // their exact sum is 32767.
        int32_t s = V(b, r, c);
        for (int i = 1; i < n; ++i) s = Sat16(s + V(b, r + i, c));
        return s;
    }
    // The saturating group means of the 4:1:1 and 4:2:0 forms.
    int32_t Mean2x1(int b, int r, int c) const { return S(b, 2, r, c) >> 1; }
    // The total is clamped before the shift, so four samples of 32767 give 8191. The shift floors:
    // a sum of -3 gives -1.
    int32_t Mean2x2(int b, int r, int c) const { return Sat16(S(b, 2, r, c) + S(b, 2, r, c + 1)) >> 2; }
    int32_t Mean4x2(int b, int r, int c) const { return Sat16(S(b, 4, r, c) + S(b, 4, r, c + 1)) >> 3; }
    int32_t Mean2x4(int b, int r, int c) const {
        // Columns pair 0 with 2 and 1 with 3 before the last addition. Another grouping could
        // change the result once a partial sum saturates.
        return Sat16(Sat16(S(b, 2, r, c) + S(b, 2, r, c + 2)) + Sat16(S(b, 2, r, c + 1) + S(b, 2, r, c + 3))) >> 3;
    }
    int32_t Mean4x4(int b, int r, int c) const {
        return Sat16(Sat16(S(b, 4, r, c) + S(b, 4, r, c + 2)) + Sat16(S(b, 4, r, c + 1) + S(b, 4, r, c + 3))) >> 4;
    }
    // The exact means of the 4:2:2 forms, truncated toward zero.
    int32_t Exact(int b, int h, int w, int r, int c) const {
        int32_t s = 0;
        for (int i = 0; i < h; ++i)
            for (int j = 0; j < w; ++j) s += V(b, r + i, c + j);
        // Unlike the shifts above, division turns a sum of -3 over four samples into 0.
        return s / (h * w);
    }
};

// Up-sampled 4:1:1 chroma pair k of values c(0..n-1).
int32_t Up411(const int32_t* c, int n, int k) {
    // Even pairs copy a sample and odd pairs average two neighbours: with n = 8, k = 3 mixes c[1]
    // and c[2]. The last pair, k = 15, repeats c[7] because c[8] would lie outside the array.
    if (k % 2 == 0) return c[k / 2];
    if (k == 2 * n - 1) return c[n - 1];
    return Avg(c[(k - 1) / 2], c[(k + 1) / 2]);
}

}  // namespace

DvOutShape RefDvOutShape(DvOutForm f) {
    switch (f) {
        case DvOutForm::Full411: return {8, 64};
        case DvOutForm::Edge411: case DvOutForm::Full420: return {16, 32};
        case DvOutForm::Full422: case DvOutForm::Dv100Half0: case DvOutForm::Dv100Half1: return {8, 32};
        case DvOutForm::Half411: return {4, 32};
        case DvOutForm::HalfEdge411: case DvOutForm::Half420: return {8, 16};
        case DvOutForm::Half422: return {4, 16};
        case DvOutForm::Zoom2_411: return {4, 32};
        case DvOutForm::Zoom2_Edge411: return {8, 16};
        case DvOutForm::Zoom4_411: return {2, 16};
        case DvOutForm::Zoom4_Edge411: return {4, 8};
        case DvOutForm::Zoom8_411: return {1, 8};
        case DvOutForm::Zoom8_Edge411: return {2, 4};
        case DvOutForm::Zoom2_420: return {8, 16};
        case DvOutForm::Zoom4_420: return {4, 8};
        case DvOutForm::Zoom8_420: return {2, 4};
        case DvOutForm::Zoom2_422: return {4, 16};
        case DvOutForm::Zoom4_422: return {2, 8};
        case DvOutForm::Zoom8_422: return {1, 4};
    }
    // A value outside the enum gets an empty shape, so the converter writes nothing for it.
    return {0, 0};
}

void RefDvConvertMacroblock(DvOutForm f, const int16_t* p, uint8_t* d, int32_t pitch) {
    const Mb m{p};
    const DvOutShape shape = RefDvOutShape(f);
    for (int y = 0; y < shape.rows; ++y) {
        uint8_t* row = d + static_cast<ptrdiff_t>(pitch) * y;
        const int pairs = shape.bytes / 4;
        for (int k = 0; k < pairs; ++k) {
            int32_t y0 = 0, y1 = 0, cb = 0, cr = 0;
            // Luma of columns 2k and 2k + 1, chroma pair k.
            auto luma = [&](int x) -> int32_t {
                switch (f) {
                    case DvOutForm::Full411: return m.V(x >> 3, y, x & 7);
                    // Four luma blocks form a square: x = 10, y = 9 selects block 3, row 1, column
                    // 2.
                    case DvOutForm::Edge411: case DvOutForm::Full420: return m.V(2 * (y >> 3) + (x >> 3), y & 7, x & 7);
                    case DvOutForm::Full422: return x < 8 ? m.V(0, y, x) : m.V(2, y, x - 8);
                    case DvOutForm::Dv100Half0: return m.V(x >> 3, y, x & 7);
                    case DvOutForm::Dv100Half1: return m.V(2 + (x >> 3), y, x & 7);
                    case DvOutForm::Half411: return m.W(x >> 2, y, x & 3);
                    case DvOutForm::HalfEdge411: case DvOutForm::Half420: return m.W(2 * (y >> 2) + (x >> 2), y & 3, x & 3);
                    case DvOutForm::Half422: return x < 4 ? m.W(0, y, x) : m.W(2, y, x - 4);
                    case DvOutForm::Zoom2_411: return m.Mean2x2(x >> 2, 2 * y, 2 * (x & 3));
                    case DvOutForm::Zoom2_Edge411: case DvOutForm::Zoom2_420:
                        return m.Mean2x2(2 * (y >> 2) + (x >> 2), 2 * (y & 3), 2 * (x & 3));
                    case DvOutForm::Zoom4_411: return m.Mean4x4(x >> 1, 4 * y, 4 * (x & 1));
                    case DvOutForm::Zoom4_Edge411: case DvOutForm::Zoom4_420:
                        return m.Mean4x4(2 * (y >> 1) + (x >> 1), 4 * (y & 1), 4 * (x & 1));
                    // The eighth-size forms let the first value of a block stand for the whole
                    // block; nothing is averaged.
                    case DvOutForm::Zoom8_411: return m.V(x, 0, 0);
                    case DvOutForm::Zoom8_Edge411: case DvOutForm::Zoom8_420: return m.V(2 * y + x, 0, 0);
                    case DvOutForm::Zoom2_422: return m.Exact(x < 4 ? 0 : 2, 2, 2, 2 * y, 2 * (x & 3));
                    case DvOutForm::Zoom4_422: return m.Exact(x < 2 ? 0 : 2, 4, 4, 4 * y, 4 * (x & 1));
                    case DvOutForm::Zoom8_422: return m.V(x == 0 ? 0 : 2, 0, 0);
                }
                return 0;
            };
            y0 = luma(2 * k);
            y1 = luma(2 * k + 1);
            auto chroma = [&](int b) -> int32_t {
                switch (f) {
                    case DvOutForm::Full411: {
                        int32_t c[8];
                        for (int i = 0; i < 8; ++i) c[i] = m.V(b, y, i);
                        return Up411(c, 8, k);
                    }
                    case DvOutForm::Edge411: {
                        int32_t c[4];
                        // Output rows 0..7 use chroma columns 0..3 and rows 8..15 use columns
                        // 4..7, so y = 10 reads row 2 from column 4 on. Each half is up-sampled
                        // alone, so column 3 never blends with column 4.
                        for (int i = 0; i < 4; ++i) c[i] = m.V(b, y & 7, 4 * (y >> 3) + i);
                        return Up411(c, 4, k);
                    }
                    // Chroma rows repeat on alternate lines: y = 0..3 reads rows 0, 1, 0, 1 and y
                    // = 4..7 reads 2, 3, 2, 3. Even lines thus stay on even chroma rows, whereas
                    // Half420 doubles each row in place.
                    case DvOutForm::Full420: return m.V(b, 2 * (y >> 2) + (y & 1), k);
                    case DvOutForm::Full422: return m.V(b, y, k);
                    // The argument 5 means Cb and 4 means Cr, so the DV100 halves must remap both
                    // to their own block numbers.
                    case DvOutForm::Dv100Half0: return m.V(b == 5 ? 6 : 4, y, k);
                    case DvOutForm::Dv100Half1: return m.V(b == 5 ? 7 : 5, y, k);
                    case DvOutForm::Half411: return m.W(b, y, k >> 1);
                    case DvOutForm::HalfEdge411: return m.W(b, y & 3, 2 * (y >> 2) + (k >> 1));
                    case DvOutForm::Half420: return m.W(b, y >> 1, k);
                    case DvOutForm::Half422: return m.W(b, y, k);
                    case DvOutForm::Zoom2_411: return m.Mean2x1(b, 2 * y, k);
                    case DvOutForm::Zoom2_Edge411: return m.Mean2x1(b, 2 * (y & 3), 4 * (y >> 2) + k);
                    case DvOutForm::Zoom4_411: return m.Mean4x2(b, 4 * y, 2 * k);
                    case DvOutForm::Zoom4_Edge411: return m.Mean4x2(b, 4 * (y & 1), 4 * (y >> 1) + 2 * k);
                    case DvOutForm::Zoom8_411: case DvOutForm::Zoom8_Edge411: case DvOutForm::Zoom8_420:
                    case DvOutForm::Zoom8_422: return m.V(b, 0, 0);
                    case DvOutForm::Zoom2_420: return m.Mean2x2(b, 2 * (y >> 1), 2 * k);
                    case DvOutForm::Zoom4_420: return m.Mean2x4(b, 2 * y, 4 * k);
                    case DvOutForm::Zoom2_422: return m.Exact(b, 2, 2, 2 * y, 2 * k);
                    case DvOutForm::Zoom4_422: return m.Exact(b, 4, 4, 4 * y, 4 * k);
                }
                return 0;
            };
            cb = chroma(5);
            cr = chroma(4);
            row[4 * k] = Sample(y0);
            row[4 * k + 1] = Sample(cb);
            row[4 * k + 2] = Sample(y1);
            row[4 * k + 3] = Sample(cr);
        }
    }
}

int16_t RefRowBasis8(int k, int m) {
    const double c = k == 0 ? cos(M_PI / 4) : 1.0;
    // The k = 0 row is scaled by cos(pi/4), giving 23169. Truncation toward zero keeps entries of
    // opposite sign equal in magnitude.
    return static_cast<int16_t>(trunc(32767.0 * c * cos((2 * m + 1) * k * M_PI / 16)));
}
int16_t RefColumnBasis4(int r, int n) {
    const double c = r == 0 ? cos(M_PI / 4) : 1.0;
    return static_cast<int16_t>(trunc(32767.0 * c * cos((2 * n + 1) * r * M_PI / 8)));
}

void RefDct248To4x4Inv(int16_t* b) {
    // The bases from their formula, once.
    static const struct Bases {
        int16_t row[8][8], column[4][4];
        Bases() {
            for (int k = 0; k < 8; ++k)
                for (int m = 0; m < 8; ++m) row[k][m] = RefRowBasis8(k, m);
            for (int r = 0; r < 4; ++r)
                for (int n = 0; n < 4; ++n) column[r][n] = RefColumnBasis4(r, n);
        }
    } kBases;
    // Y must be complete before b is written, since the output rows of 4 overlay the input rows of
    // 8.
    int16_t Y[4][4];
    for (int r = 0; r < 4; ++r) {
        int16_t x[8], s[8];
        // The scaling wraps: a coefficient of 2048 becomes -32768. Only the first 32 coefficients
        // are read.
        for (int k = 0; k < 8; ++k) x[k] = Low16(b[8 * r + k] * 16);
        for (int mm = 0; mm < 8; ++mm) {
            int16_t p[8];
            for (int k = 0; k < 8; ++k) p[k] = MulHi(x[k], kBases.row[k][mm]);
            s[mm] = Sat16(Sat16(Sat16(p[0] + p[1]) + Sat16(p[2] + p[3])) + Sat16(Sat16(p[4] + p[5]) + Sat16(p[6] + p[7])));
        }
        // Summing adjacent points reduces the eight-point row to four columns.
        for (int j = 0; j < 4; ++j) Y[r][j] = static_cast<int16_t>(Sat16(s[2 * j] + s[2 * j + 1]) >> 5);
    }
    for (int n = 0; n < 4; ++n)
        for (int j = 0; j < 4; ++j) {
            int16_t q[4];
            for (int r = 0; r < 4; ++r) q[r] = MulHi(Low16(Y[r][j] * 8), kBases.column[r][n]);
            // Only b[0..15] are written. If b[0] = 1024 is the sole nonzero coefficient, s is
            // 5792, the first row of Y is 362 and the sum here is 1023, so each output is 127,
            // just under the exact 128 because of truncation.
            b[4 * n + j] = static_cast<int16_t>(Sat16(Sat16(q[0] + q[1]) + Sat16(q[2] + q[3])) >> 3);
        }
}

}  // namespace zvopix::test
