// The warp record tests' buffer and Init call with every argument at hand.
#pragma once

#include <stdint.h>

#include "zvopix.h"

namespace zvopix::test {

struct Buffer {
    alignas(16) uint8_t bytes[400];
    uint8_t* at(int offset) { return bytes + offset; }
};

struct Init {
    int32_t du[4] = {0, 0, 0, 0}, dv[4] = {0, 0, 0, 0};
    int32_t points = 2, spriteType = 0, accuracy = 3, rounding = 0, quarter = 0, fcode = 3;
    PlaneRect sprite{0, 0, 176, 144}, vop{0, 0, 176, 144};
    StatusCode Run(void* buffer) const {
        return zvoiWarpInit_MPEG4(buffer, du, dv, points, spriteType, accuracy, rounding, quarter, fcode, &sprite,
                                  &vop);
    }
};

}  // namespace zvopix::test
