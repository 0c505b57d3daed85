// MPEG-4 part 2 coefficient decoding of one block, intra and inter, by the
// TCOEF codes or, when asked, by the reversible codes.
#include "mpeg4/mpeg4_decode_coeffs.h"

#include "zvopix/mpeg4.h"

namespace zvopix {
namespace {

// Decodes one block of run-level codes into 64 coefficients, inter or intra, with either code set.
// Each export checks its arguments, zeroes the block and picks a scan, then hands over to a block
// decoder that moves the caller's cursor only on success. A failed call can therefore leave coeffs
// partly filled.
template <bool kIntra>
StatusCode DecodeTcoefBlock(const uint8_t** bitStream, int32_t* bitOffset, int16_t* coeffs, int32_t* lastIndex,
                            const uint8_t* scan, int32_t start) {
    return DecodeRunLevelBlock(
        bitStream, bitOffset, lastIndex, scan, start,
        [](ByteReader& r, RunLevel& c) { return DecodeTcoef_MPEG4<kIntra>(r, c); },
        [coeffs](uint32_t i, int32_t level) { coeffs[i] = static_cast<int16_t>(level); });
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiDecodeCoeffsInter_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                           int16_t* coeffs, int32_t* lastIndex, int32_t rvlc,
                                                           int32_t scan) {
    using namespace zvopix;
    const StatusCode s = CheckDecodeArgs(bitStream, bitOffset, coeffs, lastIndex);
    if (s != StatusOk) return s;
    ZeroCoeffBlock(coeffs);
    const uint8_t* table = Mpeg4DecodeScan<false>(scan);
    // The reversible decoder takes its start position from *lastIndex, so -1 has to be stored
    // first; a first code with run 0 then lands on scan position 0.
    if (rvlc) {
        *lastIndex = -1;
        return DecodeReversibleBlock_MPEG4<false>(bitStream, bitOffset, coeffs, lastIndex, table);
    }
    return DecodeTcoefBlock<false>(bitStream, bitOffset, coeffs, lastIndex, table, -1);
}

ZVOPIX_EXPORT StatusCode zvoiDecodeCoeffsIntra_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                           int16_t* coeffs, int32_t* lastIndex, int32_t rvlc,
                                                           int32_t dcCodedApart, int32_t scan) {
    using namespace zvopix;
    const StatusCode s = CheckDecodeArgs(bitStream, bitOffset, coeffs, lastIndex);
    if (s != StatusOk) return s;
    // Read before the block is zeroed, since a DC coded apart is the caller's input and is put
    // back afterwards.
    const int16_t dc = coeffs[0];
    // The position counted as already filled: from 0, a first run of 2 stores at 0 + 2 + 1 = 3,
    // and index 0 keeps the DC.
    const int32_t start = dcCodedApart ? 0 : -1;
    *lastIndex = start;
    ZeroCoeffBlock(coeffs);
    if (dcCodedApart) coeffs[0] = dc;
    const uint8_t* table = Mpeg4DecodeScan<true>(scan);
    if (rvlc) return DecodeReversibleBlock_MPEG4<true>(bitStream, bitOffset, coeffs, lastIndex, table);
    return DecodeTcoefBlock<true>(bitStream, bitOffset, coeffs, lastIndex, table, start);
}
