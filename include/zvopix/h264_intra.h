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

/* The operands of one plane of a High-profile reconstruction, filled by the
   caller for one call. Chroma forms take an array of two record pointers, U
   first. */
typedef struct HighReconParams {
    void* coeffCursor;          /* int32_t** (_32s16u) or int16_t** (_16s8u): the running pointer's address */
    void* plane;                /* uint16_t* (_32s16u) or uint8_t* (_16s8u): the area's top-left sample */
    int32_t step;               /* row pitch: samples (_32s16u) or bytes (_16s8u) */
    uint32_t codedBlockBits;    /* the coded blocks of this plane */
    int32_t qp;                 /* QP'Y or QP'C with the bit-depth offset (_32s16u), QPC (_16s8u) */
    const int16_t* levelScale;  /* InvLevelScale of qp % 6: 16 or 64 entries */
    int32_t bypass;             /* non-zero: transform bypass at QP 0 */
    int32_t bitDepth;           /* sample bit depth (_32s16u; U record for chroma) */
} HighReconParams;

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

/* ---- 8-bit luma intra reconstruction ---- */

/* Predicts and reconstructs the sixteen 4x4 blocks of an Intra4x4 macroblock in
   block order, with a caller's InvLevelScale (or bypass at QP 0). */
ZVOPIX_API StatusCode zvoiReconstructLumaIntra4x4MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                  int32_t srcDstStep, const uint32_t* pMBIntraTypes,
                                                                  uint32_t cbp4x4, int32_t QP, uint8_t edgeType,
                                                                  const int16_t* pQuantTable, uint8_t bypassFlag);
/* The same for the eight 4x4 blocks of a 16x8 half macroblock. */
ZVOPIX_API StatusCode zvoiReconstructLumaIntraHalf4x4MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                      int32_t srcDstStep, const uint32_t* pMBIntraTypes,
                                                                      uint32_t cbp4x2, int32_t QP, uint8_t edgeType,
                                                                      const int16_t* pQuantTable, uint8_t bypassFlag);
/* Predicts and reconstructs an Intra4x4 macroblock with the flat factors of QP. */
ZVOPIX_API StatusCode zvoiReconstructLumaIntraMB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                               int32_t srcDstStep, const uint32_t* pMBIntraTypes,
                                                               uint32_t cbp4x4, int32_t QP, uint8_t edgeType);
/* The same for a 16x8 half macroblock. */
ZVOPIX_API StatusCode zvoiReconstructLumaIntraHalfMB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                   int32_t srcDstStep, const uint32_t* pMBIntraTypes,
                                                                   uint32_t cbp4x2, int32_t QP, uint8_t edgeType);
/* Predicts an Intra16x16 macroblock and adds its residual (flat factors,
   luma DC transform included). */
ZVOPIX_API StatusCode zvoiReconstructLumaIntra16x16MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                    int32_t srcDstStep, uint32_t intraLumaMode,
                                                                    uint32_t cbp4x4, int32_t QP, uint8_t edgeType);
/* The same with a caller's InvLevelScale (or bypass at QP 0). */
ZVOPIX_API StatusCode zvoiReconstructLumaIntra_16x16MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                     int32_t srcDstStep, uint32_t intraLumaMode,
                                                                     uint32_t cbp4x4, int32_t QP, uint8_t edgeType,
                                                                     const int16_t* pQuantTable, uint8_t bypassFlag);

/* Adds the coded 8x8 residuals of a luma macroblock (64-entry InvLevelScale, or
   bypass at QP 0) to the prediction in place. */
ZVOPIX_API StatusCode zvoiReconstructLumaInter8x8MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                  int32_t srcDstStep, uint32_t cbp8x8, int32_t QP,
                                                                  const int16_t* pQuantTable, uint8_t bypassFlag);
/* Predicts and reconstructs the four 8x8 blocks of an Intra8x8 macroblock in
   block order (filtered references, 128 for missing neighbours). */
ZVOPIX_API StatusCode zvoiReconstructLumaIntra8x8MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                  int32_t srcDstStep, const uint32_t* pMBIntraTypes,
                                                                  uint32_t cbp8x8, int32_t QP, uint8_t edgeType,
                                                                  const int16_t* pQuantTable, uint8_t bypassFlag);
/* The same for the two 8x8 blocks of a 16x8 half macroblock. */
ZVOPIX_API StatusCode zvoiReconstructLumaIntraHalf8x8MB_H264_16s8u_C1R(int16_t** coeffCursor, uint8_t* pSrcDst,
                                                                      int32_t srcDstStep, const uint32_t* pMBIntraTypes,
                                                                      uint32_t cbp8x2, int32_t QP, uint8_t edgeType,
                                                                      const int16_t* pQuantTable, uint8_t bypassFlag);

/* ---- 8-bit 4:2:0 chroma reconstruction ---- */

/* Adds the chroma residual of both planes (DC transform and 4x4 blocks) with a
   caller's InvLevelScale per plane (or bypass per plane at QP 0). */
