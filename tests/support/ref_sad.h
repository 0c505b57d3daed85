// Reference models of the block-matching metrics, straight from the arithmetic:
// the half-sample prediction of each position, then the sum over the block.
#pragma once

#include <stdint.h>

#include "core/half_sample.h"

namespace zvopix::test {

// Sum of |c - p| or of (c - p)^2 over a width x height block, p the reference at
// `position` with halves rounded up; pitches in bytes.
int32_t RefHalfSampleSad_8u(const uint8_t* cur, int32_t curPitch, const uint8_t* ref, int32_t refPitch,
                            int width, int height, HalfSample position);
int32_t RefHalfSampleSad_16u(const uint16_t* cur, int32_t curPitch, const uint16_t* ref, int32_t refPitch,
                             int width, int height, HalfSample position);
int32_t RefHalfSampleSsd_8u(const uint8_t* cur, int32_t curPitch, const uint8_t* ref, int32_t refPitch,
                            int width, int height, HalfSample position);

// The SADs of the sub x sub blocks (sub 4 or 8) of a 16x16 block at the
// full-sample position, in raster order of the sub-blocks.
void RefSubBlockSads_8u16u(const uint8_t* cur, int32_t curPitch, const uint8_t* ref, int32_t refPitch, int sub,
                           uint16_t* out);
void RefSubBlockSads_16u32u(const uint16_t* cur, int32_t curPitch, const uint16_t* ref, int32_t refPitch, int sub,
                            uint32_t* out);

}  // namespace zvopix::test

#include "tests/support/plane.h"

namespace zvopix::test {

// A standard layout for samples of type T: misalignment and pitch padding in
// whole samples, so that 16-bit operands stay 2-byte aligned but not 16-byte.
template <class T>
inline Layout SampleLayout(const Layout& l) {
    return {l.edge, l.pitchSign, l.misalign * static_cast<int>(sizeof(T)), l.extraPitch * static_cast<int>(sizeof(T))};
}

// A plane of width x height samples in the given layout.
template <class T>
inline Plane<T> MakePlane(int width, int height, const Layout& l) {
    const Layout s = SampleLayout<T>(l);
    return Plane<T>(width, height, LayoutPitch<T>(s, width), s.edge, s.misalign);
}

// A mapped page that faults on any access: operands that must not be read.
class InaccessiblePage {
public:
    InaccessiblePage() {
        size_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        data_ = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (data_ == MAP_FAILED) std::abort();
    }
    ~InaccessiblePage() { munmap(data_, size_); }
    InaccessiblePage(const InaccessiblePage&) = delete;
    InaccessiblePage& operator=(const InaccessiblePage&) = delete;
    const void* data() const { return data_; }

private:
    void* data_ = nullptr;
    size_t size_ = 0;
};

// Samples drawn from the extremes of the range and their neighbours, where
// rounding and wide sums go wrong first.
template <class T>
inline void FillExtremes(Plane<T>& p, Rng& rng, int64_t maxValue) {
    const int64_t values[] = {0, 1, maxValue - 1, maxValue};
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) p.at(x, y) = static_cast<T>(values[rng.Range(0, 3)]);
}

}  // namespace zvopix::test
