// Weighted prediction of 8-bit H.264 blocks: explicit and implicit weighting of
// two predictions, one prediction weighted in place, and the general weighted
// average of two blocks.
//
// Every result is clip(((a w1 + b w2 + r) >> n) + o) (one source: s w in place
// of the pair) with the weights and the offset taken as full 32-bit values,
// products and sums wrapping in 32 bits, n a shift count in 0..31 and r =
// 2^(n-1), or 0 for n = 0. The vector paths form the same values exactly: in
// 16-bit lanes (pmaddubsw) where the weights are small enough that no lane can
// overflow, in 32-bit lanes (pmaddwd) for any weights of 16 bits.
#pragma once

#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

// (src1, src2, dst, srcPitch, dstPitch, log2Denom, weight1, weight2, offset,
// width, height): explicit weighting, both sources at one pitch; pitches in
// bytes, offset the combined (o1 + o2 + 1) >> 1.
using BiDirWeightKernel = StatusCode (*)(const uint8_t* src1, const uint8_t* src2, uint8_t* dst, int32_t srcPitch,
                                         int32_t dstPitch, int32_t log2Denom, int32_t weight1, int32_t weight2,
                                         int32_t offset, int32_t width, int32_t height);

// (src1, src2, dst, src1Pitch, src2Pitch, dstPitch, log2Denom, weight1, weight2,
// offset, width, height): explicit weighting with a pitch for each block.
using BiDirWeightKernel3 = StatusCode (*)(const uint8_t* src1, const uint8_t* src2, uint8_t* dst, int32_t src1Pitch,
                                          int32_t src2Pitch, int32_t dstPitch, int32_t log2Denom, int32_t weight1,
                                          int32_t weight2, int32_t offset, int32_t width, int32_t height);

// (src1, src2, dst, srcPitch, dstPitch, weight1, weight2, width, height):
// implicit weighting, (a w1 + b w2 + 32) >> 6.
using BiDirWeightImplicitKernel = StatusCode (*)(const uint8_t* src1, const uint8_t* src2, uint8_t* dst,
                                                 int32_t srcPitch, int32_t dstPitch, int32_t weight1, int32_t weight2,
                                                 int32_t width, int32_t height);

namespace weighting {

// Rounding term of a right shift by n (already reduced to 0..31).
ZVOPIX_INLINE uint32_t RoundTerm(uint32_t n) { return n ? 1u << (n - 1) : 0u; }

// One weighted sample in the 32-bit wrapping arithmetic of every form.
ZVOPIX_INLINE uint8_t WeightedSample(uint32_t a, uint32_t b, uint32_t w1, uint32_t w2, uint32_t round,
                                     uint32_t shift, uint32_t offset) {
    const int32_t v = static_cast<int32_t>(a * w1 + b * w2 + round) >> shift;
    return ClipU8(static_cast<int32_t>(static_cast<uint32_t>(v) + offset));
}

ZVOPIX_INLINE uint32_t CombinedOffset(int32_t offset1, int32_t offset2) {
    return static_cast<uint32_t>(
        static_cast<int32_t>(static_cast<uint32_t>(offset1) + static_cast<uint32_t>(offset2) + 1u) >> 1);
}

ZVOPIX_INLINE bool Fits16(int32_t v) { return static_cast<uint32_t>(v) + 32768u <= 65535u; }

// Scalar weighting of a w x h block (W, H = 0: the run-time size).
template <int W, int H>
ZVOPIX_INLINE void WeightScalar(const uint8_t* a, int32_t pa, const uint8_t* b, int32_t pb, uint8_t* d, int32_t pd,
                                uint32_t w1, uint32_t w2, uint32_t shift, uint32_t offset, int32_t width,
                                int32_t height) {
    const int32_t w = W ? W : width, h = H ? H : height;
    const uint32_t round = RoundTerm(shift);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* ra = Row(a, pa, y);
        const uint8_t* rb = Row(b, pb, y);
        uint8_t* rd = Row(d, pd, y);
        for (int32_t x = 0; x < w; ++x) rd[x] = WeightedSample(ra[x], rb[x], w1, w2, round, shift, offset);
    }
}

// The constants of the vector paths, formed once per call.
struct VectorWeights {
    __m128i weights;  // byte pairs (w1, w2) for 16-bit lanes, word pairs for 32-bit lanes
    __m128i round;
    __m128i offset;
    __m128i shift;
};

