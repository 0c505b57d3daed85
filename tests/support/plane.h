// Test operands placed against inaccessible pages, with guard bytes around them.
//
// A Plane<T> holds `height` rows of `width` samples `pitch` bytes apart (a
// negative pitch puts row 0 at the highest address). The span from the lowest
// to the highest byte of the block is mapped so that its first byte follows a
// PROT_NONE page (Edge::Low) or its last byte precedes one (Edge::High): a kernel
// that reads or writes one byte beyond the block on that side faults. Every byte
// of the mapping outside the block's samples holds a guard pattern, which
// GuardsIntact() checks after a kernel wrote the block.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/base.h"
#include "tests/support/rng.h"

namespace zvopix::test {

enum class Edge { Low, High };

inline constexpr uint8_t kGuardByte = 0xA5;

class GuardedMemory {
public:
    // `bytes` usable bytes; the usable range is flush against the guard page on
    // the given side, and `slack` extra usable bytes lie on the other side.
    GuardedMemory(size_t bytes, Edge edge, size_t slack = 64) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t usable = bytes + slack;
        const size_t inner = (usable + page - 1) / page * page;
        total_ = inner + 2 * page;
        void* m = mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) std::abort();
        map_ = static_cast<uint8_t*>(m);
        mprotect(map_, page, PROT_NONE);
        mprotect(map_ + page + inner, page, PROT_NONE);
        lo_ = map_ + page;
        hi_ = lo_ + inner;
        memset(lo_, kGuardByte, inner);
        data_ = edge == Edge::Low ? lo_ : hi_ - bytes;
    }
    ~GuardedMemory() { munmap(map_, total_); }
    GuardedMemory(const GuardedMemory&) = delete;
    GuardedMemory& operator=(const GuardedMemory&) = delete;

    uint8_t* data() const { return data_; }
    uint8_t* begin() const { return lo_; }
    uint8_t* end() const { return hi_; }

private:
    uint8_t* map_ = nullptr;
    size_t total_ = 0;
    uint8_t* lo_ = nullptr;
    uint8_t* hi_ = nullptr;
    uint8_t* data_ = nullptr;
};

template <class T>
class Plane {
public:
    // pitch in bytes; 0 means width * sizeof(T). `misalign` shifts the block by
    // that many bytes away from the guard page side (for unaligned pointers).
    Plane(int width, int height, int32_t pitch = 0, Edge edge = Edge::High, int misalign = 0)
        : width_(width), height_(height),
          pitch_(pitch ? pitch : static_cast<int32_t>(width * sizeof(T))),
          mem_(Span() + static_cast<size_t>(misalign), edge) {
        uint8_t* lowest = edge == Edge::Low ? mem_.data() + misalign : mem_.data();
        const ptrdiff_t firstRowOffset = pitch_ < 0 ? static_cast<ptrdiff_t>(-pitch_) * (height_ - 1) : 0;
        base_ = reinterpret_cast<T*>(lowest + firstRowOffset);
    }

    T* base() const { return base_; }
    int32_t pitch() const { return pitch_; }
    int width() const { return width_; }
    int height() const { return height_; }
    T& at(int x, int y) const { return Row(base_, pitch_, y)[x]; }

    void Fill(Rng& rng, int64_t lo, int64_t hi) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) at(x, y) = static_cast<T>(rng.Range(lo, hi));
    }
    void FillValue(T v) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) at(x, y) = v;
    }
    // Samples row by row, for comparisons.
    std::vector<T> Samples() const {
        std::vector<T> out;
        out.reserve(static_cast<size_t>(width_) * height_);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) out.push_back(at(x, y));
        return out;
    }
    // True when no byte outside the block's samples was written.
    bool GuardsIntact() const {
        std::vector<bool> inside(static_cast<size_t>(mem_.end() - mem_.begin()), false);
        for (int y = 0; y < height_; ++y) {
            const uint8_t* row = reinterpret_cast<const uint8_t*>(Row(base_, pitch_, y));
            for (size_t b = 0; b < width_ * sizeof(T); ++b) inside[static_cast<size_t>(row + b - mem_.begin())] = true;
        }
        for (const uint8_t* p = mem_.begin(); p < mem_.end(); ++p)
            if (!inside[static_cast<size_t>(p - mem_.begin())] && *p != kGuardByte) return false;
        return true;
    }

private:
    size_t Span() const {
        const size_t rowBytes = static_cast<size_t>(width_) * sizeof(T);
        const size_t step = static_cast<size_t>(pitch_ < 0 ? -static_cast<int64_t>(pitch_) : pitch_);
        return step * static_cast<size_t>(height_ - 1) + rowBytes;
    }

    int width_, height_;
    int32_t pitch_;
    GuardedMemory mem_;
    T* base_ = nullptr;
};

// The layouts every block kernel is tested with: both guard-page sides, both
// pitch signs, aligned and unaligned.
struct Layout {
    Edge edge;
    int pitchSign;   // +1 or -1
    int misalign;    // bytes
    int extraPitch;  // bytes beyond the row width
};

inline const std::vector<Layout>& StandardLayouts() {
    static const std::vector<Layout> layouts = {
        {Edge::High, +1, 0, 0},  {Edge::Low, +1, 0, 16}, {Edge::High, -1, 0, 16},
        {Edge::Low, -1, 0, 0},   {Edge::High, +1, 3, 5}, {Edge::Low, -1, 1, 7},
    };
    return layouts;
}

template <class T>
inline int32_t LayoutPitch(const Layout& l, int width) {
    return l.pitchSign * static_cast<int32_t>(width * sizeof(T) + l.extraPitch);
}

}  // namespace zvopix::test
