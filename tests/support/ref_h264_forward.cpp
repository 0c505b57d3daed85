// Reference models of the forward 4x4 and DC transforms with quantisation and
// of the 8x8 transform family, one value at a time. Every sum states its width:
// Sat() saturates to 16 bits, Wrap16() and Wrap32() keep the low bits.
#include "tests/support/ref_h264_forward.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>

#include "core/base.h"
#include "h264/residual/level_scale.h"

namespace zvopix::ref {
namespace {

// The int32_t parameter lets callers pass a sum of two 16-bit values before it is narrowed.
int16_t Sat(int32_t v) { return SatS16(v); }
int16_t Wrap16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v))); }
int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// |v| of a 16-bit value as an unsigned number (32768 for -32768).
uint32_t Mag16(int16_t v) { return static_cast<uint32_t>(v < 0 ? -static_cast<int32_t>(v) : v); }
// |v| of a 32-bit value as an unsigned number (2^31 for -2^31).
uint32_t Mag32(int32_t v) { return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v); }

// The 16-bit quantiser step: min(32767, (|w| x m + f) >> s), sum in unsigned 32 bits.
int16_t QuantLevel16(int16_t w, uint32_t m, uint32_t f, int s) {
    // The limit is applied to the magnitude, so the lowest possible level is -32767 and negation
    // cannot overflow.
    const uint32_t q = std::min<uint32_t>((Mag16(w) * m + f) >> s, 32767);
    return static_cast<int16_t>(w < 0 ? -static_cast<int32_t>(q) : static_cast<int32_t>(q));
}

// The 32-bit quantiser step with a 64-bit product: low 32 bits of (|w| x m + f) >> s.
int32_t QuantLevel32Wide(int32_t w, uint32_t m, uint64_t f, int s) {
    // Only the low 32 bits survive, without a clamp; the sign is put back in unsigned arithmetic
    // so that a magnitude of 2^31 is handled too.
    const uint32_t q = static_cast<uint32_t>((static_cast<uint64_t>(Mag32(w)) * m + f) >> s);
    return static_cast<int32_t>(w < 0 ? 0u - q : q);
}

// Level count and last scan index over the non-zero levels.
template <class T>
void Summaries(const T* levels, int n, const int16_t* scanMatrix, int32_t* count, int32_t* last) {
    // scanMatrix maps a raster position to its scan index, and raster order is not scan order, so
    // the maximum is kept instead of the latest. The result is 0 both for an empty block and for a
    // block whose only level has scan index 0. A null scanMatrix also leaves 0.
    int32_t c = 0, m = 0;
    for (int p = 0; p < n; ++p) {
        if (levels[p] == 0) continue;
        ++c;
        if (scanMatrix) m = std::max<int32_t>(m, scanMatrix[p]);
    }
    *count = c;
    if (last) *last = m;
}

// The sign of the count carries a flag about the first coefficient: five levels with the flag set
// are reported as -5. A count of 0 cannot show the flag.
int32_t Negated(int32_t count, bool negate) { return negate ? -count : count; }

// Quantises a 4x4 block row by row with the level limit: a row with a
// magnitude above 2063 stops the function before anything of it is stored.
StatusCode QuantRowsWithLimit(const int16_t* w, int16_t* dst, const uint32_t* m, uint32_t f, int s,
                              const int16_t* scanMatrix, int8_t* numLevels, uint8_t* lastCoeff) {
    // On overflow the rows before the failing one remain stored, while *numLevels and *lastCoeff
    // are not written. A magnitude of 2063 still passes and 2064 stops.
    int32_t count = 0, last = 0;
    for (int r = 0; r < 4; ++r) {
        int16_t row[4];
        for (int j = 0; j < 4; ++j) {
            row[j] = QuantLevel16(w[4 * r + j], m[4 * r + j], f, s);
            if (abs(row[j]) > 2063) return StatusLevelOverflow;
        }
        // Storing only after the whole row is checked also lets dst be the same array as w, as
        // TransformQuantResidual4x4 uses it.
        for (int j = 0; j < 4; ++j) {
            dst[4 * r + j] = row[j];
            if (row[j]) {
                ++count;
                last = std::max<int32_t>(last, scanMatrix[4 * r + j]);
            }
        }
    }
    *lastCoeff = static_cast<uint8_t>(last & 0x7F);
    *numLevels = static_cast<int8_t>(Negated(count, dst[0] != 0));
    return StatusOk;
}

// One 4x4 core transform pass in unbounded arithmetic.
void CorePass64(const int64_t* x, int64_t* y) {
    const int64_t a = x[0] + x[3], b = x[1] + x[2], c = x[1] - x[2], d = x[0] - x[3];
    y[0] = a + b;
    y[1] = 2 * d + c;
    y[2] = a - b;
    y[3] = d - 2 * c;
}

