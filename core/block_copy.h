// Half-sample block copies, block averages and residual addition on 8-bit
// samples: the kernels, their tables and the row predictor they share.
//
// Every kernel here checks nothing, returns nothing, reads exactly the samples
// its arithmetic names and writes exactly its destination block. Pitches are
// signed byte counts of any value; no pointer or pitch needs any alignment, and
// the results never depend on which path a kernel takes.
//
// Half-sample position (`Axes`): bit 0 takes the right neighbour s(x+1, y), bit
// 1 the neighbour one pitch further s(x, y+1). Rounding R: 0 rounds halves up,
// (a+b+1)>>1 and (a+b+c+d+2)>>2; 1 rounds them down, (a+b)>>1 and
// (a+b+c+d+1)>>2. The footprint of a w x h prediction starts at s(0, 0) and
// holds column w only for the horizontal and two-axis positions, row h only for
// the vertical and two-axis positions.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

enum class Axes : int32_t { Full = 0, Horizontal = 1, Vertical = 2, Both = 3 };

// (src, srcPitch, dst, dstPitch): the prediction of a block at one position and
// rounding, written into the destination block.
using CopyBlockKernel = StatusCode (*)(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch);

// (src, srcPitch, srcDst, srcDstPitch): srcDst = (src + srcDst + 1) >> 1.
using AverageBlockKernel = StatusCode (*)(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                    int32_t srcDstPitch);

// (src1, src1Pitch, src2, src2Pitch, dst, dstPitch): dst = (src1 + src2 + 1) >> 1.
using AverageTwoBlocksKernel = StatusCode (*)(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                        int32_t src2Pitch, uint8_t* dst, int32_t dstPitch);

// (residual, residualPitch, ref, refPitch, dst, dstPitch): dst = clip(prediction
// of ref + residual) for an 8x8 block; the residual pitch counts bytes.
using AddBlockKernel = StatusCode (*)(const int16_t* residual, int32_t residualPitch, const uint8_t* ref,
                                int32_t refPitch, uint8_t* dst, int32_t dstPitch);

namespace blockcopy {

// True when both the pointer and the pitch are multiples of 16, so that every
// row of the operand starts on a 16-byte boundary.
ZVOPIX_INLINE bool RowsAligned16(const void* p, int32_t pitch) {
    return ((reinterpret_cast<uintptr_t>(p) | static_cast<uint32_t>(pitch)) & 15) == 0;
}

// One row of W bytes (4, 8 or 16) in the low bytes of a register.
template <int W, bool kAligned = false>
ZVOPIX_INLINE __m128i LoadRow(const uint8_t* p) {
    static_assert(W == 4 || W == 8 || W == 16);
    if constexpr (W == 4) return simd::Load4(p);
    else if constexpr (W == 8) return simd::Load8(p);
    else if constexpr (kAligned) return simd::Load16Aligned(p);
    else return simd::Load16(p);
}

template <int W, bool kAligned = false>
ZVOPIX_INLINE void StoreRow(uint8_t* p, __m128i v) {
    static_assert(W == 4 || W == 8 || W == 16);
    if constexpr (W == 4) simd::Store4(p, v);
    else if constexpr (W == 8) simd::Store8(p, v);
    else if constexpr (kAligned) simd::Store16Aligned(p, v);
    else simd::Store16(p, v);
}

// The prediction of a W-wide block at position A with rounding R, one row per
// call of Next(), from the top. Each source row is loaded once; the vertical
// and two-axis forms carry what the previous row contributes. Everything stays
// in byte lanes: pavgb rounds halves up, and the exact forms of the other
// roundings correct its result by the low bits it dropped. The horizontal
// neighbour lies S bytes on: 1, or 2 in rows of byte-interleaved chroma, whose
// footprint is then W + 2 bytes wide.
template <int W, Axes A, int R, int S = 1>
class HalfSampleRows {
public:
    static_assert(R == 0 || R == 1);
    static_assert(S == 1 || S == 2);
    static constexpr bool kDown = (static_cast<int32_t>(A) & 2) != 0;

