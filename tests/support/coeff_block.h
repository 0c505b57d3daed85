// 16-bit coefficient blocks at byte pitches of any value (odd ones included),
// held in guarded byte planes so that every layout of plane.h applies.
#pragma once

#include <stdint.h>
#include <string.h>

#include <vector>

#include "tests/support/block_operands.h"

namespace zvopix::test {

class CoeffBlock {
public:
    CoeffBlock(int w, int h, const Layout& l) : w_(w), h_(h), plane_(LayoutPlane(l, 2 * w, h)) {}
    CoeffBlock(int w, int h) : w_(w), h_(h), plane_(2 * w, h) {}

    int16_t* data() const { return reinterpret_cast<int16_t*>(plane_.base()); }
    int32_t pitch() const { return plane_.pitch(); }
    int16_t get(int x, int y) const {
        int16_t v;
        memcpy(&v, &plane_.at(2 * x, y), 2);
        return v;
    }
    void set(int x, int y, int16_t v) { memcpy(&plane_.at(2 * x, y), &v, 2); }
    void Assign(const std::vector<int16_t>& values) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) set(x, y, values[static_cast<size_t>(y * w_ + x)]);
    }
    std::vector<int16_t> Values() const {
        std::vector<int16_t> v;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) v.push_back(get(x, y));
        return v;
    }
    bool GuardsIntact() const { return plane_.GuardsIntact(); }

private:
    int w_, h_;
    Plane<uint8_t> plane_;
};

}  // namespace zvopix::test
