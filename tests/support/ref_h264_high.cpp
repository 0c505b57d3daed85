/*
 * Rebuilds macroblock samples from packed coefficients: residuals are dequantised, inverse
 * transformed and added, with clipping, to predicted samples already in the plane. The coefficient
 * cursor is shared state that moves only past blocks marked in codedBlockBits, so blocks must be
 * taken in coding order, and the coefficient buffers double as working space. Sums are formed in
 * 64 bits and wrapped by small helpers, which keeps overflow defined. The luma intra functions
 * predict and add residuals in one call, while chroma prediction is a separate call that has to
 * come before the chroma residual because it overwrites the block.
 */
#include "tests/support/ref_h264_high.h"

namespace zvopix::ref {
namespace {

// Going through unsigned types keeps the low 32 bits without signed overflow: 2147483648 becomes
// -2147483648.
int32_t W32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
int16_t W16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v))); }
int64_t Clip(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Blocks are numbered in coding order, four per 8x8 quarter before the next quarter starts: block
// 6 (binary 0110) lands at x = 8, y = 4.
int BlockX(int n) { return 8 * ((n >> 2) & 1) + 4 * (n & 1); }
int BlockY(int n) { return 8 * ((n >> 3) & 1) + 4 * ((n >> 1) & 1); }

// Scaled rule: q < base: (c * s + 2^(base - 1 - q)) >> (base - q); else (c * s) << (q - base), wrapped.
int32_t Dequant32(int32_t c, int32_t s, int qp, int base) {
    // With base 4 and qp 20, q is 3, so c = 3 and s = 5 give (15 + 1) >> 1 = 8. The product wraps
    // before the rounding term is added, and the sum wraps again before the shift.
    const int q = qp / 6;
    const int32_t prod = W32(int64_t{c} * s);
    if (q < base) return W32(int64_t{W32(int64_t{prod} + (int64_t{1} << (base - 1 - q)))} >> (base - q));
    // The shift runs on an unsigned value so that negative products and lost high bits stay well
    // defined.
    return W32(static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(prod)) << (q - base)));
}

// One 4-point pass in place: stride 1 walks a row, stride 4 a column. e0 to e3 must be complete
// before the first write, since outputs land on inputs. Halving rounds down (-3 >> 1 is -2), so
// swapping the row and column passes can change results.
void Inverse4_32(int32_t* x, int stride) {
    const int32_t e0 = W32(int64_t{x[0]} + x[2 * stride]), e1 = W32(int64_t{x[0]} - x[2 * stride]);
    const int32_t e2 = W32(int64_t{x[stride] >> 1} - x[3 * stride]), e3 = W32(int64_t{x[stride]} + (x[3 * stride] >> 1));
    x[0] = W32(int64_t{e0} + e3);
    x[stride] = W32(int64_t{e1} + e2);
    x[2 * stride] = W32(int64_t{e1} - e2);
    x[3 * stride] = W32(int64_t{e0} - e3);
}

// The 8-point pass with the same stride rule: even inputs lead to b0, b2, b4 and b6, odd inputs to
// b1, b3, b5 and b7.
void Inverse8_32(int32_t* x, int s) {
    auto A = [](int64_t v) { return W32(v); };
    const int32_t a0 = A(int64_t{x[0]} + x[4 * s]), a4 = A(int64_t{x[0]} - x[4 * s]);
    const int32_t a2 = A(int64_t{x[2 * s] >> 1} - x[6 * s]), a6 = A(int64_t{x[2 * s]} + (x[6 * s] >> 1));
    const int32_t b0 = A(int64_t{a0} + a6), b2 = A(int64_t{a4} + a2), b4 = A(int64_t{a4} - a2), b6 = A(int64_t{a0} - a6);
    // Widened so that the four-term sums below cannot overflow before A wraps them.
    const int64_t x1 = x[s], x3 = x[3 * s], x5 = x[5 * s], x7 = x[7 * s];
    const int32_t a1 = A(-x3 + x5 - x7 - (x[7 * s] >> 1));
    const int32_t a3 = A(x1 + x7 - x3 - (x[3 * s] >> 1));
    const int32_t a5 = A(-x1 + x7 + x5 + (x[5 * s] >> 1));
    const int32_t a7 = A(x3 + x5 + x1 + (x[s] >> 1));
    const int32_t b1 = A(int64_t{a1} + (a7 >> 2)), b7 = A(int64_t{a7} - (a1 >> 2));
    const int32_t b3 = A(int64_t{a3} + (a5 >> 2)), b5 = A(int64_t{a3 >> 2} - a5);
    // Outputs i and 7 - i share a pair, one taking the sum and the other the difference, as b0 and
    // b7 do for outputs 0 and 7.
    const int32_t o[8] = {A(int64_t{b0} + b7), A(int64_t{b2} + b5), A(int64_t{b4} + b3), A(int64_t{b6} + b1),
                          A(int64_t{b6} - b1), A(int64_t{b4} - b3), A(int64_t{b2} - b5), A(int64_t{b0} - b7)};
    for (int i = 0; i < 8; ++i) x[i * s] = o[i];
}

