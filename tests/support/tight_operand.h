// Operands exactly as large as a function may read, flush against an
// inaccessible page, and the gradient fixture whose half-sample metrics have a
// closed form. Shared by the known answers of the block metrics and statistics.
#pragma once

#include <stdint.h>

#include "tests/support/plane.h"

namespace zvopix::test {

// A width x height plane of f(x, y), rows bottom-up when `negative`.
template <class T>
class Operand : public Plane<T> {
public:
    template <class F>
    Operand(int width, int height, bool negative, F f)
        : Plane<T>(width, height, static_cast<int32_t>(width * sizeof(T)) * (negative ? -1 : 1),
                   negative ? Edge::Low : Edge::High) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) this->at(x, y) = static_cast<T>(f(x, y));
    }
};

// Reference r(x, y) = 3x + 5y + 1 (plus 40000 for 16-bit samples) against a
// current block of zeros. Per sample the prediction is r + k with k = 0 (full),
// (2r + 5 + 1) >> 1 - r = 3 (vertical), (2r + 3 + 1) >> 1 - r = 2 (horizontal)
// and (4r + 16 + 2) >> 2 - r = 4 (both; an average of the two pair averages
// would give 5). So SAD = sum(r) + k * W * H and SSD = sum((r + k)^2).
// sum(r) over W x H is W * H * (3 (W - 1) / 2 + 5 (H - 1) / 2 + 1).
inline int Gradient(int x, int y) { return 3 * x + 5 * y + 1; }

// k of the gradient by slot: full, vertical, horizontal, both.
constexpr int kSlotOffset[4] = {0, 3, 2, 4};

}  // namespace zvopix::test