// True when a w1 + b w2 + round cannot leave 16 bits for any samples, the
// weights are single bytes and the offset fits 16 bits: then 16-bit lanes with
// a saturating offset addition give the exact clipped result.
ZVOPIX_INLINE bool NarrowLanes(int32_t w1, int32_t w2, uint32_t round, uint32_t shift, int32_t offset) {
    if (static_cast<uint32_t>(w1) + 128u > 255u || static_cast<uint32_t>(w2) + 128u > 255u) return false;
    const int32_t m = (w1 < 0 ? -w1 : w1) + (w2 < 0 ? -w2 : w2);
    return 255 * m + static_cast<int32_t>(round) <= 32767 && shift <= 15 && Fits16(offset);
}

ZVOPIX_INLINE VectorWeights NarrowWeights(int32_t w1, int32_t w2, uint32_t round, uint32_t shift, int32_t offset) {
    return {_mm_set1_epi16(static_cast<int16_t>((w2 << 8) | (w1 & 0xFF))),
            _mm_set1_epi16(static_cast<int16_t>(round)), _mm_set1_epi16(static_cast<int16_t>(offset)),
            _mm_cvtsi32_si128(static_cast<int32_t>(shift))};
}

ZVOPIX_INLINE VectorWeights WideWeights(int32_t w1, int32_t w2, uint32_t round, uint32_t shift, uint32_t offset) {
    return {_mm_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(w2) << 16) | (w1 & 0xFFFF))),
            _mm_set1_epi32(static_cast<int32_t>(round)), _mm_set1_epi32(static_cast<int32_t>(offset)),
            _mm_cvtsi32_si128(static_cast<int32_t>(shift))};
}

// How a vector path holds its sums: 32-bit lanes; 16-bit lanes; 16-bit lanes
// with the offset folded into the rounding term, (x + r + (o << n)) >> n, where
// that sum cannot leave 16 bits either.
enum class Lanes { Wide, Narrow, Folded };

// True when the offset folds into the rounding term of a narrow path.
ZVOPIX_INLINE bool FoldsOffset(int32_t w1, int32_t w2, uint32_t round, uint32_t shift, int32_t offset) {
    if (shift > 8 || static_cast<uint32_t>(offset) + 128u > 255u) return false;
    if (static_cast<uint32_t>(w1) + 128u > 255u || static_cast<uint32_t>(w2) + 128u > 255u) return false;
    const int32_t k = static_cast<int32_t>(round) + offset * (1 << shift);
    const int32_t m = (w1 < 0 ? -w1 : w1) + (w2 < 0 ? -w2 : w2);
    return 255 * m + (k < 0 ? -k : k) <= 32767;
}

// Eight weighted samples from the interleaved pairs a0 b0 a1 b1 ... of `ab`, as
// 16-bit lanes saturated to the signed range (packuswb clips them).
template <Lanes kLanes>
ZVOPIX_INLINE __m128i Weight8(__m128i ab, const VectorWeights& k) {
    if constexpr (kLanes == Lanes::Folded) {
        return _mm_sra_epi16(_mm_add_epi16(_mm_maddubs_epi16(ab, k.weights), k.round), k.shift);
    } else if constexpr (kLanes == Lanes::Narrow) {
        const __m128i v = _mm_sra_epi16(_mm_add_epi16(_mm_maddubs_epi16(ab, k.weights), k.round), k.shift);
        return _mm_adds_epi16(v, k.offset);
    } else {
        const __m128i zero = _mm_setzero_si128();
        const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(ab, zero), k.weights);
        const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi8(ab, zero), k.weights);
        const __m128i vlo = _mm_add_epi32(_mm_sra_epi32(_mm_add_epi32(lo, k.round), k.shift), k.offset);
        const __m128i vhi = _mm_add_epi32(_mm_sra_epi32(_mm_add_epi32(hi, k.round), k.shift), k.offset);
        return _mm_packs_epi32(vlo, vhi);
    }
}

