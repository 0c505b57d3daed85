// MPEG-2 intra and non-intra block reconstruction: decode the run-level codes
// of one block through a private copy of the caller's position, dequantise
// each coefficient as it is stored, and apply mismatch control at the end of
// block. The caller's cursor is written back at the end of block only, so a
// decoding error leaves it unchanged.
//
// Every reconstruction is the exact product saturated to -2048..2047 (the
// intra DC excepted, which is the predictor shifted), and mismatch control
// acts on the values as stored.
#include "mpeg2dv/mpeg1_reconstruct_block.h"

#include "zvopix/mpeg2dv.h"

namespace zvopix {
namespace {

// The 18 escape bits: a 6-bit run, then a 12-bit two's-complement level.
ZVOPIX_INLINE void ReadEscape(BitWindow& r, int32_t& run, int32_t& level) {
    const uint32_t f = r.Read(18);
    run = static_cast<int32_t>(f >> 12);
    level = static_cast<int32_t>(f << 20) >> 20;
}

ZVOPIX_INLINE int16_t Saturate2048(int64_t v) {
    return static_cast<int16_t>(v < -2048 ? -2048 : (v > 2047 ? 2047 : v));
}

// Intra AC: trunc(2·level·qp·W / 32); non-intra: trunc((2·level + sign)·qp·W / 32).
// qp is the low 16 bits of the caller's value, W an unsigned 16-bit entry.
template <bool Intra>
ZVOPIX_INLINE int16_t Dequantise(int32_t level, int32_t qp16, uint32_t w) {
    const int64_t t = Intra ? 2 * int64_t{level} : 2 * int64_t{level} + ((level > 0) - (level < 0));
    return Saturate2048(t * qp16 * w / 32);
}

struct BlockState {
    const int32_t* scanOrder;
    const int16_t* weights;  // null: W = 16 everywhere
    int32_t qp16;
    int16_t* coeffs;
    uint32_t parity;  // low bit: parity of the sum of the stored values
};

template <bool Intra>
ZVOPIX_INLINE void Store(BlockState& b, int32_t p, int32_t level) {
    const int32_t k = b.scanOrder[p] & 63;
    const uint32_t w = b.weights ? static_cast<uint16_t>(b.weights[k]) : 16u;
    const int16_t v = Dequantise<Intra>(level, b.qp16, w);
    b.parity ^= static_cast<uint32_t>(b.coeffs[k] ^ v);  // the stored value replaces the old one in the sum
    b.coeffs[k] = v;
}

// Decodes the codes after the first coefficient; at the end of block writes the
// cursor, the last index and mismatch control.
template <bool Intra>
ZVOPIX_INLINE StatusCode DecodeRest(BitWindow& r, WordReadCursor cursor, const uint32_t* acTable, BlockState& b,
                                    int32_t* lastIndex, int32_t p) {
    for (;;) {
        const uint32_t slot = WalkVlcTable(r, acTable);
        r.GiveBack(VlcLeafGiveBack(slot));
        int32_t run = VlcLeafRun(slot), level = VlcLeafLevel(slot);
        if (run == kRunEndOfBlock) break;
        if (run == kRunEscape) ReadEscape(r, run, level);
        p += run + 1;
        if (p > 63) return StatusBadCoefficientSyntax;
        Store<Intra>(b, p, level);
    }
    r.Store(cursor);
    *lastIndex = Intra || p ? p : 1;
    if ((b.parity & 1) == 0) b.coeffs[63] ^= 1;
    return StatusOk;
}

StatusCode ReconstructIntra(WordReadCursor cursor, const uint32_t* dcSizeTable, const uint32_t* acTable,
                            const int32_t* scanOrder, int32_t qp, const int16_t* weights, int16_t* dcPredictor,
                            int32_t dcShift, int16_t* coeffs, int32_t* lastIndex) {
    BitWindow r(cursor);
    const uint32_t slot = WalkVlcTable(r, dcSizeTable);
    const int32_t size = VlcLeafSymbol(slot);
    if (static_cast<uint32_t>(size) > 11u) return StatusBadCoefficientSyntax;  // the marker included
    r.GiveBack(VlcLeafGiveBack(slot));
    ClearBlock64_16s(coeffs);
    if (size) *dcPredictor = static_cast<int16_t>(*dcPredictor + DcDifferential(r.Read(size), size));
    const int16_t dc = static_cast<int16_t>(static_cast<uint32_t>(*dcPredictor) << dcShift);
    coeffs[0] = dc;
    BlockState b{scanOrder, weights, static_cast<int16_t>(qp), coeffs, static_cast<uint32_t>(dc)};
    return DecodeRest<true>(r, cursor, acTable, b, lastIndex, 0);
}

StatusCode ReconstructNonIntra(WordReadCursor cursor, const uint32_t* firstCodeTable, const uint32_t* acTable,
                               const int32_t* scanOrder, int32_t qp, const int16_t* weights, int16_t* coeffs,
                               int32_t* lastIndex) {
    BitWindow r(cursor);
    int32_t run = 0, level;
    if (!ReadShortFirstCode(r, level)) {
        const uint32_t slot = WalkVlcTable(r, firstCodeTable);
        run = VlcLeafRun(slot);
        level = VlcLeafLevel(slot);
        r.GiveBack(VlcLeafGiveBack(slot));
        if (run == kRunEscape) ReadEscape(r, run, level);
        else if (run > 63) return StatusBadCoefficientSyntax;  // the marker, the end of block, runs 64..253
    }
    ClearBlock64_16s(coeffs);
    BlockState b{scanOrder, weights, static_cast<int16_t>(qp), coeffs, 0u};
    Store<false>(b, run, level);
    return DecodeRest<false>(r, cursor, acTable, b, lastIndex, run);
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiReconstructDCTBlockIntra_MPEG2_32s(const uint32_t** bitStream, int32_t* bitOffset,
                                                                const VlcDecodeTable* dcSizeTable,
                                                                const RunLevelDecodeTable* acTable,
                                                                const int32_t* scanOrder, int32_t qp,
                                                                const int16_t* weights, int16_t* dcPredictor,
                                                                int32_t dcShift, int16_t* coeffs,
                                                                int32_t* lastIndex) {
    using namespace zvopix;
    if (!bitStream || !bitOffset || !dcSizeTable || !*bitStream || !acTable || !scanOrder || !weights ||
        !dcPredictor || !coeffs || !lastIndex)
        return StatusNullPointer;
    if (!BitIndexValid(*bitOffset)) return StatusBadArgument;
    if (static_cast<uint32_t>(dcShift) > 31u) return StatusOutOfRange;
    return ReconstructIntra(MakeWordReadCursor(bitStream, bitOffset), dcSizeTable, acTable, scanOrder, qp, weights,
                            dcPredictor, dcShift, coeffs, lastIndex);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructDCTBlock_MPEG2_32s(const uint32_t** bitStream, int32_t* bitOffset,
                                                           const RunLevelDecodeTable* firstCodeTable,
                                                           const RunLevelDecodeTable* acTable,
                                                           const int32_t* scanOrder, int32_t qp,
                                                           const int16_t* weights, int16_t* coeffs,
                                                           int32_t* lastIndex) {
    using namespace zvopix;
    if (!bitStream || !bitOffset || !firstCodeTable || !*bitStream || !acTable || !scanOrder || !coeffs ||
        !lastIndex)
        return StatusNullPointer;
    if (!BitIndexValid(*bitOffset)) return StatusBadArgument;
    return ReconstructNonIntra(MakeWordReadCursor(bitStream, bitOffset), firstCodeTable, acTable, scanOrder, qp,
                               weights, coeffs, lastIndex);
}