    ZVOPIX_INLINE HalfSampleRows(const uint8_t* src, int32_t pitch) : src_(src), pitch_(pitch) {
        if constexpr (kDown) Start(src_);
    }

    // The prediction of the next row, in the low W bytes.
    template <bool kAlignedLoad = false>
    ZVOPIX_INLINE __m128i Next() {
        const uint8_t* row = src_;
        src_ = Row(src_, pitch_, 1);
        if constexpr (A == Axes::Full) {
            return LoadRow<W, kAlignedLoad>(row);
        } else if constexpr (A == Axes::Horizontal) {
            const __m128i a = LoadRow<W>(row), b = LoadRow<W>(row + S);
            return R == 0 ? _mm_avg_epu8(a, b) : simd::AvgDownU8(a, b);
        } else if constexpr (A == Axes::Vertical) {
            // Rounding 1 averages the complements: ~pavgb(~a, ~b) = (a+b)>>1.
            __m128i cur = LoadRow<W>(src_);
            if constexpr (R == 1) cur = _mm_xor_si128(cur, _mm_set1_epi8(-1));
            __m128i out = _mm_avg_epu8(prev_, cur);
            if constexpr (R == 1) out = _mm_xor_si128(out, _mm_set1_epi8(-1));
            prev_ = cur;
            return out;
        } else {
            // With P = pavgb(a, b), Q = pavgb(c, d) and the dropped halves
            // E = a^b, F = c^d, pavgb(P, Q) exceeds (a+b+c+d+2)>>2 by
            // (P^Q) & (E|F) and (a+b+c+d+1)>>2 by (P^Q) | (E&F), in bit 0.
            const __m128i c = LoadRow<W>(src_), d = LoadRow<W>(src_ + S);
            const __m128i q = _mm_avg_epu8(c, d), f = _mm_xor_si128(c, d);
            const __m128i avg = _mm_avg_epu8(prev_, q);
            const __m128i pq = _mm_xor_si128(prev_, q);
            const __m128i carry = R == 0 ? _mm_and_si128(pq, _mm_or_si128(dropped_, f))
                                         : _mm_or_si128(pq, _mm_and_si128(dropped_, f));
            prev_ = q;
            dropped_ = f;
            return _mm_sub_epi8(avg, _mm_and_si128(carry, _mm_set1_epi8(1)));
        }
    }

private:
    ZVOPIX_INLINE void Start(const uint8_t* row) {
        if constexpr (A == Axes::Vertical) {
            prev_ = LoadRow<W>(row);
            if constexpr (R == 1) prev_ = _mm_xor_si128(prev_, _mm_set1_epi8(-1));
        } else {
            const __m128i a = LoadRow<W>(row), b = LoadRow<W>(row + S);
            prev_ = _mm_avg_epu8(a, b);
            dropped_ = _mm_xor_si128(a, b);
        }
    }

