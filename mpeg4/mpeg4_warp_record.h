// The sprite warp record: built once per VOP from 0 to 4 warping points and
// read by the sprite and global motion compensation functions. It lives at the
// first 16-byte boundary of the caller's buffer.
#pragma once

#include <stdint.h>

#include "core/base.h"

namespace zvopix {

inline constexpr int32_t kWarpRecordBufferSize = 384;
inline constexpr uint32_t kWarpRecordTag = 0x434D4151;  // "QAMC"

struct SpriteWarpRecord {
    // dFdy x4, dGdy x4, 4 dFdx x4, 4 dGdx x4, (0, 1, 2, 3) dFdx, (0, 1, 2, 3) dGdx.
    int32_t groupSteps[24];
    int32_t roundingFlag, quarterSample, numPoints, accuracy, spriteType;
    int32_t mvMin, mvMax;
    PlaneRect spriteRect, chromaRect;
    int32_t i0, j0;
    int32_t x0, y0, x1, y1, x2, y2;
    int32_t x1Virtual, y1Virtual, x2Virtual, y2Virtual;
    int32_t chromaX, chromaY;
    int32_t widthPow2, heightPow2, alpha, beta;
    int32_t bilinearOffset, scale;
    // a, b, c, d, e, f, g, h, D, DWH of the perspective mapping (4 points).
    alignas(8) double perspective[10];
    uint32_t tag;
    int32_t blockSumCorrection, roundingHalf;
    int32_t dFdy, dGdy, dFdx, dGdx;
    int32_t shift;
};
static_assert(sizeof(SpriteWarpRecord) <= kWarpRecordBufferSize - 15);
static_assert(alignof(SpriteWarpRecord) <= 16);

// The record inside a caller's buffer.
ZVOPIX_INLINE uintptr_t WarpRecordAddress(const void* buffer) {
    return (reinterpret_cast<uintptr_t>(buffer) + 15) & ~static_cast<uintptr_t>(15);
}
ZVOPIX_INLINE SpriteWarpRecord* WarpRecordAt(void* buffer) {
    return reinterpret_cast<SpriteWarpRecord*>(WarpRecordAddress(buffer));
}
ZVOPIX_INLINE const SpriteWarpRecord* WarpRecordAt(const void* buffer) {
    return reinterpret_cast<const SpriteWarpRecord*>(WarpRecordAddress(buffer));
}

// n // d: the quotient rounded to nearest, halves away from zero (d > 0).
ZVOPIX_INLINE int64_t RoundedDiv(int64_t n, int64_t d) { return n >= 0 ? (n + (d >> 1)) / d : (n - (d >> 1)) / d; }

// Two's-complement wrapping arithmetic on 32-bit values, free of signed overflow.
ZVOPIX_INLINE int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
ZVOPIX_INLINE int32_t AddWrap(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
ZVOPIX_INLINE int32_t MulWrap(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
ZVOPIX_INLINE int32_t ShlWrap(int32_t a, int32_t k) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) << (k & 31));
}

}  // namespace zvopix
