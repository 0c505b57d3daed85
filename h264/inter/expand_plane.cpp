// Reference plane expansion, frame and field modes.
#include "h264/inter/expand_plane.h"

#include "core/simd.h"
#include "zvopix/h264_inter.h"

namespace zvopix {
namespace {

// n bytes of value v; runs of 16 and more as overlapping 16-byte stores.
ZVOPIX_INLINE void FillRun(uint8_t* p, uint8_t v, size_t n) {
    if (n < 16) {
        memset(p, v, n);
        return;
    }
    const __m128i fill = _mm_set1_epi8(static_cast<char>(v));
    size_t i = 0;
    for (; i + 16 <= n; i += 16) simd::Store16(p + i, fill);
    // The last store ends exactly at p + n and rewrites bytes already filled; for n = 20 the
    // stores start at 0 and 4.
    if (i < n) simd::Store16(p + n - 16, fill);
}

}  // namespace

StatusCode ExpandPlane_8u(uint8_t* plane, int32_t width, int32_t height, int32_t pitch, int32_t margin, int32_t mode) {
    const ExpandRows rows = ExpandRowsFor(height, margin, mode);
    const ptrdiff_t rowStep = static_cast<ptrdiff_t>(pitch) * rows.step;
    const size_t w = static_cast<size_t>(width), n = static_cast<size_t>(margin);
    const uint8_t* last = Row(plane, pitch, rows.last);
    uint8_t* r = Row(plane, pitch, rows.last);
    // Only the w frame samples are copied here; the side loop below also visits these new rows and
    // fills their margins. With height 4, margin 3 and mode 1, row 2 goes to rows 4 and 6, and the
    // sides then cover rows 0, 2, 4 and 6.
    for (int32_t k = 0; k < rows.below; ++k) {
        r += rowStep;
        memcpy(r, last, w);
    }
    r = Row(plane, pitch, rows.first);
    for (int32_t k = 0; k < rows.sides; ++k, r += rowStep) {
        FillRun(r - n, r[0], n);
        FillRun(r + w, r[w - 1], n);
    }
    // Must follow the side loop: the copied run starts in the left margin and spans w + 2 * n
    // bytes, so the upper corners come from the finished first row.
    const uint8_t* first = Row(plane, pitch, rows.first) - n;
    uint8_t* above = Row(plane, pitch, rows.first) - n;
    for (int32_t k = 0; k < rows.above; ++k) {
        above -= rowStep;
        memcpy(above, first, w + 2 * n);
    }
    return StatusOk;
}

}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiExpandPlane_H264_8u_C1R(uint8_t* plane, int32_t width, int32_t height, int32_t pitch,
                                                     int32_t margin, int32_t mode) {
    if (!plane) return StatusNullPointer;
    if ((height & 1) != 0 || height < 2) return StatusBadSize;
    if (width < 1) return StatusBadSize;
    if (margin < 0) return StatusBadSize;
    // Returns before the mode check, so a zero margin gives StatusOk for any mode.
    if (margin == 0) return StatusOk;
    // The unsigned cast makes a negative mode large, so one comparison rejects both ends.
    if (static_cast<uint32_t>(mode) > 2u) return StatusBadArgument;
    return ExpandPlane_8u(plane, width, height, pitch, margin, mode);
}
