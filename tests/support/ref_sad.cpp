/*
 * Computes block-matching costs between a current and a reference block, as sums of absolute or
 * squared differences. The public functions fix the sample type and the kind of sum; a switch then
 * turns the run-time half-sample position into a template argument, and one double loop compares
 * each current sample with its predicted reference sample. The sub-block variant runs that loop at
 * the full-sample position over each tile of a 16x16 block.
 */
#include "tests/support/ref_sad.h"

#include "core/base.h"

namespace zvopix::test {
namespace {

template <class T>
int32_t At(const T* p, int32_t pitch, int x, int y) {
    return Row(p, pitch, y)[x];
}

// Every sum here stays far inside 32 bits (at most 256 x 65535). The position is
// fixed per instantiation, so each block loop is plain.
template <HalfSample P, class T>
int32_t Predict(const T* ref, int32_t pitch, int x, int y) {
    // Only the neighbours a position needs are read: Horizontal touches one column beyond the
    // block, Vertical one row, and the last case both. Halves round up, so 10 and 11 average to
    // (10 + 11 + 1) >> 1 = 11.
    if constexpr (P == HalfSample::Full) return At(ref, pitch, x, y);
    if constexpr (P == HalfSample::Vertical) return (At(ref, pitch, x, y) + At(ref, pitch, x, y + 1) + 1) >> 1;
    if constexpr (P == HalfSample::Horizontal) return (At(ref, pitch, x, y) + At(ref, pitch, x + 1, y) + 1) >> 1;
    return (At(ref, pitch, x, y) + At(ref, pitch, x + 1, y) + At(ref, pitch, x, y + 1) + At(ref, pitch, x + 1, y + 1) +
            2) >> 2;
}

// Squared is used with 8-bit samples only, where 256 * 255 * 255 = 16646400 fits. A single 16-bit
// difference of 65535 would overflow int32_t when squared.
template <HalfSample P, bool Squared, class T>
int32_t BlockMetric(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch, int width, int height) {
    int32_t sum = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int32_t d = At(cur, curPitch, x, y) - Predict<P>(ref, refPitch, x, y);
            sum += Squared ? d * d : (d < 0 ? -d : d);
        }
    }
    return sum;
}

template <bool Squared, class T>
int32_t Metric(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch, int width, int height,
               HalfSample position) {
    switch (position) {
        case HalfSample::Full:
            return static_cast<int32_t>(BlockMetric<HalfSample::Full, Squared>(cur, curPitch, ref, refPitch, width, height));
        case HalfSample::Vertical:
            return static_cast<int32_t>(BlockMetric<HalfSample::Vertical, Squared>(cur, curPitch, ref, refPitch, width, height));
        case HalfSample::Horizontal:
            return static_cast<int32_t>(BlockMetric<HalfSample::Horizontal, Squared>(cur, curPitch, ref, refPitch, width, height));
        // Both leaves the switch for the final return, so a value outside the enumeration also
        // gets a result.
        case HalfSample::Both:
            break;
    }
    return static_cast<int32_t>(BlockMetric<HalfSample::Both, Squared>(cur, curPitch, ref, refPitch, width, height));
}

// sub must divide 16; out receives (16 / sub) squared entries, 16 for sub 4 and 4 for sub 8. E
// must hold a whole tile's sum: at sub 8 that is up to 64 * 255 = 16320 for 8-bit samples, but 64
// * 65535 = 4194240 for 16-bit ones, hence the wider output there.
template <class T, class E>
void SubBlockSads(const T* cur, int32_t curPitch, const T* ref, int32_t refPitch, int sub, E* out) {
    const int across = 16 / sub;
    for (int by = 0; by < across; ++by) {
        for (int bx = 0; bx < across; ++bx) {
            const T* c = Row(cur, curPitch, by * sub) + bx * sub;
            const T* r = Row(ref, refPitch, by * sub) + bx * sub;
            // With sub 8, the tile at bx = 1, by = 1 starts at sample (8, 8) and goes to out[3].
            out[by * across + bx] =
                static_cast<E>(BlockMetric<HalfSample::Full, false>(c, curPitch, r, refPitch, sub, sub));
        }
    }
}

}  // namespace

int32_t RefHalfSampleSad_8u(const uint8_t* cur, int32_t curPitch, const uint8_t* ref, int32_t refPitch, int width,
                            int height, HalfSample position) {
    return Metric<false>(cur, curPitch, ref, refPitch, width, height, position);
}

int32_t RefHalfSampleSad_16u(const uint16_t* cur, int32_t curPitch, const uint16_t* ref, int32_t refPitch,
                             int width, int height, HalfSample position) {
    return Metric<false>(cur, curPitch, ref, refPitch, width, height, position);
}

int32_t RefHalfSampleSsd_8u(const uint8_t* cur, int32_t curPitch, const uint8_t* ref, int32_t refPitch, int width,
                            int height, HalfSample position) {
    return Metric<true>(cur, curPitch, ref, refPitch, width, height, position);
}

void RefSubBlockSads_8u16u(const uint8_t* cur, int32_t curPitch, const uint8_t* ref, int32_t refPitch, int sub,
                           uint16_t* out) {
    SubBlockSads(cur, curPitch, ref, refPitch, sub, out);
}

void RefSubBlockSads_16u32u(const uint16_t* cur, int32_t curPitch, const uint16_t* ref, int32_t refPitch, int sub,
                            uint32_t* out) {
    SubBlockSads(cur, curPitch, ref, refPitch, sub, out);
}

}  // namespace zvopix::test