// A W x H block (W 4, 8 or 16; H = 0: `height` rows, an even count): 4-wide
// blocks two rows per step, 16-wide ones in two halves per row.
template <int W, int H, Lanes kLanes>
ZVOPIX_INLINE void WeightVectorRows(const uint8_t* a, int32_t pa, const uint8_t* b, int32_t pb, uint8_t* d,
                                    int32_t pd, const VectorWeights& k, int32_t height = H) {
    const int32_t rows = H ? H : height;
    if constexpr (W == 4) {
        for (int y = 0; y < rows; y += 2) {
            const __m128i ra = _mm_unpacklo_epi32(simd::Load4(Row(a, pa, y)), simd::Load4(Row(a, pa, y + 1)));
            const __m128i rb = _mm_unpacklo_epi32(simd::Load4(Row(b, pb, y)), simd::Load4(Row(b, pb, y + 1)));
            const __m128i v = _mm_packus_epi16(Weight8<kLanes>(_mm_unpacklo_epi8(ra, rb), k), _mm_setzero_si128());
            simd::Store4(Row(d, pd, y), v);
            simd::Store4(Row(d, pd, y + 1), _mm_srli_si128(v, 4));
        }
    } else if constexpr (W == 8) {
        for (int y = 0; y < rows; ++y) {
            const __m128i ab = _mm_unpacklo_epi8(simd::Load8(Row(a, pa, y)), simd::Load8(Row(b, pb, y)));
            simd::Store8(Row(d, pd, y), _mm_packus_epi16(Weight8<kLanes>(ab, k), _mm_setzero_si128()));
        }
    } else {
        static_assert(W == 16);
        for (int y = 0; y < rows; ++y) {
            const __m128i ra = simd::Load16(Row(a, pa, y)), rb = simd::Load16(Row(b, pb, y));
            const __m128i lo = Weight8<kLanes>(_mm_unpacklo_epi8(ra, rb), k);
            const __m128i hi = Weight8<kLanes>(_mm_unpackhi_epi8(ra, rb), k);
            simd::Store16(Row(d, pd, y), _mm_packus_epi16(lo, hi));
        }
    }
}

// Vector weighting of a W x H block (H = 0: `height` rows) with weights of 16
// bits, in the narrowest lanes that hold its sums.
template <int W, int H>
ZVOPIX_INLINE void WeightVectorRuns(const uint8_t* a, int32_t pa, const uint8_t* b, int32_t pb, uint8_t* d,
                                    int32_t pd, int32_t w1, int32_t w2, uint32_t shift, uint32_t offset,
                                    int32_t height) {
    const uint32_t round = RoundTerm(shift);
    const int32_t o = static_cast<int32_t>(offset);
    if (FoldsOffset(w1, w2, round, shift, o))
        WeightVectorRows<W, H, Lanes::Folded>(
            a, pa, b, pb, d, pd, NarrowWeights(w1, w2, static_cast<uint32_t>(o * (1 << shift)) + round, shift, 0),
            height);
    else if (NarrowLanes(w1, w2, round, shift, o))
        WeightVectorRows<W, H, Lanes::Narrow>(a, pa, b, pb, d, pd, NarrowWeights(w1, w2, round, shift, o), height);
    else
        WeightVectorRows<W, H, Lanes::Wide>(a, pa, b, pb, d, pd, WideWeights(w1, w2, round, shift, offset), height);
}

// Vector weighting of a fixed W x H block; the weights fit 16 bits.
template <int W, int H>
ZVOPIX_INLINE void WeightVector(const uint8_t* a, int32_t pa, const uint8_t* b, int32_t pb, uint8_t* d, int32_t pd,
                                int32_t w1, int32_t w2, uint32_t shift, uint32_t offset) {
    WeightVectorRuns<W, H>(a, pa, b, pb, d, pd, w1, w2, shift, offset, H);
}

}  // namespace weighting

// The kernels of the three bidirectional tables. The fixed ones (W, H > 0)
// ignore the width and height they are given; the vector ones need weights of
// 16 bits and a log2 denominator in 0..7.
template <int W, int H>
StatusCode BiDirWeightBlockVector_8u(const uint8_t* src1, const uint8_t* src2, uint8_t* dst, int32_t srcPitch,
                                     int32_t dstPitch, int32_t log2Denom, int32_t weight1, int32_t weight2,
                                     int32_t offset, int32_t, int32_t) {
    weighting::WeightVector<W, H>(src1, srcPitch, src2, srcPitch, dst, dstPitch, weight1, weight2,
                                  static_cast<uint32_t>(log2Denom + 1), static_cast<uint32_t>(offset));
    return StatusOk;
}

