// Expansion of an 8-bit reference plane in place: a margin of replicated edge
// samples on all four sides of the frame, or of one field of it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "core/base.h"

namespace zvopix {

// The rows one expansion visits: the field (or frame) rows first, first + step,
// ..., the one that replicates downwards, and how many rows each step writes.
struct ExpandRows {
    int32_t first;      // first row of the field (0 or 1)
    int32_t step;       // 1 for the frame, 2 for a field
    int32_t last;       // last row of the field, copied downwards
    int32_t below;      // rows written below `last`
    int32_t sides;      // rows from `first` that get side margins
    int32_t above;      // rows written above `first`
};

// Mode 0 frame, 1 even rows, 2 odd rows, for an even height and a margin >= 1.
ZVOPIX_INLINE ExpandRows ExpandRowsFor(int32_t height, int32_t margin, int32_t mode) {
    if (mode == 0) return {0, 1, height - 1, margin, height + margin, margin};
    if (mode == 1) return {0, 2, height - 2, (margin + 1) >> 1, (height + margin + 1) >> 1, margin >> 1};
    return {1, 2, height - 1, margin >> 1, (height + margin) >> 1, (margin + 1) >> 1};
}

// Pads the rows that ExpandRowsFor(height, margin, mode) names of a plane whose
// frame is width x height samples with `margin` samples and rows of replicated
// edge samples (whole-run copies and fills; 64-bit offsets).
StatusCode ExpandPlane_8u(uint8_t* plane, int32_t width, int32_t height, int32_t pitch, int32_t margin, int32_t mode);

}  // namespace zvopix
