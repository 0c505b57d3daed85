// Operands shared by the motion-compensation tests: the layouts of in-place
// blocks, the residual and destination placements that pick each row path,
// and the splice of a model's block into a larger plane.
#pragma once

#include <string.h>

#include <vector>

#include "tests/support/block_operands.h"

namespace zvopix::test {

// The standard layouts plus block planes whose rows start on 16-byte
// boundaries (the footprint of 16-wide rows is at most 18 bytes: pitches 32
// and -48), so that an in-place call also takes the aligned row path.
inline std::vector<Layout> InPlaceLayouts() {
    std::vector<Layout> layouts = StandardLayouts();
    layouts.push_back({Edge::Low, +1, 0, 14});
    layouts.push_back({Edge::High, -1, 0, 30});
    return layouts;
}

// Where a call puts its residual and destination: kAlignedPath has every row of
// both on a 16-byte boundary; each of kOtherPaths moves one pointer or pitch off.
struct PathPlacement {
    int dstMisalign, dstPitch, residualMisalign, residualPitch;
};
inline constexpr PathPlacement kAlignedPath = {0, 32, 0, 32};
inline constexpr PathPlacement kOtherPaths[] = {{1, 32, 0, 32}, {2, 32, 0, 32}, {0, 34, 0, 32}, {0, 32, 2, 32},
                                                {0, 32, 0, 66}, {0, 32, 0, 72}, {0, 32, 0, 67}, {0, -48, 0, -64}};

// A w x h residual block at the placement, and the values written into it row by row.
inline Plane<uint8_t> PlacedResidual(int w, int h, const PathPlacement& p) {
    return Plane<uint8_t>(2 * w, h, p.residualPitch, Edge::Low, p.residualMisalign);
}
inline void SetResidual(Plane<uint8_t>& residual, const std::vector<int16_t>& values) {
    const int w = residual.width() / 2;
    for (int y = 0; y < residual.height(); ++y)
        memcpy(&residual.at(0, y), &values[static_cast<size_t>(y * w)], 2 * static_cast<size_t>(w));
}

// `plane` (its samples row by row, planeWidth a row) with the w x h block at its
// top-left corner replaced by `block`.
inline std::vector<uint8_t> WithBlock(std::vector<uint8_t> plane, int planeWidth, const std::vector<uint8_t>& block,
                                      int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            plane[static_cast<size_t>(y * planeWidth + x)] = block[static_cast<size_t>(y * w + x)];
    return plane;
}

}  // namespace zvopix::test
