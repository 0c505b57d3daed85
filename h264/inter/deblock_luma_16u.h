// Deblocking of the luma edges of a 16-bit H.264 macroblock in place.
//
// Each kernel filters its edges eight lines at a time with the word-lane
// filter of deblock_filter_core.h. Every line whose bS is 4 takes the strong
// filter, on any edge; every other line with a non-zero bS the normal filter
// with its tc0, clipped to 0..(1 << bitDepth) - 1.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "zvopix/h264_inter.h"

namespace zvopix {

// The record or one of its pointers is null (sample, alpha, beta, tc0, bS).
ZVOPIX_INLINE bool EdgeRecordIncomplete(const EdgeFilterRecord_16u* rec) {
    return !rec || !rec->srcDst || !rec->alpha || !rec->beta || !rec->clip || !rec->strength;
}

// The record's bit depth lies outside 1..16.
ZVOPIX_INLINE bool BitDepthOutOfRange16(const EdgeFilterRecord_16u* rec) {
    return static_cast<uint32_t>(rec->bitDepth) - 1u > 15u;
}

// (record with bitDepth 1..16): pitch in samples; alpha and beta [0] for edge
// 0, [1] for the inner edges; bS byte and tc0 entry 4 * edge + segment. The
// macroblock's four horizontal edges.
StatusCode FilterLumaHorEdges_H264_16u(const EdgeFilterRecord_16u* rec);

// The export of a kernel taking the record: the record's pointers, then its
// bit depth, then the kernel as the last act.
template <StatusCode (*kKernel)(const EdgeFilterRecord_16u*)>
ZVOPIX_INLINE StatusCode FilterCheckedRecord16(const EdgeFilterRecord_16u* rec) {
    if (EdgeRecordIncomplete(rec)) return StatusNullPointer;
    if (BitDepthOutOfRange16(rec)) return StatusOutOfRange;
    return kKernel(rec);
}

// The same operands; the macroblock's four vertical edges.
StatusCode FilterLumaVerEdges_H264_16u(const EdgeFilterRecord_16u* rec);

// (record, srcDst at q0 of row 0): eight rows of one vertical edge, alpha and
// beta entry 0, bS byte and tc0 entry k for rows 2k and 2k + 1.
StatusCode FilterLumaVerEdgeMBAFF_H264_16u(const EdgeFilterRecord_16u* rec);

}  // namespace zvopix
