// The 8-bit 4:2:0 chroma intra reconstructions: both planes predicted in
// place by the chroma mode, then the residual of the inter chroma forms.
#pragma once

#include <array>

#include "h264/intra/chroma_inter.h"

namespace zvopix {

// (U block, V block, pitch in bytes, MissingEdgeFlags): 0 after writing both
// 8x8 blocks, non-zero with nothing written when a neighbour the mode needs is
// missing. Each plane is predicted from its own neighbours.
using ChromaIntraPredKernel_8u = int32_t (*)(uint8_t* u, uint8_t* v, int32_t pitch, uint32_t missing);

int32_t PredictIntraChromaDC_H264_8u(uint8_t* u, uint8_t* v, int32_t pitch, uint32_t missing);
int32_t PredictIntraChromaHorizontal_H264_8u(uint8_t* u, uint8_t* v, int32_t pitch, uint32_t missing);
int32_t PredictIntraChromaVertical_H264_8u(uint8_t* u, uint8_t* v, int32_t pitch, uint32_t missing);
int32_t PredictIntraChromaPlane_H264_8u(uint8_t* u, uint8_t* v, int32_t pitch, uint32_t missing);

// Mode order 0..3: DC, horizontal, vertical, plane.
inline constexpr std::array<ChromaIntraPredKernel_8u, 4> ChromaIntraPredTable_8u = {
    PredictIntraChromaDC_H264_8u,
    PredictIntraChromaHorizontal_H264_8u,
    PredictIntraChromaVertical_H264_8u,
    PredictIntraChromaPlane_H264_8u,
};

}  // namespace zvopix
