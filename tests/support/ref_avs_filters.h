// Plain models of the AVS weighted prediction and deblocking, one sample and
// one line at a time.
#pragma once

#include <stdint.h>

namespace zvopix::test {

void RefWeightPredictionAvs(const uint8_t* src, int32_t srcStep, uint8_t* dst, int32_t dstStep, int32_t scale,
                            int32_t offset, int width, int height);

// One AVS deblocking call: q is the record's sample pointer; luma filters the
// edges 0 and 8 of a macroblock, chroma the edge of an 8x8 block.
void RefDeblockAvs(uint8_t* q, int32_t pitch, const uint8_t* alpha, const uint8_t* beta, const uint8_t* clip,
                   const uint8_t* strength, bool luma, bool vertical);

}  // namespace zvopix::test
