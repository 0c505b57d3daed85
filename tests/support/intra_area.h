// A block with its intra neighbours laid out so that each neighbour group can
// be made inaccessible on its own: every row lies two pages after the one
// above it. With Geometry::LeftEdge the block starts on a page, so that each
// left sample and the corner sample are alone on their pages and the row
// above (with what lies right of it) fills a page of its own; with
// Geometry::RightEdge the block ends at a page's end, so that the samples
// right of the row above start the next page. A test protects the groups it
// marks missing and the kernel faults if it reads one.
#pragma once

#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/base.h"
#include "tests/support/rng.h"

namespace zvopix::test {

enum class Geometry { LeftEdge, RightEdge };

enum AreaGroup : uint32_t {
    AreaAbove = 0x01,       // the row above, x = 0..width-1 (LeftEdge: the whole page of that row)
    AreaLeft = 0x02,        // x = -1 of every row
    AreaCorner = 0x04,      // (-1, -1) (LeftEdge only)
    AreaAboveRight = 0x08,  // the row above from x = width on (RightEdge only)
};

template <class T>
class IntraArea {
public:
    // A width x height block; `extra` samples right of the row above are readable.
    IntraArea(int width, int height, Geometry g, int extra = 8)
        : width_(width), height_(height), geometry_(g) {
        page_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        pitch_ = static_cast<int32_t>(2 * page_);
        total_ = static_cast<size_t>(height + 3) * 2 * page_;
        map_ = static_cast<uint8_t*>(mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (map_ == MAP_FAILED) std::abort();
        const size_t off = g == Geometry::LeftEdge ? 0 : page_ - width * sizeof(T);
        above_ = reinterpret_cast<T*>(map_ + 2 * page_ + off);
        (void)extra;
    }
    ~IntraArea() { munmap(map_, total_); }
    IntraArea(const IntraArea&) = delete;
    IntraArea& operator=(const IntraArea&) = delete;

    T* block() const { return Row(above_, pitch_, 1); }
    int32_t pitch() const { return pitch_; }  // bytes
    T& at(int x, int y) const { return Row(above_, pitch_, y + 1)[x]; }

    // Random samples below `limit` in the block, the row above (with `right`
    // samples beyond it), the left column and the corner.
    void Fill(Rng& rng, int right, int64_t limit = 256) {
        right_ = right;
        for (int x = -1; x < width_ + right; ++x) at(x, -1) = static_cast<T>(rng.Range(0, limit - 1));
        for (int y = 0; y < height_; ++y)
            for (int x = -1; x < width_; ++x) at(x, y) = static_cast<T>(rng.Range(0, limit - 1));
    }

    // A copy of the area as (x + 1) + (y + 1) * stride, x = -1..width+right-1.
    std::vector<T> Snapshot() const {
        std::vector<T> s(static_cast<size_t>(Stride() * (height_ + 1)), 0);
        for (int x = -1; x < width_ + right_; ++x) s[static_cast<size_t>(x + 1)] = at(x, -1);
        for (int y = 0; y < height_; ++y)
            for (int x = -1; x < width_; ++x) s[static_cast<size_t>((x + 1) + (y + 1) * Stride())] = at(x, y);
        return s;
    }
    int Stride() const { return width_ + right_ + 1; }

    void Protect(uint32_t groups) {
        auto none = [this](const void* p) {
            const uintptr_t a = reinterpret_cast<uintptr_t>(p) & ~(page_ - 1);
            mprotect(reinterpret_cast<void*>(a), page_, PROT_NONE);
        };
        if (geometry_ == Geometry::LeftEdge) {
            if (groups & AreaAbove) none(&at(0, -1));
            if (groups & AreaCorner) none(&at(-1, -1));
            if (groups & AreaLeft)
                for (int y = 0; y < height_; ++y) none(&at(-1, y));
        } else if (groups & AreaAboveRight) {
            none(&at(width_, -1));
        }
    }

    // The block's samples row by row.
    std::vector<T> Samples() const {
        std::vector<T> s;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) s.push_back(at(x, y));
        return s;
    }

private:
    int width_, height_;
    Geometry geometry_;
    int right_ = 0;
    size_t page_ = 0, total_ = 0;
    int32_t pitch_ = 0;
    uint8_t* map_ = nullptr;
    T* above_ = nullptr;
};

// The groups of a macroblock's surroundings that can be made inaccessible under
// a geometry for MissingEdgeFlags `missing` (0x01 left, 0x04 above, 0x10
// above-left, 0x20 above-right macroblock missing).
inline uint32_t MacroblockMissingGroups(Geometry g, uint32_t missing) {
    uint32_t groups = 0;
    if (g == Geometry::LeftEdge) {
        if (missing & 0x01) groups |= AreaLeft;
        if (missing & 0x10) groups |= AreaCorner;
        if ((missing & 0x04) && (missing & 0x20)) groups |= AreaAbove;
    } else if (missing & 0x20) {
        groups |= AreaAboveRight;
    }
    return groups;
}

}  // namespace zvopix::test