ZVOPIX_API StatusCode zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R(int16_t** coeffCursor, uint8_t* pSrcDstUPlane,
                                                                    uint8_t* pSrcDstVPlane, int32_t srcDstUVStep,
                                                                    uint32_t cbp4x4, uint32_t chromaQPU,
                                                                    uint32_t chromaQPV, const int16_t* pQuantTableU,
                                                                    const int16_t* pQuantTableV, uint8_t bypassFlag);
/* Adds the chroma residual of both planes with the flat factors of QP. */
ZVOPIX_API StatusCode zvoiReconstructChromaInterMB_H264_16s8u_P2R(int16_t** coeffCursor, uint8_t* pSrcDstUPlane,
                                                                 uint8_t* pSrcDstVPlane, int32_t srcDstUVStep,
                                                                 uint32_t cbp4x4, uint32_t chromaQP);
/* Predicts both chroma blocks by the chroma mode, then adds the residual as
   zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R. */
ZVOPIX_API StatusCode zvoiReconstructChromaIntra4x4MB_H264_16s8u_P2R(
    int16_t** coeffCursor, uint8_t* pSrcDstUPlane, uint8_t* pSrcDstVPlane, int32_t srcDstUVStep, int32_t intraChromaMode,
    uint32_t cbp4x4, uint32_t chromaQPU, uint32_t chromaQPV, uint8_t edgeType, const int16_t* pQuantTableU,
    const int16_t* pQuantTableV, uint8_t bypassFlag);
/* Predicts both chroma blocks by the chroma mode, then adds the residual as
   zvoiReconstructChromaInterMB_H264_16s8u_P2R. */
ZVOPIX_API StatusCode zvoiReconstructChromaIntraMB_H264_16s8u_P2R(int16_t** coeffCursor, uint8_t* pSrcDstUPlane,
                                                                 uint8_t* pSrcDstVPlane, int32_t srcDstUVStep,
                                                                 int32_t intraChromaMode, uint32_t cbp4x4,
                                                                 uint32_t chromaQP, uint8_t edgeType);
/* DC prediction with the left edge's presence per half macroblock, then the
   residual as zvoiReconstructChromaInter4x4MB_H264_16s8u_P2R. */
ZVOPIX_API StatusCode zvoiReconstructChromaIntraHalfs4x4MB_H264_16s8u_P2R(
    int16_t** coeffCursor, uint8_t* pSrcDstUPlane, uint8_t* pSrcDstVPlane, int32_t srcDstUVStep, int32_t intraChromaMode,
    uint32_t cbp4x4, uint32_t chromaQPU, uint32_t chromaQPV, uint8_t edgeTypeTop, uint8_t edgeTypeBottom,
    const int16_t* pQuantTableU, const int16_t* pQuantTableV, uint8_t bypassFlag);
/* Second name of zvoiReconstructChromaIntraHalfs4x4MB_H264_16s8u_P2R. */
ZVOPIX_API StatusCode zvoiReconstructChromaIntraHalves4x4MB_H264_16s8u_P2R(
    int16_t** coeffCursor, uint8_t* pSrcDstUPlane, uint8_t* pSrcDstVPlane, int32_t srcDstUVStep, int32_t intraChromaMode,
    uint32_t cbp4x4, uint32_t chromaQPU, uint32_t chromaQPV, uint8_t edgeTypeTop, uint8_t edgeTypeBottom,
    const int16_t* pQuantTableU, const int16_t* pQuantTableV, uint8_t bypassFlag);
/* DC prediction with the left edge's presence per half macroblock, then the
   residual as zvoiReconstructChromaInterMB_H264_16s8u_P2R. */
ZVOPIX_API StatusCode zvoiReconstructChromaIntraHalfsMB_H264_16s8u_P2R(int16_t** coeffCursor, uint8_t* pSrcDstUPlane,
                                                                      uint8_t* pSrcDstVPlane, int32_t srcDstUVStep,
                                                                      int32_t intraChromaMode, uint32_t cbp4x4,
                                                                      uint32_t chromaQP, uint8_t edgeTypeTop,
                                                                      uint8_t edgeTypeBottom);
/* Second name of zvoiReconstructChromaIntraHalfsMB_H264_16s8u_P2R. */
ZVOPIX_API StatusCode zvoiReconstructChromaIntraHalvesMB_H264_16s8u_P2R(int16_t** coeffCursor, uint8_t* pSrcDstUPlane,
                                                                       uint8_t* pSrcDstVPlane, int32_t srcDstUVStep,
                                                                       int32_t intraChromaMode, uint32_t cbp4x4,
                                                                       uint32_t chromaQP, uint8_t edgeTypeTop,
                                                                       uint8_t edgeTypeBottom);

/* ---- High-profile reconstruction ---- */

/* Adds the coded 4x4 residuals of a high-bit-depth luma macroblock to the
   prediction in place (32-bit arithmetic, clip to the bit depth). */
