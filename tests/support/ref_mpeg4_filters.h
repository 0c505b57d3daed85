// Plain scalar models of the H.261 loop filter, the H.263 block-boundary and
// deblocking filters and the MPEG-4 deblocking and deringing filters, written
// straight from their per-sample arithmetic.
#pragma once

#include <stdint.h>

namespace zvopix::test {

void RefFilterH261(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch);

// Lines across an edge: `step` is the distance between samples of one line
// (the pitch for a horizontal edge, 1 for a vertical one) and `next` between
// lines; p points at the first sample after the edge of line 0.
void RefBlockBoundaryH263(uint8_t* p, int32_t step, int32_t next, int lines);
// strength < 0 leaves the ramp out.
void RefDeblockH263(uint8_t* p, int32_t step, int32_t next, int lines, int strength);
void RefDeblockMPEG4(uint8_t* p, int32_t step, int32_t next, int32_t qp, int32_t thr1, int32_t thr2);

void RefDeringThresholds(const uint8_t* y, int32_t yPitch, const uint8_t* cb, int32_t cbPitch, const uint8_t* cr,
                         int32_t crPitch, int32_t thresholds[6]);
void RefDeringSmooth(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t qp,
                     int32_t threshold);

}  // namespace zvopix::test