// Saturating pass of the forward 4x4 core transform; the doublings wrap.
void CorePassSat16(const int16_t* x, int16_t* y) {
    // Doubling is the one step that does not saturate: d = 20000 becomes 40000, wraps to -25536
    // and only then enters the saturating sum.
    const int16_t a = Sat(x[0] + x[3]), b = Sat(x[1] + x[2]), c = Sat(x[1] - x[2]), d = Sat(x[0] - x[3]);
    y[0] = Sat(a + b);
    y[1] = Sat(Wrap16(2 * d) + c);
    y[2] = Sat(a - b);
    y[3] = Sat(d - Wrap16(2 * c));
}

// Every step works modulo 2^16, so the result equals the low 16 bits of the exact transform and,
// unlike in the saturating pass, neither grouping nor pass order changes it.
void CorePassWrap16(const int16_t* x, int16_t* y) {
    const int16_t a = Wrap16(x[0] + x[3]), b = Wrap16(x[1] + x[2]), c = Wrap16(x[1] - x[2]),
                  d = Wrap16(x[0] - x[3]);
    y[0] = Wrap16(a + b);
    y[1] = Wrap16(Wrap16(2 * d) + c);
    y[2] = Wrap16(a - b);
    y[3] = Wrap16(d - Wrap16(2 * c));
}

// Applies a four-point pass to every row (rows = true) or every column of a 4x4 block.
template <class T, class Pass>
void PassOver(const T* in, T* out, bool rows, Pass pass) {
    // Each line is copied to x before its results are stored, and a line writes only its own
    // positions.
    for (int k = 0; k < 4; ++k) {
        T x[4], y[4];
        for (int i = 0; i < 4; ++i) x[i] = rows ? in[4 * k + i] : in[4 * i + k];
        pass(x, y);
        for (int i = 0; i < 4; ++i) (rows ? out[4 * k + i] : out[4 * i + k]) = y[i];
    }
}

// Level = (|w| x m + f) >> s, with one factor per raster position in m.
struct Fwd4x4Params {
    int s;
    uint32_t f;
    uint32_t m[16];
};

// A caller's scale table replaces the built-in factors and lowers the shift by 4. The offset f is
// a third of a step for intra and a sixth for inter. For qp = 28 without a table, s = 15 + 4 = 19,
// f is 174762 or 87381, and the factors come from row 4.
Fwd4x4Params Fwd4x4Constants(int32_t qp, int32_t intra, const int16_t* scaleLevels) {
    Fwd4x4Params k{};
    k.s = (scaleLevels ? 11 : 15) + qp / 6;
    k.f = intra ? (1u << k.s) / 3 : (1u << k.s) / 6;
    // Scale entries are read as unsigned 16-bit values, so a stored -1 acts as 65535.
    for (int p = 0; p < 16; ++p)
        k.m[p] = scaleLevels ? static_cast<uint16_t>(scaleLevels[p]) : static_cast<uint32_t>(QuantFactor4x4[qp % 6][p]);
    return k;
}

// The four-point Hadamard pass of the DC transforms.
template <class T, class Add, class Sub>
void HadamardPass(const T* x, T* y, Add add, Sub sub) {
    // The outputs have the sign patterns ++++, ++--, +--+ and +-+-. Pairs are combined first,
    // which matters when add saturates: 30000, 10000, -10000, -10000 gives 32767 - 20000 = 12767
    // for y[0], not the exact 20000.
    const T s01 = add(x[0], x[1]), s23 = add(x[2], x[3]), d01 = sub(x[0], x[1]), d23 = sub(x[2], x[3]);
    y[0] = add(s01, s23);
    y[1] = sub(s01, s23);
    y[2] = sub(d01, d23);
    y[3] = add(d01, d23);
}

const auto kSatAdd = [](int16_t a, int16_t b) { return Sat(a + b); };
const auto kSatSub = [](int16_t a, int16_t b) { return Sat(a - b); };
// Widening one operand to 64 bits keeps the sum itself from overflowing before it is wrapped.
const auto kWrapAdd32 = [](int32_t a, int32_t b) { return Wrap32(int64_t{a} + b); };
const auto kWrapSub32 = [](int32_t a, int32_t b) { return Wrap32(int64_t{a} - b); };

// Constants of the DC quantisers with a caller scale: shift, factor and the
// intra and inter offsets, by shape.
enum class DcShape { Chroma2x2, Chroma2x4, Luma4x4 };

struct DcParams {
    int s;
    uint32_t m;
    uint32_t f;
};

DcParams DcConstants(DcShape shape, int32_t qp, int32_t intra, const int16_t* scale) {
    // The 2x4 shape quantises three qp steps higher: qp = 28 is treated as 31, which selects table
    // row 1 and adds 5 to the shift.
    const int q = shape == DcShape::Chroma2x4 ? qp + 3 : qp;
    DcParams k{};
    k.s = (scale ? 12 : 16) + q / 6;
    // Every value in these blocks is a DC coefficient, so one factor, that of position 0, serves
    // them all.
    k.m = scale ? static_cast<uint16_t>(*scale) : static_cast<uint32_t>(QuantFactor4x4[q % 6][0]);
    const bool isIntra = shape == DcShape::Luma4x4 || intra != 0;
    // Two forms of the offset exist and they differ slightly: at s = 16 an exact third is 21845,
    // while 682 << 5 is 21824. The scaled luma and all 2x4 cases use the second form, and luma
    // always counts as intra.
    const bool thirds = shape == DcShape::Chroma2x2 || (shape == DcShape::Luma4x4 && !scale);
    if (thirds) k.f = isIntra ? (1u << k.s) / 3 : (1u << k.s) / 6;
    else k.f = (isIntra ? 682u : 342u) << (k.s - 11);
    return k;
}

