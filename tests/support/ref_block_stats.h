// Reference models of the squared-difference, sums-of-differences and
// block-statistics kernels: plain loops written straight from the arithmetic.
// Each takes the kernel's arguments in the kernel's order; sizes and positions
// are arguments. Half-sample predictions are those of RefHalfSamplePrediction
// with halves rounded up.
#pragma once

#include <stdint.h>

#include <string>

#include "core/base.h"
#include "tests/support/plane.h"
#include "tests/support/ref_get_diff.h"
#include "tests/support/rng.h"

namespace zvopix::test {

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

// A plane of the layout. Planes of 16-bit samples keep the layout's byte
// offsets, odd ones included; `evenPitch` rounds the pitch up to an even count.
template <class T>
inline Plane<T> MakePlane(const Layout& l, int width, int height, bool evenPitch = false) {
    const int extra = evenPitch ? (l.extraPitch + 1) & ~1 : l.extraPitch;
    return Plane<T>(width, height, l.pitchSign * static_cast<int32_t>(width * sizeof(T) + extra), l.edge,
                    l.misalign);
}

// Sample patterns: random over lo..hi, all hi, all lo, random lo or hi.
inline constexpr int kSamplePatterns = 4;
template <class T>
inline void FillPattern(Plane<T>& plane, Rng& rng, int pattern, int64_t lo, int64_t hi) {
    for (int y = 0; y < plane.height(); ++y)
        for (int x = 0; x < plane.width(); ++x) {
            const int64_t v = pattern == 0 ? rng.Range(lo, hi) : pattern == 1 ? hi : pattern == 2 ? lo
                                                                                     : (rng.Bit() ? hi : lo);
            StoreUnaligned(Row(plane.base(), plane.pitch(), y) + x, static_cast<T>(v));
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
