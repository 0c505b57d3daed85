// The two generic decoders of one code from a word bitstream.
#include "core/vlc_table.h"
#include "core/word_bitstream.h"
#include "zvopix/core.h"

ZVOPIX_EXPORT StatusCode zvoiDecodeHuffmanOne_1u32s(const uint32_t** ppWord, int32_t* pBitIndex, int32_t* pDst,
                                                    const VlcDecodeTable* pTable) {
    using namespace zvopix;
    // ppWord is tested before *ppWord, so the dereference is reached only through a non-null
    // pointer.
    if (!ppWord || !pBitIndex || !pTable || !*ppWord || !pDst) return StatusNullPointer;
    if (!BitIndexValid(*pBitIndex)) return StatusBadArgument;
    const WordReadCursor cursor = MakeWordReadCursor(ppWord, pBitIndex);
    // Construction loads the current word and the next, so both must be readable even for a
    // one-bit code.
    BitWindow r(cursor);
    int32_t value;
    const bool ok = ReadVlcValue(r, pTable, value);
    // The position is stored before success is reported: on an invalid code the caller's cursor
    // has moved past every bit read and *pDst receives kInvalidLeafSymbol.
    r.Store(cursor);
    *pDst = value;
    return ok ? StatusOk : StatusBadCode;
}

ZVOPIX_EXPORT StatusCode zvoiDecodeHuffmanPair_1u16s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                     const RunLevelDecodeTable* pTable, uint8_t* pRun,
                                                     int16_t* pLevel) {
    using namespace zvopix;
    if (!ppWord || !pBitIndex || !pTable || !pRun || !pLevel || !*ppWord) return StatusNullPointer;
    if (!BitIndexValid(*pBitIndex)) return StatusBadArgument;
    const WordReadCursor cursor = MakeWordReadCursor(ppWord, pBitIndex);
    BitWindow r(cursor);
    const uint32_t slot = WalkVlcTable(r, pTable);
    // An invalid code leaves the cursor where it was.
    if (VlcLeafIsInvalid(slot)) return StatusBadCode;
    // The walk reads whole level widths, so a 3-bit code in an 8-bit level returns 5 bits here,
    // before the position is stored.
    r.GiveBack(VlcLeafGiveBack(slot));
    r.Store(cursor);
    *pRun = VlcLeafRun(slot);
    *pLevel = VlcLeafLevel(slot);
    return StatusOk;
}
