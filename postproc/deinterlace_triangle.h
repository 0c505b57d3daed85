// Triangle-filter deinterlacing kernels: a vertical three-tap low-pass
// ((above + below) * s + centre * c) >> 8 over every row of a region, with the
// picture's border rows copied. One template over the strip layout; the layouts
// differ only in which rows they copy, filter or leave to the next strip:
//   top:    copy 0, filter 1 .. h-2            (row h-1 left to the next strip)
//   middle: filter -1 .. h-2                   (row -1 is the previous strip's last)
//   bottom: filter -1 .. h-2, copy h-1
//   whole:  copy 0, filter 1 .. h-2, copy h-1
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "zvopix/postproc.h"

namespace zvopix {

enum class StripLayout : int32_t { Top = StripTop, Middle = StripMiddle, Bottom = StripBottom, Whole = 0 };

// (src, srcPitch, dst, dstPitch, w, h, c): pitches in bytes, h >= 3, w >= 1, the
// centre weight c already limited to 256.
using TriangleFilterKernel = StatusCode (*)(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                                            int32_t w, int32_t h, uint32_t c);

template <StripLayout L>
StatusCode TriangleFilterRows(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t w,
                              int32_t h, uint32_t c);

extern template StatusCode TriangleFilterRows<StripLayout::Top>(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t,
                                                                int32_t, uint32_t);
extern template StatusCode TriangleFilterRows<StripLayout::Middle>(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t,
                                                                   int32_t, uint32_t);
extern template StatusCode TriangleFilterRows<StripLayout::Bottom>(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t,
                                                                   int32_t, uint32_t);
extern template StatusCode TriangleFilterRows<StripLayout::Whole>(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t,
                                                                  int32_t, uint32_t);

inline constexpr TriangleFilterKernel TriangleFilterRowsTop_8u = &TriangleFilterRows<StripLayout::Top>;
inline constexpr TriangleFilterKernel TriangleFilterRowsMiddle_8u = &TriangleFilterRows<StripLayout::Middle>;
inline constexpr TriangleFilterKernel TriangleFilterRowsBottom_8u = &TriangleFilterRows<StripLayout::Bottom>;
inline constexpr TriangleFilterKernel TriangleFilterRowsWhole_8u = &TriangleFilterRows<StripLayout::Whole>;

// The kernels by slot: whole picture, top, middle, bottom strip.
inline constexpr TriangleFilterKernel TriangleFilterKernels[4] = {
    TriangleFilterRowsWhole_8u, TriangleFilterRowsTop_8u, TriangleFilterRowsMiddle_8u, TriangleFilterRowsBottom_8u};

// Slot of a layout argument: any value but the three strip codes is the whole picture.
ZVOPIX_INLINE int TriangleFilterSlot(int32_t layout) {
    return layout == StripTop ? 1 : layout == StripMiddle ? 2 : layout == StripBottom ? 3 : 0;
}

}  // namespace zvopix