template <int W, int H>
StatusCode BiDirWeightBlockScalar_8u(const uint8_t* src1, const uint8_t* src2, uint8_t* dst, int32_t srcPitch,
                                     int32_t dstPitch, int32_t log2Denom, int32_t weight1, int32_t weight2,
                                     int32_t offset, int32_t width, int32_t height) {
    weighting::WeightScalar<W, H>(src1, srcPitch, src2, srcPitch, dst, dstPitch, static_cast<uint32_t>(weight1),
                                  static_cast<uint32_t>(weight2), static_cast<uint32_t>(log2Denom + 1) & 31u,
                                  static_cast<uint32_t>(offset), width, height);
    return StatusOk;
}

template <int W, int H>
StatusCode BiDirWeightBlock3Vector_8u(const uint8_t* src1, const uint8_t* src2, uint8_t* dst, int32_t src1Pitch,
                                      int32_t src2Pitch, int32_t dstPitch, int32_t log2Denom, int32_t weight1,
                                      int32_t weight2, int32_t offset, int32_t, int32_t) {
    weighting::WeightVector<W, H>(src1, src1Pitch, src2, src2Pitch, dst, dstPitch, weight1, weight2,
                                  static_cast<uint32_t>(log2Denom + 1), static_cast<uint32_t>(offset));
    return StatusOk;
}

template <int W, int H>
StatusCode BiDirWeightBlock3Scalar_8u(const uint8_t* src1, const uint8_t* src2, uint8_t* dst, int32_t src1Pitch,
                                      int32_t src2Pitch, int32_t dstPitch, int32_t log2Denom, int32_t weight1,
                                      int32_t weight2, int32_t offset, int32_t width, int32_t height) {
    weighting::WeightScalar<W, H>(src1, src1Pitch, src2, src2Pitch, dst, dstPitch, static_cast<uint32_t>(weight1),
                                  static_cast<uint32_t>(weight2), static_cast<uint32_t>(log2Denom + 1) & 31u,
                                  static_cast<uint32_t>(offset), width, height);
    return StatusOk;
}

template <int W, int H>
StatusCode BiDirWeightBlockImplicitVector_8u(const uint8_t* src1, const uint8_t* src2, uint8_t* dst, int32_t srcPitch,
                                             int32_t dstPitch, int32_t weight1, int32_t weight2, int32_t, int32_t) {
    weighting::WeightVector<W, H>(src1, srcPitch, src2, srcPitch, dst, dstPitch, weight1, weight2, 6u, 0u);
    return StatusOk;
}

template <int W, int H>
StatusCode BiDirWeightBlockImplicitScalar_8u(const uint8_t* src1, const uint8_t* src2, uint8_t* dst, int32_t srcPitch,
                                             int32_t dstPitch, int32_t weight1, int32_t weight2, int32_t width,
                                             int32_t height) {
    weighting::WeightScalar<W, H>(src1, srcPitch, src2, srcPitch, dst, dstPitch, static_cast<uint32_t>(weight1),
                                  static_cast<uint32_t>(weight2), 6u, 0u, width, height);
    return StatusOk;
}

