// Reference models of the High-profile reconstructions: plain loops of the
// arithmetic as defined, 32-bit (or 16-bit) wrap written out with 64-bit
// intermediates, for the tests and benchmarks. Nothing is checked.
#pragma once

#include <stdint.h>

#include "zvopix/h264_intra.h"

namespace zvopix::ref {

void HighLumaInter4x4(const HighReconParams& p);
void HighLumaInter8x8(const HighReconParams& p);
// The chroma residual stage of both records: blocks 4 (4:2:0) or 8 (4:2:2);
// sixteenBit false means 8-bit samples with 16-bit coefficients.
void HighChromaResidual(const HighReconParams* const* r, int blocks, bool sixteenBit, const int32_t* dcScales);
// The chroma prediction of one plane of 8 x rows samples (step in samples,
// 16-bit samples when sixteenBit) by mode with MissingEdgeFlags, the left flag
// of the lower half from missingLower; D and the clip from bitDepth.
void HighChromaPredict(void* plane, int32_t step, bool sixteenBit, int rows, int mode, uint32_t missing,
                       uint32_t missingLower, int bitDepth);

}  // namespace zvopix::ref

namespace zvopix::ref {

// The High-profile luma intra reconstructions after their checks; return the
// status (0, 11 for the Intra4x4 warning, -11 for a bad mode).
int HighLumaIntra4x4(const HighReconParams& p, const uint32_t* modes, int blocks, uint32_t missing);
int HighLumaIntra8x8(const HighReconParams& p, const uint32_t* modes, int blocks, uint32_t missing);
void HighLumaIntra16x16(const HighReconParams& p, int mode, uint32_t missing);

}  // namespace zvopix::ref
