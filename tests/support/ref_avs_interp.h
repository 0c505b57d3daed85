// A plain model of the AVS luma block interpolation: every reference sample
// taken from the frame with its column and row clamped to the frame (the
// edge-repeated frame), then the formulas of each position.
#pragma once

#include "zvopix/types.h"

namespace zvopix::test {

void RefInterpolateLumaBlockAvs(const MotionBlockRecord_8u& r);

}  // namespace zvopix::test
