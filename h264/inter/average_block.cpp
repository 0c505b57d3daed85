// The two exports of the default bidirectional prediction of 8-bit blocks.
#include "h264/inter/average_block.h"

#include "zvopix/h264_inter.h"

namespace zvopix {

// Handles the sizes no fixed kernel serves. A width of 14, for example, takes one step of 8, one
// step of 4 and two single samples, so nothing outside the block is read or written.
void AverageBlockGeneric_8u(const AverageBlockArgs* args) {
    const int32_t width = args->width;
    for (int32_t y = 0; y < args->height; ++y) {
        const uint8_t* a = Row(args->src1, args->src1Pitch, y);
        const uint8_t* b = Row(args->src2, args->src2Pitch, y);
        uint8_t* d = Row(args->dst, args->dstPitch, y);
        int32_t x = 0;
        for (; x + 8 <= width; x += 8) averaging::AverageRow<8>(a + x, b + x, d + x);
        // Fewer than 8 samples remain here, so one step of 4 is enough and no loop is needed.
        if (x + 4 <= width) {
            averaging::AverageRow<4>(a + x, b + x, d + x);
            x += 4;
        }
        // The operands widen to int, so 255 + 255 + 1 = 511 shifts down to 255 without wrapping.
        for (; x < width; ++x) d[x] = static_cast<uint8_t>((a[x] + b[x] + 1) >> 1);
    }
}

namespace {

// Sizes 2..16, compared unsigned so that negative values fail too.
ZVOPIX_INLINE bool AverageSizeAccepted(int32_t n) { return static_cast<uint32_t>(n) - 2u <= 14u; }

}  // namespace
}  // namespace zvopix

using namespace zvopix;

// One pitch serves both sources and the destination.
ZVOPIX_EXPORT StatusCode zvoiInterpolateBlock_H264_8u_P2P1R(const uint8_t* src1, const uint8_t* src2, uint8_t* dst,
                                                            int32_t width, int32_t height, int32_t pitch) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    // The size check has to precede the kernel lookup. 16 x 16 gives 4 * 5 + 4 = 24, the last
    // table slot, and a larger power of two would index past the end.
    if (!AverageSizeAccepted(width) || !AverageSizeAccepted(height)) return StatusBadSize;
    const AverageBlockArgs args{src1, src2, dst, width, height, pitch, pitch, pitch};
    AverageKernelFor(width, height)(&args);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiInterpolateBlock_H264_8u_P3P1R(const uint8_t* src1, const uint8_t* src2, uint8_t* dst,
                                                            int32_t width, int32_t height, int32_t src1Pitch,
                                                            int32_t src2Pitch, int32_t dstPitch) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    if (!AverageSizeAccepted(width) || !AverageSizeAccepted(height)) return StatusBadSize;
    const AverageBlockArgs args{src1, src2, dst, width, height, src1Pitch, src2Pitch, dstPitch};
    AverageKernelFor(width, height)(&args);
    return StatusOk;
}
