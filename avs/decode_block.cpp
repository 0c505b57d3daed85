// AVS coefficient decoding: the decoder and its three exports.
#include "avs/decode_block.h"

#include "zvopix/avs.h"

namespace zvopix {

// Decodes one block's variable-length codes into 64 raster-order coefficients. The exports pass
// through one checker, which rejects bad arguments before anything is read or written, to a
// decoder specialised by block class. That decoder first buffers the (run, level) pairs while
// switching tables by magnitude, then places them backwards, because they arrive highest scan
// position first.
template <const BlockClass_AVS& kClass>
StatusCode DecodeBlock_AVS(WordReadCursor cursor, int32_t* numCoeff, int16_t* coeffs, int32_t scanType) {
    BitWindow r(cursor);
    int32_t runs[64];
    int16_t levels[64];
    int32_t pairs = 0;
    int64_t pos = 0;
    int32_t t = 0;
    StatusCode status = StatusOk;
    for (;;) {
        const RunLevelCodeTable_AVS& table = kClass.tables[t];
        uint32_t c;
        if (!ReadExpGolomb(r, kClass.codeOrder[t], c)) {
            status = StatusBadCode;
            break;
        }
        int64_t run, level;
        if (c < 59) {
            run = table.entries[c].run;
            level = table.entries[c].level;
            // An end-of-block run of 64 exceeds 63 from any position, so this one test also ends
            // the block. Each accepted pair advances pos by at least 1, so the buffers never take
            // more than 64 pairs.
            if (pos + run > 63) {
                if (run != kEndOfBlockRun_AVS) status = StatusBadCode;
                break;
            }
        } else {
            // For c = 62 the run is 1 and the level positive; for c = 59 the run is 0 and the
            // level negative. The 64-bit run keeps pos + run from overflowing on huge codes.
            run = (c - 59) >> 1;
            uint32_t e;
            if (!ReadExpGolomb(r, kClass.escapeOrder, e) || pos + run > 63) {
                status = StatusBadCode;
                break;
            }
            // Runs above maxRun have no escapeBase entry and start from magnitude 1.
            const int64_t magnitude = int64_t{e} + (run > table.maxRun ? 1 : table.escapeBase[run]);
            level = (c & 1) ? -magnitude : magnitude;
        }
        runs[pairs] = static_cast<int32_t>(run);
        levels[pairs] = static_cast<int16_t>(static_cast<uint16_t>(level));  // the low 16 bits
        ++pairs;
        pos += run + 1;
        const int64_t magnitude = level < 0 ? -level : level;
        // In intra table 0 (limit 0), magnitude 5 selects table 4, which then holds up to
        // magnitude 7. The choice uses the level before its cut to 16 bits.
        if (magnitude > kClass.limit[t]) t = kClass.tableOfMagnitude[magnitude < 11 ? magnitude : 11];
    }
    memset(coeffs, 0, 64 * sizeof(int16_t));
    *numCoeff = scanType == 0 ? static_cast<int32_t>(pos) : 63;
    const uint8_t* scan = ScanTables8x8_AVS[scanType & 1];
    // Pairs (2, 1) then (0, 5) put 5 at scan position 0 and 1 at position 3, with pos = 4. After
    // an error, the pairs accepted so far are still placed.
    int32_t s = -1;
    for (int32_t i = pairs - 1; i >= 0; --i) {
        s += runs[i] + 1;
        coeffs[scan[s]] = levels[i];
    }
    r.Store(cursor);
    return status;
}

template StatusCode DecodeBlock_AVS<IntraLumaClass_AVS>(WordReadCursor, int32_t*, int16_t*, int32_t);
template StatusCode DecodeBlock_AVS<InterLumaClass_AVS>(WordReadCursor, int32_t*, int16_t*, int32_t);
template StatusCode DecodeBlock_AVS<ChromaClass_AVS>(WordReadCursor, int32_t*, int16_t*, int32_t);

namespace {

template <const BlockClass_AVS& kClass>
ZVOPIX_INLINE StatusCode DecodeChecked(const uint32_t** ppBitStream, int32_t* pBitOffset, int32_t* pNumCoeff,
                                       int16_t* pDstCoeffs, int32_t scanType) {
    if (!ppBitStream || !*ppBitStream || !pBitOffset || !pNumCoeff || !pDstCoeffs) return StatusNullPointer;
    if (!BitIndexValid(*pBitOffset)) return StatusBadArgument;
    return DecodeBlock_AVS<kClass>(MakeWordReadCursor(ppBitStream, pBitOffset), pNumCoeff, pDstCoeffs, scanType);
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiDecodeLumaBlockIntra_AVS_1u16s(const uint32_t** ppBitStream, int32_t* pBitOffset,
                                                            int32_t* pNumCoeff, int16_t* pDstCoeffs,
                                                            int32_t scanType) {
    return DecodeChecked<IntraLumaClass_AVS>(ppBitStream, pBitOffset, pNumCoeff, pDstCoeffs, scanType);
}

ZVOPIX_EXPORT StatusCode zvoiDecodeLumaBlockInter_AVS_1u16s(const uint32_t** ppBitStream, int32_t* pBitOffset,
                                                            int32_t* pNumCoeff, int16_t* pDstCoeffs,
                                                            int32_t scanType) {
    return DecodeChecked<InterLumaClass_AVS>(ppBitStream, pBitOffset, pNumCoeff, pDstCoeffs, scanType);
}

ZVOPIX_EXPORT StatusCode zvoiDecodeChromaBlock_AVS_1u16s(const uint32_t** ppBitStream, int32_t* pBitOffset,
                                                         int32_t* pNumCoeff, int16_t* pDstCoeffs, int32_t scanType) {
    return DecodeChecked<ChromaClass_AVS>(ppBitStream, pBitOffset, pNumCoeff, pDstCoeffs, scanType);
}
