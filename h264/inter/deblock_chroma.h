// Deblocking of the chroma edges of an 8-bit H.264 block in place: 4:2:0 (8x8)
// and 4:2:2 (8 wide, 16 high) blocks and the frame/field left edge of 4:2:0
// macroblock pairs. The chroma filter reads p1 .. q1 of a line and writes p0
// and q0; no edge reads what another edge of the same call writes, so two
// edges share one register of sixteen lanes.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

// (srcDst, pitch, alpha[2], beta[2], tc0[8], bS[16]): pitch in bytes; line j of
// edge e takes bS byte 8e + (j >> 1) and tc0 byte 4e + (j >> 1). The strong
// filter serves edge 0 when bS bytes 0..3 are all 4.
StatusCode FilterChromaHorEdges_H264_8u(uint8_t* srcDst, int32_t pitch, const uint8_t* alpha, const uint8_t* beta,
                                        const uint8_t* tc0, const uint8_t* bs);
StatusCode FilterChromaVerEdges_H264_8u(uint8_t* srcDst, int32_t pitch, const uint8_t* alpha, const uint8_t* beta,
                                        const uint8_t* tc0, const uint8_t* bs);

// (srcDst at q0 of row 0, pitch, alpha, beta, tc0[4], bS[4]): four rows of one
// vertical edge sharing one bS (byte j of tc0 for row j); only the low bytes of
// alpha and beta count.
StatusCode FilterChromaVerEdgeMBAFFUniform_H264_8u(uint8_t* srcDst, int32_t pitch, int32_t alpha, int32_t beta,
                                                   const uint8_t* tc0, const uint8_t* bs);

// (record, clip table at its entry for 0): the 4:2:2 block's four horizontal
// edges (bS and tc0 byte 4e + (j >> 1); strong on all 8 columns of an edge
// whose byte 4e is 4) and its two vertical edges (bS byte 8e + (j >> 2), tc0
// byte 4e + (j >> 2); strong per group of four rows with bS 4).
StatusCode FilterChroma422HorEdges_H264_8u(const EdgeFilterRecord_8u* rec, const uint8_t* clip);
StatusCode FilterChroma422VerEdges_H264_8u(const EdgeFilterRecord_8u* rec, const uint8_t* clip);

}  // namespace zvopix
