/* VC-1: transforms, quantisation, interpolation, smoothing, deblocking and range mapping. */
#ifndef ZVOPIX_VC1_H
#define ZVOPIX_VC1_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* HalfEnableFlags_VC1 of the luma smoothing functions: either bit of a pair
   enables its 8 lines of the edge; other bits are ignored. */
enum {
    HalfEnableFirst_VC1 = 0x3,  /* lines 0-7 */
    HalfEnableSecond_VC1 = 0xC  /* lines 8-15 */
};

/* fieldNeighbourFlag of the luma vertical-edge smoothing: how the two 16-row
   source blocks and the picture rows are laid out. In the field layouts the
   picture is written field by field (even rows, then odd rows); an interleaved
   block holds its fields in its even and odd rows and needs an even pitch, a
   block in field order holds the first field in rows 0-7 and the second in
   rows 8-15. */
enum {
    FieldNeighbourFrame_VC1 = 0,             /* both blocks and the picture in frame order */
    FieldNeighbourLeftInterleaved_VC1 = 1,   /* left block interleaved, right block in field order */
    FieldNeighbourRightInterleaved_VC1 = 2,  /* left block in field order, right block interleaved */
    FieldNeighbourBothFields_VC1 = 3         /* both blocks in field order */
};

/* SegmentDisableFlags_VC1 of the deblocking functions: a set bit leaves one
   4-line segment of the edge unfiltered; other bits are ignored. */
enum {
    SegmentDisableLuma0_VC1 = 0x1,    /* luma lines 0-3 */
    SegmentDisableLuma1_VC1 = 0x2,    /* luma lines 4-7 */
    SegmentDisableLuma2_VC1 = 0x4,    /* luma lines 8-11 */
    SegmentDisableLuma3_VC1 = 0x8,    /* luma lines 12-15 */
    SegmentDisableChroma0_VC1 = 0x2,  /* chroma lines 0-3 */
    SegmentDisableChroma1_VC1 = 0x4   /* chroma lines 4-7 */
};

/* ---- Inverse transforms (rows then columns; the extent selects a DC-only or windowed path) ---- */

/* Inverse VC-1 transform of a 4x4 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform4x4Inv_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of a 4x4 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform4x4Inv_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of a 4x8 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform4x8Inv_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of a 4x8 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform4x8Inv_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of an 8x4 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform8x4Inv_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of an 8x4 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform8x4Inv_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of an 8x8 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform8x8Inv_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, NonZeroExtent extent);
/* Inverse VC-1 transform of an 8x8 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform8x8Inv_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch, NonZeroExtent extent);

/* ---- Inverse quantisation, with the extent of the non-zero results ---- */

/* Dequantises an intra 8x8 block in place (uniform; DC kept) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvIntraUniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                        NonZeroExtent* extent);
/* Dequantises an intra 8x8 block into a second block (uniform; DC kept) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvIntraUniform_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch, int32_t doubleQuant, NonZeroExtent* extent);
/* Dequantises an intra 8x8 block in place (non-uniform; DC kept) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvIntraNonuniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                        NonZeroExtent* extent);
/* Dequantises an intra 8x8 block into a second block (non-uniform; DC kept) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvIntraNonuniform_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch, int32_t doubleQuant, NonZeroExtent* extent);
/* Dequantises a 4x4, 8x4, 4x8 or 8x8 inter block in place (uniform) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvInterUniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                        RegionSize blockSize, NonZeroExtent* extent);
/* Dequantises a 4x4, 8x4, 4x8 or 8x8 inter block into a second block (uniform) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvInterUniform_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch, int32_t doubleQuant, RegionSize blockSize,
                                                       NonZeroExtent* extent);
/* Dequantises a 4x4, 8x4, 4x8 or 8x8 inter block in place (non-uniform) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvInterNonuniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                        RegionSize blockSize, NonZeroExtent* extent);
/* Dequantises a 4x4, 8x4, 4x8 or 8x8 inter block into a second block (non-uniform) and reports its extent. */
ZVOPIX_API StatusCode zvoiQuantInvInterNonuniform_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                       int32_t dstPitch, int32_t doubleQuant, RegionSize blockSize,
                                                       NonZeroExtent* extent);

/* ---- Forward transforms (rows then columns, Q15 forward matrices) ---- */

/* Forward VC-1 transform of a 4x4 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform4x4Fwd_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch);
/* Forward VC-1 transform of a 4x4 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform4x4Fwd_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch);
/* Forward VC-1 transform of a 4x8 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform4x8Fwd_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch);
/* Forward VC-1 transform of a 4x8 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform4x8Fwd_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch);
/* Forward VC-1 transform of an 8x4 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform8x4Fwd_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch);
/* Forward VC-1 transform of an 8x4 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform8x4Fwd_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch);
/* Forward VC-1 transform of an 8x8 block (width x height) in place. */
ZVOPIX_API StatusCode zvoiTransform8x8Fwd_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch);
/* Forward VC-1 transform of an 8x8 block (width x height) into a second block. */
ZVOPIX_API StatusCode zvoiTransform8x8Fwd_VC1_16s_C1R(const int16_t* src, int32_t srcPitch, int16_t* dst,
                                                     int32_t dstPitch);

