// Scalar models of the frame/field activity and the edge detection of a 16x16 block.
#pragma once

#include <stdint.h>

namespace zvopix::ref {

// Frame: adjacent row pairs except rows 7-8; field: rows two apart. Exact sums.
void FrameFieldSad_8u(const uint8_t* src, int32_t pitch, int32_t* frame, int32_t* field);
void FrameFieldSad_16s(const int16_t* src, int32_t pitch, int32_t* frame, int32_t* field);

// Number of the positions (x, y), x and y in 0..14, whose right or lower
// neighbour differs by more than threshold (exact comparison).
int32_t EdgeCount_8u(const uint8_t* src, int32_t pitch, int64_t threshold);
int32_t EdgeCount_16u(const uint16_t* src, int32_t pitch, int64_t threshold);

}  // namespace zvopix::ref
