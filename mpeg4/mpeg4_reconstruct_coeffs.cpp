// MPEG-4 inter coefficient reconstruction of one block: the TCOEF codes
// dequantised as they are stored (with or without the record's matrix, then
// mismatch control), or the reversible codes decoded whole and then
// inverse-quantised by the inter inverse quantiser.
#include "mpeg4/mpeg4_decode_coeffs.h"
#include "mpeg4/mpeg4_quant.h"
#include "zvopix/mpeg4.h"

namespace zvopix {
namespace {

// Uniform: sign(L) (qp (2 |L| + 1) - (1 for even qp)); weighted:
// (2 L + sign(L)) W qp / 16; both clamped to the depth's range. Levels are
// within -2047..2047, so 32 bits hold every product.
template <bool kWeighted>
StatusCode ReconstructTcoefBlock(const uint8_t** bitStream, int32_t* bitOffset, int16_t* coeffs, int32_t* lastIndex,
                                 const uint8_t* scan, const InverseQuantRecord* rec, int32_t qp) {
    const int32_t lo = ReconstructLo_MPEG4[rec->bitDepth], hi = ReconstructHi_MPEG4[rec->bitDepth];
    uint32_t parity = 0;
    const StatusCode s = DecodeRunLevelBlock(
        bitStream, bitOffset, lastIndex, scan, -1,
        [](ByteReader& r, RunLevel& c) { return DecodeTcoef_MPEG4<false>(r, c); },
        [&](uint32_t i, int32_t level) {
            int32_t v;
            if constexpr (kWeighted) {
                v = DequantWeighted_MPEG4<false>(level, rec->weights[i], qp, lo, hi);
                parity ^= static_cast<uint32_t>(v);
            } else {
                v = DequantUniform_MPEG4(level, qp, lo, hi);
            }
            coeffs[i] = static_cast<int16_t>(v);
        });
    if (kWeighted && s == StatusOk) MismatchControl_MPEG4(coeffs, parity);
    return s;
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiReconstructCoeffsInter_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                                int16_t* coeffs, int32_t* lastIndex, int32_t rvlc,
                                                                int32_t scan, const uint8_t* record, int32_t qp) {
    if (const StatusCode s = CheckDecodeArgs(bitStream, bitOffset, coeffs, lastIndex); s != StatusOk) return s;
    if (!record) return StatusNullPointer;
    const InverseQuantRecord* rec = FindRecord<InverseQuantRecord>(record, RecordTagQuantInvInter);
    if (const StatusCode s = CheckRecord_MPEG4(rec, qp); s != StatusOk) return s;
    ZeroCoeffBlock(coeffs);
    const uint8_t* table = scan == 1 ? AlternateVerticalScanTable : ZigzagScanTable;
    if (rvlc) {
        *lastIndex = -1;
        const StatusCode s = DecodeReversibleBlock_MPEG4<false>(bitStream, bitOffset, coeffs, lastIndex, table);
        if (s != StatusOk) return s;
        return QuantInvInter_MPEG4(coeffs, 63, rec, qp);
    }
    return rec->hasMatrix ? ReconstructTcoefBlock<true>(bitStream, bitOffset, coeffs, lastIndex, table, rec, qp)
                          : ReconstructTcoefBlock<false>(bitStream, bitOffset, coeffs, lastIndex, table, rec, qp);
}
