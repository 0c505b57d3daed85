// Plain scalar models of the VC-1 bicubic and bilinear interpolation, written
// straight from their formulas.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// The w x h bicubic prediction at (dx, dy) with rounding control rc: the
// vertical pass into unclipped intermediates first, floor shifts throughout.
void RefBicubic_VC1(int w, int h, int dx, int dy, int rc, const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                    int32_t dstPitch);

// The w x h bilinear prediction at (dx, dy) with rounding control rc, by the one formula.
void RefBilinear_VC1(int w, int h, int dx, int dy, int rc, const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                     int32_t dstPitch);

}  // namespace zvopix::test
