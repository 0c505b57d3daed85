// Operands of the deinterlacer tests: pictures of rows against an
// inaccessible page, their plain copies for the models, and the widths walked.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "core/base.h"
#include "tests/support/plane.h"

namespace deinterlace_operands {

using zvopix::test::Edge;
using zvopix::test::Layout;
using zvopix::test::Plane;
using zvopix::test::Rng;
using zvopix::test::StandardLayouts;

// A picture of rows first .. last (relative to the region's row 0), placed
// against an inaccessible page, with `origin` the address of row 0.
struct Rows {
    Rows(int w, int first, int last, const Layout& l, int extraPitch, bool flipEdge, Rng& rng)
        : first(first),
          plane(w, last - first + 1, l.pitchSign * (w + extraPitch), flipEdge ? (l.edge == Edge::Low ? Edge::High : Edge::Low) : l.edge,
                l.misalign) {
        plane.Fill(rng, 0, 255);
    }
    uint8_t* origin() const { return zvopix::Row(plane.base(), plane.pitch(), -first); }
    int32_t pitch() const { return plane.pitch(); }
    int first;
    Plane<uint8_t> plane;
};

// The same picture in plain memory, for the model.
struct Copy {
    explicit Copy(const Rows& r) : first(r.first), w(r.plane.width()), samples(r.plane.Samples()) {}
    uint8_t* origin() { return samples.data() - static_cast<ptrdiff_t>(first) * w; }
    int first, w;
    std::vector<uint8_t> samples;
};

inline const std::vector<int>& Widths() {
    static const std::vector<int> widths = [] {
        std::vector<int> v;
        for (int w = 1; w <= 40; ++w) v.push_back(w);
        v.push_back(731);
        return v;
    }();
    return widths;
}


}  // namespace deinterlace_operands