template <class T>
void DcTransform2x2(const T* c, T* F, bool saturate) {
    // The saturating form clamps the pair sums before combining them, so c0 + c1 is limited even
    // if c2 + c3 would have brought the total back into range.
    if (saturate) {
        const int16_t s0 = Sat(c[0] + c[1]), s1 = Sat(c[2] + c[3]), d0 = Sat(c[0] - c[1]), d1 = Sat(c[2] - c[3]);
        F[0] = static_cast<T>(Sat(s0 + s1));
        F[1] = static_cast<T>(Sat(d0 + d1));
        F[2] = static_cast<T>(Sat(s0 - s1));
        F[3] = static_cast<T>(Sat(d0 - d1));
    } else {
        const int32_t s0 = Wrap32(int64_t{c[0]} + c[1]), s1 = Wrap32(int64_t{c[2]} + c[3]);
        const int32_t d0 = Wrap32(int64_t{c[0]} - c[1]), d1 = Wrap32(int64_t{c[2]} - c[3]);
        F[0] = static_cast<T>(Wrap32(int64_t{s0} + s1));
        F[1] = static_cast<T>(Wrap32(int64_t{d0} + d1));
        F[2] = static_cast<T>(Wrap32(int64_t{s0} - s1));
        F[3] = static_cast<T>(Wrap32(int64_t{d0} - d1));
    }
}

// 2x4 transform: row sums and differences, then a 4-point Hadamard down each
// column; a term entering with minus is the exact negated sum, saturated.
void DcTransform2x4_16s(const int16_t* c, int16_t* F) {
    // S holds the saturated pair terms and N their separately saturated negatives. For a pair sum
    // of 40000, S is 32767 but N is -32768, so N cannot be replaced by -S.
    int16_t S[2][4], N[2][4];
    for (int k = 0; k < 4; ++k) {
        S[0][k] = Sat(c[2 * k] + c[2 * k + 1]);
        S[1][k] = Sat(c[2 * k] - c[2 * k + 1]);
        N[0][k] = Sat(-(c[2 * k] + c[2 * k + 1]));
        N[1][k] = Sat(-(c[2 * k] - c[2 * k + 1]));
    }
    for (int j = 0; j < 2; ++j) {
        // The pair terms saturate, but the sum of four of them wraps to 16 bits.
        F[0 + j] = Wrap16(S[j][0] + S[j][1] + S[j][2] + S[j][3]);
        F[2 + j] = Wrap16(S[j][0] + S[j][1] + N[j][2] + N[j][3]);
        F[4 + j] = Wrap16(S[j][0] + N[j][1] + N[j][2] + S[j][3]);
        F[6 + j] = Wrap16(S[j][0] + N[j][1] + S[j][2] + N[j][3]);
    }
}

void DcTransform2x4_32s(const int32_t* c, int32_t* F) {
    // All terms stay exact in 64 bits and are wrapped once at the end, so no separate negated set
    // is needed here. The output layout matches the 16-bit form.
    int64_t S[2][4];
    for (int k = 0; k < 4; ++k) {
        S[0][k] = int64_t{c[2 * k]} + c[2 * k + 1];
        S[1][k] = int64_t{c[2 * k]} - c[2 * k + 1];
    }
    for (int j = 0; j < 2; ++j) {
        F[0 + j] = Wrap32(S[j][0] + S[j][1] + S[j][2] + S[j][3]);
        F[2 + j] = Wrap32(S[j][0] + S[j][1] - S[j][2] - S[j][3]);
        F[4 + j] = Wrap32(S[j][0] - S[j][1] - S[j][2] + S[j][3]);
        F[6 + j] = Wrap32(S[j][0] - S[j][1] + S[j][2] - S[j][3]);
    }
}

// 4x4 DC transform of the scaled quantisers: vertical pass, the same pass along
// each row, then a halving shift.
template <class T>
void DcTransform4x4(const T* x, T* F) {
    T U[16], V[16];
    if constexpr (sizeof(T) == 2) {
        // With saturating operations the column pass has to come before the row pass, because
        // swapping them can change clamped results.
        const auto pass = [](const int16_t* in, int16_t* out) { HadamardPass(in, out, kSatAdd, kSatSub); };
        PassOver(x, U, false, pass);
        PassOver(U, V, true, pass);
    } else {
        const auto pass = [](const int32_t* in, int32_t* out) { HadamardPass(in, out, kWrapAdd32, kWrapSub32); };
        PassOver(x, U, false, pass);
        PassOver(U, V, true, pass);
    }
    // The shift rounds down with no rounding term: 3 becomes 1 and -3 becomes -2.
    for (int p = 0; p < 16; ++p) F[p] = static_cast<T>(V[p] >> 1);
}

