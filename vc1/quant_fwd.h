// VC-1 forward quantisation in place of intra 8x8 blocks (DC kept) and inter
// 4x4, 4x8, 8x4 and 8x8 blocks (width x height), uniform and non-uniform.
//
// Every coefficient c gives trunc(x / d), d = doubleQuant in 2..62, x = c
// (uniform) or c - sign(c) * (d >> 1) (non-uniform), exactly for every 16-bit
// c and without a division: each step has a class, picked once per call,
//   0: the high half of x * m (m < 2^15), >> s, + 1 on negative x;
//   1: the high half of x * (m - 65536) plus x, >> s, + 1 on negative x;
//   2: d = 2^s: (x + d - 1 on negative x) >> s;
// with m = ceil(2^(16+s) / d).
#pragma once

#include <stdint.h>

#include <array>

#include "core/base.h"
#include "core/simd.h"
#include "vc1/quant_kind.h"

namespace zvopix {

// (srcDst, srcDstPitch, step): pitch in bytes; step is doubleQuant - 2 for the
// uniform kernels and doubleQuant itself for the non-uniform ones; returns StatusOk.
using QuantFwdKernel_VC1 = StatusCode (*)(int16_t* srcDst, int32_t srcDstPitch, int32_t step);

// Class of each step, index doubleQuant - 2.
inline constexpr int32_t QuantStepClass_VC1[61] = {
    2, 0, 2, 0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 2,
    0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0};

// Shift s of each step, index doubleQuant - 2.
inline constexpr int32_t QuantStepShift_VC1[61] = {
    1, 0, 2, 1, 0, 2, 3, 1, 2, 0, 1, 2, 2, 3, 4, 3, 0, 4, 3, 4, 0, 4, 2, 1, 3, 4, 3, 3, 4, 3, 5,
    0, 4, 1, 1, 2, 5, 4, 4, 5, 5, 3, 1, 3, 5, 5, 3, 1, 2, 5, 4, 4, 5, 5, 4, 5, 4, 4, 5, 3, 4};

namespace vc1 {

// Multiplier of each step of classes 0 and 1 as stored (m, or m - 65536), 0
// for class 2.
inline constexpr int16_t kQuantStepMultiplier[61] = {
    0,      21846, 0,      26215,  10923,  -28086, 0,      14564,  26215,  5958,   10923,  20165, 18725,
    -30583, 0,     30841,  3641,   -10347, 26215,  -15603, 2979,   -19945, 10923,  5243,   20165, -26699,
    18725,  18079, -30583, 16913,  0,      1986,   30841,  3745,   3641,   7085,   -10347, 26887, 26215,
    -14385, -15603, 12193, 2979,   11651,  -19945, -20915, 10923,  2675,   5243,   -24415, 20165, 19785,
    -26699, -27405, 18725, -28743, 18079,  17773,  -30583, 8595,   16913};

struct alignas(16) LaneRow {
    int16_t v[8];
};

template <class F>
constexpr std::array<LaneRow, 61> LaneRows(F value) {
    std::array<LaneRow, 61> rows{};
    for (int i = 0; i < 61; ++i)
        for (int k = 0; k < 8; ++k) rows[static_cast<size_t>(i)].v[k] = value(i);
    return rows;
}


}  // namespace vc1

// Multiplier rows (classes 0 and 1) and bias rows d - 1 (class 2), eight equal
// lanes each, index doubleQuant - 2.
inline constexpr std::array<vc1::LaneRow, 61> QuantStepMultiplier_VC1 =
    vc1::LaneRows([](int i) { return vc1::kQuantStepMultiplier[i]; });
inline constexpr std::array<vc1::LaneRow, 61> QuantStepBias_VC1 = vc1::LaneRows(
    [](int i) { return static_cast<int16_t>(QuantStepClass_VC1[i] == 2 ? i + 1 : 0); });

// One kernel per kind, class and shape: classes 0, 1 and 2 of the uniform kind
// are the QuantUniformNarrow, QuantUniformWide and QuantUniformShift families,
// those of the non-uniform kind QuantNonuniformNarrow, QuantNonuniformWide and
// QuantNonuniformShift. A vector holds one 8-wide row or two 4-wide rows.
template <vc1::QuantKind K, int C, vc1::BlockKind B, int W, int H>
StatusCode QuantFwd_VC1(int16_t* srcDst, int32_t srcDstPitch, int32_t step) {
    using namespace vc1;
    static_assert(B == BlockKind::Inter || (W == 8 && H == 8));
    const int32_t index = K == QuantKind::Uniform ? step : step - 2;
    const __m128i shift = _mm_cvtsi32_si128(QuantStepShift_VC1[index]);
    const __m128i factor = simd::Load16Aligned(C == 2 ? QuantStepBias_VC1[static_cast<size_t>(index)].v
                                                      : QuantStepMultiplier_VC1[static_cast<size_t>(index)].v);
    const __m128i half = _mm_set1_epi16(static_cast<int16_t>(step >> 1));
#pragma GCC unroll 8
    for (int r = 0; r < H; r += W == 4 ? 2 : 1) {
        int16_t* row0 = Row(srcDst, srcDstPitch, r);
        __m128i c;
        if constexpr (W == 8) c = simd::Load16(row0);
        else c = _mm_unpacklo_epi64(simd::Load8(row0), simd::Load8(Row(srcDst, srcDstPitch, r + 1)));
        __m128i x = c;
        if constexpr (K == QuantKind::Nonuniform) x = _mm_sub_epi16(c, _mm_sign_epi16(half, c));
        const __m128i negative = _mm_srai_epi16(x, 15);
        __m128i level;
        if constexpr (C == 2) {
            level = _mm_sra_epi16(_mm_add_epi16(x, _mm_and_si128(negative, factor)), shift);
        } else {
            level = _mm_mulhi_epi16(x, factor);
            if constexpr (C == 1) level = _mm_add_epi16(level, x);
            level = _mm_sub_epi16(_mm_sra_epi16(level, shift), negative);
        }
        if (B == BlockKind::Intra && r == 0) level = _mm_insert_epi16(level, _mm_extract_epi16(c, 0), 0);
        if constexpr (W == 8) {
            simd::Store16(row0, level);
        } else {
            simd::Store8(row0, level);
            simd::Store8(Row(srcDst, srcDstPitch, r + 1), _mm_unpackhi_epi64(level, level));
        }
    }
    return StatusOk;
}

namespace vc1 {

template <QuantKind K>
constexpr std::array<QuantFwdKernel_VC1, 3> IntraQuantFwdKernels() {
    return {&QuantFwd_VC1<K, 0, BlockKind::Intra, 8, 8>, &QuantFwd_VC1<K, 1, BlockKind::Intra, 8, 8>,
            &QuantFwd_VC1<K, 2, BlockKind::Intra, 8, 8>};
}

// Slot height + 2 * width - 12 + class: 4x4 at 0, 4x8 at 4, 8x4 at 8, 8x8 at
// 12; slots 3, 7 and 11 are never reached.
template <QuantKind K>
constexpr std::array<QuantFwdKernel_VC1, 15> InterQuantFwdKernels() {
    std::array<QuantFwdKernel_VC1, 15> t{};
    auto put = [&]<int W, int H>() {
        t[H + 2 * W - 12 + 0] = &QuantFwd_VC1<K, 0, BlockKind::Inter, W, H>;
        t[H + 2 * W - 12 + 1] = &QuantFwd_VC1<K, 1, BlockKind::Inter, W, H>;
        t[H + 2 * W - 12 + 2] = &QuantFwd_VC1<K, 2, BlockKind::Inter, W, H>;
    };
    put.template operator()<4, 4>();
    put.template operator()<4, 8>();
    put.template operator()<8, 4>();
    put.template operator()<8, 8>();
    return t;
}

}  // namespace vc1

inline constexpr auto QuantIntraUniformKernels_VC1 = vc1::IntraQuantFwdKernels<vc1::QuantKind::Uniform>();
inline constexpr auto QuantIntraNonuniformKernels_VC1 = vc1::IntraQuantFwdKernels<vc1::QuantKind::Nonuniform>();
inline constexpr auto QuantInterUniformKernels_VC1 = vc1::InterQuantFwdKernels<vc1::QuantKind::Uniform>();
inline constexpr auto QuantInterNonuniformKernels_VC1 = vc1::InterQuantFwdKernels<vc1::QuantKind::Nonuniform>();

ZVOPIX_INLINE int32_t QuantInterSlot_VC1(RegionSize blockSize, int32_t stepClass) {
    return blockSize.height + 2 * blockSize.width - 12 + stepClass;
}

}  // namespace zvopix
