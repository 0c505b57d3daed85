// Reference models of the H.263 quantisers and inverse quantisers, one
// coefficient at a time from the rules.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// Forward: returns levelCount.
int32_t RefQuantInter_H263(int16_t* block, int32_t qp, bool modifiedQuant);
int32_t RefQuantIntra_H263(int16_t* block, int32_t qp, bool advancedIntra, bool modifiedQuant);
void RefQuantInvInter_H263(int16_t* block, int32_t lastIndex, int32_t qp, bool modifiedQuant);
void RefQuantInvIntra_H263(int16_t* block, int32_t lastIndex, int32_t qp, bool advancedIntra, bool modifiedQuant);

}  // namespace zvopix::test
