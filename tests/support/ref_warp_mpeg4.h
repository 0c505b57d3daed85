// Plain scalar models of the global motion vector (from the mapping's
// coefficients) and of the sprite brightness change.
#pragma once

#include <stdint.h>

namespace zvopix::test {

struct AffineMapping {
    int32_t x0, y0, dFdx, dFdy, dGdx, dGdy, shift, accuracy, quarter, mvMin, mvMax;
};

// The vector of the 2- or 3-point mapping for the macroblock at (xOffset, yOffset).
void RefGlobalMV(const AffineMapping& m, int32_t xOffset, int32_t yOffset, int16_t* vx, int16_t* vy);

void RefSpriteBrightness(uint8_t* p, int32_t pitch, int32_t width, int32_t height, int32_t change);

}  // namespace zvopix::test
