// Reference models of the H.264 decoder-side 4x4 and DC arithmetic: plain loops
// written from the arithmetic each function defines, for the tests and the
// benchmarks. Argument meanings follow the exported functions; nothing is checked.
#pragma once

#include <stdint.h>

namespace zvopix::ref {

// normAdjust4x4(m, i, j) at raster position p = 4i + j, and the forward factor.
int NormAdjust4x4(int m, int p);
int QuantFactor4x4(int m, int p);
// normAdjust4x4(QP % 6) << (QP / 6).
int FlatFactor4x4(int qp, int p);

void DequantTransformAdd4x4(const uint8_t* pred, int16_t* srcDst, const int16_t* dc, uint8_t* dst,
                            int32_t predStep, int32_t dstStep, int qp, int acFlag);
void DequantTransformResidual4x4(int16_t* block, int32_t step, const int16_t* dc, int acFlag, int qp);
void TransformDequantLumaDC(int16_t* block, int qp);
void TransformDequantChromaDC(int16_t* block, int qp);

void TransformPrediction4x4(const uint8_t* pred, int32_t predStep, int16_t* dst);
void DequantTransformResidualSISP(int16_t* srcDst, const int16_t* predCoef, const int16_t* dc, int acFlag, int qp,
                                  int qs, int switchFlag);
void TransformDequantChromaDCSISP(int16_t* srcDst, const int16_t* predDc, int qp, int qs, int switchFlag);

void ChromaDC2x2_16s(int16_t* block, int qp, const int16_t* scale);
void ChromaDC2x2_32s(int32_t* block, int qp, const int16_t* scale);
void ChromaDC2x4_16s(int16_t* block, int qp, const int16_t* scale);
void ChromaDC2x4_32s(int32_t* block, int qp, const int16_t* scale);
void LumaDC4x4_16s(int16_t* block, int qp, const int16_t* scale);
void LumaDC4x4_32s(int32_t* block, int qp, const int16_t* scale);
void AddPred4x4_16s(const uint8_t* pred, int32_t predStep, int16_t* srcDst, const int16_t* dc, uint8_t* dst,
                    int32_t dstStep, int qp, int acFlag, const int16_t* scale);
void AddPred4x4_32s(const uint16_t* pred, int32_t predStep, int32_t* srcDst, const int32_t* dc, uint16_t* dst,
                    int32_t dstStep, int qp, int acFlag, int bitDepth, const int16_t* scale);

}  // namespace zvopix::ref
