// Reference models of the squared-difference, sums-of-differences and
// block-statistics kernels: plain loops written straight from the arithmetic.
// Each takes the kernel's arguments in the kernel's order; sizes and positions
// are arguments.
#pragma once

#include <stdint.h>

#include <string>

#include "tests/support/plane.h"
#include "tests/support/rng.h"

namespace zvopix::test {

// The prediction at (x, y) of an 8-bit reference at the position given by bits
// 2-3 of a HalfSampleCode, halves rounded up.
int32_t RefHalfSamplePrediction(const uint8_t* ref, int32_t pitch, int32_t x, int32_t y, int32_t code);

void RefSqrDiff16x16(const uint8_t* src, int32_t srcPitch, const uint8_t* ref, int32_t refPitch, int32_t code,
                     int32_t* sqrDiff);
void RefSqrDiff16x16B(const uint8_t* src, int32_t srcPitch, const uint8_t* ref1, int32_t ref1Pitch, int32_t code1,
                      const uint8_t* ref2, int32_t ref2Pitch, int32_t code2, int32_t* sqrDiff);
void RefSubSad8x8(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2, int32_t src2Pitch, int16_t* dst,
                  int32_t dstPitch, int32_t* sad);

// size 16 or 8; diff may be null.
void RefSumsDiff_8u16s(int32_t size, const uint8_t* src, int32_t srcPitch, const uint8_t* pred, int32_t predPitch,
                       int16_t* sums, int16_t* diff);
void RefSumsDiff_16u32s(int32_t size, const uint16_t* src, int32_t srcPitch, const uint16_t* pred,
                        int32_t predPitch, int32_t* sums, int16_t* diff);

void RefVarSum8x8_8u(const uint8_t* src, int32_t pitch, int32_t* var, int32_t* sum);
void RefVarSum8x8_16s(const int16_t* src, int32_t pitch, int32_t* var, int32_t* sum);
void RefVariance16x16(const uint8_t* src, int32_t pitch, int32_t* var);
// height 16 or 8.
void RefVarMeanDiff(int32_t height, int32_t code, const uint8_t* src, int32_t srcPitch, const uint8_t* ref,
                    int32_t refPitch, const int32_t* srcSum, int32_t* var, int32_t* mean);
// size 16 or 8.
void RefMeanAbsDev(int32_t size, const uint8_t* src, int32_t pitch, int32_t* dst);

// ---- fixtures shared by the tests of these kernels ----

// A plane of the layout; planes of 16-bit samples keep offsets and pitches even.
template <class T>
inline Layout SampleLayout(const Layout& l) {
    return sizeof(T) == 1 ? l : Layout{l.edge, l.pitchSign, 2 * l.misalign, 2 * l.extraPitch};
}
template <class T>
inline Plane<T> MakePlane(const Layout& layout, int width, int height) {
    const Layout l = SampleLayout<T>(layout);
    return Plane<T>(width, height, LayoutPitch<T>(l, width), l.edge, l.misalign);
}

// Sample patterns: random over lo..hi, all hi, all lo, random lo or hi.
inline constexpr int kSamplePatterns = 4;
template <class T>
inline void FillPattern(Plane<T>& plane, Rng& rng, int pattern, int64_t lo, int64_t hi) {
    switch (pattern) {
        case 0: plane.Fill(rng, lo, hi); break;
        case 1: plane.FillValue(static_cast<T>(hi)); break;
        case 2: plane.FillValue(static_cast<T>(lo)); break;
        default:
            for (int y = 0; y < plane.height(); ++y)
                for (int x = 0; x < plane.width(); ++x) plane.at(x, y) = static_cast<T>(rng.Bit() ? hi : lo);
    }
}

// The pattern of a second operand that meets each extreme with the other one.
inline int OppositePattern(int pattern) { return pattern == 1 ? 2 : pattern == 2 ? 1 : pattern; }

// Runs f(layout, pattern, description) over the standard layouts and sample patterns.
template <class F>
inline void ForEachLayoutAndPattern(F&& f) {
    for (const Layout& l : StandardLayouts())
        for (int pattern = 0; pattern < kSamplePatterns; ++pattern)
            f(l, pattern,
              "pitch sign " + std::to_string(l.pitchSign) + " misalign " + std::to_string(l.misalign) +
                  " pattern " + std::to_string(pattern));
}

}  // namespace zvopix::test
