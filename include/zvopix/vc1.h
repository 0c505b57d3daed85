/* VC-1: transforms, quantisation, interpolation, smoothing, deblocking and range mapping. */
#ifndef ZVOPIX_VC1_H
#define ZVOPIX_VC1_H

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
