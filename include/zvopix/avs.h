/* AVS: coefficient decoding, reconstruction, interpolation, weighted prediction and deblocking. */
#ifndef ZVOPIX_AVS_H
#define ZVOPIX_AVS_H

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
