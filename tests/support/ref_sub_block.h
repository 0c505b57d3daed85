// Reference models of block subtraction (plain loops straight from the
// arithmetic), and access to planes of 16-bit values at any byte alignment.
#pragma once

#include <stdint.h>

#include <vector>

#include "core/base.h"
#include "tests/support/plane.h"
#include "tests/support/rng.h"

namespace zvopix::test {

// dst = src1 - src2 (exact for 8-bit samples, modulo 2^16 for 16-bit samples).
// The 16-bit operands need no alignment, so odd pitches work.
void RefSub_8u16s(int width, int height, const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                  int32_t src2Pitch, int16_t* dst, int32_t dstPitch);
void RefSub_16u16s(int width, int height, const uint16_t* src1, int32_t src1Pitch, const uint16_t* src2,
                   int32_t src2Pitch, int16_t* dst, int32_t dstPitch);

// Element access for planes of 16-bit values whose pointer or pitch may be odd.
template <class T>
T ValueAt(const Plane<T>& p, int x, int y) {
    return LoadUnaligned<T>(Row(p.base(), p.pitch(), y) + x);
}

template <class T>
std::vector<T> Values(const Plane<T>& p) {
    std::vector<T> out;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) out.push_back(ValueAt(p, x, y));
    return out;
}

template <class T>
void FillRandom(Plane<T>& p, Rng& rng, int64_t lo, int64_t hi) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            StoreUnaligned(Row(p.base(), p.pitch(), y) + x, static_cast<T>(rng.Range(lo, hi)));
}

}  // namespace zvopix::test
