// Reference models of H.264 intra prediction and the 8-bit 4x4 reconstruction:
// plain loops straight from the standard's formulas and the arithmetic the
// functions define, for the tests and the benchmarks. Nothing is checked.
#pragma once

#include <stdint.h>

namespace zvopix::ref {

// Intra 4x4 prediction of the block at p (pitch in bytes) by mode 0..8 with
// availability flags (0x01 above, 0x02 left, 0x20 above-left, 0x40
// above-right), substitute sub for a missing sample; returns true when a
// sample the mode needs was missing.
bool PredictIntra4x4_8u(uint8_t* p, int32_t pitch, int mode, uint32_t flags);
bool PredictIntra4x4_16u(uint16_t* p, int32_t pitch, int mode, uint32_t flags, int sub);
// Intra16x16 mode 0..3 (vertical, horizontal, DC, plane); the caller has
// checked the mode's neighbours.
void PredictIntra16x16_8u(uint8_t* p, int32_t pitch, int mode, uint32_t flags);
void PredictIntra16x16_16u(uint16_t* p, int32_t pitch, int mode, uint32_t flags, int sub, int maxValue);
// Chroma mode 0..3 (DC, horizontal, vertical, plane) of an 8 x height block
// (height 8 or 16), clip bound maxValue, DC substitute sub.
void PredictChroma_8u(uint8_t* p, int32_t pitch, int mode, uint32_t flags, int height);

// The 4x4 inverse core transform with every sum saturated to 16 bits and 32
// added to the even column sums, then >> 6; d and r in raster order.
void InverseTransform4x4Sat(const int16_t* d, int16_t* r);

// The residual kernels, argument orders as the library's.
void DequantScaleTransformAdd4x4(const uint8_t* pred, int16_t* coeffs, const int16_t* table, const int16_t* dc,
                                 uint8_t* dst, int32_t predPitch, int32_t dstPitch, int round, int shiftR, int shiftL,
                                 int full);
void BypassAdd4x4(const uint8_t* pred, const int16_t* coeffs, const int16_t* dc, uint8_t* dst, int32_t predPitch,
                  int32_t dstPitch, int full);
void DequantFlatTransformAdd4x4(const uint8_t* pred, int32_t predPitch, uint8_t* dst, int32_t dstPitch,
                                const int16_t* coeffs, int qp);

// Scaled-rule parameters of a QP: 4x4 (shift base 4) or 8x8 and DC (base 6).
void ScaledShifts(int qp, int base, int& round, int& shiftR, int& shiftL);
int FlatDequant4x4(int qp, int pos);

// The luma inter 4x4 reconstructions, block by block.
void ReconstructLumaInter4x4MB(int16_t** cursor, uint8_t* dst, int32_t pitch, uint32_t cbp, int qp,
                               const int16_t* table, uint8_t bypass);
void ReconstructLumaInterMB(int16_t** cursor, uint8_t* dst, int32_t pitch, uint32_t cbp, int qp);

}  // namespace zvopix::ref

namespace zvopix::ref {

// Availability (0x01 above, 0x02 left, 0x20 above-left, 0x40 above-right) of
// the size x size block at (bx, by) of a macroblock under MissingEdgeFlags
// `missing`, blocks decoded in the order `order` gives (index of the block
// holding a sample of this macroblock).
uint32_t BlockAvailability(int size, int bx, int by, uint32_t missing, int index);

// The luma Intra4x4 reconstructions; blocks 16 (full) or 8 (half); scaled with
// a table (and bypass), else flat. Returns the status the export returns
// after its checks.
int ReconstructLumaIntra4x4(int16_t** cursor, uint8_t* dst, int32_t pitch, const uint32_t* modes, int blocks,
                            uint32_t cbp, int qp, uint32_t missing, const int16_t* table, uint8_t bypass);
// The luma Intra16x16 reconstructions after the checks (mode and neighbours valid).
void ReconstructLumaIntra16x16(int16_t** cursor, uint8_t* dst, int32_t pitch, int mode, uint32_t cbp, int qp,
                               uint32_t missing, const int16_t* table, uint8_t bypass);
// The inverse luma DC transform, saturating, in raster order.
void InverseLumaDC(const int16_t* c, int* f);

// The 4:2:0 chroma residual after the checks; table null means the flat form.
void ReconstructChromaInter(int16_t** cursor, uint8_t* u, uint8_t* v, int32_t pitch, uint32_t cbp, int qpU, int qpV,
                            const int16_t* tableU, const int16_t* tableV, uint8_t bypass);
// Chroma DC prediction of one 8x8 block with the left edge's presence per half.
void PredictChromaHalves_8u(uint8_t* p, int32_t pitch, bool above, bool upperLeft, bool lowerLeft);

}  // namespace zvopix::ref

namespace zvopix::ref {

// The 8x8 kernels: saturating 16-bit sums, left to right, low 16 bits of the dequantisation.
void DequantScaleTransformAdd8x8(uint8_t* block, const int16_t* coeffs, const int16_t* scale, int32_t pitch, int round,
                                 int shiftR, int shiftL);
void ReconstructLumaInter8x8MB(int16_t** cursor, uint8_t* dst, int32_t pitch, uint32_t cbp, int qp,
                               const int16_t* table, uint8_t bypass);
// The Intra8x8 prediction of one block (availability flags as the 4x4 form),
// substitute sub, from the picture at q (pitch in samples of T).
void PredictIntra8x8_8u(uint8_t* q, int32_t pitch, int mode, uint32_t avail);
void PredictIntra8x8_16u(uint16_t* q, int32_t pitch, int mode, uint32_t avail, int sub);
// The Intra8x8 reconstructions (blocks 4 or 2); returns the export's status after its checks.
int ReconstructLumaIntra8x8(int16_t** cursor, uint8_t* dst, int32_t pitch, const uint32_t* modes, int blocks,
                            uint32_t cbp, int qp, uint32_t missing, const int16_t* table, uint8_t bypass);

}  // namespace zvopix::ref