// At 10 bits, a sample of 1000 with residual 5000 becomes 1000 + 1023 and is then clipped to 1023.
void Add16(uint16_t* p, int32_t r, int b) {
    const int64_t m = (int64_t{1} << b) - 1;
    *p = static_cast<uint16_t>(Clip(*p + Clip(r, -m, m), 0, m));
}

// The step counts samples, not bytes, because it is added to a uint16_t pointer.
uint16_t* At16(const HighReconParams& p, int x, int y) { return static_cast<uint16_t*>(p.plane) + y * p.step + x; }

}  // namespace

// Expects the prediction in the plane already. Bit n + 1 marks block n as coded, and bit 0 is not
// looked at here. An uncoded block owns no coefficients, so skipping it must leave the cursor
// alone.
void HighLumaInter4x4(const HighReconParams& p) {
    int32_t** cur = static_cast<int32_t**>(p.coeffCursor);
    for (int n = 0; n < 16; ++n) {
        if (!(p.codedBlockBits & (1u << (n + 1)))) continue;
        int32_t* c = *cur;
        *cur += 16;
        // Bypass takes effect only at qp 0; the coefficients are then added unchanged as residuals
        // in raster order.
        if (!(p.bypass && p.qp == 0)) {
            for (int j = 0; j < 16; ++j) c[j] = Dequant32(c[j], p.levelScale[j], p.qp, 4);
            for (int i = 0; i < 4; ++i) Inverse4_32(c + 4 * i, 1);
            for (int j = 0; j < 4; ++j) Inverse4_32(c + j, 4);
            for (int j = 0; j < 16; ++j) c[j] = W32(int64_t{c[j]} + 32) >> 6;
        }
        for (int j = 0; j < 16; ++j) Add16(At16(p, BlockX(n) + j % 4, BlockY(n) + j / 4), c[j], p.bitDepth);
    }
}

// Follows HighLumaInter4x4, but bit k marks quarter k without an offset and a coded block takes 64
// coefficients. Base 6 means a rounding right shift up to qp 35 and a left shift from 36.
void HighLumaInter8x8(const HighReconParams& p) {
    int32_t** cur = static_cast<int32_t**>(p.coeffCursor);
    for (int k = 0; k < 4; ++k) {
        if (!(p.codedBlockBits & (1u << k))) continue;
        int32_t* c = *cur;
        *cur += 64;
        if (!(p.bypass && p.qp == 0)) {
            for (int j = 0; j < 64; ++j) c[j] = Dequant32(c[j], p.levelScale[j], p.qp, 6);
            for (int i = 0; i < 8; ++i) Inverse8_32(c + 8 * i, 1);
            for (int j = 0; j < 8; ++j) Inverse8_32(c + j, 8);
            for (int j = 0; j < 64; ++j) c[j] = W32(int64_t{c[j]} + 32) >> 6;
        }
        for (int j = 0; j < 64; ++j) Add16(At16(p, 8 * (k & 1) + j % 8, 8 * (k >> 1) + j / 8), c[j], p.bitDepth);
    }
}

