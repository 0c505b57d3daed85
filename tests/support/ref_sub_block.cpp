/*
 * Subtracts one sample block from another element by element, storing signed 16-bit differences
 * through unaligned writes so that destination rows may start at odd addresses.
 */
#include "tests/support/ref_sub_block.h"

#include "core/base.h"

namespace zvopix::test {

void RefSub_8u16s(int width, int height, const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                  int32_t src2Pitch, int16_t* dst, int32_t dstPitch) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            StoreUnaligned(Row(dst, dstPitch, y) + x,
                           static_cast<int16_t>(Row(src1, src1Pitch, y)[x] - Row(src2, src2Pitch, y)[x]));
}

void RefSub_16u16s(int width, int height, const uint16_t* src1, int32_t src1Pitch, const uint16_t* src2,
                   int32_t src2Pitch, int16_t* dst, int32_t dstPitch) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t a = LoadUnaligned<uint16_t>(Row(src1, src1Pitch, y) + x);
            const uint32_t b = LoadUnaligned<uint16_t>(Row(src2, src2Pitch, y) + x);
            // The difference wraps before it is read as signed: 1 - 65535 gives 2, and 40000 - 0
            // gives -25536.
            StoreUnaligned(Row(dst, dstPitch, y) + x, static_cast<int16_t>(static_cast<uint16_t>(a - b)));
        }
    }
}

}  // namespace zvopix::test
