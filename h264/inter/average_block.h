// The default bidirectional prediction of 8-bit H.264 blocks: the rounded
// average (a + b + 1) >> 1 of two predictions, written into a third block.
//
// Every kernel reads exactly width x height samples of each source and writes
// exactly that block of the destination; the destination may be either source.
// Pitches are signed byte counts of any value.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

// The argument block of every averaging kernel, in the order of the three-pitch
// export's own arguments.
struct AverageBlockArgs {
    const uint8_t* src1;
    const uint8_t* src2;
    uint8_t* dst;
    int32_t width;
    int32_t height;
    int32_t src1Pitch;
    int32_t src2Pitch;
    int32_t dstPitch;
};

// (args): dst = (src1 + src2 + 1) >> 1 over the block the kernel serves.
using AveragePredictionKernel = void (*)(const AverageBlockArgs* args);

namespace averaging {

// N (2, 4, 8 or 16) samples of one row.
template <int N>
ZVOPIX_INLINE void AverageRow(const uint8_t* a, const uint8_t* b, uint8_t* d) {
    if constexpr (N == 16) {
        simd::Store16(d, _mm_avg_epu8(simd::Load16(a), simd::Load16(b)));
    } else if constexpr (N == 8) {
        simd::Store8(d, _mm_avg_epu8(simd::Load8(a), simd::Load8(b)));
    } else if constexpr (N == 4) {
        simd::Store4(d, _mm_avg_epu8(simd::Load4(a), simd::Load4(b)));
    } else {
        static_assert(N == 2);
        d[0] = static_cast<uint8_t>((a[0] + b[0] + 1) >> 1);
        d[1] = static_cast<uint8_t>((a[1] + b[1] + 1) >> 1);
    }
}

}  // namespace averaging

// One of the ten partition sizes, unrolled; width and height are not read.
template <int W, int H>
void AverageBlockFixed_8u(const AverageBlockArgs* args) {
    const uint8_t* a = args->src1;
    const uint8_t* b = args->src2;
    uint8_t* d = args->dst;
    const int32_t pa = args->src1Pitch, pb = args->src2Pitch, pd = args->dstPitch;
    [&]<int... Y>(std::integer_sequence<int, Y...>) {
        (averaging::AverageRow<W>(Row(a, pa, Y), Row(b, pb, Y), Row(d, pd, Y)), ...);
    }(std::make_integer_sequence<int, H>{});
}

// Any width and height from 0 up: 8 samples at a time, then 4, then one by one.
void AverageBlockGeneric_8u(const AverageBlockArgs* args);

namespace averaging {

// Fixed kernel of size class slot i = (width >> 2) * 5 + (height >> 2), or the
// generic kernel where no partition size lies in the slot.
consteval AveragePredictionKernel SizeClassKernel(int i) {
    switch (i) {
        case 0: return &AverageBlockFixed_8u<2, 2>;
        case 1: return &AverageBlockFixed_8u<2, 4>;
        case 5: return &AverageBlockFixed_8u<4, 2>;
        case 6: return &AverageBlockFixed_8u<4, 4>;
        case 7: return &AverageBlockFixed_8u<4, 8>;
        case 11: return &AverageBlockFixed_8u<8, 4>;
        case 12: return &AverageBlockFixed_8u<8, 8>;
        case 14: return &AverageBlockFixed_8u<8, 16>;
        case 22: return &AverageBlockFixed_8u<16, 8>;
        case 24: return &AverageBlockFixed_8u<16, 16>;
        default: return &AverageBlockGeneric_8u;
    }
}

template <size_t... I>
consteval auto MakeSizeClassTable(std::index_sequence<I...>) {
    return std::array<AveragePredictionKernel, sizeof...(I)>{SizeClassKernel(static_cast<int>(I))...};
}

}  // namespace averaging

// Indexed by (width >> 2) * 5 + (height >> 2) for even sizes 2..16: classes 2,
// 4-6, 8-10, 12-14, 16. A slot's fixed kernel serves only its exact size.
inline constexpr auto kAverageSizeClassTable = averaging::MakeSizeClassTable(std::make_index_sequence<25>{});

// The kernel for an accepted size (2..16 by 2..16): the slot's kernel when
// both sides are powers of two, the generic one for every other size (odd
// sizes and the 6, 10, 12, 14 that share a class with a fixed size).
ZVOPIX_INLINE AveragePredictionKernel AverageKernelFor(int32_t width, int32_t height) {
    if (((width & (width - 1)) | (height & (height - 1))) != 0) return &AverageBlockGeneric_8u;
    return kAverageSizeClassTable[static_cast<size_t>((width >> 2) * 5 + (height >> 2))];
}

}  // namespace zvopix
