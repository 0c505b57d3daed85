// Plain models of the colour conversions, one sample at a time.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// Packed (Cb Y Cr Y) or planar (Cb, Y, Cr planes) 4:2:2 to 4:2:0 with rotation.
struct Source422 {
    bool packed;
    const uint8_t* plane[3];  // packed: plane[0]; planar: Cb, Y, Cr
    int32_t pitch[3];
};
void RefConvert422To420(const Source422& src, int w, int h, uint8_t* const dst[3], const int32_t dstPitch[3],
                        int rotation);

void RefResizeCCRotate(const uint8_t* src, int32_t srcPitch, int w, int h, uint16_t* dst, int32_t dstPitch, int zoom,
                       int interpolation, int format, int rotation);

}  // namespace zvopix::test