// The element type picks the overflow rule: 16-bit levels are clamped to 32767 in magnitude,
// 32-bit levels keep their low 32 bits.
template <class T>
T DcLevel(T F, const DcParams& k) {
    if constexpr (sizeof(T) == 2) return QuantLevel16(F, k.m, k.f, k.s);
    else return QuantLevel32Wide(F, k.m, k.f, k.s);
}

// The DC quantisers with a caller scale; N (4, 8 or 16 values) gives the shape.
template <class T, int N>
void FwdDC(T* srcDst, T* tBlock, int32_t qp, int32_t* numLevels, int32_t intra, int32_t needTransform,
           const int16_t* scanMatrix, int32_t* lastCoeff, const int16_t* scale) {
    // srcDst is the input only when needTransform is set; the transform then goes to tBlock.
    // Otherwise tBlock must already hold transformed coefficients. In both cases the levels
    // overwrite srcDst.
    constexpr DcShape shape = N == 4 ? DcShape::Chroma2x2 : N == 8 ? DcShape::Chroma2x4 : DcShape::Luma4x4;
    const DcParams k = DcConstants(shape, qp, intra, scale);
    if (needTransform) {
        // The transform is completed in F before anything is copied out, so no input is
        // overwritten while still needed.
        T F[N];
        if constexpr (N == 4) DcTransform2x2(srcDst, F, sizeof(T) == 2);
        else if constexpr (N == 16) DcTransform4x4(srcDst, F);
        else if constexpr (sizeof(T) == 2) DcTransform2x4_16s(srcDst, F);
        else DcTransform2x4_32s(srcDst, F);
        std::copy(F, F + N, tBlock);
    }
    for (int p = 0; p < N; ++p) srcDst[p] = DcLevel(tBlock[p], k);
    int32_t count;
    Summaries(srcDst, N, scanMatrix, &count, lastCoeff);
    // Luma takes the flag from the coefficient before quantisation, chroma from the level after
    // it. If the first coefficient is 1 and quantises to 0 while three other levels remain, luma
    // reports -3 and chroma 3.
    const bool negate = shape == DcShape::Luma4x4 ? tBlock[0] != 0 : srcDst[0] != 0;
    *numLevels = Negated(count, negate);
}

// One 8x8 forward butterfly; Add, Sub, Shr give the width of every operation.
template <class T, class Add, class Sub>
void FwdButterfly8(const T* p, T* y, Add add, Sub sub) {
    // The sums of mirrored inputs feed the even outputs and their differences feed the odd ones.
    // The nesting of add and sub is part of the definition, since regrouping would change which
    // intermediate saturates. Eight equal inputs v give y[0] = 8v and zeros elsewhere, as long as
    // nothing clamps.
    const T a0 = add(p[0], p[7]), a1 = add(p[1], p[6]), a2 = add(p[2], p[5]), a3 = add(p[3], p[4]);
    const T b0 = add(a0, a3), b1 = add(a1, a2), b2 = sub(a0, a3), b3 = sub(a1, a2);
    const T a4 = sub(p[0], p[7]), a5 = sub(p[1], p[6]), a6 = sub(p[2], p[5]), a7 = sub(p[3], p[4]);
    // The shifts supply the fractional weights 1.5 and 1/4; each drops its low bits separately, so
    // they cannot be merged into one final shift.
    const T b4 = add(add(a5, a6), add(a4, static_cast<T>(a4 >> 1)));
    const T b5 = sub(sub(a4, a7), add(a6, static_cast<T>(a6 >> 1)));
    const T b6 = sub(add(a4, a7), add(a5, static_cast<T>(a5 >> 1)));
    const T b7 = add(sub(a5, a6), add(a7, static_cast<T>(a7 >> 1)));
    y[0] = add(b0, b1);
    y[2] = add(b2, static_cast<T>(b3 >> 1));
    y[4] = sub(b0, b1);
    y[6] = sub(static_cast<T>(b2 >> 1), b3);
    y[1] = add(b4, static_cast<T>(b7 >> 2));
    y[3] = add(b5, static_cast<T>(b6 >> 2));
    y[5] = sub(b6, static_cast<T>(b5 >> 2));
    y[7] = sub(static_cast<T>(b4 >> 2), b7);
}

