// Plain scalar model of the MPEG-4 quarter-sample block copies, written
// straight from the line filter and its two stages.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// The w x h prediction at QuarterSampleCode position (bits 0-3) with rounding
// (bit 0), read from the (w + 1) x (h + 1) reference area at src.
void RefCopyQP(int w, int h, int32_t position, int32_t rounding, const uint8_t* src, int32_t srcPitch,
               uint8_t* dst, int32_t dstPitch);

}  // namespace zvopix::test