namespace {

// The 16-bit family's 4x4 transform: every intermediate wrapped, last sums exact.
void Inverse4x4_16(int16_t* c) {
    // Row results go to a separate buffer, so the column pass can write straight over c.
    int16_t t[16];
    for (int i = 0; i < 4; ++i) {
        const int16_t* x = c + 4 * i;
        const int16_t e0 = W16(x[0] + x[2]), e1 = W16(x[0] - x[2]), e2 = W16((x[1] >> 1) - x[3]), e3 = W16(x[1] + (x[3] >> 1));
        t[4 * i] = W16(e0 + e3);
        t[4 * i + 1] = W16(e1 + e2);
        t[4 * i + 2] = W16(e1 - e2);
        t[4 * i + 3] = W16(e0 - e3);
    }
    for (int j = 0; j < 4; ++j) {
        const int16_t f0 = W16(t[j] + t[8 + j]), f1 = W16(t[j] - t[8 + j]);
        const int16_t f2 = W16((t[4 + j] >> 1) - t[12 + j]), f3 = W16(t[4 + j] + (t[12 + j] >> 1));
        // The sum is an int and does not wrap: f0 = f3 = 32767 gives 65566 >> 6 = 1024, where a
        // 16-bit wrap would have given 0.
        c[j] = static_cast<int16_t>((f0 + f3 + 32) >> 6);
        c[4 + j] = static_cast<int16_t>((f1 + f2 + 32) >> 6);
        c[8 + j] = static_cast<int16_t>((f1 - f2 + 32) >> 6);
        c[12 + j] = static_cast<int16_t>((f0 - f3 + 32) >> 6);
    }
}

template <class C>
int64_t Wrap(int64_t v) {
    return sizeof(C) == 4 ? int64_t{W32(v)} : int64_t{W16(v)};
}

}  // namespace

