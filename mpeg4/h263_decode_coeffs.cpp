// H.263 coefficient decoding and reconstruction of one block: the decoders
// store the levels, the reconstruction dequantises each level as it is
// stored, both through the one block loop of h263_decode_coeffs.h.
#include "mpeg4/h263_decode_coeffs.h"

#include "zvopix/mpeg4.h"

namespace zvopix {
namespace {

// The whole block from position 0 (pos -1) or the AC from position 1 (pos 0),
// through `store`; the cursor moves on success.
template <bool kAdvancedIntra, class Store>
ZVOPIX_INLINE StatusCode DecodeInto(const uint8_t** bitStream, int32_t* bitOffset, int32_t* lastIndex,
                                    const uint8_t* scan, int32_t pos, bool modQuant, Store store) {
    // The reader starts from the stored cursor, so a caller that has already read bits through its
    // own reader must store that one first.
    ByteReader r = LoadByteReader(bitStream, bitOffset);
    const StatusCode s = DecodeBlock_H263<kAdvancedIntra>(r, lastIndex, scan, pos, modQuant, store);
    if (s == StatusOk) StoreByteReader(r, bitStream, bitOffset);
    return s;
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiDecodeCoeffsInter_H263_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                          int16_t* coeffs, int32_t* lastIndex, int32_t modQuant,
                                                          int32_t scan) {
    if (const StatusCode s = CheckDecodeArgs(bitStream, bitOffset, coeffs, lastIndex); s != StatusOk) return s;
    ZeroCoeffBlock(coeffs);
    // Any nonzero modQuant lets the escape level -128 introduce an 11-bit extended level, low 5
    // bits first: 8 then 6 reads as 6 * 32 + 8 = 200.
    return DecodeInto<false>(bitStream, bitOffset, lastIndex, Mpeg4DecodeScan<true>(scan), -1, modQuant != 0,
                             LevelStore{coeffs});
}

// Without advIntra the caller must put the DC into coeffs[0] before the call, and at least one AC
// code must follow in the stream, since the loop ends well only on a code with last = 1.
ZVOPIX_EXPORT StatusCode zvoiDecodeCoeffsIntra_H263_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                          int16_t* coeffs, int32_t* lastIndex, int32_t advIntra,
                                                          int32_t modQuant, int32_t scan) {
    if (const StatusCode s = CheckDecodeArgs(bitStream, bitOffset, coeffs, lastIndex); s != StatusOk) return s;
    const uint8_t* table = Mpeg4DecodeScan<true>(scan);
    if (advIntra) {
        ZeroCoeffBlock(coeffs);
        // In advanced intra coding the DC is an ordinary code at position 0, so the old coeffs[0]
        // is dropped.
        return DecodeInto<true>(bitStream, bitOffset, lastIndex, table, -1, modQuant != 0, LevelStore{coeffs});
    }
    // The DC is coded apart: kept through the zeroing and any failure.
    const int16_t dc = coeffs[0];
    ZeroCoeffBlock(coeffs);
    coeffs[0] = dc;
    const StatusCode s = DecodeInto<false>(bitStream, bitOffset, lastIndex, table, 0, modQuant != 0, LevelStore{coeffs});
    coeffs[0] = dc;
    return s;
}

ZVOPIX_EXPORT StatusCode zvoiReconstructCoeffsInter_H263_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                               int16_t* coeffs, int32_t* lastIndex, int32_t qp,
                                                               int32_t modQuant) {
    if (const StatusCode s = CheckReconstructArgs(bitStream, bitOffset, coeffs, lastIndex, qp); s != StatusOk) return s;
    ZeroCoeffBlock(coeffs);
    // Modified quantisation lifts the 12-bit clip: qp 31 and level 127 give 62 * 127 + 31 = 7905,
    // kept when modQuant is set and cut to 2047 otherwise.
    return DecodeInto<false>(bitStream, bitOffset, lastIndex, ZigzagScanTable, -1, modQuant != 0,
                             ReconstructStore{coeffs, OddReconstruction(qp, !modQuant)});
}

// scan matters only with advIntra and acCoded only without it: an advanced block is always decoded
// from the stream, while the plain form uses the zigzag scan.
ZVOPIX_EXPORT StatusCode zvoiReconstructCoeffsIntra_H263_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                               int16_t* coeffs, int32_t* lastIndex, int32_t acCoded,
                                                               int32_t qp, int32_t advIntra, int32_t scan,
                                                               int32_t modQuant) {
    if (const StatusCode s = CheckReconstructArgs(bitStream, bitOffset, coeffs, lastIndex, qp); s != StatusOk) return s;
    if (advIntra) {
        ZeroCoeffBlock(coeffs);
        // The even rule has no odd term and covers position 0 too: qp 5 and level 3 give 30.
        return DecodeInto<true>(bitStream, bitOffset, lastIndex, ScanTableFor(scan), -1, modQuant != 0,
                                ReconstructStore{coeffs, EvenReconstruction(qp)});
    }
    ByteReader r = LoadByteReader(bitStream, bitOffset);
    const int32_t dcCode = PeekIntraDc(r);
    // An illegal INTRADC leaves both the cursor and coeffs as they were.
    if (!dcCode) {
        *lastIndex = -1;
        return StatusBadCoefficientSyntax;
    }
    // The cursor passes the INTRADC whatever the AC decoding gives.
    SkipBits(r, 8);
    // This must come before DecodeInto, which loads its own reader from the cursor and would
    // otherwise read the INTRADC as AC codes.
    StoreByteReader(r, bitStream, bitOffset);
    StatusCode s = StatusOk;
    // Without coded AC the block is not zeroed: only coeffs[0] is written, and *lastIndex 0 tells
    // the caller that nothing after it was decoded.
    if (acCoded) {
        ZeroCoeffBlock(coeffs);
        s = DecodeInto<false>(bitStream, bitOffset, lastIndex, ZigzagScanTable, 0, modQuant != 0,
                              ReconstructStore{coeffs, OddReconstruction(qp, !modQuant)});
    } else {
        *lastIndex = 0;
    }
    // The DC goes in last because the zeroing above would wipe it, and it is written even after an
    // AC failure.
    coeffs[0] = static_cast<int16_t>(8 * IntraDcLevel(dcCode));
    return s;
}