// The b terms with even index come from the even coefficients, those with odd index from the odd
// ones, and the outputs pair them symmetrically. An input with only d[0] = v gives v in all eight
// outputs; no scaling happens here, so callers do the final shift by 6.
template <class T, class Add, class Sub>
void InvButterfly8(const T* d, T* o, Add add, Sub sub) {
    const T a0 = add(d[0], d[4]), a4 = sub(d[0], d[4]);
    const T a2 = sub(static_cast<T>(d[2] >> 1), d[6]), a6 = add(d[2], static_cast<T>(d[6] >> 1));
    const T b0 = add(a0, a6), b2 = add(a4, a2), b4 = sub(a4, a2), b6 = sub(a0, a6);
    const T a1 = sub(sub(d[5], d[3]), add(d[7], static_cast<T>(d[7] >> 1)));
    const T a3 = sub(add(d[7], d[1]), add(d[3], static_cast<T>(d[3] >> 1)));
    const T a5 = add(sub(d[7], d[1]), add(d[5], static_cast<T>(d[5] >> 1)));
    const T a7 = add(add(d[5], d[3]), add(d[1], static_cast<T>(d[1] >> 1)));
    const T b1 = add(a1, static_cast<T>(a7 >> 2)), b3 = add(a3, static_cast<T>(a5 >> 2));
    const T b5 = sub(static_cast<T>(a3 >> 2), a5), b7 = sub(a7, static_cast<T>(a1 >> 2));
    o[0] = add(b0, b7);
    o[1] = add(b2, b5);
    o[2] = add(b4, b3);
    o[3] = add(b6, b1);
    o[4] = sub(b6, b1);
    o[5] = sub(b4, b3);
    o[6] = sub(b2, b5);
    o[7] = sub(b0, b7);
}

// Rows first, then columns, of an 8x8 block.
template <class T, class Butterfly>
void TwoPasses8x8(const T* in, T* out, Butterfly butterfly) {
    // The rows are all finished in mid before the first column is written, so out may be the same
    // array as in.
    T mid[64];
    for (int r = 0; r < 8; ++r) butterfly(in + 8 * r, mid + 8 * r);
    for (int c = 0; c < 8; ++c) {
        T x[8], y[8];
        for (int i = 0; i < 8; ++i) x[i] = mid[8 * i + c];
        butterfly(x, y);
        for (int i = 0; i < 8; ++i) out[8 * i + c] = y[i];
    }
}

template <class T>
void QuantLuma8x8(const T* src, T* dst, int32_t qpPer, int32_t intra, const int16_t* scanMatrix,
                  const int16_t* scaleLevels, int32_t* numLevels, int32_t* lastCoeff) {
    // The offset is about a third (682 / 2048) or a sixth (342 / 2048) of 2^shift. For qpPer = 0,
    // intra, c = -100 and a scale of 1000, (100000 + 1364) >> 12 = 24, so the level is -24.
    const int shift = 12 + qpPer;
    const int32_t f = (intra ? 682 : 342) << (qpPer + 1);
    T levels[64];
    for (int i = 0; i < 64; ++i) {
        const T c = src[i];
        if constexpr (sizeof(T) == 2) {
            // Capping the magnitude at 32767 treats -32768 like -32767. This path reads the scale
            // as signed, whereas the 32-bit path reads it as unsigned.
            const int32_t a = std::min<int32_t>(abs(int32_t{c}), 32767);
            const int16_t m = Sat(std::min<int32_t>((a * scaleLevels[i] + f) >> shift, 32767));
            levels[i] = c < 0 ? Wrap16(-int32_t{m}) : m;
        } else {
            // A magnitude up to 2^31 times a 16-bit scale needs the 64-bit product; the shifted
            // result is then cut to 32 bits without a clamp.
            const uint64_t v = uint64_t{Mag32(c)} * static_cast<uint16_t>(scaleLevels[i]) + static_cast<uint64_t>(f);
            const uint32_t m = static_cast<uint32_t>(v >> shift);
            levels[i] = static_cast<int32_t>(c < 0 ? 0u - m : m);
        }
    }
    // Levels are gathered in a local array first, so src and dst may overlap.
    std::copy(levels, levels + 64, dst);
    int32_t count;
    Summaries(levels, 64, scanMatrix, &count, lastCoeff);
    *numLevels = Negated(count, levels[0] != 0);
}

}  // namespace

void TransformQuantFwd4x4_32s(const int16_t* src, int32_t* dst, int32_t qp, int32_t* numLevels, int32_t intra,
                              const int16_t* scanMatrix, int32_t* lastCoeff, const int16_t* scaleLevels) {
    int32_t w[16];
    // The transform is exact here, unlike in the 16-bit variant, so overflow can arise only in the
    // quantiser.
    CoreTransform4x4(src, w);
    const Fwd4x4Params k = Fwd4x4Constants(qp, intra, scaleLevels);
    int32_t levels[16];
    for (int p = 0; p < 16; ++p) {
        // |w| can reach 36 x 32768 = 1179648, so factors above 3640 can push the product past 32
        // bits. QuantLevel32Wide would give different levels in those cases.
        const uint32_t q = (Mag32(w[p]) * k.m[p] + k.f) >> k.s;  // modulo 2^32
        levels[p] = w[p] < 0 ? -static_cast<int32_t>(q) : static_cast<int32_t>(q);
    }
    std::copy(levels, levels + 16, dst);
    int32_t count;
    Summaries(levels, 16, scanMatrix, &count, lastCoeff);
    *numLevels = Negated(count, levels[0] != 0);
}

