// The H.264 4x4 scans as the CAVLC decoders and the quantisers take them.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// Frame zigzag, scan to raster: entry i is the raster index of scan position i
// (the CAVLC decoders' scan order).
inline constexpr int32_t kZigzag4x4ScanToRaster[16] = {0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15};

// The same scan, raster to scan: entry r is the scan position of raster index r
// (the forward quantisers' scan matrix).
struct Zigzag4x4RasterToScan {
    int16_t v[16];
};
constexpr Zigzag4x4RasterToScan InvertZigzag4x4() {
    Zigzag4x4RasterToScan t{};
    for (int i = 0; i < 16; ++i) t.v[kZigzag4x4ScanToRaster[i]] = static_cast<int16_t>(i);
    return t;
}
inline constexpr Zigzag4x4RasterToScan kZigzag4x4RasterToScanTable = InvertZigzag4x4();
inline constexpr const int16_t* kZigzag4x4RasterToScan = kZigzag4x4RasterToScanTable.v;

}  // namespace zvopix::test
