/* Status codes returned by every zvopix function. */
#ifndef ZVOPIX_STATUS_H
#define ZVOPIX_STATUS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 0 is success, positive values are warnings (outputs written), negative values errors. */
typedef int32_t StatusCode;

enum {
    StatusOk = 0,
    StatusWarnMissingNeighbour = 11,  /* an intra neighbour was missing; a substitute stood in */
    StatusWarnOddSize = 35,           /* odd width or height; the even part was written */
    StatusNotImplemented = -2,        /* the entry point is a stub */
    StatusBadArgument = -5,           /* an argument outside its set of allowed values */
    StatusBadSize = -6,               /* a width, height, length or block size outside its values */
    StatusNullPointer = -8,           /* a required pointer (or the pointer it points to) is null */
    StatusNoMemory = -9,              /* an allocation failed */
    StatusDivisionByZero = -10,       /* a quantiser scale of 0 */
    StatusOutOfRange = -11,           /* a numeric argument outside its range */
    StatusLevelOverflow = -13,        /* a quantised level exceeds 2063 in magnitude */
    StatusBadPitch = -14,             /* a row pitch below its minimum */
    StatusRecordMismatch = -17,       /* a record without the tag of its initialiser */
    StatusBadInterpolation = -22,     /* an interpolation selector other than 1 or 2 */
    StatusBadZoomFactor = -23,        /* a zoom factor other than 2, 4 or 8 */
    StatusBadCode = -74,              /* an invalid VLC code, or a block past 64 coefficients */
    StatusMissingNeighbour = -117,    /* the intra mode needs a neighbour marked missing */
    StatusBadCoefficientSyntax = -191,/* illegal coefficient code or field, or past coefficient 63 */
    StatusBadQuantiser = -192,        /* a quantiser parameter or matrix entry out of range */
    StatusBadBitOffset = -193         /* a bit offset outside 0..7 in a byte bitstream */
};

#ifdef __cplusplus
}
#endif

#endif
