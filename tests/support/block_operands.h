// Operands of the 8-bit block kernel tests: guarded planes in a standard layout,
// 16-bit residual blocks at any byte pitch, and the layouts paired up so that
// every operand meets every layout.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <functional>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/rng.h"

namespace zvopix::test {

// A width x height byte plane in layout l, guard bytes around it.
inline Plane<uint8_t> LayoutPlane(const Layout& l, int width, int height) {
    return Plane<uint8_t>(width, height, LayoutPitch<uint8_t>(l, width), l.edge, l.misalign);
}

// A w x h block of 16-bit values (8x8 unless given) held in a 2w x h byte
// plane: its pitch counts bytes and may be odd, so the values are written bytewise.
inline Plane<uint8_t> LayoutResidual(const Layout& l, int w = 8, int h = 8) { return LayoutPlane(l, 2 * w, h); }

inline void FillResidual(Plane<uint8_t>& p, Rng& rng, int lo, int hi) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width() / 2; ++x) {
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

// (first, second, written): the pointer operands of a block export, any of
// which a test may pass as null.
using NullableCall = std::function<StatusCode(const uint8_t* first, const uint8_t* second, uint8_t* written)>;

// Calls an export with every non-empty subset of the operands it takes
// (usedPointers: bit 0 first, bit 1 second, bit 2 written) set to null, and
// expects StatusNullPointer with the written 16x16 block untouched. Non-null
// operands hold 32 x 17 bytes.
inline void ExpectNullPointersWriteNothing(const char* name, int usedPointers, const NullableCall& call) {
    const std::vector<uint8_t> first(32 * 17, 9), second(32 * 17, 3);
    for (int nulls = 1; nulls < 8; ++nulls) {
        if ((nulls & ~usedPointers) != 0) continue;
        SCOPED_TRACE(testing::Message() << name << ", null operands " << nulls);
        Plane<uint8_t> written(16, 16);
        written.FillValue(77);
        EXPECT_EQ(call(nulls & 1 ? nullptr : first.data(), nulls & 2 ? nullptr : second.data(),
                       nulls & 4 ? nullptr : written.base()),
                  StatusNullPointer);
        EXPECT_EQ(written.Samples(), std::vector<uint8_t>(256, 77));
        EXPECT_TRUE(written.GuardsIntact());
    }
}

}  // namespace zvopix::test
