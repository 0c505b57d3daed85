// H.261 coefficient decoding and reconstruction of one block, through the one
// block loop of h261_decode_coeffs.h: the decoders store the levels, the
// reconstruction dequantises each by the odd rule and clips it.
#include "mpeg4/h261_decode_coeffs.h"

#include "mpeg4/h263_decode_coeffs.h"
#include "zvopix/mpeg4.h"

namespace zvopix {
namespace {

// Each export checks its arguments, copies the caller's cursor into a local reader and runs the
// shared block loop through DecodeInto261, which writes the reader back only on StatusOk. Inter
// blocks start at position -1, so a first code of run 0 lands on position 0. Intra blocks take the
// 8-bit INTRADC first and start at 0, which keeps the AC codes at positions 1 to 63. The two intra
// exports differ in when the cursor passes the INTRADC and in what an illegal one leaves in
// coeffs.
template <bool kInter, class Store>
ZVOPIX_INLINE StatusCode DecodeInto261(ByteReader& r, const uint8_t** bitStream, int32_t* bitOffset,
                                       int32_t* lastIndex, const uint8_t* scan, int32_t pos, Store store) {
    const StatusCode s = DecodeBlock_H261<kInter>(r, lastIndex, scan, pos, store);
    if (s == StatusOk) StoreByteReader(r, bitStream, bitOffset);
    return s;
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiDecodeCoeffsInter_H261_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                          int16_t* coeffs, int32_t* lastIndex, int32_t scan) {
    if (const StatusCode s = CheckDecodeArgs(bitStream, bitOffset, coeffs, lastIndex); s != StatusOk) return s;
    ZeroCoeffBlock(coeffs);
    ByteReader r = LoadByteReader(bitStream, bitOffset);
    return DecodeInto261<true>(r, bitStream, bitOffset, lastIndex, H261Scan(scan), -1, LevelStore{coeffs});
}

ZVOPIX_EXPORT StatusCode zvoiDecodeCoeffsIntra_H261_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                          int16_t* coeffs, int32_t* lastIndex, int32_t scan) {
    if (const StatusCode s = CheckDecodeArgs(bitStream, bitOffset, coeffs, lastIndex); s != StatusOk) return s;
    ByteReader r = LoadByteReader(bitStream, bitOffset);
    const int32_t dcCode = PeekIntraDc(r);
    // An illegal INTRADC returns before the zeroing and the cursor store, so coeffs and the cursor
    // keep what the caller had.
    if (!dcCode) {
        *lastIndex = -1;
        return StatusBadCoefficientSyntax;
    }
    // The cursor passes the INTRADC whatever the AC decoding gives.
    SkipBits(r, 8);
    // This store covers an AC failure, after which DecodeInto261 stores nothing; on success it
    // stores again, after the end-of-block code.
    StoreByteReader(r, bitStream, bitOffset);
    ZeroCoeffBlock(coeffs);
    // An end-of-block code straight after the INTRADC is valid here and gives *lastIndex 0.
    const StatusCode s = DecodeInto261<false>(r, bitStream, bitOffset, lastIndex, H261Scan(scan), 0, LevelStore{coeffs});
    // The DC is written even when the AC decoding fails, next to the levels stored before the bad
    // code.
    coeffs[0] = static_cast<int16_t>(IntraDcLevel(dcCode));
    return s;
}

ZVOPIX_EXPORT StatusCode zvoiReconstructCoeffsInter_H261_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                               int16_t* coeffs, int32_t* lastIndex, int32_t qp) {
    if (const StatusCode s = CheckReconstructArgs(bitStream, bitOffset, coeffs, lastIndex, qp); s != StatusOk) return s;
    ZeroCoeffBlock(coeffs);
    ByteReader r = LoadByteReader(bitStream, bitOffset);
    // With qp 5, level 3 gives 10 * 3 + 5 = 35; with qp 4 it gives 8 * 3 + 3 = 27. The clip holds
    // large products: qp 31 and level 127 give 7905, stored as 2047.
    return DecodeInto261<true>(r, bitStream, bitOffset, lastIndex, ZigzagScanTable, -1,
                               ReconstructStore{coeffs, OddReconstruction(qp, true)});
}

ZVOPIX_EXPORT StatusCode zvoiReconstructCoeffsIntra_H261_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                               int16_t* coeffs, int32_t* lastIndex, int32_t qp) {
    if (const StatusCode s = CheckReconstructArgs(bitStream, bitOffset, coeffs, lastIndex, qp); s != StatusOk) return s;
    ZeroCoeffBlock(coeffs);
    ByteReader r = LoadByteReader(bitStream, bitOffset);
    const int32_t dcCode = PeekIntraDc(r);
    if (!dcCode) {
        *lastIndex = -1;
        return StatusBadCoefficientSyntax;
    }
    // The block loop stores from position 1 on, so the DC can be set before it and survives an AC
    // failure. Code 254 gives 2032, and code 255 stands for level 128 and gives 1024.
    coeffs[0] = static_cast<int16_t>(8 * IntraDcLevel(dcCode));
    // The cursor moves only when the whole block decodes: after a failure it
    // still stands at the INTRADC.
    SkipBits(r, 8);
    return DecodeInto261<false>(r, bitStream, bitOffset, lastIndex, ZigzagScanTable, 0,
                                ReconstructStore{coeffs, OddReconstruction(qp, true)});
}
