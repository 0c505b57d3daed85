/* Deinterlacing and colour-format conversion. */
#ifndef ZVOPIX_POSTPROC_H
#define ZVOPIX_POSTPROC_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- deinterlacing ---- */

/* Part of a picture passed to zvoiDeinterlaceFilterTriangle_8u_C1R; any other
   value means the whole picture. */
enum {
    StripTop = 1,     /* the first strip of a picture processed in strips */
    StripMiddle = 4,  /* reads source rows -2 and -1 and writes destination row -1 */
    StripBottom = 16  /* reads source rows -2 and -1 and writes destination row -1 */
};

/* Builds the rows of the missing field from the present one: each inner sample is
   the rounded mean of the least-different of the two diagonal pairs and the
   vertical pair of the source rows around it (field 0: between source rows r-1
   and r; field 1: between r and r+1). Without copyBorder, field 0 reads source
   row -1 and field 1 source row h. field other than 0 or 1: StatusBadArgument. */
ZVOPIX_API StatusCode zvoiDeinterlaceEdgeDetect_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                       int32_t dstPitch, RegionSize size, int32_t field,
                                                       int32_t copyBorder);

/* Vertical three-tap filter ((above + below) * s + centre * c) >> 8 with c the
   centre weight limited to 256 and s = (256 - c) >> 1; the border rows of the
   picture are copied. Strips passed with StripTop, StripMiddle and StripBottom
   give the same picture as one whole call. Odd weights lose gain (no rounding). */
ZVOPIX_API StatusCode zvoiDeinterlaceFilterTriangle_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                           int32_t dstPitch, RegionSize size, uint32_t centreWeight,
                                                           int32_t layout);

/* Copies the kept field and replaces each sample c of the filtered field (field 0:
   even rows, 1: odd rows) by the median m of c and its vertical neighbours unless
   |c - m| < threshold (the whole signed threshold). Without copyBorder, filtering
   row 0 reads source row -1 and filtering row h-1 reads source row h. field other
   than 0 or 1: StatusBadArgument. */
ZVOPIX_API StatusCode zvoiDeinterlaceMedianThreshold_8u_C1R(const uint8_t* src, int32_t srcPitch, uint8_t* dst,
                                                            int32_t dstPitch, RegionSize size, int32_t threshold,
                                                            int32_t field, int32_t copyBorder);

/* ---- colour conversion ---- */

/* Rotation of a converted picture (W columns, H rows): the sample at row y,
   column x goes to */
enum {
    RotateNone = 0,         /* (y, x) */
    RotateAnticlockwise = 1, /* (W-1-x, y); the destination has W rows and H columns */
    RotateClockwise = 2,    /* (x, H-1-y); the destination has W rows and H columns */
    RotateHalfTurn = 3      /* (H-1-y, W-1-x) */
};

/* Packed 4:2:2 (Cb Y Cr Y) to planar 4:2:0 (dst: Y, Cb, Cr planes, each with its
   own pitch), rotated: luma moved unchanged, each chroma sample the rounded-up
   mean of its two source rows. The even part of the picture is converted; an odd
   w or h gives StatusWarnOddSize. A rotation outside 0..3: StatusBadArgument. */
ZVOPIX_API StatusCode zvoiCbYCr422ToYCbCr420_Rotate_8u_C2P3R(const uint8_t* src, int32_t srcPitch, RegionSize size,
                                                             uint8_t* const* dst, const int32_t* dstPitch,
                                                             int32_t rotation);

/* The same from three source planes (src: Cb, Y, Cr, each with its own pitch; the
   chroma planes have one sample per two pixels and one row per pixel row). */
ZVOPIX_API StatusCode zvoiCbYCr422ToYCbCr420_Rotate_8u_P3R(const uint8_t* const* src, const int32_t* srcPitch,
                                                           RegionSize size, uint8_t* const* dst,
                                                           const int32_t* dstPitch, int32_t rotation);

/* Packed 4:2:2 (Cb Y Cr Y) reduced by zoom 2, 4 or 8 (interpolation 1: the first
   pixel of each block; 2: the block's cascaded rounded average), converted with
   the BT.601 studio-range matrix to 16-bit RGB (format 0: 5-6-5, else 5-5-5) and
   stored rotated as w/zoom by h/zoom values (native byte order). dst should be
   16-bit aligned and dstPitch even. Odd w or h: StatusWarnOddSize. */
ZVOPIX_API StatusCode zvoiResizeCCRotate_8u_C2R(const uint8_t* src, int32_t srcPitch, RegionSize size, uint16_t* dst,
                                                int32_t dstPitch, int32_t zoom, int32_t interpolation, int32_t format,
                                                int32_t rotation);

#ifdef __cplusplus
}
#endif

#endif
