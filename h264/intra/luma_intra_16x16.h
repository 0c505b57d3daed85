// The 8-bit luma Intra16x16 macroblock reconstructions: the 16x16 prediction,
// the luma DC transform with its flat or scaled dequantisation, and the 4x4
// blocks, each with its DC value in place of entry 0.
#pragma once

#include "h264/intra/luma_inter_4x4.h"

namespace zvopix {

// (DC block, s, k): inverse DC transform with saturating sums, then
// (f * s + k) >> k saturated to 16 bits, in place.
void TransformDequantLumaDCFlat_H264_16s(int16_t* dc, int32_t s, int32_t k);
// (DC block, s, round, shiftR, shiftL): inverse DC transform, then
// ((f * s + round) >> shiftR) << shiftL saturated to 16 bits, in place.
void TransformDequantLumaDCScale_H264_16s(int16_t* dc, int32_t s, int32_t round, int32_t shiftR, int32_t shiftL);
// (pred, predPitch, dst, dstPitch, dc, coeffs, QP): flat 4x4 (8x4: two blocks,
// two DC values, 32 entries) with the DC values in place of entry 0.
void DequantFlatTransformAddDC4x4_H264_16s8u(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch,
                                             const int16_t* dc, const int16_t* coeffs, int32_t QP);
void DequantFlatTransformAddDC8x4_H264_16s8u(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch,
                                             const int16_t* dc, const int16_t* coeffs, int32_t QP);
// (pred, predPitch, dst, dstPitch, dc): DC-only 4x4 (8x4: two DC values),
// residual min(dc + 32, 32767) >> 6.
void AddDC4x4_H264_16s8u(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch, const int16_t* dc);
void AddDC8x4_H264_16s8u(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch, const int16_t* dc);

namespace luma_dc_detail {
// The 4x4 Hadamard of the DC block, rows then columns, every sum saturating.
ZVOPIX_INLINE void InverseLumaDC(const int16_t* c, int32_t* f) {
    int16_t t[16];
    auto pass = [](int16_t c0, int16_t c1, int16_t c2, int16_t c3, int16_t* o, int stride) {
        const int16_t a0 = SatS16(c0 + c1), a1 = SatS16(c0 - c1), a2 = SatS16(c2 + c3), a3 = SatS16(c2 - c3);
        o[0] = SatS16(a0 + a2);
        o[stride] = SatS16(a0 - a2);
        o[2 * stride] = SatS16(a1 - a3);
        o[3 * stride] = SatS16(a1 + a3);
    };
    for (int i = 0; i < 4; ++i) pass(c[4 * i], c[4 * i + 1], c[4 * i + 2], c[4 * i + 3], t + 4 * i, 1);
    int16_t o[16];
    for (int j = 0; j < 4; ++j) pass(t[j], t[4 + j], t[8 + j], t[12 + j], o + j, 4);
    for (int i = 0; i < 16; ++i) f[i] = o[i];
}
}  // namespace luma_dc_detail

}  // namespace zvopix
