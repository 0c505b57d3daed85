// Deblocking of the luma edges of an 8-bit H.264 macroblock in place.
//
// Each kernel filters its edges with the sixteen-lane filter of
// deblock_filter_core.h; which segments take the strong filter is the
// kernel's own choice:
// - horizontal edges: edge 0 on all 16 columns when its four bS bytes are all 4;
// - vertical edges: edge 0 per half of eight rows, when both bS bytes of the
//   half are 4;
// - the frame/field edge: every row pair whose bS byte is 4.
// Every other line with a non-zero bS takes the normal filter with its tc0.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

// (srcDst, pitch, alpha[2], beta[2], tc0[16], bS[16]): pitch in bytes, arrays
// indexed 4 * edge + segment; the macroblock's four horizontal edges.
StatusCode FilterLumaHorEdges_H264_8u(uint8_t* srcDst, int32_t pitch, const uint8_t* alpha, const uint8_t* beta,
                                      const uint8_t* tc0, const uint8_t* bs);

// The same arguments; the macroblock's four vertical edges.
StatusCode FilterLumaVerEdges_H264_8u(uint8_t* srcDst, int32_t pitch, const uint8_t* alpha, const uint8_t* beta,
                                      const uint8_t* tc0, const uint8_t* bs);

// (srcDst at q0 of row 0, work area of 352 bytes 16-byte aligned, pitch, bS[4],
// alpha, strong threshold and beta each packed twice into 16-bit halves,
// tc0[4]): eight rows of one vertical edge, byte k for rows 2k and 2k + 1.
StatusCode FilterLumaVerEdgeMBAFF_H264_8u(uint8_t* srcDst, uint8_t* work, int32_t pitch, const uint8_t* bs,
                                          uint32_t alphaPair, uint32_t strongPair, uint32_t betaPair,
                                          const uint8_t* tc0);

}  // namespace zvopix
