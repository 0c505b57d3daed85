// H.263 quantisation and inverse quantisation of one 8x8 block in place, in
// 16-bit lanes: magnitudes by pabsw, the dead zone by a saturating subtract,
// the division by 2 qp as a pmulhuw with QpReciprocal16, the sign put back by
// psignw; the inverse products formed exactly in 32 bits and saturated.
#include <tmmintrin.h>

#include "core/base.h"
#include "core/simd.h"
#include "mpeg4/h263_quant.h"
#include "zvopix/mpeg4.h"

namespace zvopix {

namespace {

ZVOPIX_INLINE bool QpValid(int32_t qp) { return static_cast<uint32_t>(qp - 1) < 31u; }

// Reconstructions are clamped to -2048..2047 unless modified quantisation is on.
ZVOPIX_INLINE int16_t ClampLo(int32_t modifiedQuant) { return modifiedQuant ? -32768 : -2048; }
ZVOPIX_INLINE int16_t ClampHi(int32_t modifiedQuant) { return modifiedQuant ? 32767 : 2047; }

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiQuantInter_H263_16s_C1I(int16_t* srcDst, int32_t qp, int32_t* levelCount,
                                                     int32_t modifiedQuant) {
    using namespace zvopix;
    if (!srcDst || !levelCount) return StatusNullPointer;
    if (!QpValid(qp)) return StatusBadQuantiser;
    *levelCount = QuantizeBlock_H263<ForwardRule::DeadZone>(srcDst, qp, qp < 8 && !modifiedQuant, true);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiQuantIntra_H263_16s_C1I(int16_t* srcDst, int32_t qp, int32_t* levelCount,
                                                     int32_t advancedIntra, int32_t modifiedQuant) {
    using namespace zvopix;
    if (!srcDst || !levelCount) return StatusNullPointer;
    if (!QpValid(qp)) return StatusBadQuantiser;
    if (advancedIntra) {
        *levelCount = QuantizeBlock_H263<ForwardRule::Rounding>(srcDst, qp, !modifiedQuant, true);
        return StatusOk;
    }
    // The INTRADC level: (DC0 + 4) >> 3, within the codes 1..254.
    const int32_t dc = Clip3(1, 254, (srcDst[0] + 4) >> 3);
    *levelCount = QuantizeBlock_H263<ForwardRule::Plain>(srcDst, qp, qp < 8 && !modifiedQuant, false) + 1;
    srcDst[0] = static_cast<int16_t>(dc);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiQuantInvInter_H263_16s_C1I(int16_t* srcDst, int32_t lastIndex, int32_t qp,
                                                        int32_t modifiedQuant) {
    using namespace zvopix;
    if (!srcDst) return StatusNullPointer;
    if (!QpValid(qp)) return StatusBadQuantiser;
    if (lastIndex < 0) return StatusOutOfRange;
    InverseRows_H263<true>(srcDst, lastIndex, qp, ClampLo(modifiedQuant), ClampHi(modifiedQuant));
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiQuantInvIntra_H263_16s_C1I(int16_t* srcDst, int32_t lastIndex, int32_t qp,
                                                        int32_t advancedIntra, int32_t modifiedQuant) {
    using namespace zvopix;
    if (!srcDst) return StatusNullPointer;
    if (!QpValid(qp)) return StatusBadQuantiser;
    if (lastIndex < 0) return StatusOutOfRange;
    if (advancedIntra) {
        InverseRows_H263<false>(srcDst, lastIndex, qp, -32768, 32767);
        return StatusOk;
    }
    const uint16_t dc = static_cast<uint16_t>(srcDst[0]);
    if (lastIndex > 0) InverseRows_H263<true>(srcDst, lastIndex, qp, ClampLo(modifiedQuant), ClampHi(modifiedQuant));
    srcDst[0] = static_cast<int16_t>(static_cast<uint16_t>(8 * dc));
    return StatusOk;
}
