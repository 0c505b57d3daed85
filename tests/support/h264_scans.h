// The H.264 4x4 scans as the CAVLC decoders and the quantisers take them.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// Frame zigzag: entry i is the raster index of scan position i.
inline constexpr int32_t kZigzag4x4ScanToRaster[16] = {0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15};

}  // namespace zvopix::test
