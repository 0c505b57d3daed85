// Reference model of the H.264 loop filter: one line at a time, the standard's
// sample decision, normal and strong filters, luma and chroma forms, on plain
// integers. Which filter a line gets and which bS, tc0, alpha and beta it uses
// is the caller's: each test applies its function's own table.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zvopix::test {

// What one line of an edge is filtered with.
struct RefLineParams {
    int bs;        // 0: left alone
    bool strong;   // the strong filter instead of the normal one
    int alpha, beta, tc0;
};

// Filters the line whose q0 is at `q0` (p_i at q0 - (i + 1) * step, q_i at
// q0 + i * step), clipping normal results to 0..maxValue; a normal filter
// whose correction is 0 leaves p0 and q0. The 16-bit form takes tc modulo
// 65536.
void RefFilterLine_8u(uint8_t* q0, ptrdiff_t step, bool chroma, const RefLineParams& p);
void RefFilterLine_16u(uint16_t* q0, ptrdiff_t step, bool chroma, const RefLineParams& p, int maxValue);

}  // namespace zvopix::test
