// Plain scalar models of the global motion vector (from the mapping's
// coefficients) and of the sprite brightness change.
#pragma once

#include <stdint.h>

#include "mpeg4/mpeg4_warp_record.h"

namespace zvopix::test {

struct AffineMapping {
    int32_t x0, y0, dFdx, dFdy, dGdx, dGdy, shift, accuracy, quarter, mvMin, mvMax;
};

// The vector of the 2- or 3-point mapping for the macroblock at (xOffset, yOffset).
void RefGlobalMV(const AffineMapping& m, int32_t xOffset, int32_t yOffset, int16_t* vx, int16_t* vy);

// The luma and chroma warps of dstRect from the record, sample by sample (no
// block copies): src planes at the (chroma) sprite rectangle's top-left sample.
void RefWarpLuma(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, const PlaneRect& rect,
                 const SpriteWarpRecord& r);
void RefWarpChroma(const uint8_t* srcCb, int32_t srcCbPitch, const uint8_t* srcCr, int32_t srcCrPitch,
                   uint8_t* dstCb, int32_t dstCbPitch, uint8_t* dstCr, int32_t dstCrPitch, const PlaneRect& rect,
                   const SpriteWarpRecord& r);

void RefSpriteBrightness(uint8_t* p, int32_t pitch, int32_t width, int32_t height, int32_t change);

}  // namespace zvopix::test
