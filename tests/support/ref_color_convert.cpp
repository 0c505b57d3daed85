/*
 * Converts 4:2:2 pictures either to 4:2:0 planes or to shrunken 16-bit RGB. Both functions compute
 * each sample in source orientation and leave the rotation to Place, which only chooses where the
 * result lands. Most averages are nested calls of A that round at every level, so regrouping the
 * operands can change the output.
 */
#include "tests/support/ref_color_convert.h"

#include <stddef.h>
#include <string.h>

namespace zvopix::test {
namespace {

// The pitch counts bytes whatever T is, and is widened with its sign so that bottom-up pictures
// work.
template <class T>
T* At(T* base, int32_t pitch, int row) {
    return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(base) + static_cast<ptrdiff_t>(pitch) * row);
}

// cols and rows are the size before rotation; in cases 1 and 2 the destination is rows wide and
// cols tall. With cols 4 and rows 2, source (0, 0) goes to row 3, column 0 in case 1 and to row 0,
// column 1 in case 2.
void Place(int rotation, int y, int x, int cols, int rows, int& dy, int& dx) {
    switch (rotation) {
        case 0: dy = y, dx = x; break;
        case 1: dy = cols - 1 - x, dx = y; break;
        case 2: dy = x, dx = rows - 1 - y; break;
        default: dy = rows - 1 - y, dx = cols - 1 - x; break;
    }
}

// Rounds halves up on each use, so nesting drifts upwards: A(A(0, 1), A(0, 0)) is 1, while one
// rounded average of the four would be 0.
int A(int a, int b) { return (a + b + 1) >> 1; }
int Clamp(int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; }

}  // namespace

void RefConvert422To420(const Source422& s, int w, int h, uint8_t* const dst[3], const int32_t dstPitch[3],
                        int rotation) {
    // An odd last column or row is left out, so each chroma sample has a full pair of source rows.
    const int W = w & ~1, H = h & ~1;
    auto Y = [&](int y, int x) {
        // Packed rows repeat Cb, Y, Cr, Y, so luma sits at odd bytes and a chroma pair every four.
        // In planar input, plane 1 is luma, with Cb in plane 0 and Cr in plane 2.
        return s.packed ? At(s.plane[0], s.pitch[0], y)[2 * x + 1] : At(s.plane[1], s.pitch[1], y)[x];
    };
    auto C = [&](int which, int y, int cx) {  // 0 Cb, 1 Cr
        return s.packed ? At(s.plane[0], s.pitch[0], y)[4 * cx + 2 * which]
                        : At(s.plane[which ? 2 : 0], s.pitch[which ? 2 : 0], y)[cx];
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            int dy, dx;
            Place(rotation, y, x, W, H, dy, dx);
            At(dst[0], dstPitch[0], dy)[dx] = Y(y, x);
        }
    for (int cy = 0; cy < H / 2; ++cy)
        for (int cx = 0; cx < W / 2; ++cx)
            for (int which = 0; which < 2; ++which) {
                int dy, dx;
                // Chroma rotates within its own half-size grid, so it gets the halved dimensions.
                Place(rotation, cy, cx, W / 2, H / 2, dy, dx);
                At(dst[1 + which], dstPitch[1 + which], dy)[dx] =
                    static_cast<uint8_t>((C(which, 2 * cy, cx) + C(which, 2 * cy + 1, cx) + 1) >> 1);
            }
}