void TransformQuantFwd4x4_16s(const int16_t* src, int16_t* dst, int32_t qp, int32_t* numLevels, int32_t intra,
                              const int16_t* scanMatrix, int32_t* lastCoeff, const int16_t* scaleLevels) {
    int16_t mid[16], w[16];
    // Rows go first here, and with saturating passes that order is part of the result.
    PassOver(src, mid, true, CorePassSat16);
    PassOver(mid, w, false, CorePassSat16);
    const Fwd4x4Params k = Fwd4x4Constants(qp, intra, scaleLevels);
    int16_t levels[16];
    for (int p = 0; p < 16; ++p) levels[p] = QuantLevel16(w[p], k.m[p], k.f, k.s);
    std::copy(levels, levels + 16, dst);
    int32_t count;
    Summaries(levels, 16, scanMatrix, &count, lastCoeff);
    *numLevels = Negated(count, levels[0] != 0);
}

StatusCode TransformQuantResidual4x4(int16_t* srcDst, int32_t qp, int8_t* numLevels, uint8_t intra,
                                     const int16_t* scanMatrix, uint8_t* lastCoeff) {
    int16_t mid[16];
    // Columns go first and the coefficients land in srcDst before quantisation. If the level limit
    // stops the function, the failing row and those after it therefore hold transform
    // coefficients, not the original residual.
    PassOver(srcDst, mid, false, CorePassWrap16);
    PassOver(mid, srcDst, true, CorePassWrap16);
    const Fwd4x4Params k = Fwd4x4Constants(qp, intra, nullptr);
    return QuantRowsWithLimit(srcDst, srcDst, k.m, k.f, k.s, scanMatrix, numLevels, lastCoeff);
}

StatusCode TransformQuantChromaDC(int16_t* srcDst, int16_t* tBlock, int32_t qp, int8_t* numLevels, uint8_t intra,
                                  uint8_t needTransform) {
    // Without the transform, tBlock is an input and must hold the coefficients already.
    if (needTransform) {
        const int16_t* c = srcDst;
        tBlock[0] = Wrap16(c[0] + c[1] + c[2] + c[3]);
        tBlock[1] = Wrap16(c[0] - c[1] + c[2] - c[3]);
        tBlock[2] = Wrap16(c[0] + c[1] - c[2] - c[3]);
        tBlock[3] = Wrap16(c[0] - c[1] - c[2] + c[3]);
    }
    const int s = 16 + qp / 6;
    const uint32_t m = static_cast<uint32_t>(QuantFactor4x4[qp % 6][0]);
    const uint32_t f = intra ? (1u << s) / 3 : (1u << s) / 6;
    bool overflow = false;
    // Unlike the row-wise limit, this loop stores all four levels and the count even when one
    // exceeds 2063; the overflow shows only in the returned status.
    for (int p = 0; p < 4; ++p) {
        srcDst[p] = QuantLevel16(tBlock[p], m, f, s);
        overflow |= abs(srcDst[p]) > 2063;
    }
    int32_t count;
    Summaries(srcDst, 4, nullptr, &count, nullptr);
    *numLevels = static_cast<int8_t>(Negated(count, srcDst[0] != 0));
    return overflow ? StatusLevelOverflow : StatusOk;
}

StatusCode TransformQuantLumaDC(int16_t* srcDst, int16_t* tBlock, int32_t qp, int8_t* numLevels,
                                uint8_t needTransform, const int16_t* scanMatrix, uint8_t* lastCoeff) {
    if (needTransform) {
        int16_t U[16];
        PassOver(srcDst, U, false, [](const int16_t* x, int16_t* y) { HadamardPass(x, y, kSatAdd, kSatSub); });
        // Halving without forming the full sum: floor((p + q) / 2), floor((p - q) / 2).
        const auto half = [](int16_t p, int16_t q) { return Sat((Sat(p + (q & 1)) >> 1) + (q >> 1)); };
        // The low bit of q is moved into the first term so that both halves round down together: p
        // = 4, q = 3 gives (3 >> 1) - 1 = 0. At the limits the inner saturation shows: half(32767,
        // 1) is 16383 and halfDiff(-32768, 1) is -16384.
        const auto halfDiff = [](int16_t p, int16_t q) { return Sat((Sat(p - (q & 1)) >> 1) - (q >> 1)); };
        // The row pass has the halving built in, so large sums survive: p = q = 30000 gives 30000,
        // whereas DcTransform4x4 would clamp the sum to 32767 and return 16383.
        for (int i = 0; i < 4; ++i) {
            const int16_t* z = U + 4 * i;
            const int16_t p = Sat(z[0] + z[1]), q = Sat(z[2] + z[3]), r = Sat(z[0] - z[1]), t = Sat(z[2] - z[3]);
            tBlock[4 * i + 0] = half(p, q);
            tBlock[4 * i + 1] = halfDiff(p, q);
            tBlock[4 * i + 2] = halfDiff(r, t);
            tBlock[4 * i + 3] = half(r, t);
        }
    }
    const int s = 16 + qp / 6;
    uint32_t m[16];
    // The row quantiser expects a factor per position, so the single DC factor is repeated. The
    // sign flag of the count then follows the quantised first level, not tBlock[0] as in FwdDC.
    std::fill(m, m + 16, static_cast<uint32_t>(QuantFactor4x4[qp % 6][0]));
    return QuantRowsWithLimit(tBlock, srcDst, m, (1u << s) / 3, s, scanMatrix, numLevels, lastCoeff);
}

