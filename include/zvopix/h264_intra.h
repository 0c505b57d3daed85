/* H.264 intra prediction and macroblock reconstruction, 8-bit and high bit depth. */
#ifndef ZVOPIX_H264_INTRA_H
#define ZVOPIX_H264_INTRA_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Neighbour availability of an intra block: a set bit means that the neighbour
   is present and may be read. Other bits carry no meaning. */
typedef uint32_t NeighbourAvailability;
enum {
    NeighbourAbove = 0x01,      /* the row above the block */
    NeighbourLeft = 0x02,       /* the column left of the block */
    NeighbourAboveLeft = 0x20,  /* the sample above-left */
    NeighbourAboveRight = 0x40  /* the four samples right of the row above (4x4) */
};

/* ---- intra prediction in place ---- */

/* Predicts a 4x4 luma block in place by intra 4x4 mode 0..8; 128 stands in for a
   missing neighbour, with StatusWarnMissingNeighbour. */
ZVOPIX_API StatusCode zvoiPredictIntra_4x4_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcDstStep, uint32_t mode,
                                                       NeighbourAvailability availability);
/* Predicts a 16x16 luma block in place by Intra16x16 mode 0..3 (vertical,
   horizontal, DC, plane). */
ZVOPIX_API StatusCode zvoiPredictIntra_16x16_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcDstStep, int32_t mode,
                                                         NeighbourAvailability availability);
/* Predicts an 8x8 chroma block in place by chroma mode 0..3 (DC, horizontal,
   vertical, plane). */
ZVOPIX_API StatusCode zvoiPredictIntraChroma8x8_H264_8u_C1IR(uint8_t* pSrcDst, int32_t srcDstStep, int32_t mode,
                                                            NeighbourAvailability availability);

/* ---- 8-bit luma inter reconstruction ---- */

/* Adds the coded 4x4 residuals of a luma macroblock, dequantised with a caller's
   InvLevelScale (or bypassed at QP 0), to the prediction in place. */
ZVOPIX_API StatusCode zvoiReconstructLumaInter4x4MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                  int32_t srcDstStep, uint32_t cbp4x4, int32_t QP,
                                                                  const int16_t* pQuantTable, uint8_t bypassFlag);
/* Adds the coded 4x4 residuals of a luma macroblock, dequantised with the flat
   factors of QP, to the prediction in place. */
ZVOPIX_API StatusCode zvoiReconstructLumaInterMB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                               int32_t srcDstStep, uint32_t cbp4x4, int32_t QP);

#ifdef __cplusplus
}
#endif

#endif
