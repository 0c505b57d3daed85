// Stack cases of the deinterlacing and colour-conversion exports (see
// tests/support/stack_caller.h).
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackPool;
constexpr int32_t kP = StackPool::kPitch;

}  // namespace

ZVOPIX_STACK_CASE(zvoiDeinterlaceEdgeDetect_8u_C1R) {
    // The destination plane follows field, pool.u8[2] for 0 and pool.u8[3] for 1, while the two
    // copyBorder runs of a field share one plane.
    for (int32_t field : {0, 1})
        for (int32_t copyBorder : {0, 1})
            call(zvoiDeinterlaceEdgeDetect_8u_C1R, pool.u8[0] + 4 * kP, kP, pool.u8[2 + field] + 4 * kP, kP,
                 RegionSize{16, 16}, field, copyBorder);
}
ZVOPIX_STACK_CASE(zvoiDeinterlaceFilterTriangle_8u_C1R) {
    // Besides being the last argument, layout is added to the destination as a byte offset, so the
    // values of the Strip constants also decide where the output starts.
    for (int32_t layout : {0, static_cast<int32_t>(StripTop), static_cast<int32_t>(StripMiddle), static_cast<int32_t>(StripBottom)})
        call(zvoiDeinterlaceFilterTriangle_8u_C1R, pool.u8[0] + 4 * kP, kP, pool.u8[2] + 4 * kP + layout, kP,
             RegionSize{16, 16}, 128u, layout);
}
ZVOPIX_STACK_CASE(zvoiDeinterlaceMedianThreshold_8u_C1R) {
    for (int32_t field : {0, 1})
        for (int32_t copyBorder : {0, 1})
            call(zvoiDeinterlaceMedianThreshold_8u_C1R, pool.u8[0] + 4 * kP, kP, pool.u8[2 + field] + 4 * kP, kP,
                 RegionSize{16, 16}, 12, field, copyBorder);
}
ZVOPIX_STACK_CASE(zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R) {
    // The second and third planes share pool.u8[3], 32 bytes apart. A 16x8 picture has 4:2:0
    // chroma of 8x4, or 4x8 when turned, so their rows do not meet.
    uint8_t* const dst[3] = {pool.u8[2], pool.u8[3], pool.u8[3] + 32};
    const int32_t dstPitch[3] = {kP, kP, kP};
    for (int32_t rotation = 0; rotation < 4; ++rotation)
        call(zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R, pool.u8[0] + 8 * rotation, kP, RegionSize{16, 8}, dst, dstPitch,
             rotation);
}
ZVOPIX_STACK_CASE(zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R) {
    const uint8_t* const src[3] = {pool.u8[1], pool.u8[0], pool.u8[1] + 32};
    const int32_t srcPitch[3] = {kP, kP, kP};
    uint8_t* const dst[3] = {pool.u8[2], pool.u8[3], pool.u8[3] + 32};
    const int32_t dstPitch[3] = {kP, kP, kP};
    for (int32_t rotation = 0; rotation < 4; ++rotation)
        call(zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R, src, srcPitch, RegionSize{16, 8}, dst, dstPitch, rotation);
}
ZVOPIX_STACK_CASE(zvoiResizeCCRotate_8u_C2R) {
    // The last argument is derived from both loops: zoom / 4 is 0, 1 or 2, so the calls pass 1 and
    // 2, then 2 and 3, then 3 and 4. The destination offset counts 16-bit elements, so zoom 8
    // starts 64 elements, or 128 bytes, into the row.
    for (int32_t zoom : {2, 4, 8})
        for (int32_t interpolation : {1, 2})
            call(zvoiResizeCCRotate_8u_C2R, pool.u8[0], kP, RegionSize{16, 8}, pool.u16[2] + 8 * zoom, kP, zoom,
                 interpolation, zoom == 4 ? 1 : 0, interpolation + zoom / 4);
}
