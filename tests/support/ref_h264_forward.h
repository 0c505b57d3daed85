// Reference models of the H.264 forward 4x4 and DC transforms with
// quantisation and of the 8x8 transform family: plain loops written from the
// arithmetic of each function, one value at a time. They take arguments that
// already passed the exports' checks and return the status that the export
// returns after its checks.
#pragma once

#include <stdint.h>

#include "zvopix/status.h"

namespace zvopix::ref {

// Forward 4x4 transform and quantisation: 32-bit levels (QP 0..87), 16-bit
// levels in saturating arithmetic (QP 0..51), and in place with the level limit.
void TransformQuantFwd4x4_32s(const int16_t* src, int32_t* dst, int32_t qp, int32_t* numLevels, int32_t intra,
                              const int16_t* scanMatrix, int32_t* lastCoeff, const int16_t* scaleLevels);
void TransformQuantFwd4x4_16s(const int16_t* src, int16_t* dst, int32_t qp, int32_t* numLevels, int32_t intra,
                              const int16_t* scanMatrix, int32_t* lastCoeff, const int16_t* scaleLevels);
StatusCode TransformQuantResidual4x4(int16_t* srcDst, int32_t qp, int8_t* numLevels, uint8_t intra,
                                     const int16_t* scanMatrix, uint8_t* lastCoeff);

// Forward DC transforms and quantisation with the built-in factors and the level limit.
StatusCode TransformQuantChromaDC(int16_t* srcDst, int16_t* tBlock, int32_t qp, int8_t* numLevels, uint8_t intra,
                                  uint8_t needTransform);
StatusCode TransformQuantLumaDC(int16_t* srcDst, int16_t* tBlock, int32_t qp, int8_t* numLevels,
                                uint8_t needTransform, const int16_t* scanMatrix, uint8_t* lastCoeff);

// Forward DC quantisation with an optional caller scale (scale may be null).
void TransformQuantFwdChromaDC2x2_16s(int16_t* srcDst, int16_t* tBlock, int32_t qp, int32_t* numLevels,
                                      int32_t intra, int32_t needTransform, const int16_t* scale);
void TransformQuantFwdChromaDC2x2_32s(int32_t* srcDst, int32_t* tBlock, int32_t qp, int32_t* numLevels,
                                      int32_t intra, int32_t needTransform, const int16_t* scale);
void TransformQuantFwdChromaDC2x4_16s(int16_t* srcDst, int16_t* tBlock, int32_t qp, int32_t* numLevels,
                                      int32_t intra, int32_t needTransform, const int16_t* scale);
void TransformQuantFwdChromaDC2x4_32s(int32_t* srcDst, int32_t* tBlock, int32_t qp, int32_t* numLevels,
                                      int32_t intra, int32_t needTransform, const int16_t* scale);
void TransformQuantFwdLumaDC4x4_16s(int16_t* srcDst, int16_t* tBlock, int32_t qp, int32_t* numLevels,
                                    int32_t needTransform, const int16_t* scanMatrix, int32_t* lastCoeff,
                                    const int16_t* scale);
void TransformQuantFwdLumaDC4x4_32s(int32_t* srcDst, int32_t* tBlock, int32_t qp, int32_t* numLevels,
                                    int32_t needTransform, const int16_t* scanMatrix, int32_t* lastCoeff,
                                    const int16_t* scale);

// Forward 8x8 transform, exact in 32 bits or saturating every sum to 16 bits.
void FwdTransform8x8_32s(const int16_t* src, int32_t* dst);
void FwdTransform8x8_16s(const int16_t* src, int16_t* dst);

// Inverse 8x8 transform with prediction addition; pitches in bytes.
void InvTransformAdd8x8_16s8u(const uint8_t* pred, int32_t predStep, const int16_t* src, uint8_t* dst,
                              int32_t dstStep);
void InvTransformAdd8x8_32s16u(const uint16_t* pred, int32_t predStep, int32_t* srcDst, uint16_t* dst,
                               int32_t dstStep, int32_t bitDepth);

// 8x8 quantisation (qpPer = QP / 6) and dequantisation.
void QuantLuma8x8_16s(const int16_t* src, int16_t* dst, int32_t qpPer, int32_t intra, const int16_t* scanMatrix,
                      const int16_t* scaleLevels, int32_t* numLevels, int32_t* lastCoeff);
void QuantLuma8x8_32s(const int32_t* src, int32_t* dst, int32_t qpPer, int32_t intra, const int16_t* scanMatrix,
                      const int16_t* scaleLevels, int32_t* numLevels, int32_t* lastCoeff);
void DequantLuma8x8_16s(int16_t* srcDst, int32_t qpPer, const int16_t* scaleLevels);
void DequantLuma8x8_32s(int32_t* srcDst, int32_t qpPer, const int16_t* scaleLevels);

// The forward 4x4 core transform in unbounded arithmetic, rows then columns.
void CoreTransform4x4(const int16_t* x, int32_t* w);

// Reconstruction errors of a round trip through encoder and decoder, judged by
// the H.264 quantiser step of QP, 0.625 x 2^(QP / 6): the root-mean-square
// error within half a step (at least 0.5) and every error within three steps
// plus one.
struct RoundTripError {
    double sumSquares = 0;
    int64_t count = 0;
    int32_t worst = 0;

    void Add(int32_t error);
    double Rms() const;
    bool WithinStep(int32_t qp) const;
};

}  // namespace zvopix::ref
