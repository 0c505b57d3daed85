// CAVLC decoding of H.264 residual blocks: 4x4 and AC blocks, 4:2:0 and 4:2:2
// chroma DC blocks, with the caller's code tables. A corrupt stream ends the call
// with StatusBadCode before any value can be placed outside the block.
#include <string.h>

#include "core/base.h"
#include "h264/residual/cavlc.h"
#include "core/vlc_table.h"
#include "core/word_bitstream.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

using Table = const uint32_t*;

// Where a decode stopped, so that each form can leave the cursor as it defines.
enum class Stage { Done, AtToken, PastToken };

struct Outcome {
    StatusCode status;
    Stage stage;
};

// Decodes TotalCoeff - TrailingOnes levels (highest frequency first) into
// `levels`. False when a level_prefix runs past 31 zero bits.
bool DecodeLevels(WordReader& pos, int32_t totalCoeff, int32_t trailingOnes, int32_t* levels) {
    int32_t suffixLength = (totalCoeff > 10 && trailingOnes < 3) ? 1 : 0;
    for (int32_t i = 0; i < totalCoeff - trailingOnes; ++i) {
        const uint32_t next = PeekBits(pos, 32);
        if (next == 0) return false;
        const int32_t prefix = __builtin_clz(next);
        SkipBits(pos, prefix + 1);
        const int32_t suffixSize = prefix >= 15 ? prefix - 3 : (suffixLength == 0 && prefix == 14 ? 4 : suffixLength);
        const int32_t suffix = suffixSize > 0 ? static_cast<int32_t>(ReadBits(pos, suffixSize)) : 0;
        int32_t levelCode = ((prefix < 15 ? prefix : 15) << suffixLength) + suffix;
        if (prefix >= 15 && suffixLength == 0) levelCode += 15;
        if (prefix >= 16) levelCode += (1 << (prefix - 3)) - 4096;
        if (i == 0 && trailingOnes < 3) levelCode += 2;
        const int32_t level = (levelCode & 1) ? -((levelCode + 1) >> 1) : (levelCode + 2) >> 1;
        levels[i] = level;
        const int32_t magnitude = level < 0 ? -level : level;
        if (i == 0 && magnitude > 3) suffixLength = 2;
        else if (suffixLength < 6 && magnitude > (suffixLength == 0 ? 0 : 3 << (suffixLength - 1))) ++suffixLength;
    }
    return true;
}

// Decodes a total_zeros or run_before code (the low 8 bits of its value in the
// 16-bit block form) and gives back the walk's surplus bits when the count lies
// in 0..limit. -1 for a code the table does not hold and for a count out of
// range alike, with the reader left after every bit the walk read.
template <bool WholeValues>
int32_t ReadBoundedCount(WordReader& pos, Table t, int32_t limit) {
    const uint32_t slot = WalkVlcTable(pos, t);
    const int32_t value = VlcLeafSymbol(slot);
    const int32_t count = WholeValues ? value : (value & 0xFF);
    if (VlcLeafIsInvalid(slot) || value < 0 || count > limit) return -1;
    GiveBackBits(pos, VlcLeafGiveBack(slot));
    return count;
}

