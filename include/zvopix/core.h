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
