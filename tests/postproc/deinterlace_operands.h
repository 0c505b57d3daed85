// Operands of the deinterlacer tests: pictures of rows against an
// inaccessible page, their plain copies for the models, and the widths walked.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string.h>

#include <vector>

#include <gtest/gtest.h>

#include "core/base.h"
#include "zvopix/status.h"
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


// An argument-check case: the call on a source and a destination, and the
// status it must return without writing the destination.
struct ArgumentCase {
    const char* name;
    StatusCode expected;
    StatusCode (*call)(const uint8_t*, uint8_t*);
};

template <size_t N>
void ExpectArgumentCasesWriteNothing(const ArgumentCase (&cases)[N]) {
    uint8_t src[64] = {}, dst[64];
    for (const ArgumentCase& c : cases) {
        memset(dst, 0x5C, sizeof dst);
        EXPECT_EQ(c.call(src + 16, dst + 16), c.expected) << c.name;
        for (uint8_t v : dst) ASSERT_EQ(v, 0x5C) << c.name;
    }
}

}  // namespace deinterlace_operands
