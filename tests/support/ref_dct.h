// Scalar models of the coefficient transforms and scans, written step by step
// from their arithmetic (saturations and wraps included), for the tests and as
// the baselines of the benchmarks.
#pragma once

#include <stdint.h>

namespace zvopix::ref {

// ---- AAN inverse 8x8 DCT of transposed blocks ----

enum class AanArith { Single, Pair };

// The prescale table, computed from its defining formula.
const int16_t* AanPrescaleTable();

// One block (element 8 * r + c: horizontal frequency r, vertical frequency c)
// to 64 output values, out[8 * y + x]; path by count; 8-bit output as 0..255.
void AanInverse(const int16_t* coeffs, int32_t count, AanArith arith, bool eightBit, int16_t out[64]);

// The four output forms, rows written with the given byte pitch.
void AanInverse_16s8u(const int16_t* src, uint8_t* dst, int32_t dstPitch, int32_t count);
void AanInverse_16s(const int16_t* src, int16_t* dst, int32_t dstPitch, int32_t count);
void AanInversePair_16s8u(const int16_t* srcU, const int16_t* srcV, uint8_t* dst, int32_t dstPitch,
                          int32_t countU, int32_t countV);
void AanInversePair_16s(const int16_t* srcU, const int16_t* srcV, int16_t* dst, int32_t dstPitch,
                        int32_t countU, int32_t countV);

// ---- 2-4-8 DCT, in place ----

void Dct2x4x8Forward(int16_t block[64]);
void Dct2x4x8Inverse(int16_t block[64]);

// ---- Coefficient scans ----

// Scan tables built from their defining rules: zigzag by anti-diagonals, the
// alternate-vertical scan from the standard's matrix of scan positions, the
// alternate-horizontal scan as its transpose.
const uint8_t* ZigzagScan();
const uint8_t* AlternateVerticalScan();
const uint8_t* AlternateHorizontalScan();
const uint8_t* ScanForSelector(int32_t scan);

void ScanForward(const int16_t* src, int16_t* dst, int32_t count, int32_t scan);
void ScanInverse(const int16_t* src, int16_t* dst, int32_t last, int32_t scan);
int32_t CountZeros(const int16_t* block);

}  // namespace zvopix::ref
