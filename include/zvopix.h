/* zvopix: video-coding primitives. Umbrella header for C and C++. */
#ifndef ZVOPIX_H
#define ZVOPIX_H

#include "zvopix/status.h"
#include "zvopix/types.h"
#include "zvopix/core.h"
#include "zvopix/h264_residual.h"
#include "zvopix/h264_intra.h"
#include "zvopix/h264_inter.h"
#include "zvopix/mc.h"
#include "zvopix/mpeg4.h"
#include "zvopix/mpeg2dv.h"
#include "zvopix/vc1.h"
#include "zvopix/avs.h"
#include "zvopix/postproc.h"

#endif
