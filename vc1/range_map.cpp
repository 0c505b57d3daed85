// The VC-1 range-mapping export: the pointer checks, rangeMap before the size,
// then the region row by row from the top; in place gives the same result.
#include "vc1/range_map.h"

#include "zvopix/vc1.h"

namespace zvopix::vc1 {
namespace {

// The region row by row from the top, rangeMap in 0..7, the size at least 1x1.
StatusCode RangeMap(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, RegionSize size,
                    int32_t rangeMap) {
    const __m128i factor = _mm_set1_epi16(static_cast<int16_t>(rangeMap + 9));
    for (int32_t y = 0; y < size.height; ++y)
        RangeMapRow(Row(src, srcPitch, y), Row(dst, dstPitch, y), size.width, factor);
    return StatusOk;
}

}  // namespace
}  // namespace zvopix::vc1

ZVOPIX_EXPORT StatusCode zvoiRangeMapping_VC1_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                     int32_t dstPitch, RegionSize size, int32_t rangeMap) {
    if (!src || !dst) return StatusNullPointer;
    if (rangeMap < 0 || rangeMap > 7) return StatusOutOfRange;
    if (size.height < 1 || size.width < 1) return StatusOk;
    return zvopix::vc1::RangeMap(src, srcPitch, dst, dstPitch, size, rangeMap);
}