// The block syntax shared by every decoder. `blockSize` coefficients are written
// at *coeffCursor; `place(scanIndex)` gives a scan index's block index.
template <class Coeff, bool WholeValues, class Place>
Outcome DecodeBlock(WordReader& pos, int32_t nC, int32_t maxNumCoeff, int32_t blockSize, Table coeffTokenTable,
                    const Table* totalZerosTables, const Table* runBeforeTables, uint16_t* pCoeffCount,
                    Coeff** coeffCursor, Place place) {
    int32_t totalCoeff, trailingOnes;
    if (nC >= 8) {
        const int32_t v = static_cast<int32_t>(ReadBits(pos, 6));
        totalCoeff = v == 3 ? 0 : (v >> 2) + 1;
        trailingOnes = v == 3 ? 0 : v & 3;
    } else {
        if (!coeffTokenTable) return {StatusNullPointer, Stage::AtToken};
        int32_t value;
        if (!ReadVlcValue(pos, coeffTokenTable, value) || value < 0) return {StatusBadCode, Stage::AtToken};
        totalCoeff = (value >> 8) & 0xFF;
        trailingOnes = value & 0xFF;
    }
    const int32_t maxTrailing = totalCoeff < 3 ? totalCoeff : 3;
    if (totalCoeff > maxNumCoeff || trailingOnes > maxTrailing) return {StatusBadCode, Stage::AtToken};

    *pCoeffCount = static_cast<uint16_t>(totalCoeff);
    int32_t levels[16];
    if (trailingOnes > 0) {
        const uint32_t signs = ReadBits(pos, trailingOnes);
        for (int32_t i = 0; i < trailingOnes; ++i) levels[i] = (signs >> (trailingOnes - 1 - i)) & 1 ? -1 : 1;
    }
    if (totalCoeff == 0) return {StatusOk, Stage::Done};

    Coeff* out = *coeffCursor;
    memset(out, 0, sizeof(Coeff) * static_cast<size_t>(blockSize));
    if (totalCoeff > trailingOnes && !DecodeLevels(pos, totalCoeff, trailingOnes, levels + trailingOnes))
        return {StatusBadCode, Stage::PastToken};

    int32_t zerosLeft = 0;
    if (totalCoeff < maxNumCoeff) {
        const Table t = totalZerosTables[totalCoeff];
        if (!t) return {StatusNullPointer, Stage::PastToken};
        zerosLeft = ReadBoundedCount<WholeValues>(pos, t, maxNumCoeff - totalCoeff);
        if (zerosLeft < 0) return {StatusBadCode, Stage::PastToken};
    }

    const int32_t offset = blockSize == 16 ? 16 - maxNumCoeff : 0;
    for (int32_t k = 0; k < totalCoeff; ++k) {
        const int32_t remaining = totalCoeff - k;
        int32_t run = zerosLeft;
        if (remaining > 1 && zerosLeft > 0) {
            const Table t = runBeforeTables[zerosLeft];
            if (!t) return {StatusNullPointer, Stage::PastToken};
            run = ReadBoundedCount<WholeValues>(pos, t, zerosLeft);
            if (run < 0) return {StatusBadCode, Stage::PastToken};
        }
        out[place(remaining - 1 + zerosLeft + offset)] = static_cast<Coeff>(levels[k]);
        zerosLeft -= run;
    }
    *coeffCursor = out + blockSize;
    return {StatusOk, Stage::Done};
}

// Commits the decoder's position to the caller's cursor by each form's rule:
// every form restores the entry position when the coeff_token fails; the 16-bit
// block form also restores it for later failures.
void CommitCursor(const Outcome& o, const WordReader& entry, const WordReader& pos, bool restoreAfterToken,
                  const uint32_t** ppWord, int32_t* pBitIndex) {
    const bool restore = o.stage == Stage::AtToken || (o.status != StatusOk && restoreAfterToken);
    const WordReader& p = restore ? entry : pos;
    *ppWord = p.word;
    *pBitIndex = p.bit;
}

ZVOPIX_INLINE bool BadBitIndex(int32_t bit) { return (bit & ~31) != 0; }

template <class Coeff, bool WholeValues, bool RestoreAfterToken>
StatusCode DecodeLumaBlock(const uint32_t** ppWord, int32_t* pBitIndex, uint16_t* pCoeffCount, Coeff** coeffCursor,
                           int32_t nC, int32_t maxNumCoeff, const Table* ppCoeffTokenTables,
                           const Table* ppTotalZerosTables, const Table* ppRunBeforeTables,
                           const int32_t* pScanOrder) {
    const WordReader entry{*ppWord, *pBitIndex};
    WordReader pos = entry;
    const Table tokenTable = nC < 8 ? ppCoeffTokenTables[nC < 4 ? nC / 2 : 2] : nullptr;
    const Outcome o = DecodeBlock<Coeff, WholeValues>(
        pos, nC, maxNumCoeff, 16, tokenTable, ppTotalZerosTables, ppRunBeforeTables, pCoeffCount, coeffCursor,
        [pScanOrder](int32_t scanIndex) { return pScanOrder[scanIndex] & 15; });
    CommitCursor(o, entry, pos, RestoreAfterToken, ppWord, pBitIndex);
    return o.status;
}

template <class Coeff, int N>
StatusCode DecodeChromaDc(const uint32_t** ppWord, int32_t* pBitIndex, uint16_t* pCoeffCount, Coeff** coeffCursor,
                          Table pCoeffTokenTable, const Table* ppTotalZerosTables, const Table* ppRunBeforeTables) {
    const WordReader entry{*ppWord, *pBitIndex};
    WordReader pos = entry;
    const Outcome o = DecodeBlock<Coeff, true>(
        pos, 0, N, N, pCoeffTokenTable, ppTotalZerosTables, ppRunBeforeTables, pCoeffCount, coeffCursor,
        [](int32_t scanIndex) { return N == 8 ? ChromaDc422Order[scanIndex] : scanIndex; });
    CommitCursor(o, entry, pos, false, ppWord, pBitIndex);
    return o.status;
}