namespace weighting {

// Slot i = class(width) * 4 + class(height), classes 2, 4, 8, 16: the 2-wide
// partitions scalar, the other eight partition sizes vector, the six sizes that
// are no partition the generic kernel.
inline constexpr int kSlotSide[4] = {2, 4, 8, 16};
enum class SlotKind { FixedScalar, FixedVector, Generic };
consteval SlotKind KindOfSlot(int i) {
    const int w = kSlotSide[i >> 2], h = kSlotSide[i & 3];
    if (w == 2) return h <= 4 ? SlotKind::FixedScalar : SlotKind::Generic;
    if (w == 4) return h <= 8 ? SlotKind::FixedVector : SlotKind::Generic;
    if (w == 8) return h >= 4 ? SlotKind::FixedVector : SlotKind::Generic;
    return h >= 8 ? SlotKind::FixedVector : SlotKind::Generic;
}

template <class K, template <int, int> class Vector, template <int, int> class Scalar, size_t I>
consteval K SlotKernel() {
    constexpr int w = kSlotSide[I >> 2], h = kSlotSide[I & 3];
    if constexpr (KindOfSlot(I) == SlotKind::FixedVector) return Vector<w, h>::kernel;
    else if constexpr (KindOfSlot(I) == SlotKind::FixedScalar) return Scalar<w, h>::kernel;
    else return Scalar<0, 0>::kernel;
}

template <class K, template <int, int> class Vector, template <int, int> class Scalar, size_t... I>
consteval std::array<K, sizeof...(I)> MakeTable(std::index_sequence<I...>) {
    return {SlotKernel<K, Vector, Scalar, I>()...};
}

template <int W, int H> struct ExplicitVector { static constexpr BiDirWeightKernel kernel = &BiDirWeightBlockVector_8u<W, H>; };
template <int W, int H> struct ExplicitScalar { static constexpr BiDirWeightKernel kernel = &BiDirWeightBlockScalar_8u<W, H>; };
template <int W, int H> struct Explicit3Vector { static constexpr BiDirWeightKernel3 kernel = &BiDirWeightBlock3Vector_8u<W, H>; };
template <int W, int H> struct Explicit3Scalar { static constexpr BiDirWeightKernel3 kernel = &BiDirWeightBlock3Scalar_8u<W, H>; };
template <int W, int H> struct ImplicitVector { static constexpr BiDirWeightImplicitKernel kernel = &BiDirWeightBlockImplicitVector_8u<W, H>; };
template <int W, int H> struct ImplicitScalar { static constexpr BiDirWeightImplicitKernel kernel = &BiDirWeightBlockImplicitScalar_8u<W, H>; };

}  // namespace weighting

// The three bidirectional tables, indexed by class(width) * 4 + class(height)
// with class 0, 1, 2, 3 for 2, 4, 8, 16; the generic kernel (W = H = 0) holds
// the slots 2, 3, 7, 8, 12 and 13 of the sizes that are no partition.
inline constexpr auto kBiDirWeightTable =
    weighting::MakeTable<BiDirWeightKernel, weighting::ExplicitVector, weighting::ExplicitScalar>(
        std::make_index_sequence<16>{});
inline constexpr auto kBiDirWeight3Table =
    weighting::MakeTable<BiDirWeightKernel3, weighting::Explicit3Vector, weighting::Explicit3Scalar>(
        std::make_index_sequence<16>{});
inline constexpr auto kBiDirWeightImplicitTable =
    weighting::MakeTable<BiDirWeightImplicitKernel, weighting::ImplicitVector, weighting::ImplicitScalar>(
        std::make_index_sequence<16>{});

// Size class of an allowed size (2, 4, 8, 16 give 0..3); other entries are 0.
inline constexpr int32_t kWeightSizeClass[17] = {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 3};

// True for 2, 4, 8 and 16.
ZVOPIX_INLINE bool WeightSizeAllowed(int32_t n) {
    return static_cast<uint32_t>(n) <= 16u && ((0x10114u >> n) & 1u) != 0;
}

ZVOPIX_INLINE size_t WeightSlot(int32_t width, int32_t height) {
    return static_cast<size_t>(kWeightSizeClass[width] * 4 + kWeightSizeClass[height]);
}

// One block weighted in place, clip(((s w + r) >> n) + o) with n = log2Denom & 31,
// width and height allowed sizes.
StatusCode UniDirWeightBlock_8u(uint8_t* srcDst, int32_t pitch, int32_t log2Denom, int32_t weight, int32_t offset,
                                int32_t width, int32_t height);

// Block 2 = clip(((a w1 + b w2 + r) >> n) + o) with n = shift & 31, width and
// height allowed sizes.
StatusCode WeightedAverageBlock_8u(const uint8_t* src1, uint8_t* srcDst, int32_t pitch, int32_t weight1,
                                   int32_t weight2, int32_t shift, int32_t offset, int32_t width, int32_t height);

// Implicit weighting with a pitch for each block, (a w1 + b w2 + 32) >> 6 in
// the 32-bit wrapping arithmetic, any width and height from 1 up.
StatusCode BiDirWeightBlockImplicit3_8u(const uint8_t* src1, const uint8_t* src2, uint8_t* dst, int32_t src1Pitch,
                                        int32_t src2Pitch, int32_t dstPitch, int32_t weight1, int32_t weight2,
                                        int32_t width, int32_t height);

}  // namespace zvopix
