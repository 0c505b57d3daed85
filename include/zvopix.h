/* zvopix: video-coding primitives. Umbrella header for C and C++. */
#ifndef ZVOPIX_H
#define ZVOPIX_H

#include "zvopix/status.h"
#include "zvopix/types.h"
#include "zvopix/core.h"
#include "zvopix/h264_residual.h"

#endif
