// Operands of the 8-bit block kernel tests: guarded planes in a standard layout,
// 16-bit residual blocks at any byte pitch, and the layouts paired up so that
// every operand meets every layout.
#pragma once

#include <stdint.h>
#include <string.h>

#include <vector>

#include "tests/support/plane.h"
#include "tests/support/rng.h"

namespace zvopix::test {

// A width x height byte plane in layout l, guard bytes around it.
inline Plane<uint8_t> LayoutPlane(const Layout& l, int width, int height) {
    return Plane<uint8_t>(width, height, LayoutPitch<uint8_t>(l, width), l.edge, l.misalign);
}

// An 8x8 block of 16-bit values held in a 16 x 8 byte plane: its pitch counts
// bytes and may be odd, so the values are written bytewise.
inline Plane<uint8_t> LayoutResidual(const Layout& l) { return LayoutPlane(l, 16, 8); }

inline void FillResidual(Plane<uint8_t>& p, Rng& rng, int lo, int hi) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int16_t v = static_cast<int16_t>(rng.Range(lo, hi));
            memcpy(&p.at(2 * x, y), &v, 2);
        }
}

inline const int16_t* Residual(const Plane<uint8_t>& p) { return reinterpret_cast<const int16_t*>(p.base()); }

// Every ordered pair of standard layouts, as indices.
struct LayoutPair {
    size_t first, second;
};
inline std::vector<LayoutPair> AllLayoutPairs() {
    std::vector<LayoutPair> pairs;
    const size_t n = StandardLayouts().size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) pairs.push_back({i, j});
    return pairs;
}

}  // namespace zvopix::test
