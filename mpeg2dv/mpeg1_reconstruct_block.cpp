// MPEG-1 intra and non-intra block reconstruction: decode the run-level codes
// of one block through the caller's cursor and dequantise each coefficient as
// it is stored (make odd toward zero, then clamp to -2048..2047).
#include "mpeg2dv/mpeg1_reconstruct_block.h"

#include "zvopix/mpeg2dv.h"

namespace zvopix {
namespace {

// An MPEG-1 leaf: run in bits 8-15, level a signed 8-bit value in bits 16-23.
ZVOPIX_INLINE int32_t LeafRun(uint32_t slot) { return static_cast<int32_t>((slot >> 8) & 0xFF); }
// The cast drops the bits above 23 and sign-extends, so a level byte of 0xFF reads as -1.
ZVOPIX_INLINE int32_t LeafLevel8(uint32_t slot) { return static_cast<int8_t>(slot >> 16); }

// The escape fields: a 6-bit run and an 8-bit level; after 0x00 or 0x80 a
// second byte b gives b or b - 256.
ZVOPIX_INLINE void ReadEscape(BitWindow& r, int32_t& run, int32_t& level) {
    // The run is the top 6 of the 14 bits, so an escaped run is at most 63 and cannot be mistaken
    // for the end-of-block or escape marker.
    const uint32_t f = r.Read(14);
    run = static_cast<int32_t>(f >> 8);
    level = static_cast<int8_t>(f & 0xFF);
    // The mask matches both 0x00 and 0x80, and bit 7 then picks the sign. After 0x80 a second byte
    // of 56 gives -200; after 0x00 a second byte of 200 gives 200.
    if ((f & 0x7F) == 0) {
        const int32_t b = static_cast<int32_t>(r.Read(8));
        level = (f & 0x80) ? b - 256 : b;
    }
}

// Make odd toward zero, then clamp; v is the exact (64-bit) reconstruction.
ZVOPIX_INLINE int16_t MakeOddClamp(int64_t v) {
    // Even values move one step toward zero, so 48 becomes 47 and -48 becomes -47. Zero stays zero
    // because both comparisons are false. The clamp comes last, so -2048 can still be a result
    // although it is even.
    if ((v & 1) == 0) v -= (v > 0) - (v < 0);
    return static_cast<int16_t>(v < -2048 ? -2048 : (v > 2047 ? 2047 : v));
}

// The coefficient of an intra AC level (2·level·qp·W / 16) or of a non-intra
// level ((2·level + sign)·qp·W / 16), truncated toward zero.
template <bool Intra>
ZVOPIX_INLINE int16_t Dequantise(int32_t level, int32_t qp, int16_t w) {
    // With level 3, qp 8 and weight 16, the intra form gives 6 * 8 * 16 / 16 = 48, stored as 47,
    // and the non-intra form gives 7 * 8 * 16 / 16 = 56, stored as 55. The division must not
    // become a shift, which would round negative products down instead of toward zero.
    const int64_t t = Intra ? 2 * int64_t{level} : 2 * int64_t{level} + ((level > 0) - (level < 0));
    return MakeOddClamp(t * qp * w / 16);
}

// Decodes the codes after the first coefficient until the end of block.
template <bool Intra>
ZVOPIX_INLINE StatusCode DecodeRest(BitWindow& r, const uint32_t* acTable, const int32_t* scanOrder, int32_t qp,
                                    const int16_t* weights, int16_t* coeffs, int32_t* lastIndex, int32_t p) {
    // Each pass either returns or advances p by at least 1, so the loop ends even on damaged
    // input.
    for (;;) {
        const uint32_t slot = WalkVlcTable(r, acTable);
        // The surplus bits go back before anything else is read, because escape fields start right
        // after the code itself.
        r.GiveBack(VlcLeafGiveBack(slot));
        int32_t run = LeafRun(slot), level = LeafLevel8(slot);
        // p still names the last stored position here, so *lastIndex is 0 for an intra block that
        // holds only its DC.
        if (run == kRunEndOfBlock) {
            *lastIndex = p;
            return StatusOk;
        }
        if (run == kRunEscape) ReadEscape(r, run, level);
        p += run + 1;
        // This check must precede the scanOrder lookup. On failure *lastIndex is not written, and
        // the coefficients stored so far stay in the block.
        if (p > 63) return StatusBadCode;
        // The mask keeps the store inside the 64 coefficients whatever the scan table holds.
        const int32_t k = scanOrder[p] & 63;
        coeffs[k] = Dequantise<Intra>(level, qp, weights[k]);
    }
}

StatusCode ReconstructIntra(WordReadCursor cursor, const uint32_t* dcSizeTable, const uint32_t* acTable,
                            const int32_t* scanOrder, int32_t qp, const int16_t* weights, int16_t* dcPredictor,
                            int16_t* coeffs, int32_t* lastIndex) {
    BitWindow r(cursor);
    // Only decoded positions are written later, so the positions that runs skip rely on this
    // clearing.
    ClearBlock64_16s(coeffs);
    int32_t size;
    // The unsigned comparison rejects negative sizes along with those above 8.
    if (!ReadVlcValue(r, dcSizeTable, size) || static_cast<uint32_t>(size) > 8u) {
        r.Store(cursor);
        return StatusBadCode;
    }
    // Size 0 has no bits to read and must bypass DcDifferential, which shifts by size - 1. Size 3
    // with bits 010 gives 2 + 1 - 8 = -5.
    const int32_t d = size ? DcDifferential(r.Read(size), size) : 0;
    // The predictor is kept already multiplied by 8, so a differential of -5 lowers it by 40. It
    // is updated before the AC codes are decoded and keeps the new value if one of them fails.
    const int16_t dc = static_cast<int16_t>(*dcPredictor + 8 * d);
    *dcPredictor = dc;
    coeffs[0] = dc;
    const StatusCode s = DecodeRest<true>(r, acTable, scanOrder, qp, weights, coeffs, lastIndex, 0);
    // The position is written back on success and failure alike.
    r.Store(cursor);
    return s;
}

StatusCode ReconstructNonIntra(WordReadCursor cursor, const uint32_t* firstCodeTable, const uint32_t* acTable,
                               const int32_t* scanOrder, int32_t qp, const int16_t* weights, int16_t* coeffs,
                               int32_t* lastIndex) {
    BitWindow r(cursor);
    ClearBlock64_16s(coeffs);
    int32_t run = 0, level;
    // A short code leaves run at 0, so its level of +1 or -1 goes to the first scan position.
    if (!ReadShortFirstCode(r, level)) {
        const uint32_t slot = WalkVlcTable(r, firstCodeTable);
        r.GiveBack(VlcLeafGiveBack(slot));
        run = LeafRun(slot);
        level = LeafLevel8(slot);
        // The escape marker is itself above 63, so it has to be tested before the range check.
        // That check also rejects an end of block as the very first code.
        if (run == kRunEscape) ReadEscape(r, run, level);
        else if (run > 63) {
            r.Store(cursor);
            return StatusBadCode;
        }
    }
    // No coefficient precedes this one, so run is the position itself, not run + 1. A first run of
    // 2 lands on position 2, and a following run of 0 on position 3.
    const int32_t k = scanOrder[run] & 63;
    coeffs[k] = Dequantise<false>(level, qp, weights[k]);
    const StatusCode s = DecodeRest<false>(r, acTable, scanOrder, qp, weights, coeffs, lastIndex, run);
    r.Store(cursor);
    return s;
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiReconstructDCTBlockIntra_MPEG1_32s(const uint32_t** bitStream, int32_t* bitOffset,
                                                                const VlcDecodeTable* dcSizeTable,
                                                                const RunLevelDecodeTable* acTable,
                                                                const int32_t* scanOrder, int32_t qp,
                                                                const int16_t* weights, int16_t* dcPredictor,
                                                                int16_t* coeffs, int32_t* lastIndex) {
    using namespace zvopix;
    // *bitStream is read only after bitStream has passed its own test.
    if (!bitStream || !bitOffset || !dcSizeTable || !*bitStream || !acTable || !weights || !dcPredictor ||
        !lastIndex || !coeffs || !scanOrder)
        return StatusNullPointer;
    if (!BitIndexValid(*bitOffset)) return StatusBadArgument;
    return ReconstructIntra(MakeWordReadCursor(bitStream, bitOffset), dcSizeTable, acTable, scanOrder, qp, weights,
                            dcPredictor, coeffs, lastIndex);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructDCTBlock_MPEG1_32s(const uint32_t** bitStream, int32_t* bitOffset,
                                                           const RunLevelDecodeTable* firstCodeTable,
                                                           const RunLevelDecodeTable* acTable,
                                                           const int32_t* scanOrder, int32_t qp,
                                                           const int16_t* weights, int16_t* coeffs,
                                                           int32_t* lastIndex) {
    using namespace zvopix;
    if (!bitStream || !bitOffset || !firstCodeTable || !acTable || !coeffs || !weights || !*bitStream ||
        !lastIndex || !scanOrder)
        return StatusNullPointer;
    // The offset is checked before a cursor is built from it, and the block is still untouched at
    // this point.
    if (!BitIndexValid(*bitOffset)) return StatusBadArgument;
    return ReconstructNonIntra(MakeWordReadCursor(bitStream, bitOffset), firstCodeTable, acTable, scanOrder, qp,
                               weights, coeffs, lastIndex);
}
