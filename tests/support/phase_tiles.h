// Operands tiled with a 2x2 pattern, so that each output sample of a block
// operation depends only on the parity of its column and row (its phase,
// (y & 1) * 2 + (x & 1)), and hand-computed expected values are tables over the
// four phases. The operands take the standard layouts (both guard sides, both
// pitch signs, odd pitches) and the references hold exactly the footprint of
// their position. Shared by the hand-computed values of the half-sample copies,
// block averages, residual additions, GetDiff and block subtraction.
#pragma once

#include <stdint.h>

#include <functional>
#include <vector>

#include "core/copy_block.h"
#include "tests/support/plane.h"

namespace zvopix::test::phase_tiles {


// tile[y & 1][x & 1] is the sample at (x, y).
template <class T>
using Tile = T[2][2];

constexpr Tile<uint8_t> kTileA = {{0, 101}, {201, 40}};
constexpr Tile<uint8_t> kTileB = {{10, 21}, {31, 60}};
constexpr Tile<uint8_t> kTileCur = {{200, 7}, {255, 0}};

// Predictions of the tiles by position (0 full, 1 vertical half, 2 horizontal
// half, 3 both: the order of HalfSampleCode >> 2), rounding and phase, e.g. tile
// A at phase 2 (s = 201, right 40, below 0, diagonal 101): vertical (201 + 0 + 1
// - t) >> 1 = 101 | 100, horizontal (201 + 40 + 1 - t) >> 1 = 121 | 120, both
// (342 + 2 - t) >> 2 = 86 | 85.
constexpr int kPredA[4][2][4] = {
    {{0, 101, 201, 40}, {0, 101, 201, 40}},
    {{101, 71, 101, 71}, {100, 70, 100, 70}},
    {{51, 51, 121, 121}, {50, 50, 120, 120}},
    {{86, 86, 86, 86}, {85, 85, 85, 85}},
};
constexpr int kPredB[4][2][4] = {
    {{10, 21, 31, 60}, {10, 21, 31, 60}},
    {{21, 41, 21, 41}, {20, 40, 20, 40}},
    {{16, 16, 46, 46}, {15, 15, 45, 45}},
    {{31, 31, 31, 31}, {30, 30, 30, 30}},
};

// Tile D: each window's upper pair sums odd and its lower pair even, or the
// other way round (total 3), which the byte-lane forms of the two-axis average
// must carry correctly: (3 + 2) >> 2 = 1 and (3 + 1) >> 2 = 1.
constexpr Tile<uint8_t> kTileD = {{0, 1}, {1, 1}};
constexpr int kPredD[4][2][4] = {
    {{0, 1, 1, 1}, {0, 1, 1, 1}},
    {{1, 1, 1, 1}, {0, 1, 0, 1}},
    {{1, 1, 1, 1}, {0, 0, 1, 1}},
    {{1, 1, 1, 1}, {1, 1, 1, 1}},
};

// A one-reference source tile and its prediction table.
struct SourceTile {
    const char* name;
    const Tile<uint8_t>& tile;
    const int (&pred)[4][2][4];
};
const SourceTile kSourceTiles[] = {{"tile A", kTileA, kPredA}, {"tile D", kTileD, kPredD}};

// The two-reference prediction (pA + pB + 1) >> 1 at phase 0, by rounding and
// slot i1 + 4 * i2 (tile A the first reference at position i1, tile B the
// second at i2).
constexpr int kBiPhase0[2][16] = {
    {5, 56, 31, 48, 11, 61, 36, 54, 8, 59, 34, 51, 16, 66, 41, 59},
    {5, 55, 30, 48, 10, 60, 35, 53, 8, 58, 33, 50, 15, 65, 40, 58},
};

// HalfSampleAxes (bit 0 horizontal, bit 1 vertical) to the position index above.
constexpr int kAxesPosition[4] = {0, 2, 1, 3};

inline int Phase(int x, int y) { return (y & 1) * 2 + (x & 1); }

inline const Layout& LayoutAt(size_t i) { return StandardLayouts()[i % StandardLayouts().size()]; }

template <class T>
inline Plane<T> MakePlane(const Layout& l, int width, int height) {
    return Plane<T>(width, height, LayoutPitch<T>(l, width), l.edge, l.misalign);
}

// A reference holding exactly the footprint of position index `position`.
inline Plane<uint8_t> ReferencePlane(const Layout& l, int w, int h, int position) {
    return MakePlane<uint8_t>(l, w + ((position & 2) ? 1 : 0), h + ((position & 1) ? 1 : 0));
}

template <class T>
inline void FillTile(Plane<T>& p, const Tile<T>& tile) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) StoreUnaligned(Row(p.base(), p.pitch(), y) + x, tile[y & 1][x & 1]);
}

template <class T>
inline void FillConstant(Plane<T>& p, T v) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) StoreUnaligned(Row(p.base(), p.pitch(), y) + x, v);
}

// The width x height values that a phase table gives, row by row.
template <class T>
inline std::vector<T> PhaseBlock(int width, int height, const std::function<int(int phase)>& value) {
    std::vector<T> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.push_back(static_cast<T>(value(Phase(x, y))));
    return out;
}


// Multiples of 4 (position) and 2 (rounding) that the exports must ignore.
constexpr int32_t kHighBits[] = {0, 1, -1, 7, -8, 0x10000};

}  // namespace zvopix::test::phase_tiles