template <class Coeff>
StatusCode CheckBlockArgs(const uint32_t** ppWord, const int32_t* pBitIndex, const uint16_t* pCoeffCount,
                          Coeff** coeffCursor, int32_t nC, int16_t maxNumCoeff, const Table* ppCoeffTokenTables,
                          const Table* ppTotalZerosTables, const Table* ppRunBeforeTables,
                          const int32_t* pScanOrder) {
    if (!ppWord || !pBitIndex || !coeffCursor || !pCoeffCount || !ppCoeffTokenTables || !ppTotalZerosTables ||
        !ppRunBeforeTables || !pScanOrder)
        return StatusNullPointer;
    if (!*ppWord || !*coeffCursor) return StatusNullPointer;
    if (BadBitIndex(*pBitIndex)) return StatusBadArgument;
    if (maxNumCoeff != 15 && maxNumCoeff != 16) return StatusOutOfRange;
    if (nC < 0) return StatusOutOfRange;
    return StatusOk;
}

// The chroma DC forms that take every argument at once: checks, then decoding.
template <class Coeff, int N>
StatusCode CheckedChromaDc(const uint32_t** ppWord, int32_t* pBitIndex, uint16_t* pCoeffCount, Coeff** coeffCursor,
                           Table pCoeffTokenTable, const Table* ppTotalZerosTables, const Table* ppRunBeforeTables) {
    if (!ppWord || !pBitIndex || !pCoeffCount || !coeffCursor || !pCoeffTokenTable || !ppTotalZerosTables ||
        !ppRunBeforeTables)
        return StatusNullPointer;
    if (!*ppWord || !*coeffCursor) return StatusNullPointer;
    if (BadBitIndex(*pBitIndex)) return StatusBadArgument;
    return DecodeChromaDc<Coeff, N>(ppWord, pBitIndex, pCoeffCount, coeffCursor, pCoeffTokenTable, ppTotalZerosTables,
                                    ppRunBeforeTables);
}

}  // namespace

StatusCode DecodeCAVLCBlock_H264_1u16s(const CavlcBlockArgs_16s& a) {
    return DecodeLumaBlock<int16_t, false, true>(a.ppWord, a.pBitIndex, a.pCoeffCount, a.coeffCursor, a.nC,
                                                 a.maxNumCoeff, a.ppCoeffTokenTables, a.ppTotalZerosTables,
                                                 a.ppRunBeforeTables, a.pScanOrder);
}

}  // namespace zvopix

using zvopix::Table;

ZVOPIX_EXPORT StatusCode zvoiDecodeCAVLCCoeffs_H264_1u16s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                          uint16_t* pCoeffCount, int16_t** coeffCursor, int32_t nC,
                                                          int16_t maxNumCoeff, const uint32_t* const* ppCoeffTokenTables,
                                                          const uint32_t* const* ppTotalZerosTables,
                                                          const uint32_t* const* ppRunBeforeTables,
                                                          const int32_t* pScanOrder) {
    const StatusCode s = zvopix::CheckBlockArgs(ppWord, pBitIndex, pCoeffCount, coeffCursor, nC, maxNumCoeff,
                                                ppCoeffTokenTables, ppTotalZerosTables, ppRunBeforeTables, pScanOrder);
    if (s != StatusOk) return s;
    return zvopix::DecodeCAVLCBlock_H264_1u16s({ppWord, pBitIndex, pCoeffCount, coeffCursor, nC, maxNumCoeff,
                                                ppCoeffTokenTables, ppTotalZerosTables, ppRunBeforeTables,
                                                pScanOrder});
}

ZVOPIX_EXPORT StatusCode zvoiDecodeCAVLCCoeffs_H264_1u32s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                          uint16_t* pCoeffCount, int32_t** coeffCursor, int32_t nC,
                                                          int16_t maxNumCoeff, const uint32_t* const* ppCoeffTokenTables,
                                                          const uint32_t* const* ppTotalZerosTables,
                                                          const uint32_t* const* ppRunBeforeTables,
                                                          const int32_t* pScanOrder) {
    const StatusCode s = zvopix::CheckBlockArgs(ppWord, pBitIndex, pCoeffCount, coeffCursor, nC, maxNumCoeff,
                                                ppCoeffTokenTables, ppTotalZerosTables, ppRunBeforeTables, pScanOrder);
    if (s != StatusOk) return s;
    return zvopix::DecodeLumaBlock<int32_t, true, false>(ppWord, pBitIndex, pCoeffCount, coeffCursor, nC, maxNumCoeff,
                                                         ppCoeffTokenTables, ppTotalZerosTables, ppRunBeforeTables,
                                                         pScanOrder);
}

