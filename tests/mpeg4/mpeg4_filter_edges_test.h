// Edge areas of the in-place edge filters: a guarded plane holding exactly the
// samples a filter may read, filled with steps, noise or random samples, and
// compared after the call with a model run on a plain copy.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/block_operands.h"

namespace zvopix::test {

// (srcDst, srcDstPitch): one call of the filter on the area.
using EdgeCall = std::function<StatusCode(uint8_t*, int32_t)>;
// (p, step, next): the model on a copy with rows `width` bytes apart.
using EdgeModel = std::function<void(uint8_t*, int32_t, int32_t)>;

// The area is `lines` lines of `across` samples; the edge lies before sample
// `before` of each line. Kind 0: random samples; 1: a step across the edge
// with small noise; 2: a flat line with noise of +-1.
inline void ExpectEdgeFilterMatches(bool vertical, int lines, int across, int before, const Layout& layout,
                                    uint64_t seed, int kind, const EdgeCall& call, const EdgeModel& model) {
    Rng rng(seed);
    const int w = vertical ? across : lines, h = vertical ? lines : across;
    auto plane = LayoutPlane(layout, w, h);
    const int base = static_cast<int>(rng.Range(0, 255)), step = static_cast<int>(rng.Range(-40, 40));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int k = vertical ? x : y;
            int v = kind == 0 ? static_cast<int>(rng.Range(0, 255))
                              : base + (k >= before && kind == 1 ? step : 0) +
                                    static_cast<int>(rng.Range(kind == 1 ? -3 : -1, kind == 1 ? 3 : 1));
            plane.at(x, y) = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    std::vector<uint8_t> expected = plane.Samples();
    uint8_t* p = expected.data() + (vertical ? before : before * w);
    model(p, vertical ? 1 : w, vertical ? w : 1);
    uint8_t* srcDst = vertical ? &plane.at(before, 0) : &plane.at(0, before);
    ASSERT_EQ(call(srcDst, plane.pitch()), StatusOk);
    ASSERT_EQ(plane.Samples(), expected);
    ASSERT_TRUE(plane.GuardsIntact());
}

// Runs the comparison over every layout, the three kinds and a few seeds.
inline void ExpectEdgeFilterMatchesEverywhere(const char* name, bool vertical, int lines, int across, int before,
                                              const EdgeCall& call, const EdgeModel& model) {
    uint64_t seed = kDefaultSeed;
    for (size_t l = 0; l < StandardLayouts().size(); ++l)
        for (int kind = 0; kind < 3; ++kind)
            for (int trial = 0; trial < 8; ++trial) {
                ++seed;
                SCOPED_TRACE(testing::Message() << name << " layout " << l << " kind " << kind << " seed " << seed);
                ExpectEdgeFilterMatches(vertical, lines, across, before, StandardLayouts()[l], seed, kind, call, model);
            }
}

// One line of `across` samples (a 1-line area), filtered, as a vector.
inline std::vector<uint8_t> FilterOneLine(std::vector<uint8_t> line, int before, bool vertical, int lines,
                                          const EdgeCall& call) {
    // Every line of the area holds the same samples.
    const int across = static_cast<int>(line.size());
    const int w = vertical ? across : lines, h = vertical ? lines : across;
    Plane<uint8_t> plane(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) plane.at(x, y) = line[static_cast<size_t>(vertical ? x : y)];
    EXPECT_EQ(call(vertical ? &plane.at(before, 0) : &plane.at(0, before), plane.pitch()), StatusOk);
    std::vector<uint8_t> out(line.size());
    for (int k = 0; k < across; ++k) out[static_cast<size_t>(k)] = vertical ? plane.at(k, lines - 1) : plane.at(lines - 1, k);
    return out;
}

}  // namespace zvopix::test
