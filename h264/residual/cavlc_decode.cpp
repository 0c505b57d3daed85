// CAVLC decoding of H.264 residual blocks: 4x4 and AC blocks, 4:2:0 and 4:2:2
// chroma DC blocks, with the caller's code tables. A corrupt stream ends the call
// with StatusBadCode before any value can be placed outside the block.
#include <string.h>

#include "core/base.h"
#include "core/simd.h"
#include "core/vlc_table.h"
#include "core/word_bitstream.h"
#include "h264/residual/cavlc_decode.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

using Table = const uint32_t*;

// Where a decode stopped, so that each form can leave the cursor as it defines.
enum class Stage { Done, AtToken, PastToken };

// The value of each pattern of three trailing-one sign bits, first bit first.
constexpr int32_t kTrailingOneSigns[8][3] = {
    {1, 1, 1}, {1, 1, -1}, {1, -1, 1}, {1, -1, -1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {-1, -1, -1},
};

// Magnitudes above which suffixLength grows, by suffixLength; it stops at 6.
constexpr int32_t kSuffixGrowsAbove[7] = {0, 3, 6, 12, 24, 48, INT32_MAX};

// Decodes TotalCoeff - TrailingOnes levels (highest frequency first) into
// `levels`. False when a level_prefix runs past 31 zero bits.
ZVOPIX_INLINE bool DecodeLevels(BitWindow& w, int32_t totalCoeff, int32_t trailingOnes, int32_t* levels) {
    int32_t suffixLength = (totalCoeff > 10 && trailingOnes < 3) ? 1 : 0;
    int32_t adjust = trailingOnes < 3 ? 2 : 0;  // the first level's, when fewer than three trailing ones
    for (int32_t i = 0; i < totalCoeff - trailingOnes; ++i) {
        const uint32_t next = w.Peek(32);
        if (next == 0) return false;
        const int32_t prefix = __builtin_clz(next);
        w.Skip(prefix + 1);
        int32_t levelCode;
        if (__builtin_expect(prefix < 14, 1)) {
            // suffixLength suffix bits, all inside `next` (0 bits give 0).
            levelCode = (prefix << suffixLength) + static_cast<int32_t>(((next << (prefix + 1)) >> (31 - suffixLength)) >> 1);
            w.Skip(suffixLength);
        } else {
            const int32_t suffixSize = prefix >= 15 ? prefix - 3 : (suffixLength == 0 ? 4 : suffixLength);
            int32_t suffix = 0;
            if (suffixSize > 0) {
                suffix = prefix + 1 + suffixSize <= 32
                             ? static_cast<int32_t>((next << (prefix + 1)) >> (32 - suffixSize))
                             : static_cast<int32_t>(w.Peek(suffixSize));
                w.Skip(suffixSize);
            }
            levelCode = ((prefix < 15 ? prefix : 15) << suffixLength) + suffix;
            if (prefix >= 15 && suffixLength == 0) levelCode += 15;
            if (prefix >= 16) levelCode += (1 << (prefix - 3)) - 4096;
        }
        levelCode += adjust;
        adjust = 0;
        // levelCode is never negative: even codes are positive levels, odd ones negative.
        const int32_t magnitude = (levelCode + 2) >> 1;
        levels[i] = (levelCode & 1) ? -magnitude : magnitude;
        if (i == 0 && magnitude > 3) suffixLength = 2;
        else if (magnitude > kSuffixGrowsAbove[suffixLength]) ++suffixLength;
    }
    return true;
}

// Decodes a total_zeros or run_before code (the low 8 bits of its value in the
// 16-bit block form) and gives back the walk's surplus bits when the count lies
// in 0..limit. -1 for a code the table does not hold and for a count out of
// range alike, with the reader left after every bit the walk read.
template <bool WholeValues>
ZVOPIX_INLINE int32_t ReadBoundedCount(BitWindow& w, Table t, int32_t limit) {
    const uint32_t slot = WalkVlcTable(w, t);
    const int32_t value = VlcLeafSymbol(slot);
    const int32_t count = WholeValues ? value : (value & 0xFF);
    if (VlcLeafIsInvalid(slot) || value < 0 || count > limit) return -1;
    w.GiveBack(VlcLeafGiveBack(slot));
    return count;
}

// Zeroes a block of `bytes` (8, 16, 32 or 64) bytes.
ZVOPIX_INLINE void ZeroBlock(void* p, size_t bytes) {
    if (bytes >= 16) {
        const __m128i zero = _mm_setzero_si128();
        for (size_t i = 0; i < bytes; i += 16) simd::Store16(static_cast<uint8_t*>(p) + i, zero);
    } else {
        memset(p, 0, bytes);
    }
}

// The block syntax shared by every decoder. `blockSize` coefficients are written
// at *coeffCursor; `place(scanIndex)` gives a scan index's block index. The
// cursor is left by each form's rule: every form leaves it at the entry
// position when the coeff_token fails; with RestoreAfterToken (the 16-bit
// block form) later failures leave it there too; otherwise it moves to where
// the decoding stopped.
template <class Coeff, bool WholeValues, int BlockSize, bool RestoreAfterToken, class Place>
StatusCode DecodeBlock(WordReadCursor cursor, int32_t nC, int32_t maxNumCoeff, Table coeffTokenTable,
                       const Table* totalZerosTables, const Table* runBeforeTables, uint16_t* pCoeffCount,
                       Coeff** coeffCursor, Place place) {
    if (nC < 8 && !coeffTokenTable) return StatusNullPointer;
    BitWindow w(cursor);
    const auto stop = [&](StatusCode status, Stage stage) {
        if (stage != Stage::AtToken && (status == StatusOk || !RestoreAfterToken)) w.Store(cursor);
        return status;
    };
    int32_t totalCoeff, trailingOnes;
    if (nC >= 8) {
        const int32_t v = static_cast<int32_t>(w.Read(6));
        totalCoeff = v == 3 ? 0 : (v >> 2) + 1;
        trailingOnes = v == 3 ? 0 : v & 3;
    } else {
        const uint32_t slot = WalkVlcTable(w, coeffTokenTable);
        const int32_t value = VlcLeafSymbol(slot);
        if (value == kInvalidLeafSymbol) return stop(StatusBadCode, Stage::AtToken);
        w.GiveBack(VlcLeafGiveBack(slot));
        if (value < 0) return stop(StatusBadCode, Stage::AtToken);
        totalCoeff = (value >> 8) & 0xFF;
        trailingOnes = value & 0xFF;
    }
    const int32_t maxTrailing = totalCoeff < 3 ? totalCoeff : 3;
    if (totalCoeff > maxNumCoeff || trailingOnes > maxTrailing) return stop(StatusBadCode, Stage::AtToken);

    *pCoeffCount = static_cast<uint16_t>(totalCoeff);
    if (totalCoeff == 0) return stop(StatusOk, Stage::Done);
    int32_t levels[16];
    if (trailingOnes > 0) {
        const int32_t* signs = kTrailingOneSigns[w.Peek(3)];
        levels[0] = signs[0];
        levels[1] = signs[1];
        levels[2] = signs[2];
        w.Skip(trailingOnes);
    }

    Coeff* out = *coeffCursor;
    ZeroBlock(out, sizeof(Coeff) * BlockSize);
    if (totalCoeff > trailingOnes && !DecodeLevels(w, totalCoeff, trailingOnes, levels + trailingOnes))
        return stop(StatusBadCode, Stage::PastToken);

    int32_t zerosLeft = 0;
    if (totalCoeff < maxNumCoeff) {
        const Table t = totalZerosTables[totalCoeff];
        if (!t) return stop(StatusNullPointer, Stage::PastToken);
        zerosLeft = ReadBoundedCount<WholeValues>(w, t, maxNumCoeff - totalCoeff);
        if (zerosLeft < 0) return stop(StatusBadCode, Stage::PastToken);
    }

    const int32_t offset = BlockSize == 16 ? 16 - maxNumCoeff : 0;
    int32_t k = 0;
    for (; k < totalCoeff - 1 && zerosLeft > 0; ++k) {
        const Table t = runBeforeTables[zerosLeft];
        if (!t) return stop(StatusNullPointer, Stage::PastToken);
        const int32_t run = ReadBoundedCount<WholeValues>(w, t, zerosLeft);
        if (run < 0) return stop(StatusBadCode, Stage::PastToken);
        out[place(totalCoeff - 1 - k + zerosLeft + offset)] = static_cast<Coeff>(levels[k]);
        zerosLeft -= run;
    }
    // No zeros left to share out (or the last level, which takes them all):
    // the remaining levels lie at consecutive scan indices.
    for (; k < totalCoeff; ++k) out[place(totalCoeff - 1 - k + zerosLeft + offset)] = static_cast<Coeff>(levels[k]);
    *coeffCursor = out + BlockSize;
    return stop(StatusOk, Stage::Done);
}

ZVOPIX_INLINE bool BadBitIndex(int32_t bit) { return (bit & ~31) != 0; }

template <class Coeff, bool WholeValues, bool RestoreAfterToken>
StatusCode DecodeLumaBlock(const uint32_t** ppWord, int32_t* pBitIndex, uint16_t* pCoeffCount, Coeff** coeffCursor,
                           int32_t nC, int32_t maxNumCoeff, const Table* ppCoeffTokenTables,
                           const Table* ppTotalZerosTables, const Table* ppRunBeforeTables,
                           const int32_t* pScanOrder) {
    const Table tokenTable = nC < 8 ? ppCoeffTokenTables[nC < 4 ? nC / 2 : 2] : nullptr;
    return DecodeBlock<Coeff, WholeValues, 16, RestoreAfterToken>(
        MakeWordReadCursor(ppWord, pBitIndex), nC, maxNumCoeff, tokenTable, ppTotalZerosTables, ppRunBeforeTables,
        pCoeffCount, coeffCursor, [pScanOrder](int32_t scanIndex) { return pScanOrder[scanIndex] & 15; });
}

template <class Coeff, int N>
StatusCode DecodeChromaDc(const uint32_t** ppWord, int32_t* pBitIndex, uint16_t* pCoeffCount, Coeff** coeffCursor,
                          Table pCoeffTokenTable, const Table* ppTotalZerosTables, const Table* ppRunBeforeTables) {
    return DecodeBlock<Coeff, true, N, false>(
        MakeWordReadCursor(ppWord, pBitIndex), 0, N, pCoeffTokenTable, ppTotalZerosTables, ppRunBeforeTables,
        pCoeffCount, coeffCursor, [](int32_t scanIndex) { return N == 8 ? ChromaDc422Order[scanIndex] : scanIndex; });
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

// The 4:2:0 chroma DC block of 16-bit coefficients: the two shortest
// coeff_tokens ("1": one trailing one, then its sign and total_zeros; "01": no
// coefficients) decoded here, every other block by the general decoder. The
// pointers a path uses are checked on that path.
StatusCode DecodeChromaDc420_H264_1u16s(const uint32_t** ppWord, int32_t* pBitIndex, uint16_t* pCoeffCount,
                                        int16_t** coeffCursor, const uint32_t* pCoeffTokenTable,
                                        const uint32_t* const* ppTotalZerosTables,
                                        const uint32_t* const* ppRunBeforeTables) {
    const WordReadCursor cursor = MakeWordReadCursor(ppWord, pBitIndex);
    BitWindow w(cursor);
    const uint32_t next = w.Peek(32);
    if (next >> 31) {
        // A single trailing one: coeff_token "1", its sign, then total_zeros for
        // TotalCoeff 1 (1, 01, 001, 000 for 0..3 zeros).
        if (!coeffCursor || !*coeffCursor) return StatusNullPointer;
        const int32_t sign = (next >> 30) & 1;
        const uint32_t zeros = (next >> 27) & 7;
        const int32_t index = zeros >= 4 ? 0 : zeros >= 2 ? 1 : zeros == 1 ? 2 : 3;
        w.Skip(index == 0 ? 3 : index == 1 ? 4 : 5);
        int16_t* out = *coeffCursor;
        *coeffCursor = out + 4;
        memset(out, 0, 4 * sizeof(int16_t));
        out[index] = static_cast<int16_t>(sign ? -1 : 1);
        *pCoeffCount = 1;
        w.Store(cursor);
        return StatusOk;
    }
    if (next >> 30) {  // "01": no coefficients
        w.Skip(2);
        *pCoeffCount = 0;
        w.Store(cursor);
        return StatusOk;
    }
    if (!coeffCursor || !*coeffCursor || !pCoeffTokenTable || !ppTotalZerosTables || !ppRunBeforeTables)
        return StatusNullPointer;
    return DecodeChromaDc<int16_t, 4>(ppWord, pBitIndex, pCoeffCount, coeffCursor, pCoeffTokenTable,
                                      ppTotalZerosTables, ppRunBeforeTables);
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
    return zvopix::DecodeChromaDc420_H264_1u16s(ppWord, pBitIndex, pCoeffCount, coeffCursor, pCoeffTokenTable,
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
