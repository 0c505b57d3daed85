// The two High-profile luma inter reconstructions: every coded 4x4 or 8x8
// block dequantised, inverse-transformed in 32-bit lanes and added at the
// plane's bit depth, or under bypass added as it stands.
#include "h264/intra/high_recon.h"

namespace zvopix {
namespace {

// Adds the luma residual of one macroblock to 16-bit samples already in the plane. Each export
// validates the record, returns early when no luma block is coded, and otherwise hands over to a
// loop over sixteen 4x4 or four 8x8 blocks. Coefficients are packed for coded blocks only, and the
// shared cursor moves past each one, so a caller finds it after the last block consumed.
StatusCode ReconstructLumaInter4x4High(const HighReconParams* p) {
    int32_t** cursor = HighCursor<int32_t>(p);
    uint16_t* plane = static_cast<uint16_t*>(p->plane);
    const int32_t pitch = 2 * p->step;
    const bool bypass = p->bypass != 0 && p->qp == 0;
    const HighDequant dq(Scaled4x4Shifts(p->qp));
    const HighClip clip(p->bitDepth);
    for (int n = 0; n < 16; ++n) {
        if (!(p->codedBlockBits & CodedBlockBits::Luma4x4(n))) continue;
        int32_t* c = *cursor;
        *cursor = c + 16;
        uint16_t* b = Row(plane, pitch, Block4x4Y(n)) + Block4x4X(n);
        __m128i r[4];
        if (bypass)
            for (int i = 0; i < 4; ++i) r[i] = simd::Load16(c + 4 * i);
        else DequantTransform4x4_32s(c, p->levelScale, dq, nullptr, r);
        for (int i = 0; i < 4; ++i) AddResidualRow4_16u(Row(b, pitch, i), r[i], clip);
    }
    return StatusOk;
}

StatusCode ReconstructLumaInter8x8High(const HighReconParams* p) {
    int32_t** cursor = HighCursor<int32_t>(p);
    uint16_t* plane = static_cast<uint16_t*>(p->plane);
    const int32_t pitch = 2 * p->step;
    // The bypass flag counts only at QP 0; at other QPs the block is transformed as usual.
    const bool bypass = p->bypass != 0 && p->qp == 0;
    const HighDequant dq(Scaled8x8Shifts(p->qp));
    const HighClip clip(p->bitDepth);
    for (int k = 0; k < 4; ++k) {
        // A skipped block leaves the cursor alone, because it has no coefficients in the buffer.
        if (!(p->codedBlockBits & CodedBlockBits::Luma8x8(k))) continue;
        int32_t* c = *cursor;
        *cursor = c + 64;
        // The transform writes its result back into c, so the rows below load from the same place
        // with or without bypass, and the caller's coefficients are overwritten.
        if (!bypass) DequantTransform8x8_32s(c, p->levelScale, dq);
        uint16_t* b = Row(plane, pitch, Block8x8Y(k)) + Block8x8X(k);
        // A row of eight 32-bit values takes two loads of four.
        for (int i = 0; i < 8; ++i)
            AddResidualRow8_16u(Row(b, pitch, i), simd::Load16(c + 8 * i), simd::Load16(c + 8 * i + 4), clip);
    }
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaInter4x4_H264High_32s16u_IP1R(const HighReconParams* params) {
    using namespace zvopix;
    if (!params) return StatusNullPointer;
    if (const StatusCode s = CheckHighLumaRecord<int32_t>(params); s != StatusOk) return s;
    // With no coded block the record is still validated, but the cursor and plane stay unchanged.
    if (!(params->codedBlockBits & CodedBlockBits::LumaAll4x4)) return StatusOk;
    return ReconstructLumaInter4x4High(params);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaInter8x8_H264High_32s16u_IP1R(const HighReconParams* params) {
    using namespace zvopix;
    if (!params) return StatusNullPointer;
    if (const StatusCode s = CheckHighLumaRecord<int32_t>(params); s != StatusOk) return s;
    if (!(params->codedBlockBits & 0xFu)) return StatusOk;
    return ReconstructLumaInter8x8High(params);
}
