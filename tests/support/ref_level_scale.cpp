/*
 * Fills an inverse and a forward scaling table from a weight matrix, one entry per coefficient
 * position. Both entry points run Gen, with side 4 or 8. It takes the inverse factor from the
 * position rules below and the forward factor from the library's QuantFactor tables.
 */
#include "tests/support/ref_level_scale.h"

#include "h264/residual/level_scale.h"

namespace zvopix::ref {
namespace {

// The step applies to the weight matrix alone; both outputs are packed n x n. qpRem indexes
// six-row tables, so it must be 0..5.
void Gen(const uint8_t* w, int step, int n, int qpRem, int16_t* inv, int16_t* fwd) {
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int wt = w[i * step + j];
            const int na = n == 4 ? NormAdjust4x4At(qpRem, i, j) : NormAdjust8x8At(qpRem, i, j);
            const int qf = n == 4 ? QuantFactor4x4[qpRem][4 * i + j] : QuantFactor8x8[qpRem][8 * i + j];
            inv[n * i + j] = static_cast<int16_t>(wt * na);
            // The zero test also keeps the division defined; the quotient is truncated.
            fwd[n * i + j] = static_cast<int16_t>(wt ? qf / wt : (n == 4 ? 1 : 2));
        }
}

}  // namespace

int NormAdjust4x4At(int m, int i, int j) {
    static const int v[6][3] = {{10, 16, 13}, {11, 18, 14}, {13, 20, 16},
                                {14, 23, 18}, {16, 25, 20}, {18, 29, 23}};
    // For m = 0, position (0, 2) gives 10, (1, 1) gives 16 and (0, 1) gives 13.
    if (i % 2 == 0 && j % 2 == 0) return v[m][0];
    if (i % 2 == 1 && j % 2 == 1) return v[m][1];
    return v[m][2];
}

int NormAdjust8x8At(int m, int i, int j) {
    static const int v[6][6] = {{20, 18, 32, 19, 25, 24}, {22, 19, 35, 21, 28, 26}, {26, 23, 42, 24, 33, 31},
                                {28, 25, 45, 26, 35, 33}, {32, 28, 51, 30, 40, 38}, {36, 32, 58, 34, 46, 43}};
    if (i % 4 == 0 && j % 4 == 0) return v[m][0];
    if (i % 2 == 1 && j % 2 == 1) return v[m][1];
    if (i % 4 == 2 && j % 4 == 2) return v[m][2];
    if ((i % 4 == 0 && j % 2 == 1) || (i % 2 == 1 && j % 4 == 0)) return v[m][3];
    if ((i % 4 == 0 && j % 4 == 2) || (i % 4 == 2 && j % 4 == 0)) return v[m][4];
    // What remains is one odd index paired with one that is 2 modulo 4, such as (1, 2).
    return v[m][5];
}

void GenScaleLevel4x4(const uint8_t* scaleMatrix, int16_t* invLevelScale, int16_t* fwdLevelScale, int32_t qpRem) {
    Gen(scaleMatrix, 4, 4, qpRem, invLevelScale, fwdLevelScale);
}

void GenScaleLevel8x8(const uint8_t* scaleMatrix, int32_t scaleStep, int16_t* invLevelScale, int16_t* fwdLevelScale,
                      int32_t qpRem) {
    Gen(scaleMatrix, scaleStep, 8, qpRem, invLevelScale, fwdLevelScale);
}

}  // namespace zvopix::ref