/* ---- Forward quantisation in place (doubleQuant 2..62; levels truncated toward zero) ---- */

/* Quantises an intra 8x8 block in place, uniform, DC kept. */
ZVOPIX_API StatusCode zvoiQuantIntraUniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant);
/* Quantises an intra 8x8 block in place, non-uniform, DC kept. */
ZVOPIX_API StatusCode zvoiQuantIntraNonuniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant);
/* Quantises a 4x4, 4x8, 8x4 or 8x8 inter block in place, uniform. */
ZVOPIX_API StatusCode zvoiQuantInterUniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                         RegionSize blockSize);
/* Quantises a 4x4, 4x8, 8x4 or 8x8 inter block in place, non-uniform. */
ZVOPIX_API StatusCode zvoiQuantInterNonuniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                            RegionSize blockSize);

/* ---- Quarter-sample interpolation of one block described by an InterpBlockRecord_VC1 ---- */

/* Bicubic prediction of an 8x8, 16x8 or 16x16 block (dx, dy 0..3; rounding control 0 or 1). */
ZVOPIX_API StatusCode zvoiInterpolateQPBicubic_VC1_8u_C1R(const InterpBlockRecord_VC1* record);
/* Bilinear prediction of a 16x16, 8x8, 8x4 or 4x4 block (bits 0-1 of dx and dy, bit 0 of the rounding control). */
ZVOPIX_API StatusCode zvoiInterpolateQPBilinear_VC1_8u_C1R(const InterpBlockRecord_VC1* record);

/* ---- Overlap smoothing of 16-bit blocks into the 8-bit picture ---- */

/* Smooths 8 columns across a horizontal chroma edge into the picture rows -2..1 at dst. */
ZVOPIX_API StatusCode zvoiSmoothingChroma_HorEdge_VC1_16s8u_C1R(const int16_t* src1, int32_t src1Pitch,
                                                                const int16_t* src2, int32_t src2Pitch, uint8_t* dst,
                                                                int32_t dstPitch);
/* Smooths 8 rows across a vertical chroma edge into the picture columns -2..1, storing the results back. */
ZVOPIX_API StatusCode zvoiSmoothingChroma_VerEdge_VC1_16s8u_C1R(int16_t* src1, int32_t src1Pitch, int16_t* src2,
                                                                int32_t src2Pitch, uint8_t* dst, int32_t dstPitch);
/* Smooths the enabled halves of 16 columns across a horizontal luma edge into the picture. */
ZVOPIX_API StatusCode zvoiSmoothingLuma_HorEdge_VC1_16s8u_C1R(const int16_t* src1, int32_t src1Pitch,
                                                              const int16_t* src2, int32_t src2Pitch, uint8_t* dst,
                                                              int32_t dstPitch, int32_t flags);
/* Smooths 16 rows across a vertical luma edge in a frame or field layout, storing the results back. */
ZVOPIX_API StatusCode zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R(int16_t* src1, int32_t src1Pitch, int16_t* src2,
                                                              int32_t src2Pitch, uint8_t* dst, int32_t dstPitch,
                                                              int32_t fieldNeighbourFlag, int32_t flags);

/* ---- In-loop deblocking of one edge, in place ---- */

/* Deblocks the 16 columns across a horizontal luma edge (srcDst: first sample below it). */
ZVOPIX_API StatusCode zvoiFilterDeblockingLuma_HorEdge_VC1_8u_C1IR(uint8_t* srcDst, int32_t quant, int32_t pitch,
                                                                  int32_t flags);
/* Deblocks the 16 rows across a vertical luma edge (srcDst: first sample right of it). */
ZVOPIX_API StatusCode zvoiFilterDeblockingLuma_VerEdge_VC1_8u_C1IR(uint8_t* srcDst, int32_t quant, int32_t pitch,
                                                                  int32_t flags);
/* Deblocks the 8 columns across a horizontal chroma edge. */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma_HorEdge_VC1_8u_C1IR(uint8_t* srcDst, int32_t quant, int32_t pitch,
                                                                    int32_t flags);
/* Deblocks the 8 rows across a vertical chroma edge. */
ZVOPIX_API StatusCode zvoiFilterDeblockingChroma_VerEdge_VC1_8u_C1IR(uint8_t* srcDst, int32_t quant, int32_t pitch,
                                                                    int32_t flags);

/* ---- Range mapping ---- */

/* Maps a region: clip((((s - 128) * (rangeMap + 9) + 4) >> 3) + 128), rangeMap 0..7. */
ZVOPIX_API StatusCode zvoiRangeMapping_VC1_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                                                  RegionSize size, int32_t rangeMap);

#ifdef __cplusplus
}
#endif

#endif