// Chroma has no scan matrix or last index to report, hence the two null pointers. A null scale
// selects the built-in factor and the larger shift.
void TransformQuantFwdChromaDC2x2_16s(int16_t* srcDst, int16_t* tBlock, int32_t qp, int32_t* numLevels,
                                      int32_t intra, int32_t needTransform, const int16_t* scale) {
    FwdDC<int16_t, 4>(srcDst, tBlock, qp, numLevels, intra, needTransform, nullptr, nullptr,
                      scale);
}

void TransformQuantFwdChromaDC2x2_32s(int32_t* srcDst, int32_t* tBlock, int32_t qp, int32_t* numLevels,
                                      int32_t intra, int32_t needTransform, const int16_t* scale) {
    FwdDC<int32_t, 4>(srcDst, tBlock, qp, numLevels, intra, needTransform, nullptr, nullptr,
                      scale);
}

// The block is read as four rows of two values, and its quantiser runs at qp + 3.
void TransformQuantFwdChromaDC2x4_16s(int16_t* srcDst, int16_t* tBlock, int32_t qp, int32_t* numLevels,
                                      int32_t intra, int32_t needTransform, const int16_t* scale) {
    FwdDC<int16_t, 8>(srcDst, tBlock, qp, numLevels, intra, needTransform, nullptr, nullptr,
                      scale);
}

void TransformQuantFwdChromaDC2x4_32s(int32_t* srcDst, int32_t* tBlock, int32_t qp, int32_t* numLevels,
                                      int32_t intra, int32_t needTransform, const int16_t* scale) {
    FwdDC<int32_t, 8>(srcDst, tBlock, qp, numLevels, intra, needTransform, nullptr, nullptr,
                      scale);
}

// The fixed intra argument of 1 matches DcConstants, which treats the luma shape as intra whatever
// is passed.
void TransformQuantFwdLumaDC4x4_16s(int16_t* srcDst, int16_t* tBlock, int32_t qp, int32_t* numLevels,
                                    int32_t needTransform, const int16_t* scanMatrix, int32_t* lastCoeff,
                                    const int16_t* scale) {
    FwdDC<int16_t, 16>(srcDst, tBlock, qp, numLevels, 1, needTransform, scanMatrix, lastCoeff,
                       scale);
}

void TransformQuantFwdLumaDC4x4_32s(int32_t* srcDst, int32_t* tBlock, int32_t qp, int32_t* numLevels,
                                    int32_t needTransform, const int16_t* scanMatrix, int32_t* lastCoeff,
                                    const int16_t* scale) {
    FwdDC<int32_t, 16>(srcDst, tBlock, qp, numLevels, 1, needTransform, scanMatrix, lastCoeff,
                       scale);
}

void FwdTransform8x8_32s(const int16_t* src, int32_t* dst) {
    int32_t in[64];
    // Widening before the first butterfly keeps the intermediate sums from being cut to 16 bits.
    for (int i = 0; i < 64; ++i) in[i] = src[i];
    TwoPasses8x8(in, dst, [](const int32_t* p, int32_t* y) { FwdButterfly8(p, y, kWrapAdd32, kWrapSub32); });
}

// Same butterfly as the 32-bit form, but every addition saturates, so large residuals can give
// different coefficients.
void FwdTransform8x8_16s(const int16_t* src, int16_t* dst) {
    int16_t out[64];
    TwoPasses8x8(src, out, [](const int16_t* p, int16_t* y) { FwdButterfly8(p, y, kSatAdd, kSatSub); });
    std::copy(out, out + 64, dst);
}

void InvTransformAdd8x8_16s8u(const uint8_t* pred, int32_t predStep, const int16_t* src, uint8_t* dst,
                              int32_t dstStep) {
    int16_t r[64];
    TwoPasses8x8(src, r, [](const int16_t* d, int16_t* o) { InvButterfly8(d, o, kSatAdd, kSatSub); });
    // Four prediction rows are read before the matching four output rows are written. Where pred
    // and dst overlap with an offset, this grouping decides which samples are seen.
    for (int half = 0; half < 2; ++half) {
        uint8_t p[4][8];
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) p[y][x] = Row(pred, predStep, 4 * half + y)[x];
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                Row(dst, dstStep, 4 * half + y)[x] = ClipU8(p[y][x] + ((r[8 * (4 * half + y) + x] + 32) >> 6));
    }
}