// Adds the residual of two chroma planes in two stages, DC blocks first and then the 4x4 blocks. C
// is the coefficient type and S the sample type. If both planes point to one cursor, the data is
// read as DC of plane 0, DC of plane 1, blocks of plane 0, blocks of plane 1, so the two loops
// cannot be merged.
template <class C, class S>
static void ChromaResidual(const HighReconParams* const* r, int blocks, const int32_t* dcScales) {
    const bool wide = sizeof(C) == 4;
    const int b = wide ? r[0]->bitDepth : 8;
    // Bit 0 stands for DC and bit k + 1 for block k: 4 blocks give mask 31, 8 blocks give 511.
    const uint32_t mask = (2u << blocks) - 1;
    if (!((r[0]->codedBlockBits | r[1]->codedBlockBits) & mask)) return;
    // A plane without a DC block keeps zeros here, which later replace c[0] of its coded blocks.
    int64_t dc[2][8] = {};
    for (int pl = 0; pl < 2; ++pl) {
        if (!(r[pl]->codedBlockBits & 1)) continue;
        C** cur = static_cast<C**>(r[pl]->coeffCursor);
        C* c = *cur;
        *cur += blocks;
        const bool bypass = r[pl]->bypass && r[pl]->qp == 0;
        if (!bypass) {
            int64_t f[8];
            if (blocks == 4) {
                f[0] = Wrap<C>(int64_t{c[0]} + c[1] + c[2] + c[3]);
                f[1] = Wrap<C>(int64_t{c[0]} - c[1] + c[2] - c[3]);
                f[2] = Wrap<C>(int64_t{c[0]} + c[1] - c[2] - c[3]);
                f[3] = Wrap<C>(int64_t{c[0]} - c[1] - c[2] + c[3]);
                // No rounding term is added here: f = 8, scale 160 and qp 12 give (1280 << 2) >> 5
                // = 160.
                for (int k = 0; k < 4; ++k)
                    c[k] = static_cast<C>(W32(static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(W32(f[k] * r[pl]->levelScale[0]))) << (r[pl]->qp / 6))) >> 5);
            } else {
                // The DC values form four rows of two. A combines the rows, and the sum and
                // difference of g0 and g1 then combine the two columns.
                static const int A[4][4] = {{1, 1, 1, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -1, 1, -1}};
                for (int i = 0; i < 4; ++i) {
                    int64_t g0 = 0, g1 = 0;
                    for (int m = 0; m < 4; ++m) g0 += A[i][m] * int64_t{c[2 * m]}, g1 += A[i][m] * int64_t{c[2 * m + 1]};
                    f[2 * i] = Wrap<C>(g0 + g1);
                    f[2 * i + 1] = Wrap<C>(g0 - g1);
                }
                // This layout raises qp by 3 before the division, so qp 21 gives q = 4 and (prod +
                // 2) >> 2. Only this branch reads dcScales.
                const int q = (r[pl]->qp + 3) / 6;
                for (int k = 0; k < 8; ++k) {
                    const int64_t prod = W32(f[k] * dcScales[pl]);
                    int64_t v;
                    if (q < 6) v = int64_t{W32(prod + (int64_t{1} << (5 - q)))} >> (6 - q);
                    else v = W32(static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(prod)) << (q - 6)));
                    c[k] = static_cast<C>(Wrap<C>(v));
                }
            }
        }
        for (int k = 0; k < blocks; ++k) dc[pl][k] = c[k];
    }
    for (int pl = 0; pl < 2; ++pl) {
        C** cur = static_cast<C**>(r[pl]->coeffCursor);
        S* plane = static_cast<S*>(r[pl]->plane);
        const int32_t step = r[pl]->step;
        const bool bypass = r[pl]->bypass && r[pl]->qp == 0;
        // For 8-bit samples a limit of 256 already drives the sum to 0 or 255 from any starting
        // sample.
        const int64_t m = (int64_t{1} << b) - 1, lim = wide ? m : 256;
        auto add = [&](int x, int y, int64_t v) {
            S* s = plane + y * step + x;
            *s = static_cast<S>(Clip(*s + Clip(v, -lim, lim), 0, m));
        };
        for (int k = 0; k < blocks; ++k) {
            // Blocks run in raster order, two across, so block 5 is at x = 4, y = 8.
            const int bx = 4 * (k & 1), by = 4 * (k >> 1);
            const int64_t d = dc[pl][k];
            if (r[pl]->codedBlockBits & (2u << k)) {
                C* c = *cur;
                *cur += 16;
                if (bypass) {
                    c[0] = static_cast<C>(d);
                } else {
                    for (int j = 0; j < 16; ++j) {
                        const int q = r[pl]->qp / 6;
                        const int64_t prod = wide ? int64_t{W32(int64_t{c[j]} * r[pl]->levelScale[j])} : int64_t{c[j]} * r[pl]->levelScale[j];
                        int64_t v;
                        if (q < 4) v = int64_t{W32(prod + (int64_t{1} << (3 - q)))} >> (4 - q);
                        else v = W32(static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(prod)) << (q - 4)));
                        c[j] = static_cast<C>(Wrap<C>(v));
                    }
                    // Has to follow the loop: the loop also scales c[0], while d has already been
                    // through its own dequantisation.
                    c[0] = static_cast<C>(d);
                    if constexpr (sizeof(C) == 4) {
                        int32_t* c32 = reinterpret_cast<int32_t*>(c);
                        for (int i = 0; i < 4; ++i) Inverse4_32(c32 + 4 * i, 1);
                        for (int j = 0; j < 4; ++j) Inverse4_32(c32 + j, 4);
                        for (int j = 0; j < 16; ++j) c32[j] = W32(int64_t{c32[j]} + 32) >> 6;
                    } else {
                        Inverse4x4_16(reinterpret_cast<int16_t*>(c));
                    }
                }
                for (int j = 0; j < 16; ++j) add(bx + j % 4, by + j / 4, c[j]);
            } else if (d != 0) {
                // Without a transform the DC value belongs to the top-left sample alone. Otherwise
                // it spreads evenly, exactly as the full transform would do: d = 100 adds 132 >> 6
                // = 2 to the 16 samples. The cursor stays put.
                if (bypass) add(bx, by, d);
                else
                    for (int j = 0; j < 16; ++j) add(bx + j % 4, by + j / 4, (wide ? int64_t{W32(d + 32)} : d + 32) >> 6);
            }
        }
    }
}

// The flag sets both widths: 32-bit coefficients with 16-bit samples, or 16-bit coefficients with
// 8-bit samples, so the cursor must point to the matching type.
void HighChromaResidual(const HighReconParams* const* r, int blocks, bool sixteenBit, const int32_t* dcScales) {
    if (sixteenBit) ChromaResidual<int32_t, uint16_t>(r, blocks, dcScales);
    else ChromaResidual<int16_t, uint8_t>(r, blocks, dcScales);
}