ZVOPIX_EXPORT StatusCode zvoiDecodeCAVLCChromaDcCoeffs_H264_1u16s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                                  uint16_t* pCoeffCount, int16_t** coeffCursor,
                                                                  const uint32_t* pCoeffTokenTable,
                                                                  const uint32_t* const* ppTotalZerosTables,
                                                                  const uint32_t* const* ppRunBeforeTables) {
    if (!ppWord || !pBitIndex || !pCoeffCount) return StatusNullPointer;
    if (!*ppWord) return StatusNullPointer;
    if (zvopix::BadBitIndex(*pBitIndex)) return StatusBadArgument;
    zvopix::WordReader pos{*ppWord, *pBitIndex};
    const uint32_t next = PeekBits(pos, 32);
    if (next >> 31) {
        // A single trailing one: coeff_token "1", its sign, then total_zeros for
        // TotalCoeff 1 (1, 01, 001, 000 for 0..3 zeros).
        if (!coeffCursor || !*coeffCursor) return StatusNullPointer;
        const int32_t sign = (next >> 30) & 1;
        const uint32_t zeros = (next >> 27) & 7;
        const int32_t index = zeros >= 4 ? 0 : zeros >= 2 ? 1 : zeros == 1 ? 2 : 3;
        SkipBits(pos, index == 0 ? 3 : index == 1 ? 4 : 5);
        int16_t* out = *coeffCursor;
        *coeffCursor = out + 4;
        memset(out, 0, 4 * sizeof(int16_t));
        out[index] = static_cast<int16_t>(sign ? -1 : 1);
        *pCoeffCount = 1;
        *ppWord = pos.word;
        *pBitIndex = pos.bit;
        return StatusOk;
    }
    if (next >> 30) {  // "01": no coefficients
        SkipBits(pos, 2);
        *pCoeffCount = 0;
        *ppWord = pos.word;
        *pBitIndex = pos.bit;
        return StatusOk;
    }
    if (!coeffCursor || !*coeffCursor || !pCoeffTokenTable || !ppTotalZerosTables || !ppRunBeforeTables)
        return StatusNullPointer;
    return zvopix::DecodeChromaDc<int16_t, 4>(ppWord, pBitIndex, pCoeffCount, coeffCursor, pCoeffTokenTable,
                                              ppTotalZerosTables, ppRunBeforeTables);
}

ZVOPIX_EXPORT StatusCode zvoiDecodeCAVLCChromaDcCoeffs_H264_1u32s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                                  uint16_t* pCoeffCount, int32_t** coeffCursor,
                                                                  const uint32_t* pCoeffTokenTable,
                                                                  const uint32_t* const* ppTotalZerosTables,
                                                                  const uint32_t* const* ppRunBeforeTables) {
    return zvopix::CheckedChromaDc<int32_t, 4>(ppWord, pBitIndex, pCoeffCount, coeffCursor, pCoeffTokenTable,
                                               ppTotalZerosTables, ppRunBeforeTables);
}

ZVOPIX_EXPORT StatusCode zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u16s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                                     uint16_t* pCoeffCount, int16_t** coeffCursor,
                                                                     const uint32_t* pCoeffTokenTable,
                                                                     const uint32_t* const* ppTotalZerosTables,
                                                                     const uint32_t* const* ppRunBeforeTables) {
    return zvopix::CheckedChromaDc<int16_t, 8>(ppWord, pBitIndex, pCoeffCount, coeffCursor, pCoeffTokenTable,
                                               ppTotalZerosTables, ppRunBeforeTables);
}

ZVOPIX_EXPORT StatusCode zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u32s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                                     uint16_t* pCoeffCount, int32_t** coeffCursor,
                                                                     const uint32_t* pCoeffTokenTable,
                                                                     const uint32_t* const* ppTotalZerosTables,
                                                                     const uint32_t* const* ppRunBeforeTables) {
    return zvopix::CheckedChromaDc<int32_t, 8>(ppWord, pBitIndex, pCoeffCount, coeffCursor, pCoeffTokenTable,
                                               ppTotalZerosTables, ppRunBeforeTables);
}
