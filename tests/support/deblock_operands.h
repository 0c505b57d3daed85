// Operands of the deblocking tests: the area of samples an edge function may
// read (and no byte more), placed against inaccessible pages, and filled so
// that the filter decisions fire: levels that step across each edge by less
// than alpha, with small noise, or plain random samples.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include <algorithm>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/rng.h"

namespace zvopix::test {

// An area of `width` x `height` samples whose sample (originX, originY) is the
// function's sample pointer; `edgesAlongX` when the edges cross the x axis
// (vertical edges), their spacing 4 samples starting at the origin.
struct DeblockArea {
    int width, height, originX, originY;
    bool vertical;
};

// The layouts of the area: both guard sides, both pitch signs, a pitch with
// slack and an unaligned start.
struct DeblockLayout {
    Edge edge;
    int pitchSign;
    int slack;     // samples of pitch beyond the width
    int misalign;  // bytes
};
inline const std::vector<DeblockLayout>& DeblockLayouts() {
    static const std::vector<DeblockLayout> l = {
        {Edge::High, 1, 0, 0}, {Edge::Low, 1, 0, 0}, {Edge::High, -1, 0, 0}, {Edge::Low, -1, 3, 1}, {Edge::High, 1, 13, 3},
    };
    return l;
}

// The same layouts for 16-bit samples: starts misaligned by whole samples.
inline const std::vector<DeblockLayout>& DeblockLayouts16() {
    static const std::vector<DeblockLayout> l = [] {
        std::vector<DeblockLayout> v = DeblockLayouts();
        for (DeblockLayout& x : v) x.misalign *= 2;
        return v;
    }();
    return l;
}

// The factor of the standard's 8-bit thresholds at a bit depth (1 up to 8).
inline int DeblockScale(int bitDepth) { return bitDepth > 8 ? 1 << (bitDepth - 8) : 1; }

template <class T>
struct DeblockPlane {
    DeblockPlane(const DeblockArea& a, const DeblockLayout& l)
        : area(a),
          plane(a.width, a.height, l.pitchSign * static_cast<int32_t>((a.width + l.slack) * sizeof(T)), l.edge,
                l.misalign) {}
    T* origin() const { return &plane.at(area.originX, area.originY); }
    int32_t pitchBytes() const { return plane.pitch(); }
    int32_t pitchSamples() const { return plane.pitch() / static_cast<int32_t>(sizeof(T)); }
    // The samples in a dense copy (pitch = width), and back.
    std::vector<T> Dense() const { return plane.Samples(); }
    T* DenseOrigin(std::vector<T>& d) const { return d.data() + area.originY * area.width + area.originX; }

    // Stepped levels across the edges with noise of +-noise, or random samples.
    void Fill(Rng& rng, int maxValue, int step, int noise, bool random) {
        const int bands = 8;
        std::vector<int> level(bands);
        level[0] = static_cast<int>(rng.Range(0, maxValue));
        for (int i = 1; i < bands; ++i)
            level[i] = std::clamp(level[i - 1] + static_cast<int>(rng.Range(-step, step)), 0, maxValue);
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x) {
                const int across = area.vertical ? x - area.originX : y - area.originY;
                const int band = (across + 8) / 4;
                const int v = random ? static_cast<int>(rng.Range(0, maxValue))
                                     : level[static_cast<size_t>(band) % bands] + static_cast<int>(rng.Range(-noise, noise));
                plane.at(x, y) = static_cast<T>(std::clamp(v, 0, maxValue));
            }
    }

    DeblockArea area;
    Plane<T> plane;
};

}  // namespace zvopix::test