// Fills an 8-wide block of 8 or 16 rows from the row above and the column to the left. Modes 1 to
// 3 read their neighbours without consulting the missing flags, so the caller must ensure those
// samples exist; the remaining DC case adapts to the flags.
template <class S>
static void Predict(S* p, int32_t step, int rows, int mode, uint32_t missing, uint32_t missingLower, int b) {
    auto P = [&](int x, int y) -> int64_t { return p[y * step + x]; };
    const bool A = !(missing & 4), L = !(missing & 1), LL = !(missingLower & 1);
    const int64_t D = int64_t{1} << (b - 1), m = (int64_t{1} << b) - 1;
    int64_t out[16][8];
    const int yCF = rows == 16 ? 4 : 0;
    int64_t a = 0, bh = 0, cv = 0;
    if (mode == 3) {
        // H and V weigh differences across the middle of each edge, and the last step of both
        // reaches the corner at (-1, -1). An edge rising by 1 per sample gives H = 60 and (34 * 60
        // + 32) >> 6 = 32, one sample after the final shift by 5. Over 16 rows V is 408, and
        // factor 5 again yields 32.
        int64_t H = 0, V = 0;
        for (int i = 0; i <= 3; ++i) H += (i + 1) * (P(4 + i, -1) - P(2 - i, -1));
        for (int i = 0; i <= 3 + yCF; ++i) V += (i + 1) * (P(-1, 4 + yCF + i) - P(-1, 2 + yCF - i));
        a = 16 * (P(-1, rows - 1) + P(7, -1));
        bh = (34 * H + 32) >> 6;
        cv = ((rows == 16 ? 5 : 34) * V + 32) >> 6;
    }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 8; ++x) {
            int64_t v;
            if (mode == 1) v = P(-1, y);
            else if (mode == 2) v = P(x, -1);
            else if (mode == 3) v = Clip((a + bh * (x - 3) + cv * (y - 3 - yCF) + 16) >> 5, 0, m);
            else {
                // DC works per 4x4 block, but the sums use the edges of the whole chroma block,
                // not those of neighbouring 4x4 blocks. The lower half of the left edge has its
                // own flag.
                const int xO = x & ~3, yO = y & ~3;
                const bool left = yO < rows / 2 ? L : LL;
                int64_t st = 0, sl = 0;
                for (int i = 0; i < 4; ++i) {
                    if (A) st += P(xO + i, -1);
                    if (left) sl += P(-1, yO + i);
                }
                // Mid-grey stays when neither edge is available, 128 at 8 bits.
                v = D;
                // The top-left block and those off both edges average the two edges: sums 400 and
                // 800 give 1204 >> 3 = 150.
                if ((xO == 0 && yO == 0) || (xO > 0 && yO > 0)) {
                    if (A && left) v = (st + sl + 4) >> 3;
                    else if (left) v = (sl + 2) >> 2;
                    else if (A) v = (st + 2) >> 2;
                } else if (xO > 0) {
                    // Blocks along the top prefer the upper edge even when both exist; those down
                    // the left side prefer the left edge.
                    if (A) v = (st + 2) >> 2;
                    else if (left) v = (sl + 2) >> 2;
                } else {
                    if (left) v = (sl + 2) >> 2;
                    else if (A) v = (st + 2) >> 2;
                }
            }
            out[y][x] = v;
        }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 8; ++x) p[y * step + x] = static_cast<S>(out[y][x]);
}

// The 8-bit path uses a depth of 8 whatever bitDepth says.
void HighChromaPredict(void* plane, int32_t step, bool sixteenBit, int rows, int mode, uint32_t missing,
                       uint32_t missingLower, int bitDepth) {
    if (sixteenBit) Predict(static_cast<uint16_t*>(plane), step, rows, mode, missing, missingLower, bitDepth);
    else Predict(static_cast<uint8_t*>(plane), step, rows, mode, missing, missingLower, 8);
}

}  // namespace zvopix::ref

#include "tests/support/ref_h264_intra.h"

