/* Library frame and codec-neutral block primitives. */
#ifndef ZVOPIX_CORE_H
#define ZVOPIX_CORE_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Version query ---- */

/* The constant version record of the library; the same pointer on every call. */
ZVOPIX_API const VersionRecord* zvopixGetLibVersion(void);

/* ---- VLC decode tables, word bitstream decoders, run-level encode table, block writers ---- */

/* Element of a code list: word 1 the number N of lookup levels, words 2..N+1
   the level widths, then for the code lengths 1, 2, 3, ... in turn a count and
   that many entries ((code, value) or (code, run, level)); the first negative
   count ends the list. */
typedef int32_t VlcCodeList;
/* Element of a multi-level decode table: word 0 the first level's width, then
   slots: links (header << 8) | 0x80, leaves (symbol << 8) | bits to give back. */
typedef uint32_t VlcDecodeTable;
/* The same layout with run-level leaves: run in bits 8-15, level in bits 16-31. */
typedef uint32_t RunLevelDecodeTable;
/* Element of a run-level encode table: header, per-run offsets, per-run levels. */
typedef int32_t RunLevelEncodeTable;
/* Element of a DC size table: (code, length in bits) for each DC size 0, 1, 2, ... */
typedef int32_t DcSizeTable;

/* Slot word of every decode table slot that no code reaches. */
enum { InvalidCodeMarker = 0x00F0F101 };

/* Builds a value decode table from a code list; free it with zvoiHuffmanTableFree_32s. */
ZVOPIX_API StatusCode zvoiHuffmanTableInitAlloc_32s(const VlcCodeList* codeList, VlcDecodeTable** table);
/* Builds a run-level decode table from a code list; free it with zvoiHuffmanTableFree_32s. */
ZVOPIX_API StatusCode zvoiHuffmanRunLevelTableInitAlloc_32s(const VlcCodeList* codeList,
                                                            RunLevelDecodeTable** table);
/* Releases a table made by either decode table builder or by zvoiCreateRLEncodeTable. */
ZVOPIX_API StatusCode zvoiHuffmanTableFree_32s(void* table);

/* Decodes one value code at the word bitstream cursor through a value decode table. */
ZVOPIX_API StatusCode zvoiDecodeHuffmanOne_1u32s(const uint32_t** ppWord, int32_t* pBitIndex, int32_t* pDst,
                                                 const VlcDecodeTable* pTable);
/* Decodes one (run, level) code at the word bitstream cursor through a run-level decode table. */
ZVOPIX_API StatusCode zvoiDecodeHuffmanPair_1u16s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                  const RunLevelDecodeTable* pTable, uint8_t* pRun,
                                                  int16_t* pLevel);

/* Builds the run-level encode table of a run-level code list; free it with zvoiHuffmanTableFree_32s. */
ZVOPIX_API StatusCode zvoiCreateRLEncodeTable(const VlcCodeList* codeList, RunLevelEncodeTable** table);

/* Writes an MPEG-2 intra block (DC size and differential, AC run-level codes, end of block) to a word bitstream. */
ZVOPIX_API StatusCode zvoiPutIntraBlock(uint32_t** ppWord, int32_t* pFreeBits, const int16_t* pBlock,
                                        int32_t* pDcPredictor, const DcSizeTable* pDcSizeTable,
                                        const RunLevelEncodeTable* pRunLevelTable, const int32_t* pScanTable,
                                        int32_t eobLength, int32_t eobCode, int32_t count);
/* Writes an MPEG-2 non-intra block (run-level codes, end of block) to a word bitstream. */
ZVOPIX_API StatusCode zvoiPutNonIntraBlock(uint32_t** ppWord, int32_t* pFreeBits, const int16_t* pBlock,
                                           const RunLevelEncodeTable* pRunLevelTable, const int32_t* pScanTable,
                                           int32_t eobLength, int32_t eobCode, int32_t count);

/* ---- Coefficient scans and zero count ---- */

/* ---- Half-sample block copies, block averages, residual addition ---- */

/* ---- Differences against a prediction, block subtraction ---- */

/* ---- SAD and SSD, sub-block SADs ---- */

/* ---- Squared differences, sums of differences, block statistics ---- */

/* ---- Frame/field activity and edge detection ---- */

/* ---- AAN inverse DCT, 2-4-8 DCT ---- */

#ifdef __cplusplus
}
#endif

#endif
