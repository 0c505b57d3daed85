/* MPEG-4 part 2, H.263 and H.261: coefficient coding, quantisation, motion compensation and filters. */
#ifndef ZVOPIX_MPEG4_H
#define ZVOPIX_MPEG4_H

#include <stdint.h>

#include "status.h"
#include "types.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef __cplusplus
}
#endif

#endif
