// The 8-bit 4:2:0 chroma reconstructions: the two 2x2 DC transforms and the
// residual of both planes, with a caller's InvLevelScale per plane or the flat
// factors. The intra chroma forms finish through the two implementations here.
#pragma once

#include "h264/intra/recon_conventions.h"

namespace zvopix {

// The DC values of a plane whose DC block is not coded.
alignas(8) inline constexpr int16_t ZeroChromaDcBlock[4] = {};

// (DC block, scale, shiftL, shiftR): 2x2 transform with saturating sums, then
// ((f * scale) >> shiftR) saturated to 16 bits and shifted left in 16 bits; the
// low 16 bits of scale are used as a signed value.
void TransformDequantChromaDC2x2_H264_16s(int16_t* dc, int32_t scale, int32_t shiftL, int32_t shiftR);
// (DC block, scale): 2x2 transform, ((sum * scale) >> 1) saturated to 16 bits.
void TransformDequantChromaDC2x2Flat_H264_16s(int16_t* dc, int32_t scale);

// The residual of both planes after the argument checks (pointers non-null, QPs
// in 0..39); what the two chroma inter exports do after their checks.
StatusCode ReconstructChromaInter4x4MB_H264_16s8u(int16_t** coeffCursor, uint8_t* u, uint8_t* v, int32_t pitch,
                                                  uint32_t cbp, uint32_t qpU, uint32_t qpV, const int16_t* tableU,
                                                  const int16_t* tableV, uint8_t bypassFlag);
StatusCode ReconstructChromaInterMB_H264_16s8u(int16_t** coeffCursor, uint8_t* u, uint8_t* v, int32_t pitch,
                                               uint32_t cbp, uint32_t qp);

}  // namespace zvopix