// z is the shrink factor: 2 and 4 have their own branches, and any other value takes the 8x8 one
// unless interpolation is 1, which picks single samples. Source columns and rows beyond a multiple
// of z are ignored.
void RefResizeCCRotate(const uint8_t* src, int32_t srcPitch, int w, int h, uint16_t* dst, int32_t dstPitch, int z,
                       int interpolation, int format, int rotation) {
    const int cols = w / z, rows = h / z;
    for (int oy = 0; oy < rows; ++oy) {
        auto y = [&](int k, int p) { return int{At(src, srcPitch, z * oy + k)[2 * p + 1]}; };
        auto c = [&](int k, int g, int which) { return int{At(src, srcPitch, z * oy + k)[4 * g + 2 * which]}; };
        for (int ox = 0; ox < cols; ++ox) {
            // Two neighbouring output pixels share one chroma value. With an odd cols the last
            // column has no partner and averages only the chroma under itself.
            const bool single = (cols & 1) && ox == cols - 1;
            const int pair = ox / 2;
            int Y = 0, Cc[2] = {0, 0};
            if (interpolation == 1) {
                Y = y(0, z * ox);
                // Chroma comes from the pair's left pixel: with z 4 and ox 2 or 3, group 4 is
                // read, which starts at source pixel 8.
                for (int which = 0; which < 2; ++which)
                    Cc[which] = c(0, single ? (z / 2) * ox : (z / 2) * 2 * pair, which);
            } else if (z == 2) {
                const int p0 = 2 * ox;
                Y = A(A(y(0, p0), y(0, p0 + 1)), A(y(1, p0), y(1, p0 + 1)));
                for (int which = 0; which < 2; ++which) {
                    if (single) {
                        Cc[which] = A(c(0, ox, which), c(1, ox, which));
                    } else {
                        // The two groups span the four source pixels under both output pixels of
                        // the pair.
                        const int g0 = 2 * pair, g1 = g0 + 1;
                        Cc[which] = A(A(c(0, g0, which), c(0, g1, which)), A(c(1, g0, which), c(1, g1, which)));
                    }
                }
            } else if (z == 4) {
                const int p0 = 4 * ox;
                if (!single) {
                    // Columns 0 and 2 are averaged first, then 1 and 3, and rows last; chroma
                    // below pairs adjacent groups instead.
                    int R[4];
                    for (int k = 0; k < 4; ++k)
                        R[k] = A(A(y(k, p0), y(k, p0 + 2)), A(y(k, p0 + 1), y(k, p0 + 3)));
                    Y = A(A(R[0], R[1]), A(R[2], R[3]));
                    for (int which = 0; which < 2; ++which) {
                        int Q[4];
                        const int g = 4 * pair;
                        for (int k = 0; k < 4; ++k)
                            Q[k] = A(A(c(k, g, which), c(k, g + 1, which)), A(c(k, g + 2, which), c(k, g + 3, which)));
                        Cc[which] = A(A(Q[0], Q[1]), A(Q[2], Q[3]));
                    }
                } else {
                    // The single column uses sums: each row is rounded to its average, then the
                    // four row averages are rounded once more, so it may differ from the nested
                    // form.
                    int sum = 0;
                    for (int k = 0; k < 4; ++k)
                        sum += (y(k, p0) + y(k, p0 + 1) + y(k, p0 + 2) + y(k, p0 + 3) + 2) >> 2;
                    Y = (sum + 2) >> 2;
                    const int g0 = 2 * ox;
                    for (int which = 0; which < 2; ++which) {
                        int cs = 0;
                        for (int k = 0; k < 4; ++k) cs += A(c(k, g0, which), c(k, g0 + 1, which));
                        Cc[which] = (cs + 2) >> 2;
                    }
                }
            } else {
                // Averages eight rows down one column, so here the vertical step precedes the
                // horizontal one.
                auto V = [&](auto s) {
                    return A(A(A(s(0), s(1)), A(s(2), s(3))), A(A(s(4), s(5)), A(s(6), s(7))));
                };
                const int p0 = 8 * ox;
                if (!single) {
                    int P[8];
                    for (int j = 0; j < 8; ++j) P[j] = V([&](int k) { return y(k, p0 + j); });
                    // Columns combine in the order 0-4, 2-6, 1-5, 3-7, while chroma groups combine
                    // as 0-2, 1-3, 4-6, 5-7.
                    Y = A(A(A(P[0], P[4]), A(P[2], P[6])), A(A(P[1], P[5]), A(P[3], P[7])));
                    for (int which = 0; which < 2; ++which) {
                        int G[8];
                        for (int j = 0; j < 8; ++j) G[j] = V([&](int k) { return c(k, 8 * pair + j, which); });
                        Cc[which] = A(A(A(G[0], G[2]), A(G[1], G[3])), A(A(G[4], G[6]), A(G[5], G[7])));
                    }
                } else {
                    // Here the rows are averaged first, then the eight row results, each with a
                    // single rounding; chroma uses the four groups under this pixel alone.
                    int sum = 0;
                    for (int k = 0; k < 8; ++k) {
                        int row = 0;
                        for (int j = 0; j < 8; ++j) row += y(k, p0 + j);
                        sum += (row + 4) >> 3;
                    }
                    Y = (sum + 4) >> 3;
                    for (int which = 0; which < 2; ++which) {
                        int cs = 0;
                        for (int k = 0; k < 8; ++k) {
                            int row = 0;
                            for (int j = 0; j < 4; ++j) row += c(k, 4 * ox + j, which);
                            cs += (row + 2) >> 2;
                        }
                        Cc[which] = (cs + 4) >> 3;
                    }
                }
            }
            // Luma 16 maps to 0, as 1192 * 16 = 19072. With neutral chroma, luma 235 gives 261048,
            // which is 31 after a shift by 13 and 63 after a shift by 12.
            const int Y1 = 1192 * Y - 19072, cb = Cc[0] - 128, cr = Cc[1] - 128;
            const int R = Clamp((Y1 + 1634 * cr) >> 13, 31);
            const int B = Clamp((Y1 + 2065 * cb) >> 13, 31);
            // Format 0 keeps six bits of green, hence the shift by one less and the limit of 63;
            // other formats pack 5-5-5 with the top bit zero.
            const int G = format == 0 ? Clamp((Y1 - 401 * cb - 833 * cr) >> 12, 63)
                                      : Clamp((Y1 - 401 * cb - 833 * cr) >> 13, 31);
            const uint16_t v = static_cast<uint16_t>(format == 0 ? (R << 11) | (G << 5) | B : (R << 10) | (G << 5) | B);
            int dy, dx;
            Place(rotation, oy, ox, cols, rows, dy, dx);
            // Copied as bytes because an odd base or pitch can make the destination address odd.
            memcpy(reinterpret_cast<uint8_t*>(At(dst, dstPitch, dy)) + 2 * dx, &v, 2);
        }
    }
}

}  // namespace zvopix::test
