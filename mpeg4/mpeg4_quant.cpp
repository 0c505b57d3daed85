// The MPEG-4 quantisers and inverse quantisers: the record found and checked,
// then the kernel of the record's form.
#include "mpeg4/mpeg4_quant.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

// Quantises or reconstructs one 8x8 block in place. Each export looks up its record in the
// caller's buffer by tag, has CheckRecord_MPEG4 judge it together with qp, and only then reads the
// fields that select a kernel. The forward exports also report the number of non-zero levels.
ZVOPIX_EXPORT StatusCode zvoiQuantInter_MPEG4_16s_C1I(int16_t* srcDst, const uint8_t* buffer, int32_t qp,
                                                      int32_t* levelCount) {
    if (!srcDst || !buffer || !levelCount) return StatusNullPointer;
    const ForwardQuantRecord* r = FindRecord<ForwardQuantRecord>(buffer, RecordTagQuantInter);
    if (const StatusCode s = CheckRecord_MPEG4(r, qp); s != StatusOk) return s;
    // A record with a matrix and 10-bit samples gives slot 2 + 1 = 3, the weighted float kernel.
    return TailDispatch<QuantInterKernels_MPEG4>(ForwardQuantSlot(r), srcDst, r, qp, levelCount);
}

// The DC is divided by its own scaler: at qp 10 and blockType 0 that is 18, so a DC of 100 becomes
// (100 + 9) / 18 = 6.
ZVOPIX_EXPORT StatusCode zvoiQuantIntra_MPEG4_16s_C1I(int16_t* srcDst, const uint8_t* buffer, int32_t qp,
                                                      int32_t* levelCount, int32_t blockType) {
    if (!srcDst || !buffer || !levelCount) return StatusNullPointer;
    const ForwardQuantRecord* r = FindRecord<ForwardQuantRecord>(buffer, RecordTagQuantIntra);
    if (const StatusCode s = CheckRecord_MPEG4(r, qp); s != StatusOk) return s;
    return TailDispatch<QuantIntraKernels_MPEG4>(ForwardQuantSlot(r), srcDst, r, qp, levelCount, blockType);
}

ZVOPIX_EXPORT StatusCode zvoiQuantInvInter_MPEG4_16s_C1I(int16_t* srcDst, int32_t lastIndex, const uint8_t* buffer,
                                                         int32_t qp) {
    if (!srcDst || !buffer) return StatusNullPointer;
    const InverseQuantRecord* r = FindRecord<InverseQuantRecord>(buffer, RecordTagQuantInvInter);
    if (const StatusCode s = CheckRecord_MPEG4(r, qp); s != StatusOk) return s;
    // With a matrix, lastIndex 10 covers two rows; later rows are neither rebuilt nor counted in
    // the mismatch sum.
    return QuantInvInter_MPEG4(srcDst, lastIndex, r, qp);
}

ZVOPIX_EXPORT StatusCode zvoiQuantInvIntra_MPEG4_16s_C1I(int16_t* srcDst, int32_t lastIndex, const uint8_t* buffer,
                                                         int32_t qp, int32_t blockType) {
    if (!srcDst || !buffer) return StatusNullPointer;
    const InverseQuantRecord* r = FindRecord<InverseQuantRecord>(buffer, RecordTagQuantInvIntra);
    if (const StatusCode s = CheckRecord_MPEG4(r, qp); s != StatusOk) return s;
    // At lastIndex 0 or below only the DC is rebuilt, and with a matrix an even result sets
    // coefficient 63 to 1.
    return TailDispatch<QuantInvIntraKernels_MPEG4>(r->hasMatrix != 0 ? 1u : 0u, srcDst, lastIndex, r, qp, blockType);
}
