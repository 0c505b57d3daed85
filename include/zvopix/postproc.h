/* Deinterlacing and colour-format conversion. */
#ifndef ZVOPIX_POSTPROC_H
#define ZVOPIX_POSTPROC_H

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