    const uint8_t* src_;
    int32_t pitch_;
    __m128i prev_ = _mm_setzero_si128();
    __m128i dropped_ = _mm_setzero_si128();
};

template <int W, int H, Axes A, int R, bool kAlignedLoad, bool kAlignedStore>
ZVOPIX_INLINE void CopyRows(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch) {
    HalfSampleRows<W, A, R> rows(src, srcPitch);
#pragma GCC unroll 4
    for (int32_t y = 0; y < H; ++y, dst = Row(dst, dstPitch, 1))
        StoreRow<W, kAlignedStore>(dst, rows.template Next<kAlignedLoad>());
}

template <int N, bool kAligned>
ZVOPIX_INLINE void AverageRows(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                               int32_t src2Pitch, uint8_t* dst, int32_t dstPitch) {
#pragma GCC unroll 4
    for (int32_t y = 0; y < N; ++y) {
        const __m128i a = LoadRow<N, kAligned>(src1);
        const __m128i b = LoadRow<N, kAligned>(src2);
        StoreRow<N, kAligned>(dst, _mm_avg_epu8(a, b));
        src1 = Row(src1, src1Pitch, 1);
        src2 = Row(src2, src2Pitch, 1);
        dst = Row(dst, dstPitch, 1);
    }
}

// Eight 16-bit residuals plus eight predicted bytes, saturated to 16 bits (the
// same as the exact sum for every sum in range) and clipped to 0..255 by the pack.
ZVOPIX_INLINE __m128i AddResidualRow(__m128i prediction, __m128i residual) {
    const __m128i sum = _mm_adds_epi16(simd::WidenLo8(prediction), residual);
    return _mm_packus_epi16(sum, sum);
}

template <Axes A, int R, bool kAlignedResidual>
ZVOPIX_INLINE void AddRows8x8(const int16_t* residual, int32_t residualPitch, const uint8_t* ref,
                              int32_t refPitch, uint8_t* dst, int32_t dstPitch) {
    HalfSampleRows<8, A, R> rows(ref, refPitch);
#pragma GCC unroll 4
    for (int32_t y = 0; y < 8; ++y) {
        const __m128i e = kAlignedResidual ? simd::Load16Aligned(residual) : simd::Load16(residual);
        simd::Store8(dst, AddResidualRow(rows.Next(), e));
        residual = Row(residual, residualPitch, 1);
        dst = Row(dst, dstPitch, 1);
    }
}

}  // namespace blockcopy

// ---- Half-sample block copies ----

// The whole copy family, w x h at position A with rounding R (w of 4, 8 or 16). The 16-wide
// kernels store aligned when the destination rows allow, and the full-sample
// ones also load aligned when the source rows do.
template <int W, int H, Axes A, int R>
StatusCode CopyBlockHalf(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch) {
    using namespace blockcopy;
    if constexpr (W == 16) {
        if (RowsAligned16(dst, dstPitch)) {
            if constexpr (A == Axes::Full) {
                if (RowsAligned16(src, srcPitch)) {
                    CopyRows<W, H, A, R, true, true>(src, srcPitch, dst, dstPitch);
                    return StatusOk;
                }
            }
            CopyRows<W, H, A, R, false, true>(src, srcPitch, dst, dstPitch);
            return StatusOk;
        }
    }
    CopyRows<W, H, A, R, false, false>(src, srcPitch, dst, dstPitch);
    return StatusOk;
}

inline constexpr auto CopyBlock16x16_8u = &CopyBlockHalf<16, 16, Axes::Full, 0>;
inline constexpr auto CopyBlock16x16H0_8u = &CopyBlockHalf<16, 16, Axes::Horizontal, 0>;
inline constexpr auto CopyBlock16x16H1_8u = &CopyBlockHalf<16, 16, Axes::Horizontal, 1>;
inline constexpr auto CopyBlock16x16V0_8u = &CopyBlockHalf<16, 16, Axes::Vertical, 0>;
inline constexpr auto CopyBlock16x16V1_8u = &CopyBlockHalf<16, 16, Axes::Vertical, 1>;
inline constexpr auto CopyBlock16x16HV0_8u = &CopyBlockHalf<16, 16, Axes::Both, 0>;
inline constexpr auto CopyBlock16x16HV1_8u = &CopyBlockHalf<16, 16, Axes::Both, 1>;

inline constexpr auto CopyBlock16x8_8u = &CopyBlockHalf<16, 8, Axes::Full, 0>;
inline constexpr auto CopyBlock16x8H0_8u = &CopyBlockHalf<16, 8, Axes::Horizontal, 0>;
inline constexpr auto CopyBlock16x8H1_8u = &CopyBlockHalf<16, 8, Axes::Horizontal, 1>;
inline constexpr auto CopyBlock16x8V0_8u = &CopyBlockHalf<16, 8, Axes::Vertical, 0>;
inline constexpr auto CopyBlock16x8V1_8u = &CopyBlockHalf<16, 8, Axes::Vertical, 1>;
inline constexpr auto CopyBlock16x8HV0_8u = &CopyBlockHalf<16, 8, Axes::Both, 0>;
inline constexpr auto CopyBlock16x8HV1_8u = &CopyBlockHalf<16, 8, Axes::Both, 1>;

