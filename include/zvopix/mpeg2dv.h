/* MPEG-1, MPEG-2 and DV: block reconstruction, quantisation, segment decoding and output conversion. */
#ifndef ZVOPIX_MPEG2DV_H
#define ZVOPIX_MPEG2DV_H

#include <stdint.h>

#include "status.h"
#include "types.h"
#include "core.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- MPEG-1 and MPEG-2 block reconstruction from a word bitstream ---- */

/* Decodes one MPEG-1 intra block (DC size, differential, run-level codes) and dequantises it into coeffs. */
ZVOPIX_API StatusCode zvoiReconstructDCTBlockIntra_MPEG1_32s(const uint32_t** bitStream, int32_t* bitOffset,
                                                             const VlcDecodeTable* dcSizeTable,
                                                             const RunLevelDecodeTable* acTable,
                                                             const int32_t* scanOrder, int32_t qp,
                                                             const int16_t* weights, int16_t* dcPredictor,
                                                             int16_t* coeffs, int32_t* lastIndex);
/* Decodes one MPEG-1 non-intra block and dequantises it into coeffs. */
ZVOPIX_API StatusCode zvoiReconstructDCTBlock_MPEG1_32s(const uint32_t** bitStream, int32_t* bitOffset,
                                                        const RunLevelDecodeTable* firstCodeTable,
                                                        const RunLevelDecodeTable* acTable, const int32_t* scanOrder,
                                                        int32_t qp, const int16_t* weights, int16_t* coeffs,
                                                        int32_t* lastIndex);
/* Decodes one MPEG-2 intra block, dequantises it with the DC shift and applies mismatch control. */
ZVOPIX_API StatusCode zvoiReconstructDCTBlockIntra_MPEG2_32s(const uint32_t** bitStream, int32_t* bitOffset,
                                                             const VlcDecodeTable* dcSizeTable,
                                                             const RunLevelDecodeTable* acTable,
                                                             const int32_t* scanOrder, int32_t qp,
                                                             const int16_t* weights, int16_t* dcPredictor,
                                                             int32_t dcShift, int16_t* coeffs, int32_t* lastIndex);
/* Decodes one MPEG-2 non-intra block, dequantises it (null weights: flat matrix) and applies mismatch control. */
ZVOPIX_API StatusCode zvoiReconstructDCTBlock_MPEG2_32s(const uint32_t** bitStream, int32_t* bitOffset,
                                                        const RunLevelDecodeTable* firstCodeTable,
                                                        const RunLevelDecodeTable* acTable, const int32_t* scanOrder,
                                                        int32_t qp, const int16_t* weights, int16_t* coeffs,
                                                        int32_t* lastIndex);

/* ---- MPEG-2 quantisation ---- */

/* Quantises the AC coefficients of an intra block in place with reciprocal weights (null: the default intra matrix). */
ZVOPIX_API StatusCode zvoiQuantIntra_MPEG2_16s_C1I(int16_t* srcDst, int32_t qp, const float* reciprocalWeights,
                                                   int32_t* levelCount);
/* Quantises a non-intra block in place with reciprocal weights, or flat when they are null. */
ZVOPIX_API StatusCode zvoiQuant_MPEG2_16s_C1I(int16_t* srcDst, int32_t qp, const float* reciprocalWeights,
                                              int32_t* levelCount);
/* Inverse-quantises the AC coefficients of an intra block in place, with mismatch control. */
ZVOPIX_API StatusCode zvoiQuantInvIntra_MPEG2_16s_C1I(int16_t* srcDst, int32_t qp, const int16_t* weights);
/* Inverse-quantises a non-intra block in place (null weights: flat matrix), with mismatch control. */
ZVOPIX_API StatusCode zvoiQuantInv_MPEG2_16s_C1I(int16_t* srcDst, int32_t qp, const int16_t* weights);


/* ---- DV and DV100 ---- */

/* Element of a video segment: five compressed macroblocks of 80 bytes, 400 bytes in all. */
typedef uint8_t DvSegment;
/* Per block: bit 0 end of block found, bits 4-5 class, bit 6 mode, bits 8-15 last position, bits 16-19 quantisation number. */
typedef uint32_t DvBlockInfo;
/* Element of the coefficient blocks of a segment: 64 values per block, 6 (DV) or 8 (DV100) blocks per macroblock. */
typedef int16_t DvMacroblockBlocks;
/* Element of a DV code list: word 0 the width (low byte), words 1-2 unused, then per code length a count and
   (code, run, level) triples. The builder reads a list as far as its counts ask and does not check its contents. */