void InvTransformAdd8x8_32s16u(const uint16_t* pred, int32_t predStep, int32_t* srcDst, uint16_t* dst,
                               int32_t dstStep, int32_t bitDepth) {
    int32_t r[64];
    TwoPasses8x8(srcDst, r, [](const int32_t* d, int32_t* o) { InvButterfly8(d, o, kWrapAdd32, kWrapSub32); });
    // The caller gets the residual back in srcDst, still without the rounding and the shift by 6.
    std::copy(r, r + 64, srcDst);
    const int32_t maxValue = (1 << bitDepth) - 1;
    for (int y = 0; y < 8; ++y) {
        // Prediction is buffered one row at a time here, against four rows in the 8-bit form.
        uint16_t p[8];
        for (int x = 0; x < 8; ++x) p[x] = Row(pred, predStep, y)[x];
        for (int x = 0; x < 8; ++x) {
            // The prediction is scaled by 64 and added before the shift, with both sums wrapped to
            // 32 bits. Without a wrap this equals p + ((r + 32) >> 6).
            const int32_t v = Wrap32(int64_t{Wrap32(int64_t{r[8 * y + x]} + 32)} + (int64_t{p[x]} << 6)) >> 6;
            Row(dst, dstStep, y)[x] = static_cast<uint16_t>(Clip3(0, maxValue, v));
        }
    }
}

void QuantLuma8x8_16s(const int16_t* src, int16_t* dst, int32_t qpPer, int32_t intra, const int16_t* scanMatrix,
                      const int16_t* scaleLevels, int32_t* numLevels, int32_t* lastCoeff) {
    QuantLuma8x8(src, dst, qpPer, intra, scanMatrix, scaleLevels, numLevels, lastCoeff);
}

void QuantLuma8x8_32s(const int32_t* src, int32_t* dst, int32_t qpPer, int32_t intra, const int16_t* scanMatrix,
                      const int16_t* scaleLevels, int32_t* numLevels, int32_t* lastCoeff) {
    QuantLuma8x8(src, dst, qpPer, intra, scanMatrix, scaleLevels, numLevels, lastCoeff);
}

void DequantLuma8x8_16s(int16_t* srcDst, int32_t qpPer, const int16_t* scaleLevels) {
    for (int i = 0; i < 64; ++i) {
        const int32_t product = int32_t{srcDst[i]} * scaleLevels[i];
        // From qpPer = 6 upward only the low 16 bits of the product are shifted and the result
        // wraps; below 6 the product is rounded, shifted right and saturated. A product of 40000
        // gives -25536 at qpPer = 6 but 20000 at qpPer = 5.
        if (qpPer >= 6) srcDst[i] = Wrap16(int32_t{static_cast<uint16_t>(product)} << (qpPer - 6));
        else srcDst[i] = Sat((product + (1 << (5 - qpPer))) >> (6 - qpPer));
    }
}

void DequantLuma8x8_32s(int32_t* srcDst, int32_t qpPer, const int16_t* scaleLevels) {
    for (int i = 0; i < 64; ++i) {
        const int64_t product = int64_t{srcDst[i]} * scaleLevels[i];
        // The left shift is done unsigned so that a negative product is well defined. Both
        // branches wrap here, whereas the 16-bit form saturates its right-shift branch.
        if (qpPer >= 6) srcDst[i] = Wrap32(static_cast<int64_t>(static_cast<uint64_t>(product) << (qpPer - 6)));
        else srcDst[i] = Wrap32((product + (1 << (5 - qpPer))) >> (6 - qpPer));
    }
}

// Each pass grows a value at most sixfold, so the result stays within 36 x 32768 and the final
// narrowing to 32 bits loses nothing.
void CoreTransform4x4(const int16_t* x, int32_t* w) {
    int64_t in[16], mid[16], out[16];
    for (int p = 0; p < 16; ++p) in[p] = x[p];
    PassOver(in, mid, true, CorePass64);
    PassOver(mid, out, false, CorePass64);
    for (int p = 0; p < 16; ++p) w[p] = static_cast<int32_t>(out[p]);
}

void RoundTripError::Add(int32_t error) {
    // Converting to double before multiplying keeps the square of a large error from overflowing
    // an integer.
    sumSquares += double(error) * error;
    ++count;
    worst = std::max(worst, error < 0 ? -error : error);
}

// With nothing added the result is 0, which avoids a division by zero.
double RoundTripError::Rms() const { return count ? std::sqrt(sumSquares / double(count)) : 0.0; }

bool RoundTripError::WithinStep(int32_t qp) const {
    // The step doubles every 6 qp: qp = 24 gives 0.625 x 16 = 10, which allows an RMS error of 5
    // and a worst error of 31. At low qp the floor of 0.5 takes over: qp = 0 has a step of 0.625
    // and allows 0.5 and 2.
    const double step = 0.625 * std::pow(2.0, qp / 6.0);
    return Rms() <= std::max(0.5, 0.5 * step) && worst <= 1 + static_cast<int32_t>(3 * step);
}

}  // namespace zvopix::ref