ZVOPIX_API StatusCode zvoiReconstructLumaInter4x4_H264High_32s16u_IP1R(const HighReconParams* params);
/* Adds the coded 8x8 residuals of a high-bit-depth luma macroblock to the prediction in place. */
ZVOPIX_API StatusCode zvoiReconstructLumaInter8x8_H264High_32s16u_IP1R(const HighReconParams* params);
/* Predicts and reconstructs the sixteen 4x4 blocks of a high-bit-depth
   Intra4x4 macroblock (M = 1 << (b - 1) for a missing neighbour, with
   StatusWarnMissingNeighbour). */
ZVOPIX_API StatusCode zvoiReconstructLumaIntra4x4_H264High_32s16u_IP1R(const HighReconParams* params,
                                                                      const uint32_t* modes, uint8_t edgeFlags);
/* The same for the eight 4x4 blocks of the upper 16x8 half. */
ZVOPIX_API StatusCode zvoiReconstructLumaIntraHalf4x4_H264High_32s16u_IP1R(const HighReconParams* params,
                                                                          const uint32_t* modes, uint8_t edgeFlags);
/* Predicts a high-bit-depth Intra16x16 macroblock and adds its residual (luma DC transform included). */
ZVOPIX_API StatusCode zvoiReconstructLumaIntra16x16_H264High_32s16u_IP1R(const HighReconParams* params, int32_t mode,
                                                                        uint8_t edgeFlags);
/* Predicts and reconstructs the four 8x8 blocks of a high-bit-depth Intra8x8 macroblock. */
ZVOPIX_API StatusCode zvoiReconstructLumaIntra8x8_H264High_32s16u_IP1R(const HighReconParams* params,
                                                                      const uint32_t* modes, uint8_t edgeFlags);
/* The same for the two 8x8 blocks of the upper 16x8 half. */
ZVOPIX_API StatusCode zvoiReconstructLumaIntraHalf8x8_H264High_32s16u_IP1R(const HighReconParams* params,
                                                                          const uint32_t* modes, uint8_t edgeFlags);
/* Adds the 4:2:0 chroma residual of both planes (2x2 DC and 4x4 blocks) at high bit depth. */
ZVOPIX_API StatusCode zvoiReconstructChromaInter4x4_H264High_32s16u_IP2R(const HighReconParams* const* params);
/* Predicts both 4:2:0 chroma blocks by the chroma mode, then adds the residual. */
ZVOPIX_API StatusCode zvoiReconstructChromaIntra4x4_H264High_32s16u_IP2R(const HighReconParams* const* params,
                                                                        int32_t mode, uint32_t edgeFlags);
/* DC prediction of both 4:2:0 chroma blocks with the left edge per half, then the residual. */
ZVOPIX_API StatusCode zvoiReconstructChromaIntraHalf4x4_H264High_32s16u_IP2R(const HighReconParams* const* params,
                                                                            int32_t mode, uint32_t edgeFlagsUpper,
                                                                            uint32_t edgeFlagsLower);
/* Adds the 4:2:2 chroma residual of both planes (2x4 DC and 4x4 blocks), 16-bit samples. */
ZVOPIX_API StatusCode zvoiReconstructChroma422Inter4x4_H264High_32s16u_IP2R(const HighReconParams* const* params,
                                                                           int32_t dcScaleU, int32_t dcScaleV);
/* Adds the 4:2:2 chroma residual of both planes, 8-bit samples and 16-bit coefficients. */
ZVOPIX_API StatusCode zvoiReconstructChroma422Inter4x4_H264High_16s8u_IP2R(const HighReconParams* const* params,
                                                                          int32_t dcScaleU, int32_t dcScaleV);
/* Predicts both 4:2:2 chroma blocks (8x16) by the chroma mode, then adds the residual, 16-bit samples. */
ZVOPIX_API StatusCode zvoiReconstructChroma422Intra4x4_H264High_32s16u_IP2R(const HighReconParams* const* params,
                                                                           int32_t mode, uint32_t edgeFlags,
                                                                           int32_t dcScaleU, int32_t dcScaleV);
/* The same with 8-bit samples. */
ZVOPIX_API StatusCode zvoiReconstructChroma422Intra4x4_H264High_16s8u_IP2R(const HighReconParams* const* params,
                                                                          int32_t mode, uint32_t edgeFlags,
                                                                          int32_t dcScaleU, int32_t dcScaleV);
/* DC prediction of both 4:2:2 chroma blocks with the left edge per half, then the residual, 16-bit samples. */
ZVOPIX_API StatusCode zvoiReconstructChroma422IntraHalf4x4_H264High_32s16u_IP2R(const HighReconParams* const* params,
                                                                               int32_t mode, uint32_t edgeFlagsUpper,
                                                                               uint32_t edgeFlagsLower, int32_t dcScaleU,
                                                                               int32_t dcScaleV);
/* The same with 8-bit samples. */
ZVOPIX_API StatusCode zvoiReconstructChroma422IntraHalf4x4_H264High_16s8u_IP2R(const HighReconParams* const* params,
                                                                              int32_t mode, uint32_t edgeFlagsUpper,
                                                                              uint32_t edgeFlagsLower, int32_t dcScaleU,
                                                                              int32_t dcScaleV);

#ifdef __cplusplus
}
#endif

#endif