inline constexpr auto CopyBlock8x4_8u = &CopyBlockHalf<8, 4, Axes::Full, 0>;
inline constexpr auto CopyBlock8x4H0_8u = &CopyBlockHalf<8, 4, Axes::Horizontal, 0>;
inline constexpr auto CopyBlock8x4H1_8u = &CopyBlockHalf<8, 4, Axes::Horizontal, 1>;
inline constexpr auto CopyBlock8x4V0_8u = &CopyBlockHalf<8, 4, Axes::Vertical, 0>;
inline constexpr auto CopyBlock8x4V1_8u = &CopyBlockHalf<8, 4, Axes::Vertical, 1>;
inline constexpr auto CopyBlock8x4HV0_8u = &CopyBlockHalf<8, 4, Axes::Both, 0>;
inline constexpr auto CopyBlock8x4HV1_8u = &CopyBlockHalf<8, 4, Axes::Both, 1>;

inline constexpr auto CopyBlock8x8_8u = &CopyBlockHalf<8, 8, Axes::Full, 0>;
inline constexpr auto CopyBlock8x8H0_8u = &CopyBlockHalf<8, 8, Axes::Horizontal, 0>;
inline constexpr auto CopyBlock8x8H1_8u = &CopyBlockHalf<8, 8, Axes::Horizontal, 1>;
inline constexpr auto CopyBlock8x8V0_8u = &CopyBlockHalf<8, 8, Axes::Vertical, 0>;
inline constexpr auto CopyBlock8x8V1_8u = &CopyBlockHalf<8, 8, Axes::Vertical, 1>;
inline constexpr auto CopyBlock8x8HV0_8u = &CopyBlockHalf<8, 8, Axes::Both, 0>;
inline constexpr auto CopyBlock8x8HV1_8u = &CopyBlockHalf<8, 8, Axes::Both, 1>;

// Slot (axes & 3) * 2 + (rounding & 1); both full-sample slots hold the plain copy.
inline constexpr CopyBlockKernel CopyBlock16x16Kernels[8] = {
    CopyBlock16x16_8u,   CopyBlock16x16_8u,   CopyBlock16x16H0_8u,  CopyBlock16x16H1_8u,
    CopyBlock16x16V0_8u, CopyBlock16x16V1_8u, CopyBlock16x16HV0_8u, CopyBlock16x16HV1_8u,
};
inline constexpr CopyBlockKernel CopyBlock16x8Kernels[8] = {
    CopyBlock16x8_8u,   CopyBlock16x8_8u,   CopyBlock16x8H0_8u,  CopyBlock16x8H1_8u,
    CopyBlock16x8V0_8u, CopyBlock16x8V1_8u, CopyBlock16x8HV0_8u, CopyBlock16x8HV1_8u,
};
inline constexpr CopyBlockKernel CopyBlock8x4Kernels[8] = {
    CopyBlock8x4_8u,   CopyBlock8x4_8u,   CopyBlock8x4H0_8u,  CopyBlock8x4H1_8u,
    CopyBlock8x4V0_8u, CopyBlock8x4V1_8u, CopyBlock8x4HV0_8u, CopyBlock8x4HV1_8u,
};
inline constexpr CopyBlockKernel CopyBlock8x8Kernels[8] = {
    CopyBlock8x8_8u,   CopyBlock8x8_8u,   CopyBlock8x8H0_8u,  CopyBlock8x8H1_8u,
    CopyBlock8x8V0_8u, CopyBlock8x8V1_8u, CopyBlock8x8HV0_8u, CopyBlock8x8HV1_8u,
};

ZVOPIX_INLINE int32_t HalfSampleSlot(int32_t axes, int32_t rounding) {
    return (axes & 3) * 2 + (rounding & 1);
}

// ---- Block averages ----

