// What every macroblock reconstruction of the H.264 intra family shares: the
// flags the exports take, the block order, the per-block neighbour
// availability, the built-in dequantisation tables and the parameters each
// dequantisation rule takes from QP.
//
// Order of checks of every reconstruction export, the first failing one
// returning with nothing read from the coefficients and nothing written:
//   1. pointers in argument order (coeffCursor, destinations, the modes array
//      where one is checked), then *coeffCursor, then the InvLevelScale tables;
//   2. the pitch, where the form checks one;
//   3. QP (8-bit luma 0..51, 8-bit chroma 0..39);
//   4. the Intra16x16 and chroma prediction mode and its neighbours;
//   5. then, for the inter, Intra16x16 and chroma forms, no coded block means
//      StatusOk at once (after the Intra16x16 prediction).
#pragma once

#include <stdint.h>

#include <array>

#include "core/base.h"
#include "h264/residual/level_scale.h"
#include "zvopix/h264_intra.h"

namespace zvopix {

// The flags byte of the intra reconstruction exports: a set bit marks the
// neighbouring macroblock as missing. Other bits carry no meaning.
enum MissingEdgeFlags : uint32_t {
    MissingLeft = 0x01,
    MissingAbove = 0x04,
    MissingAboveLeft = 0x10,
    MissingAboveRight = 0x20,
};

// Bits of the coded-block mask (one bit per block present in the packed buffer).
namespace CodedBlockBits {
inline constexpr uint32_t LumaDC = 1u << 0;                                  // Intra16x16 DC block
constexpr uint32_t Luma4x4(int n) { return 1u << (n + 1); }                  // full-macroblock forms
constexpr uint32_t LumaHalf4x4(int n) { return 1u << n; }                    // half forms, n = 0..7
constexpr uint32_t Luma8x8(int k) { return 1u << k; }                        // 8x8 forms, k = 0..3
inline constexpr uint32_t ChromaDC[2] = {1u << 17, 1u << 18};                // U, V
constexpr uint32_t Chroma4x4(int plane, int m) { return 1u << (19 + 4 * plane + m); }
inline constexpr uint32_t LumaAll4x4 = 0xFFFFu << 1;
inline constexpr uint32_t ChromaAll = 0x7FFu << 17;
}  // namespace CodedBlockBits

// Position of 4x4 luma block n in block order (the 8x8 quadrants in raster
// order, the four blocks of each quadrant in raster order).
constexpr int Block4x4X(int n) { return 8 * ((n >> 2) & 1) + 4 * (n & 1); }
constexpr int Block4x4Y(int n) { return 8 * ((n >> 3) & 1) + 4 * ((n >> 1) & 1); }
// Raster index 4 * (y / 4) + x / 4 of block n: its entry in the Intra16x16 DC block.
constexpr int Block4x4Raster(int n) { return Block4x4Y(n) + Block4x4X(n) / 4; }
constexpr int Block8x8X(int k) { return 8 * (k & 1); }
constexpr int Block8x8Y(int k) { return 8 * (k >> 1); }

// Per block, the MissingEdgeFlags bit that takes away each neighbour group
// (kEdgeNever: always present, kEdgeAlways: always missing) and the
// NeighbourAvailability when no flag is set.
inline constexpr uint8_t kEdgeNever = 0x00;
inline constexpr uint8_t kEdgeAlways = 0xFF;

struct BlockEdgeRule {
    uint8_t above, left, aboveLeft, aboveRight;
    uint8_t noFlagSet;
};

inline constexpr BlockEdgeRule kBlockEdgeRules4x4[16] = {
    {0x04, 0x01, 0x10, 0x04, 0x63},                                 // 0  (0, 0)
    {0x04, kEdgeNever, 0x04, 0x04, 0x63},                           // 1  (4, 0)
    {kEdgeNever, 0x01, 0x01, kEdgeNever, 0x63},                     // 2  (0, 4)
    {kEdgeNever, kEdgeNever, kEdgeNever, kEdgeAlways, 0x23},        // 3  (4, 4)
    {0x04, kEdgeNever, 0x04, 0x04, 0x63},                           // 4  (8, 0)
    {0x04, kEdgeNever, 0x04, 0x20, 0x63},                           // 5  (12, 0)
    {kEdgeNever, kEdgeNever, kEdgeNever, kEdgeNever, 0x63},         // 6  (8, 4)
    {kEdgeNever, kEdgeNever, kEdgeNever, kEdgeAlways, 0x23},        // 7  (12, 4)
    {kEdgeNever, 0x01, 0x01, kEdgeNever, 0x63},                     // 8  (0, 8)
    {kEdgeNever, kEdgeNever, kEdgeNever, kEdgeNever, 0x63},         // 9  (4, 8)
    {kEdgeNever, 0x01, 0x01, kEdgeNever, 0x63},                     // 10 (0, 12)
    {kEdgeNever, kEdgeNever, kEdgeNever, kEdgeAlways, 0x23},        // 11 (4, 12)
    {kEdgeNever, kEdgeNever, kEdgeNever, kEdgeNever, 0x63},         // 12 (8, 8)
    {kEdgeNever, kEdgeNever, kEdgeNever, kEdgeAlways, 0x23},        // 13 (12, 8)
    {kEdgeNever, kEdgeNever, kEdgeNever, kEdgeNever, 0x63},         // 14 (8, 12)
    {kEdgeNever, kEdgeNever, kEdgeNever, kEdgeAlways, 0x23},        // 15 (12, 12)
};

inline constexpr BlockEdgeRule kBlockEdgeRules8x8[4] = {
    {0x04, 0x01, 0x10, 0x04, 0x63},                           // 0 (0, 0)
    {0x04, kEdgeNever, 0x04, 0x20, 0x63},                     // 1 (8, 0)
    {kEdgeNever, 0x01, 0x01, kEdgeNever, 0x63},               // 2 (0, 8)
    {kEdgeNever, kEdgeNever, kEdgeNever, kEdgeAlways, 0x23},  // 3 (8, 8)
};

namespace conventions_detail {
constexpr uint32_t Group(uint8_t rule, uint32_t missing, uint32_t bit) {
    return (rule == kEdgeAlways || (rule & missing) != 0) ? bit : 0;
}
}  // namespace conventions_detail

// The NeighbourAvailability of a block under the given MissingEdgeFlags.
constexpr uint32_t BlockAvailability(const BlockEdgeRule& r, uint32_t missing) {
    using conventions_detail::Group;
    const uint32_t gone = Group(r.above, missing, NeighbourAbove) | Group(r.left, missing, NeighbourLeft) |
                          Group(r.aboveLeft, missing, NeighbourAboveLeft) |
                          Group(r.aboveRight, missing, NeighbourAboveRight);
    return r.noFlagSet & ~gone;
}

// Flat 4x4 dequantisation factors, normAdjust4x4(QP % 6) << (QP / 6), by QP and
// raster position: the residual coding's table under this family's name.
inline constexpr const std::array<std::array<int16_t, 16>, 52>& FlatDequant4x4Table = FlatLevelScale4x4;

namespace conventions_detail {
constexpr std::array<int16_t, 52> BuildFlatLumaDCScale() {
    std::array<int16_t, 52> t{};
    for (int qp = 0; qp < 52; ++qp) {
        const int shift = qp / 6 > 2 ? qp / 6 - 2 : 0;
        t[qp] = static_cast<int16_t>(normAdjust4x4[qp % 6][0] << shift);
    }
    return t;
}
}  // namespace conventions_detail

// Flat Intra16x16 DC factors: normAdjust4x4(QP % 6, 0) << max(0, QP / 6 - 2).
inline constexpr std::array<int16_t, 52> FlatLumaDCScaleTable = conventions_detail::BuildFlatLumaDCScale();

// The DC values of an Intra16x16 macroblock whose DC block is not coded.
alignas(16) inline constexpr int16_t ZeroDCBlock[16] = {};

// (round, shiftR, shiftL) of a scaled rule: d = ((c * s + round) >> shiftR) << shiftL.
struct DequantShifts {
    int32_t round, shiftR, shiftL;
};

// Rule 2, scaled 4x4: QP 0..23 round 2^(3 - q), shiftR 4 - q; QP 24..51 shiftL q - 4.
constexpr DequantShifts Scaled4x4Shifts(int32_t qp) {
    const int32_t q = qp / 6;
    return q < 4 ? DequantShifts{1 << (3 - q), 4 - q, 0} : DequantShifts{0, 0, q - 4};
}

// Rules 3 and 5, scaled 8x8 and scaled Intra16x16 DC: QP 0..35 round 2^(5 - q),
// shiftR 6 - q; QP 36..51 shiftL q - 6.
constexpr DequantShifts Scaled8x8Shifts(int32_t qp) {
    const int32_t q = qp / 6;
    return q < 6 ? DequantShifts{1 << (5 - q), 6 - q, 0} : DequantShifts{0, 0, q - 6};
}

// Rule 4, flat Intra16x16 DC: dcY = (f * FlatLumaDCScaleTable[QP] + k) >> k.
constexpr int32_t FlatLumaDCShift(int32_t qp) { return qp < 6 ? 2 : (qp < 12 ? 1 : 0); }

// Rule 1 is the low 16 bits of c * FlatDequant4x4Table[QP][i]; rule 2's entry 0
// is formed wholly in 32 bits and then cut to 16. Both wrap in unsigned
// arithmetic: the products and shifts of out-of-contract levels never overflow
// a signed type.
ZVOPIX_INLINE int16_t DequantFlat(int16_t c, int16_t f) {
    return static_cast<int16_t>(static_cast<uint32_t>(c) * static_cast<uint32_t>(f));
}
ZVOPIX_INLINE int16_t DequantScaledEntry0(int16_t c, int16_t s, DequantShifts sh) {
    const int32_t v = (static_cast<int32_t>(c) * s + sh.round) >> sh.shiftR;
    return static_cast<int16_t>(static_cast<uint32_t>(v) << sh.shiftL);
}

// Transform bypass of the scaled forms: a non-zero flag with QP 0.
ZVOPIX_INLINE bool BypassInForce(uint8_t flag, int32_t qp) { return flag != 0 && qp == 0; }

}  // namespace zvopix