typedef int32_t DvCodeList;
/* Entry of a DV code table: code length (255 unfilled), run, level times 64. */
typedef struct DvCodeTable {
    uint8_t length;
    uint8_t run;
    int16_t level;
} DvCodeTable;

/* Decodes a DV segment (30 blocks) in three passes; table1 and table2 are not read. */
ZVOPIX_API StatusCode zvoiHuffmanDecodeSegment_DV_8u16s(const DvSegment* segment, const DvCodeTable* table1,
                                                        const DvCodeTable* table2, DvMacroblockBlocks* dst,
                                                        DvBlockInfo* blockInfo);
/* Decodes a DV100 segment (40 blocks) in three passes; table1 and table2 are not read. */
ZVOPIX_API StatusCode zvoiHuffmanDecodeSegment_DV100_8u16s(const DvSegment* segment, const DvCodeTable* table1,
                                                           const DvCodeTable* table2, DvMacroblockBlocks* dst,
                                                           DvBlockInfo* blockInfo);
/* Decodes each block of a DV segment from its own area only, storing positions below positionLimit (low byte, at most 64). */
ZVOPIX_API StatusCode zvoiHuffmanDecodeSegmentOnePass_DV_8u16s(const DvSegment* segment, const DvCodeTable* table1,
                                                               const DvCodeTable* table2, DvMacroblockBlocks* dst,
                                                               DvBlockInfo* blockInfo, uint32_t positionLimit);
/* Builds a two-part DV code table from two code lists into one aligned allocation. */
ZVOPIX_API StatusCode zvoiInitAllocHuffmanTable_DV_32u(const DvCodeList* list1, const DvCodeList* list2,
                                                       DvCodeTable** table);
/* Releases a table made by zvoiInitAllocHuffmanTable_DV_32u. */
ZVOPIX_API StatusCode zvoiFreeHuffmanTable_DV_32u(DvCodeTable* table);

/* Rescales a DV block in place: low16(((c * q) >> 16) * 4) per coefficient. */
ZVOPIX_API StatusCode zvoiQuantInv_DV_16s_C1I(int16_t* srcDst, const int16_t* quantTable);
/* Rescales a DV block in place: (low16((c >> 3) * q) * w) >> 16 per coefficient. */
ZVOPIX_API StatusCode zvoiQuantWeightBlockInv_DV_16s_C1I(int16_t* srcDst, const int16_t* quantTable,
                                                         const int16_t* weights);
/* Rescales a DV100 block in place: AC sat16((low16((c >> 6) * quant) * w) >> 5), DC c >> 5. */
ZVOPIX_API StatusCode zvoiQuantWeightBlockInv_DV100_16s_C1I(int16_t* srcDst, const int16_t* weights, int32_t quant);

/* Inverse 2-4-8 DCT of the four sum rows of a DV block to a reduced 4x4 block in values 0..15. */
ZVOPIX_API StatusCode zvoiDCT8x4x2To4x4Inv_DV_16s_C1I(int16_t* srcDst);

/* ---- DV output conversion to packed 4:2:2 (Y Cb Y Cr), blocks 4 Cr and 5 Cb ---- */

/* Five 4:1:1 macroblocks of 8x8 blocks to 32x8 each, chroma up-sampled; a null source entry ends the list. */
ZVOPIX_API StatusCode zvoiYCrCb411ToYCbCr422_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst,
                                                               int32_t dstPitch);
/* One 4:1:1 edge macroblock of 8x8 blocks to 16x16, each half of a chroma row up-sampled. */
ZVOPIX_API StatusCode zvoiYCrCb411ToYCbCr422_EdgeDV_16s8u_P3C2R(const int16_t* src, uint8_t* dst, int32_t dstPitch);
/* Five 4:2:0 macroblocks of 8x8 blocks to 16x16 each. */
ZVOPIX_API StatusCode zvoiYCrCb420ToYCbCr422_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst,
                                                               int32_t dstPitch);