// dst = (src1 + src2 + 1) >> 1 over an N x N block. The destination may be
// either source block itself (same pointer and pitch). The 16x16 kernel takes
// aligned accesses when all three operands' rows allow.
template <int N>
StatusCode AverageTwoBlocks(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2, int32_t src2Pitch,
                            uint8_t* dst, int32_t dstPitch) {
    using namespace blockcopy;
    if constexpr (N == 16) {
        if (RowsAligned16(src1, src1Pitch) && RowsAligned16(src2, src2Pitch) &&
            RowsAligned16(dst, dstPitch)) {
            AverageRows<N, true>(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
            return StatusOk;
        }
    }
    AverageRows<N, false>(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
    return StatusOk;
}

// srcDst = (src + srcDst + 1) >> 1 over an N x N block, in place.
template <int N>
StatusCode AverageBlockInPlace(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst, int32_t srcDstPitch) {
    return AverageTwoBlocks<N>(src, srcPitch, srcDst, srcDstPitch, srcDst, srcDstPitch);
}

inline constexpr AverageBlockKernel AverageBlock16x16_8u = &AverageBlockInPlace<16>;
inline constexpr AverageBlockKernel AverageBlock8x8_8u = &AverageBlockInPlace<8>;
inline constexpr AverageTwoBlocksKernel AverageTwoBlocks16x16_8u = &AverageTwoBlocks<16>;
inline constexpr AverageTwoBlocksKernel AverageTwoBlocks8x8_8u = &AverageTwoBlocks<8>;

// ---- Residual addition ----

// dst = clip(p + e) to 0..255 for an 8x8 block, p the prediction of ref at
// position A with rounding R and e the 16-bit residual. The sum saturates to
// 16 bits, which equals the exact sum for every sum in range. The destination
// may be the reference block itself at the full-sample position.
template <Axes A, int R>
StatusCode AddBlockHalf(const int16_t* residual, int32_t residualPitch, const uint8_t* ref, int32_t refPitch,
                        uint8_t* dst, int32_t dstPitch) {
    using namespace blockcopy;
    if (RowsAligned16(residual, residualPitch))
        AddRows8x8<A, R, true>(residual, residualPitch, ref, refPitch, dst, dstPitch);
    else
        AddRows8x8<A, R, false>(residual, residualPitch, ref, refPitch, dst, dstPitch);
    return StatusOk;
}

inline constexpr auto AddBlock8x8_16s8u = &AddBlockHalf<Axes::Full, 0>;
inline constexpr auto AddBlock8x8H0_16s8u = &AddBlockHalf<Axes::Horizontal, 0>;
inline constexpr auto AddBlock8x8H1_16s8u = &AddBlockHalf<Axes::Horizontal, 1>;
inline constexpr auto AddBlock8x8V0_16s8u = &AddBlockHalf<Axes::Vertical, 0>;
inline constexpr auto AddBlock8x8V1_16s8u = &AddBlockHalf<Axes::Vertical, 1>;
inline constexpr auto AddBlock8x8HV0_16s8u = &AddBlockHalf<Axes::Both, 0>;
inline constexpr auto AddBlock8x8HV1_16s8u = &AddBlockHalf<Axes::Both, 1>;

inline constexpr AddBlockKernel AddBlock8x8Kernels[8] = {
    AddBlock8x8_16s8u,   AddBlock8x8_16s8u,   AddBlock8x8H0_16s8u,  AddBlock8x8H1_16s8u,
    AddBlock8x8V0_16s8u, AddBlock8x8V1_16s8u, AddBlock8x8HV0_16s8u, AddBlock8x8HV1_16s8u,
};

// block = clip(block + e) to 0..255 for an 8x8 block, in place.
inline StatusCode AddBlockInPlace8x8_16s8u(const int16_t* residual, int32_t residualPitch, uint8_t* block,
                                           int32_t blockPitch) {
    return AddBlock8x8_16s8u(residual, residualPitch, block, blockPitch, block, blockPitch);
}

}  // namespace zvopix
