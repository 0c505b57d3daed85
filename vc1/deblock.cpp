// The VC-1 deblocking exports: the pointer check, then one or two groups of
// eight lines. quant counts by its low 16 bits as a signed number.
#include "vc1/deblock.h"

#include "zvopix/vc1.h"

namespace zvopix {
namespace {

ZVOPIX_INLINE __m128i Quant(int32_t quant) { return _mm_set1_epi16(static_cast<int16_t>(quant)); }

// The luma edges: two groups of eight lines, flag bits 0-1 and 2-3.
StatusCode DeblockLumaHorEdge(uint8_t* srcDst, int32_t quant, int32_t pitch, int32_t flags) {
    const __m128i q = Quant(quant);
    vc1::DeblockHorGroup(srcDst, pitch, q, flags);
    vc1::DeblockHorGroup(srcDst + 8, pitch, q, flags >> 2);
    return StatusOk;
}

StatusCode DeblockLumaVerEdge(uint8_t* srcDst, int32_t quant, int32_t pitch, int32_t flags) {
    const __m128i q = Quant(quant);
    vc1::DeblockVerGroup(srcDst, pitch, q, flags);
    vc1::DeblockVerGroup(Row(srcDst, pitch, 8), pitch, q, flags >> 2);
    return StatusOk;
}

// A chroma edge: one group of eight lines, flag bits 1-2.
StatusCode DeblockChromaHorEdge(uint8_t* srcDst, int32_t quant, int32_t pitch, int32_t flags) {
    vc1::DeblockHorGroup(srcDst, pitch, Quant(quant), flags >> 1);
    return StatusOk;
}

StatusCode DeblockChromaVerEdge(uint8_t* srcDst, int32_t quant, int32_t pitch, int32_t flags) {
    vc1::DeblockVerGroup(srcDst, pitch, Quant(quant), flags >> 1);
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingLuma_HorEdge_VC1_8u_C1IR(uint8_t* srcDst, int32_t quant, int32_t pitch,
                                                                     int32_t flags) {
    if (!srcDst) return StatusNullPointer;
    return DeblockLumaHorEdge(srcDst, quant, pitch, flags);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingLuma_VerEdge_VC1_8u_C1IR(uint8_t* srcDst, int32_t quant, int32_t pitch,
                                                                     int32_t flags) {
    if (!srcDst) return StatusNullPointer;
    return DeblockLumaVerEdge(srcDst, quant, pitch, flags);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChroma_HorEdge_VC1_8u_C1IR(uint8_t* srcDst, int32_t quant, int32_t pitch,
                                                                       int32_t flags) {
    if (!srcDst) return StatusNullPointer;
    return DeblockChromaHorEdge(srcDst, quant, pitch, flags);
}

ZVOPIX_EXPORT StatusCode zvoiFilterDeblockingChroma_VerEdge_VC1_8u_C1IR(uint8_t* srcDst, int32_t quant, int32_t pitch,
                                                                       int32_t flags) {
    if (!srcDst) return StatusNullPointer;
    return DeblockChromaVerEdge(srcDst, quant, pitch, flags);
}
