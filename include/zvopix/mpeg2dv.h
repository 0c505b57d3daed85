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


#ifdef __cplusplus
}
#endif

#endif