namespace zvopix::ref {
namespace {

int BlockX4(int n) { return 8 * ((n >> 2) & 1) + 4 * (n & 1); }
int BlockY4(int n) { return 8 * ((n >> 3) & 1) + 4 * ((n >> 1) & 1); }

void Transform4x4_32(int32_t* c) {
    for (int i = 0; i < 4; ++i) Inverse4_32(c + 4 * i, 1);
    for (int j = 0; j < 4; ++j) Inverse4_32(c + j, 4);
    for (int j = 0; j < 16; ++j) c[j] = W32(int64_t{c[j]} + 32) >> 6;
}

}  // namespace

// Prediction and residual alternate block by block because later blocks predict from finished
// samples of earlier ones. Returns 11 if a prediction call reported a warning, although the blocks
// are still completed.
int HighLumaIntra4x4(const HighReconParams& p, const uint32_t* modes, int blocks, uint32_t missing) {
    int32_t* c = *static_cast<int32_t**>(p.coeffCursor);
    const bool bypass = p.bypass && p.qp == 0;
    bool warn = false;
    for (int n = 0; n < blocks; ++n) {
        // Leaves before the cursor is stored back, so the caller's cursor is unchanged while
        // earlier blocks are already in the plane.
        if (modes[n] > 8) return -11;
        const int bx = BlockX4(n), by = BlockY4(n);
        warn |= PredictIntra4x4_16u(At16(p, bx, by), 2 * p.step, static_cast<int>(modes[n]),
                                    BlockAvailability(4, bx, by, missing, n), 1 << (p.bitDepth - 1));
        // With 16 blocks, bit 0 is left out and block n uses bit n + 1; with other counts, block n
        // uses bit n.
        const uint32_t bit = blocks == 16 ? 1u << (n + 1) : 1u << n;
        if (!(p.codedBlockBits & bit)) continue;
        int32_t r[16];
        if (bypass) {
            for (int j = 0; j < 16; ++j) r[j] = c[j];
        } else {
            bool ac = false, any = false;
            // Tested before dequantisation, which can round a small coefficient to zero: 1 with
            // scale 1 at qp 0 gives (1 + 8) >> 4 = 0.
            for (int j = 0; j < 16; ++j) any |= c[j] != 0, ac |= j > 0 && c[j] != 0;
            for (int j = 0; j < 16; ++j) c[j] = Dequant32(c[j], p.levelScale[j], p.qp, 4);
            // With only c[0] set, both paths give the same samples but leave different buffers: a
            // dequantised 160 stays as 160 and zeros after the shortcut, while the transform
            // leaves sixteen 3s.
            const bool shortcut = blocks == 16 ? !ac : !any;
            if (shortcut) {
                for (int32_t& v : r) v = W32(int64_t{c[0]} + 32) >> 6;
            } else {
                Transform4x4_32(c);
                for (int j = 0; j < 16; ++j) r[j] = c[j];
            }
        }
        for (int j = 0; j < 16; ++j) Add16(At16(p, bx + j % 4, by + j / 4), r[j], p.bitDepth);
        c += 16;
    }
    *static_cast<int32_t**>(p.coeffCursor) = c;
    return warn ? 11 : 0;
}

// Works like HighLumaIntra4x4, including the early return, but keeps no warning, uses bit k for
// any block count and takes the shortcut whenever coefficients 1 to 63 are zero.
int HighLumaIntra8x8(const HighReconParams& p, const uint32_t* modes, int blocks, uint32_t missing) {
    int32_t* c = *static_cast<int32_t**>(p.coeffCursor);
    const bool bypass = p.bypass && p.qp == 0;
    for (int k = 0; k < blocks; ++k) {
        if (modes[k] > 8) return -11;
        const int bx = 8 * (k & 1), by = 8 * (k >> 1);
        PredictIntra8x8_16u(At16(p, bx, by), 2 * p.step, static_cast<int>(modes[k]), BlockAvailability(8, bx, by, missing, k),
                            1 << (p.bitDepth - 1));
        if (!(p.codedBlockBits & (1u << k))) continue;
        int32_t r[64];
        if (bypass) {
            for (int j = 0; j < 64; ++j) r[j] = c[j];
        } else {
            bool ac = false;
            for (int j = 1; j < 64; ++j) ac |= c[j] != 0;
            for (int j = 0; j < 64; ++j) c[j] = Dequant32(c[j], p.levelScale[j], p.qp, 6);
            if (!ac) {
                for (int32_t& v : r) v = W32(int64_t{c[0]} + 32) >> 6;
            } else {
                for (int i = 0; i < 8; ++i) Inverse8_32(c + 8 * i, 1);
                for (int j = 0; j < 8; ++j) Inverse8_32(c + j, 8);
                for (int j = 0; j < 64; ++j) r[j] = c[j] = W32(int64_t{c[j]} + 32) >> 6;
            }
        }
        for (int j = 0; j < 64; ++j) Add16(At16(p, bx + j % 8, by + j / 8), r[j], p.bitDepth);
        c += 64;
    }
    *static_cast<int32_t**>(p.coeffCursor) = c;
    return 0;
}

// Predicts the whole macroblock once, then adds residuals. The stream holds an optional block of
// 16 DC values followed by the coded 4x4 blocks.
void HighLumaIntra16x16(const HighReconParams& p, int mode, uint32_t missing) {
    // Turns missing bits into available bits at other positions: missing = 4 gives 0x22.
    const uint32_t flags = (missing & 4 ? 0u : 1u) | (missing & 1 ? 0u : 2u) | (missing & 0x10 ? 0u : 0x20u);
    const int b = p.bitDepth;
    PredictIntra16x16_16u(At16(p, 0, 0), 2 * p.step, mode, flags, 1 << (b - 1), (1 << b) - 1);
    // Covers the DC bit and the 16 block bits; with none set, the prediction is the result.
    if (!(p.codedBlockBits & 0x1FFFF)) return;
    int32_t** cur = static_cast<int32_t**>(p.coeffCursor);
    const bool bypass = p.bypass && p.qp == 0;
    int32_t dc[16] = {};
    if (p.codedBlockBits & 1) {
        int32_t* c = *cur;
        *cur += 16;
        if (!bypass) {
            // H is applied to the columns and then to the rows in exact 64-bit sums, which wrap
            // only on entering Dequant32.
            static const int H[4][4] = {{1, 1, 1, 1}, {1, 1, -1, -1}, {1, -1, -1, 1}, {1, -1, 1, -1}};
            int64_t t[16], f[16];
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    t[4 * i + j] = 0;
                    for (int k = 0; k < 4; ++k) t[4 * i + j] += H[i][k] * int64_t{c[4 * k + j]};
                }
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                    f[4 * i + j] = 0;
                    for (int k = 0; k < 4; ++k) f[4 * i + j] += t[4 * i + k] * H[j][k];
                }
            for (int i = 0; i < 16; ++i) c[i] = Dequant32(W32(f[i]), p.levelScale[0], p.qp, 6);
        }
        for (int i = 0; i < 16; ++i) dc[i] = c[i];
    }
    for (int n = 0; n < 16; ++n) {
        const int bx = BlockX4(n), by = BlockY4(n);
        // by is already four times the block row, so block 5 at x = 12, y = 0 takes dc[3]: DC
        // values lie in raster order, blocks in coding order.
        const int32_t d = dc[by + bx / 4];
        int32_t r[16] = {};
        if (p.codedBlockBits & (1u << (n + 1))) {
            int32_t* c = *cur;
            *cur += 16;
            // Replaces whatever the stream held in this place; the dequantisation below starts at
            // 1 so that d is not scaled twice.
            c[0] = d;
            if (bypass) {
                for (int j = 0; j < 16; ++j) r[j] = c[j];
            } else {
                bool ac = false;
                for (int j = 1; j < 16; ++j) ac |= c[j] != 0;
                if (ac) {
                    for (int j = 1; j < 16; ++j) c[j] = Dequant32(c[j], p.levelScale[j], p.qp, 4);
                    Transform4x4_32(c);
                    for (int j = 0; j < 16; ++j) r[j] = c[j];
                } else {
                    for (int32_t& v : r) v = W32(int64_t{d} + 32) >> 6;
                }
            }
        } else if (d != 0) {
            if (bypass) r[0] = d;
            else
                for (int32_t& v : r) v = W32(int64_t{d} + 32) >> 6;
        }
        // Also runs for blocks without any residual, where r is zero.
        for (int j = 0; j < 16; ++j) Add16(At16(p, bx + j % 4, by + j / 4), r[j], b);
    }
}

}  // namespace zvopix::ref
