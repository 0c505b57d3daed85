// VC-1 forward transforms of 4x4, 4x8, 8x4 and 8x8 blocks of 16-bit samples
// (width x height), the inverse of the decoder's transform of the same shape.
//
// Both passes multiply by Q15 forward matrices into 32-bit sums that wrap as
// two's-complement sums do. The row pass gives sat16((sum + Rw) >> Sw) (4-sample
// rows: 1024, 11; 8-sample rows: 2048, 12), the column pass (sum + Rh) >> Sh
// (4-row columns: 262144, 19; 8-row columns: 524288, 20). The whole block is
// read before any coefficient is written, so the destination may be the source.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "vc1/transform_simd.h"

namespace zvopix {

// (src, srcPitch, dst, dstPitch): pitches in bytes, any alignment; returns StatusOk.
using TransformFwdKernel_VC1 = StatusCode (*)(const int16_t* src, int32_t srcPitch, int16_t* dst, int32_t dstPitch);

namespace vc1 {

// Forward rows: round(32768 * s * T[k][j] / N[k]), T the inverse basis, N[k] the
// squared length of its row k, s = 32 (F4) or 64 (F8).
inline constexpr int16_t kFwdBasis4[4][4] = {{15420, 15420, 15420, 15420},
                                             {19751, 8978, -8978, -19751},
                                             {15420, -15420, -15420, 15420},
                                             {8978, -19751, 19751, -8978}};
inline constexpr int16_t kFwdBasis8[8][8] = {
    {21845, 21845, 21845, 21845, 21845, 21845, 21845, 21845},
    {29026, 27212, 16327, 7257, -7257, -16327, -27212, -29026},
    {28728, 10773, -10773, -28728, -28728, -10773, 10773, 28728},
    {27212, -7257, -29026, -16327, 16327, 29026, 7257, -27212},
    {21845, -21845, -21845, 21845, 21845, -21845, -21845, 21845},
    {16327, -29026, 7257, 27212, -27212, -7257, 29026, -16327},
    {10773, -28728, 28728, -10773, -10773, 28728, -28728, 10773},
    {7257, -16327, 27212, -29026, 29026, -27212, 16327, -7257}};

template <int N>
constexpr int FwdBasis(int k, int j) {
    return N == 4 ? kFwdBasis4[k][j] : kFwdBasis8[k][j];
}

// One N-point forward pass over the lanes of in[0..N-1]: out[l] =
// sat16((sum over j of F[l][j] * in[j] + kRound) >> kShift), the sum in wrapping
// 32-bit lanes. Inputs j and N-1-j share a pair, as F[l][N-1-j] = +-F[l][j].
template <int N, int Lanes, int32_t kRound, int kShift>
ZVOPIX_INLINE void Forward1D(const __m128i* in, __m128i* out) {
    Pairs<Lanes> p[N / 2];
    ForEach<N / 2>([&]<int j>() { p[j] = Interleave<Lanes>(in[j], in[N - 1 - j]); });
    ForEach<N>([&]<int l>() {
        Sums<Lanes> sum = Madd(p[0], FwdBasis<N>(l, 0), FwdBasis<N>(l, N - 1));
        ForEach<N / 2 - 1>([&]<int i>() { sum = sum + Madd(p[i + 1], FwdBasis<N>(l, i + 1), FwdBasis<N>(l, N - 2 - i)); });
        out[l] = ShiftPack<kShift>(AddConstant(sum, kRound));
    });
}

}  // namespace vc1

template <int W, int H>
StatusCode TransformFwd_VC1(const int16_t* src, int32_t srcPitch, int16_t* dst, int32_t dstPitch) {
    using namespace vc1;
    __m128i x[8], c[8], b[8], rows[8], d[8];
    for (int r = 0; r < H; ++r) x[r] = LoadCoeffs<W>(Row(src, srcPitch, r));
    Transpose<H, W>(x, c);
    Forward1D<W, H, W == 4 ? 1024 : 2048, W == 4 ? 11 : 12>(c, b);
    Transpose<W, H>(b, rows);
    Forward1D<H, W, H == 4 ? 262144 : 524288, H == 4 ? 19 : 20>(rows, d);
    for (int r = 0; r < H; ++r) StoreCoeffs<W>(Row(dst, dstPitch, r), d[r]);
    return StatusOk;
}

inline constexpr auto TransformFwd4x4_VC1_16s = &TransformFwd_VC1<4, 4>;
inline constexpr auto TransformFwd4x8_VC1_16s = &TransformFwd_VC1<4, 8>;
inline constexpr auto TransformFwd8x4_VC1_16s = &TransformFwd_VC1<8, 4>;
inline constexpr auto TransformFwd8x8_VC1_16s = &TransformFwd_VC1<8, 8>;

}  // namespace zvopix
