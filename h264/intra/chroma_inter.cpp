// The 8-bit 4:2:0 chroma reconstructions. Every 4x4 block is visited, coded or
// not, so that a block without coefficients still takes its share of the DC.
#include "h264/intra/chroma_inter.h"

#include "h264/intra/luma_inter_4x4.h"
#include "h264/residual/dequant_transform_4x4.h"

namespace zvopix {

namespace {
// The 2x2 transform of c0..c3 with every sum saturated: f0 = c0 + c1 + c2 + c3,
// f1 = c0 - c1 + c2 - c3, f2 = c0 + c1 - c2 - c3, f3 = c0 - c1 - c2 + c3.
ZVOPIX_INLINE void ChromaDC2x2(const int16_t* c, int16_t* f) {
    // Saturation makes the grouping part of the result. For c = {30000, -20000, 30000, -20000}, a0
    // = 32767 and a2 = -32768, so f0 is -1, not the exact sum 20000. Keep the column sums first.
    const int16_t a0 = SatS16(c[0] + c[2]), a1 = SatS16(c[0] - c[2]);
    const int16_t a2 = SatS16(c[1] + c[3]), a3 = SatS16(c[1] - c[3]);
    f[0] = SatS16(a0 + a2);
    f[1] = SatS16(a0 - a2);
    f[2] = SatS16(a1 + a3);
    f[3] = SatS16(a1 - a3);
}
}  // namespace

// Works in place: f holds all four sums before dc is overwritten. The low 16 bits of scale are
// used, as a signed value.
void TransformDequantChromaDC2x2_H264_16s(int16_t* dc, int32_t scale, int32_t shiftL, int32_t shiftR) {
    int16_t f[4];
    ChromaDC2x2(dc, f);
    const int32_t s = static_cast<int16_t>(scale);
    for (int i = 0; i < 4; ++i) {
        const int16_t v = SatS16((f[i] * s) >> shiftR);
        // The left shift runs on unsigned bits and drops what leaves the 16-bit word; saturation
        // applies before it, not after.
        dc[i] = static_cast<int16_t>(static_cast<uint32_t>(static_cast<uint16_t>(v)) << shiftL);
    }
}

// Here the first stage saturates but the second keeps full 32-bit sums. Example: dc = {10, 2, 4,
// 0} with scale 160 gives sums 16, 12, 8, 4 and results 1280, 960, 640, 320.
void TransformDequantChromaDC2x2Flat_H264_16s(int16_t* dc, int32_t scale) {
    const int32_t s = static_cast<int16_t>(scale);
    const int32_t p = SatS16(dc[0] + dc[2]), q = SatS16(dc[1] + dc[3]);
    const int32_t r = SatS16(dc[0] - dc[2]), t = SatS16(dc[1] - dc[3]);
    const int32_t sums[4] = {p + q, p - q, r + t, r - t};
    for (int i = 0; i < 4; ++i) {
        // A sum can reach about 2^16 in size and the scale 2^15, so the product may need more than
        // 32 bits.
        const int64_t v = (int64_t{sums[i]} * s) >> 1;
        dc[i] = static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
    }
}

// Coefficients are consumed in stream order: four DC values for each plane that has them, U first,
// then 16 for each coded 4x4 block, all of U before V. Both DC groups and three coded blocks move
// the cursor by 4 + 4 + 48 = 56.
StatusCode ReconstructChromaInter4x4MB_H264_16s8u(int16_t** coeffCursor, uint8_t* u, uint8_t* v, int32_t pitch,
                                                  uint32_t cbp, uint32_t qpU, uint32_t qpV, const int16_t* tableU,
                                                  const int16_t* tableV, uint8_t bypassFlag) {
    // Without chroma bits, neither the cursor nor the planes change.
    if (!(cbp & CodedBlockBits::ChromaAll)) return StatusOk;
    uint8_t* const planes[2] = {u, v};
    const int32_t qps[2] = {static_cast<int32_t>(qpU), static_cast<int32_t>(qpV)};
    const int16_t* const tables[2] = {tableU, tableV};
    // A plane without coded DC keeps this block, so dcs[pl] + m below stays a valid pointer.
    const int16_t* dcs[2] = {ZeroChromaDcBlock, ZeroChromaDcBlock};
    int16_t* c = *coeffCursor;
    for (int pl = 0; pl < 2; ++pl) {
        if (!(cbp & CodedBlockBits::ChromaDC[pl])) continue;
        if (!BypassInForce(bypassFlag, qps[pl])) {
            const int32_t q = qps[pl] / 6;
            // Together the shifts apply 2^(q - 5): QP 28 has q = 4 and shifts right by 1, while QP
            // 36..39 has q = 6 and shifts left by 1.
            TransformDequantChromaDC2x2_H264_16s(c, tables[pl][0], q > 5 ? 1 : 0, q > 5 ? 0 : 5 - q);
        }
        // dcs points into the caller's coefficient buffer, which the transform has just
        // overwritten, so the buffer must stay intact until the block loop ends.
        dcs[pl] = c;
        *coeffCursor = c += 4;
    }
    for (int pl = 0; pl < 2; ++pl) {
        const bool bypass = BypassInForce(bypassFlag, qps[pl]);
        const DequantShifts sh = Scaled4x4Shifts(qps[pl]);
        for (int m = 0; m < 4; ++m) {
            // m runs in raster order: m = 1 is the block at column 4, m = 2 the one at row 4.
            uint8_t* b = Row(planes[pl], pitch, 4 * (m >> 1)) + 4 * (m & 1);
            const int32_t coded = (cbp & CodedBlockBits::Chroma4x4(pl, m)) != 0;
            if (bypass) BypassAdd4x4_H264_16s8u(b, c, dcs[pl] + m, b, pitch, pitch, coded);
            else
                DequantScaleTransformAdd4x4_H264_16s8u(b, c, tables[pl], dcs[pl] + m, b, pitch, pitch, sh.round,
                                                       sh.shiftR, sh.shiftL, coded);
            // An uncoded block has no coefficients in the stream, so moving on for it would
            // misalign all later blocks.
            if (coded) *coeffCursor = c += 16;
        }
    }
    return StatusOk;
}

// Follows the same stream order as the table-driven form, with one QP for both planes and no
// bypass.
StatusCode ReconstructChromaInterMB_H264_16s8u(int16_t** coeffCursor, uint8_t* u, uint8_t* v, int32_t pitch,
                                               uint32_t cbp, uint32_t qp) {
    if (!(cbp & CodedBlockBits::ChromaAll)) return StatusOk;
    uint8_t* const planes[2] = {u, v};
    const int16_t* dcs[2] = {ZeroChromaDcBlock, ZeroChromaDcBlock};
    int16_t* c = *coeffCursor;
    for (int pl = 0; pl < 2; ++pl) {
        if (!(cbp & CodedBlockBits::ChromaDC[pl])) continue;
        // The row is picked by the full QP, so qp must have been range-checked by the caller.
        TransformDequantChromaDC2x2Flat_H264_16s(c, FlatDequant4x4Table[qp][0]);
        dcs[pl] = c;
        *coeffCursor = c += 4;
    }
    for (int pl = 0; pl < 2; ++pl)
        for (int m = 0; m < 4; ++m) {
            uint8_t* b = Row(planes[pl], pitch, 4 * (m >> 1)) + 4 * (m & 1);
            const int32_t coded = (cbp & CodedBlockBits::Chroma4x4(pl, m)) != 0;
            DequantTransformAdd4x4_H264_16s8u(b, c, dcs[pl] + m, b, pitch, pitch, static_cast<int32_t>(qp), coded);
            if (coded) *coeffCursor = c += 16;
        }
    return StatusOk;
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R(int16_t** coeffCursor, uint8_t* pSrcDstUPlane,
                                                                       uint8_t* pSrcDstVPlane, int32_t srcDstUVStep,
                                                                       uint32_t cbp4x4, uint32_t chromaQPU,
                                                                       uint32_t chromaQPV, const int16_t* pQuantTableU,
                                                                       const int16_t* pQuantTableV, uint8_t bypassFlag) {
    if (!coeffCursor || !pSrcDstUPlane || !pSrcDstVPlane) return StatusNullPointer;
    // *coeffCursor may be read here because the test above has already ruled out a null
    // coeffCursor.
    if (!*coeffCursor || !pQuantTableU || !pQuantTableV) return StatusNullPointer;
    // 39 is the highest chroma QP of 8-bit H.264; it also keeps QP / 6 at 6 or less, which the DC
    // shifts assume.
    if (chromaQPU > 39 || chromaQPV > 39) return StatusOutOfRange;
    return zvopix::ReconstructChromaInter4x4MB_H264_16s8u(coeffCursor, pSrcDstUPlane, pSrcDstVPlane, srcDstUVStep,
                                                          cbp4x4, chromaQPU, chromaQPV, pQuantTableU, pQuantTableV,
                                                          bypassFlag);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructChromaInterMB_H264_16s8u_P2R(int16_t** coeffCursor, uint8_t* pSrcDstUPlane,
                                                                    uint8_t* pSrcDstVPlane, int32_t srcDstUVStep,
                                                                    uint32_t cbp4x4, uint32_t chromaQP) {
    // The cursor is dereferenced last, after short-circuiting has excluded a null coeffCursor.
    if (!coeffCursor || !pSrcDstUPlane || !pSrcDstVPlane || !*coeffCursor) return StatusNullPointer;
    if (chromaQP > 39) return StatusOutOfRange;
    return zvopix::ReconstructChromaInterMB_H264_16s8u(coeffCursor, pSrcDstUPlane, pSrcDstVPlane, srcDstUVStep, cbp4x4,
                                                       chromaQP);
}
