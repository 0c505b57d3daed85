/*
 * Measures vertical activity and counts edges in a 16x16 block, with one template per measure
 * behind thin wrappers for each sample type. Samples are widened to 64 bits before subtraction, so
 * no difference can overflow.
 */
#include "tests/support/ref_frame_field.h"

#include <stddef.h>

namespace zvopix::ref {
namespace {

template <class T>
T At(const T* src, int32_t pitch, int x, int y) {
    // The pitch counts bytes, not samples, so the row offset is applied to a byte pointer before
    // indexing.
    return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(src) + static_cast<ptrdiff_t>(pitch) * y)[x];
}

template <class T>
void FrameField(const T* src, int32_t pitch, int32_t* frame, int32_t* field) {
    int64_t fr = 0, fi = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) {
            const int64_t s = At(src, pitch, x, y);
            // Skipping rows 7-8 leaves 14 row pairs, the same number as the field sum, so both
            // cover 224 differences. Even at 65535 each, they total 14679840 and fit the 32-bit
            // results.
            if (y != 7) {
                const int64_t d = s - At(src, pitch, x, y + 1);
                fr += d < 0 ? -d : d;
            }
            if (y < 14) {
                const int64_t d = s - At(src, pitch, x, y + 2);
                fi += d < 0 ? -d : d;
            }
        }
    *frame = static_cast<int32_t>(fr);
    *field = static_cast<int32_t>(fi);
}

template <class T>
int32_t EdgeCount(const T* src, int32_t pitch, int64_t threshold) {
    int32_t n = 0;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            const int64_t s = At(src, pitch, x, y);
            const int64_t h = s - At(src, pitch, x + 1, y), v = s - At(src, pitch, x, y + 1);
            // A position counts once even if both neighbours differ, and a difference equal to the
            // threshold does not count.
            if ((h < 0 ? -h : h) > threshold || (v < 0 ? -v : v) > threshold) ++n;
        }
    return n;
}

}  // namespace

void FrameFieldSad_8u(const uint8_t* src, int32_t pitch, int32_t* frame, int32_t* field) {
    FrameField(src, pitch, frame, field);
}
void FrameFieldSad_16s(const int16_t* src, int32_t pitch, int32_t* frame, int32_t* field) {
    FrameField(src, pitch, frame, field);
}
int32_t EdgeCount_8u(const uint8_t* src, int32_t pitch, int64_t threshold) { return EdgeCount(src, pitch, threshold); }
int32_t EdgeCount_16u(const uint16_t* src, int32_t pitch, int64_t threshold) { return EdgeCount(src, pitch, threshold); }

}  // namespace zvopix::ref
