// The flat-scale 4x4 reconstruction kernel shared with the H.264 chroma
// reconstruction: dequantise, inverse-transform, add to an 8-bit prediction.
#pragma once

#include <stdint.h>

#include "zvopix/status.h"

namespace zvopix {

// Dequantises the 4x4 block at srcDst with FlatLevelScale4x4[QP] (or takes the
// DC at dc as it stands), inverse-transforms it in saturating 16-bit arithmetic
// and writes clip(pred + residual, 0, 255) to dst. With acFlag non-zero the
// residual is left in srcDst; with acFlag 0 every residual value is
// min(DC + 32, 32767) >> 6 and srcDst is neither written nor read (but for its
// first value when dc is null). Checks nothing: pred and dst non-null, QP in
// 0..51 and a readable srcDst where it is read are the caller's to ensure.
// pred and dst may be the same block with the same pitch.
StatusCode DequantTransformAdd4x4_H264_16s8u(const uint8_t* pred, int16_t* srcDst, const int16_t* dc, uint8_t* dst,
                                             int32_t predStep, int32_t dstStep, int32_t QP, int32_t acFlag);

}  // namespace zvopix
