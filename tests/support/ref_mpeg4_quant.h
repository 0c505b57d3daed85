// Reference models of the MPEG-4 quantisers and inverse quantisers, one
// coefficient at a time from the rules. The record fields are passed as they
// are: the matrix (null for the uniform forms) and the bit depth.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// Forward: returns levelCount.
int32_t RefQuantInter_MPEG4(int16_t* block, const uint8_t* matrix, int32_t bitDepth, int32_t qp);
int32_t RefQuantIntra_MPEG4(int16_t* block, const uint8_t* matrix, int32_t bitDepth, int32_t qp, int32_t blockType);
void RefQuantInvInter_MPEG4(int16_t* block, int32_t lastIndex, const uint8_t* matrix, int32_t bitDepth, int32_t qp);
void RefQuantInvIntra_MPEG4(int16_t* block, int32_t lastIndex, const uint8_t* matrix, int32_t bitDepth, int32_t qp,
                            int32_t blockType);

// The intra DC scaler.
int32_t RefDcScaler_MPEG4(int32_t qp, int32_t blockType);

}  // namespace zvopix::test
