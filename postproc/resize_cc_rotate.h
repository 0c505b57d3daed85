// Reduction of packed 4:2:2 (Cb Y Cr Y) by 2, 4 or 8 to 16-bit RGB with
// rotation: one kernel template over the zoom factor.
//
// Output pixel (oy, ox) stands for the source block of rows z*oy .. z*oy+z-1 and
// pixels z*ox .. z*ox+z-1; the two pixels of an output pair share one Cb and
// one Cr. Sampling takes the block's first pixel (and the pair's first group);
// averaging cascades A(a, b) = (a + b + 1) >> 1 in a fixed pairing order, which
// is part of the result. A single last column (odd W') has rules of its own.
// Each value is converted with the BT.601 studio-range matrix (coefficients
// scaled by 1024) and stored at its rotated place on the W' x H' grid.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

// (src, srcPitch, dst, dstPitch, w, h, interpolation, format, rotation): pitches
// in bytes; w and h at least the zoom; interpolation 1 or 2; format 0 for 5-6-5,
// else 5-5-5; rotation 0..3.
using ResizeCCRotateKernel = void (*)(const uint8_t* src, int32_t srcPitch, uint16_t* dst, int32_t dstPitch,
                                      int32_t w, int32_t h, int32_t interpolation, int32_t format, int32_t rotation);

template <int kZoom>
void ResizeCCRotate(const uint8_t* src, int32_t srcPitch, uint16_t* dst, int32_t dstPitch, int32_t w, int32_t h,
                    int32_t interpolation, int32_t format, int32_t rotation);

extern template void ResizeCCRotate<2>(const uint8_t*, int32_t, uint16_t*, int32_t, int32_t, int32_t, int32_t,
                                       int32_t, int32_t);
extern template void ResizeCCRotate<4>(const uint8_t*, int32_t, uint16_t*, int32_t, int32_t, int32_t, int32_t,
                                       int32_t, int32_t);
extern template void ResizeCCRotate<8>(const uint8_t*, int32_t, uint16_t*, int32_t, int32_t, int32_t, int32_t,
                                       int32_t, int32_t);

inline constexpr ResizeCCRotateKernel ResizeCCRotateZoom2_8u16u = &ResizeCCRotate<2>;
inline constexpr ResizeCCRotateKernel ResizeCCRotateZoom4_8u16u = &ResizeCCRotate<4>;
inline constexpr ResizeCCRotateKernel ResizeCCRotateZoom8_8u16u = &ResizeCCRotate<8>;

// The kernels by slot: zoom 2, 4, 8.
inline constexpr ResizeCCRotateKernel ResizeCCRotateKernels[3] = {ResizeCCRotateZoom2_8u16u, ResizeCCRotateZoom4_8u16u,
                                                                  ResizeCCRotateZoom8_8u16u};

// Slot of a zoom factor of 2, 4 or 8.
ZVOPIX_INLINE int ResizeCCRotateSlot(int32_t zoom) { return zoom >> 2; }

}  // namespace zvopix