/* Five 4:2:2 macroblocks of 8x8 blocks (0, 2, 4, 5) to 16x8 each. */
ZVOPIX_API StatusCode zvoiYCrCb422ToYCbCr422_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst,
                                                               int32_t dstPitch);
/* Five DV100 macroblocks (back to back) to ten 16x8 halves at ten destinations. */
ZVOPIX_API StatusCode zvoiYCrCb422ToYCbCr422_10HalvesMB16x8_DV100_16s8u_P3C2R(const int16_t* src,
                                                                              uint8_t* const* dst, int32_t dstPitch);
/* Five 4:1:1 macroblocks of reduced blocks to 16x4 each; a null source entry ends the list. */
ZVOPIX_API StatusCode zvoiYCrCb411ToYCbCr422_16x4x5MB_DV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst,
                                                                     int32_t dstPitch);
/* One 4:1:1 edge macroblock of reduced blocks to 8x8. */
ZVOPIX_API StatusCode zvoiYCrCb411ToYCbCr422_8x8MB_DV_16s8u_P3C2R(const int16_t* src, uint8_t* dst, int32_t dstPitch);
/* Five 4:2:0 macroblocks of reduced blocks to 8x8 each. */
ZVOPIX_API StatusCode zvoiYCrCb420ToYCbCr422_8x8x5MB_DV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst,
                                                                    int32_t dstPitch);
/* Five 4:2:2 macroblocks of reduced blocks (0, 2, 4, 5) to 8x4 each. */
ZVOPIX_API StatusCode zvoiYCrCb422ToYCbCr422_8x4x5MB_DV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst,
                                                                    int32_t dstPitch);

/* ---- DV output conversion at a half, a quarter and an eighth of full size ---- */

/* Five 4:1:1 macroblocks reduced by 2 to 16x4 each (saturating means); a null source entry ends the list. */
ZVOPIX_API StatusCode zvoiYCrCb411ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst, int32_t dstPitch);
/* One 4:1:1 edge macroblock reduced by 2 to 8x8. */
ZVOPIX_API StatusCode zvoiYCrCb411ToYCbCr422_ZoomOut2_EdgeDV_16s8u_P3C2R(const int16_t* src, uint8_t* dst, int32_t dstPitch);
/* Five 4:1:1 macroblocks reduced by 4 to 8x2 each; a null source entry ends the list. */
ZVOPIX_API StatusCode zvoiYCrCb411ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst, int32_t dstPitch);
/* One 4:1:1 edge macroblock reduced by 4 to 4x4. */
ZVOPIX_API StatusCode zvoiYCrCb411ToYCbCr422_ZoomOut4_EdgeDV_16s8u_P3C2R(const int16_t* src, uint8_t* dst, int32_t dstPitch);
/* Five 4:1:1 macroblocks as one row of first values (8 bytes each); a null destination entry skips its macroblock. */
ZVOPIX_API StatusCode zvoiYCrCb411ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst);
/* One 4:1:1 edge macroblock as two rows of first values (4 bytes each). */
ZVOPIX_API StatusCode zvoiYCrCb411ToYCbCr422_ZoomOut8_EdgeDV_16s8u_P3C2R(const int16_t* src, uint8_t* dst, int32_t dstPitch);
/* Five 4:2:0 macroblocks reduced by 2 to 8x8 each (saturating means). */
ZVOPIX_API StatusCode zvoiYCrCb420ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst, int32_t dstPitch);
/* Five 4:2:0 macroblocks reduced by 4 to 4x4 each. */
ZVOPIX_API StatusCode zvoiYCrCb420ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst, int32_t dstPitch);
/* Five 4:2:0 macroblocks as two rows of first values (4 bytes each). */
ZVOPIX_API StatusCode zvoiYCrCb420ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst, int32_t dstPitch);
/* Five 4:2:2 macroblocks reduced by 2 to 8x4 each (exact means truncated). */
ZVOPIX_API StatusCode zvoiYCrCb422ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst, int32_t dstPitch);
/* Five 4:2:2 macroblocks reduced by 4 to 4x2 each. */
ZVOPIX_API StatusCode zvoiYCrCb422ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst, int32_t dstPitch);
/* Five 4:2:2 macroblocks as one row of first values (4 bytes each). */
ZVOPIX_API StatusCode zvoiYCrCb422ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst);

#ifdef __cplusplus
}
#endif

#endif
