// Deblocking of the chroma edges of a 16-bit H.264 block in place: 4:2:0 (8x8)
// and 4:2:2 (8 wide, 16 high) blocks and the frame/field left edge of 4:2:0
// macroblock pairs, eight (or four) lines at a time in word lanes. The chroma
// filter reads p1 .. q1 of a line and writes p0 and q0 only.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "zvopix/h264_inter.h"

namespace zvopix {

// (record with bitDepth 1..16): pitch in samples; alpha and beta [0] for edge
// 0, [1] for the others. Line j of 4:2:0 edge e takes bS byte 8e + (j >> 1)
// and tc0 entry 4e + (j >> 1). Horizontal: nothing at all when bS bytes 8..11
// are 0; the strong filter on edge 0 when bS byte 0 is 4, never on edge 1.
// Vertical: the strong filter on every pair of rows whose bS is 4.
StatusCode FilterChromaHorEdges_H264_16u(const EdgeFilterRecord_16u* rec);
StatusCode FilterChromaVerEdges_H264_16u(const EdgeFilterRecord_16u* rec);

// (record, srcDst at q0 of row 0): four rows of one vertical edge, alpha and
// beta entry 0, bS byte and tc0 entry j for row j; bS 4 strong.
StatusCode FilterChromaVerEdgeMBAFF_H264_16u(const EdgeFilterRecord_16u* rec);

// 4:2:2 horizontal: edges at rows 0, 4, 8, 12, bS byte and tc0 entry
// 4e + (j >> 1), the strong filter on an edge whose byte 4e is 4. Vertical:
// bS byte 8e + (j >> 2), tc0 entry 4e + (j >> 2), strong per group of four
// rows with bS 4.
StatusCode FilterChroma422HorEdges_H264_16u(const EdgeFilterRecord_16u* rec);
StatusCode FilterChroma422VerEdges_H264_16u(const EdgeFilterRecord_16u* rec);

}  // namespace zvopix
