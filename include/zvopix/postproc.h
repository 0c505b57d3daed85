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

#ifdef __cplusplus
}
#endif

#endif
