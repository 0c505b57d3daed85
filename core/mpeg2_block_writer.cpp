// The MPEG-2 intra and non-intra block writers.
//
// A block is first turned into its list of fields (DC size code and
// differential, one code per coefficient, end of block), which is where every
// limit is tested; only a block that passes is written, so a refused block
// leaves the stream, the cursor and the DC predictor as they were.
#include "core/rl_encode_table.h"
#include "core/word_bitstream.h"
#include "zvopix/core.h"

namespace zvopix {
namespace {

struct BitField {
    uint32_t value;
    int32_t length;
};

// DC size code, DC differential, up to 64 coefficients, end of block.
inline constexpr int kMaxBlockFields = 67;

// Levels the 12-bit escape field represents (-2048 is forbidden in the syntax).
inline constexpr int32_t kEscapeLevelLimit = 2047;

ZVOPIX_INLINE bool CodeLengthValid(int64_t length) { return length >= 0 && length <= 32; }

// The code of one (run, level) pair: the table's entry, or the 24-bit escape
// (000001, 6-bit run, 12-bit level). StatusOutOfRange for an escaped level
// that 12 bits cannot carry, StatusBadSize for a table entry longer than 32.
ZVOPIX_INLINE StatusCode RunLevelField(const int32_t* table, int32_t run, int32_t level, BitField& f) {
    uint32_t entry;
    if (LookupRunLevelCode(table, run, level, entry)) {
        f.value = entry >> 16;
        f.length = static_cast<int32_t>(entry & 0xFFFFu);
        return CodeLengthValid(f.length) ? StatusOk : StatusBadSize;
    }
    if (level < -kEscapeLevelLimit || level > kEscapeLevelLimit) return StatusOutOfRange;
    f.value = (1u << 18) | ((static_cast<uint32_t>(run) & 63u) << 12) | (static_cast<uint32_t>(level) & 0xFFFu);
    f.length = 24;
    return StatusOk;
}

// Appends the codes of the coefficients at scan positions `first` .. 63 until
// `count` of them (with `written` already counted) are coded; `run` carries
// the zeros before `first`. Scan entries are taken modulo 64.
ZVOPIX_INLINE StatusCode CoefficientFields(const int16_t* block, const int32_t* table, const int32_t* scan,
                                           int32_t count, int32_t written, int32_t run, BitField* fields,
                                           int& n) {
    for (int i = 1; i < 64 && written < count; ++i) {
        const int32_t v = block[scan[i] & 63];
        if (v == 0) {
            ++run;
            continue;
        }
        const StatusCode s = RunLevelField(table, run, v, fields[n]);
        if (s != StatusOk) return s;
        ++n;
        ++written;
        run = 0;
    }
    return StatusOk;
}

ZVOPIX_INLINE void WriteFields(WordWriteCursor cursor, const BitField* fields, int n) {
    WordWriter w = LoadWordWriter(cursor);
    for (int i = 0; i < n; ++i) PutBits(w, fields[i].value, fields[i].length);
    StoreWordWriter(w, cursor);
}

StatusCode PutIntraBlock(WordWriteCursor cursor, const int16_t* block, int32_t* dcPredictor,
                         const int32_t* dcSizeTable, const int32_t* runLevelTable, const int32_t* scan,
                         int32_t eobLength, int32_t eobCode, int32_t count) {
    BitField fields[kMaxBlockFields];
    int n = 0;
    const int32_t dc = block[0];
    const int64_t diff = int64_t{dc} - *dcPredictor;
    const uint64_t magnitude = static_cast<uint64_t>(diff < 0 ? -diff : diff);
    const int32_t size = magnitude == 0 ? 0 : 64 - __builtin_clzll(magnitude);
    fields[n] = BitField{static_cast<uint32_t>(dcSizeTable[2 * size]), dcSizeTable[2 * size + 1]};
    if (!CodeLengthValid(fields[n].length)) return StatusBadSize;
    ++n;
    if (size > 0) {
        // A negative difference is sent as diff + 2^size - 1.
        const int64_t bits = diff > 0 ? diff : diff + (int64_t{1} << size) - 1;
        fields[n++] = BitField{static_cast<uint32_t>(bits), size};
    }
    const StatusCode s = CoefficientFields(block, runLevelTable, scan, count, 0, 0, fields, n);
    if (s != StatusOk) return s;
    fields[n++] = BitField{static_cast<uint32_t>(eobCode), eobLength};
    *dcPredictor = dc;
    WriteFields(cursor, fields, n);
    return StatusOk;
}

StatusCode PutNonIntraBlock(WordWriteCursor cursor, const int16_t* block, const int32_t* runLevelTable,
                            const int32_t* scan, int32_t eobLength, int32_t eobCode, int32_t count) {
    BitField fields[kMaxBlockFields];
    int n = 0;
    int32_t written = 0, run = 0;
    const int32_t first = block[0];
    if (first == 0) {
        run = 1;  // position 0 is the first zero of the first run
    } else {
        written = 1;
        if (first == 1 || first == -1) {
            // The short code of a first coefficient of magnitude 1: 1, then the sign.
            fields[n++] = BitField{first < 0 ? 3u : 2u, 2};
        } else {
            const StatusCode s = RunLevelField(runLevelTable, 0, first, fields[n]);
            if (s != StatusOk) return s;
            ++n;
        }
    }
    const StatusCode s = CoefficientFields(block, runLevelTable, scan, count, written, run, fields, n);
    if (s != StatusOk) return s;
    fields[n++] = BitField{static_cast<uint32_t>(eobCode), eobLength};
    WriteFields(cursor, fields, n);
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiPutIntraBlock(uint32_t** ppWord, int32_t* pFreeBits, const int16_t* pBlock,
                                           int32_t* pDcPredictor, const DcSizeTable* pDcSizeTable,
                                           const RunLevelEncodeTable* pRunLevelTable, const int32_t* pScanTable,
                                           int32_t eobLength, int32_t eobCode, int32_t count) {
    using namespace zvopix;
    if (!ppWord || !pFreeBits || !pBlock || !*ppWord || !pDcPredictor || !pDcSizeTable || !pRunLevelTable ||
        !pScanTable)
        return StatusNullPointer;
    if (!FreeBitsValid(*pFreeBits)) return StatusBadArgument;
    if (!CodeLengthValid(eobLength)) return StatusBadSize;
    return PutIntraBlock(WordWriteCursor{ppWord, pFreeBits}, pBlock, pDcPredictor, pDcSizeTable, pRunLevelTable,
                         pScanTable, eobLength, eobCode, count);
}

ZVOPIX_EXPORT StatusCode zvoiPutNonIntraBlock(uint32_t** ppWord, int32_t* pFreeBits, const int16_t* pBlock,
                                              const RunLevelEncodeTable* pRunLevelTable, const int32_t* pScanTable,
                                              int32_t eobLength, int32_t eobCode, int32_t count) {
    using namespace zvopix;
    if (!ppWord || !pFreeBits || !pBlock || !pRunLevelTable || !pScanTable || !*ppWord) return StatusNullPointer;
    if (!FreeBitsValid(*pFreeBits)) return StatusBadArgument;
    if (!CodeLengthValid(eobLength)) return StatusBadSize;
    return PutNonIntraBlock(WordWriteCursor{ppWord, pFreeBits}, pBlock, pRunLevelTable, pScanTable, eobLength,
                            eobCode, count);
}
