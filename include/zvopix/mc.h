/* Block motion compensation from one or two references, and half-sample interpolate-and-average. */
#ifndef ZVOPIX_MC_H
#define ZVOPIX_MC_H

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
