// The 8-bit weighted prediction exports: explicit and implicit bidirectional
// weighting, one block weighted in place, and the weighted average of two blocks.
#include "h264/inter/weight_block.h"

#include "zvopix/h264_inter.h"

namespace zvopix {
namespace weighting {
namespace {

// True for -128..127: adding 128 moves that range to 0..255, while -129 wraps to a huge unsigned
// value and fails.
ZVOPIX_INLINE bool Fits8(int32_t v) { return static_cast<uint32_t>(v) + 128u <= 255u; }

// Eight in-place samples interleaved with ones (s0 1 s1 1 ...), weighted as
// (s w + r) in 16-bit lanes by one multiply-add against the byte pairs (w, r).
ZVOPIX_INLINE __m128i UniWeight8(__m128i s1, const VectorWeights& k) {
    // The multiply-add cannot saturate: its extremes are 255 * -128 = -32640 and 255 * 127 + 64 =
    // 32449. The offset addition may saturate, but only far outside 0..255, where the later
    // unsigned pack gives the same clipped sample.
    return _mm_adds_epi16(_mm_sra_epi16(_mm_maddubs_epi16(s1, k.weights), k.shift), k.offset);
}

template <int W>
ZVOPIX_INLINE void UniWeightRows(uint8_t* p, int32_t pitch, int32_t height, const VectorWeights& k) {
    if constexpr (W == 4) {
        // Two rows share one vector, so height must be even; an odd height would make the last
        // step touch a row below the block.
        for (int32_t y = 0; y < height; y += 2) {
            uint8_t* r0 = Row(p, pitch, y);
            uint8_t* r1 = Row(p, pitch, y + 1);
            // The first row fills the low four bytes and the second the next four, so a single
            // weighting serves both. Both rows are loaded before either is stored.
            const __m128i v = _mm_packus_epi16(UniWeight8(_mm_unpacklo_epi8(_mm_unpacklo_epi32(simd::Load4(r0), simd::Load4(r1)), k.round), k),
                                               _mm_setzero_si128());
            simd::Store4(r0, v);
            // Moves the second row's four results down to the bytes that Store4 writes.
            simd::Store4(r1, _mm_srli_si128(v, 4));
        }
    } else if constexpr (W == 8) {
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* r = Row(p, pitch, y);
            simd::Store8(r, _mm_packus_epi16(UniWeight8(_mm_unpacklo_epi8(simd::Load8(r), k.round), k), _mm_setzero_si128()));
        }
    } else {
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* r = Row(p, pitch, y);
            // One load feeds both halves, so the in-place store comes after every read of this
            // row.
            const __m128i s = simd::Load16(r);
            simd::Store16(r, _mm_packus_epi16(UniWeight8(_mm_unpacklo_epi8(s, k.round), k), UniWeight8(_mm_unpackhi_epi8(s, k.round), k)));
        }
    }
}

// Block b is both second source and destination. That works because WeightVectorRows loads the
// samples of a step from both blocks before it stores that step. H = 0 makes it take the run-time
// height.
template <int W>
ZVOPIX_INLINE void AverageWeightRows(const uint8_t* a, uint8_t* b, int32_t pitch, int32_t w1, int32_t w2,
                                     uint32_t shift, uint32_t offset, int32_t height) {
    WeightVectorRuns<W, 0>(a, pitch, b, pitch, b, pitch, w1, w2, shift, offset, height);
}

}  // namespace
}  // namespace weighting

StatusCode UniDirWeightBlock_8u(uint8_t* srcDst, int32_t pitch, int32_t log2Denom, int32_t weight, int32_t offset,
                                int32_t width, int32_t height) {
    using namespace weighting;
    // The count is reduced modulo 32, so a log2Denom of 33 acts as 1 and no shift below reaches
    // the width of the type.
    const uint32_t shift = static_cast<uint32_t>(log2Denom) & 31u;
    const uint32_t round = RoundTerm(shift);
    // Every condition guards the 16-bit path: the weight must be a signed byte for the
    // multiply-add, and a shift of at most 7 keeps the rounding term at 64 or less, so that it
    // fits the signed byte beside the weight. Weight -3 with shift 5 packs as the word 0x10FD,
    // round 16 above and -3 below. Blocks 2 wide have no vector loop.
    if (width >= 4 && Fits8(weight) && shift <= 7 && Fits16(offset)) {
        // The ones that interleave with the samples ride in the rounding slot.
        const VectorWeights k{_mm_set1_epi16(static_cast<int16_t>((round << 8) | (weight & 0xFF))), _mm_set1_epi8(1),
                              _mm_set1_epi16(static_cast<int16_t>(offset)),
                              _mm_cvtsi32_si128(static_cast<int32_t>(shift))};
        // The sizes were checked by the caller, so the last branch stands for width 4 alone.
        if (width == 16) UniWeightRows<16>(srcDst, pitch, height, k);
        else if (width == 8) UniWeightRows<8>(srcDst, pitch, height, k);
        else UniWeightRows<4>(srcDst, pitch, height, k);
        return StatusOk;
    }
    // Takes 2-wide blocks at any weight, and wider ones whose weight, shift or offset the vector
    // lanes cannot hold.
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* r = Row(srcDst, pitch, y);
        for (int32_t x = 0; x < width; ++x) {
            // The product and sum are unsigned so that they wrap, and the cast back to signed
            // makes the shift keep the sign. Sample 100 with weight 40 and shift 5 gives (4000 +
            // 16) >> 5 = 125.
            const int32_t v = static_cast<int32_t>(r[x] * static_cast<uint32_t>(weight) + round) >> shift;
            // The offset is added after the shift, again with wrapping, and only the final value
            // is clipped: 125 with offset -5 is stored as 120.
            r[x] = ClipU8(static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(offset)));
        }
    }
    return StatusOk;
}

StatusCode WeightedAverageBlock_8u(const uint8_t* src1, uint8_t* srcDst, int32_t pitch, int32_t weight1,
                                   int32_t weight2, int32_t shift, int32_t offset, int32_t width, int32_t height) {
    using namespace weighting;
    const uint32_t n = static_cast<uint32_t>(shift) & 31u, o = static_cast<uint32_t>(offset);
    // Shift and offset need no test here, unlike in UniDirWeightBlock_8u, because WeightVectorRuns
    // chooses the lane width from them and its 32-bit lanes take any shift in 0..31 and any
    // offset. Only the weights must fit the 16-bit words of the multiply-add.
    if (width >= 4 && Fits16(weight1) && Fits16(weight2)) {
        if (width == 16) AverageWeightRows<16>(src1, srcDst, pitch, weight1, weight2, n, o, height);
        else if (width == 8) AverageWeightRows<8>(src1, srcDst, pitch, weight1, weight2, n, o, height);
        else AverageWeightRows<4>(src1, srcDst, pitch, weight1, weight2, n, o, height);
        return StatusOk;
    }
    // In place is fine for the second block, since each sample is read before its own position is
    // written.
    WeightScalar<0, 0>(src1, pitch, srcDst, pitch, srcDst, pitch, static_cast<uint32_t>(weight1),
                       static_cast<uint32_t>(weight2), n, o, width, height);
    return StatusOk;
}

StatusCode BiDirWeightBlockImplicit3_8u(const uint8_t* src1, const uint8_t* src2, uint8_t* dst, int32_t src1Pitch,
                                        int32_t src2Pitch, int32_t dstPitch, int32_t weight1, int32_t weight2,
                                        int32_t width, int32_t height) {
    // The fixed shift of 6 brings a rounding term of 32: samples 100 and 103 with weights 32 and
    // 32 give (3200 + 3296 + 32) >> 6 = 102. The run-time size allows widths such as 6 that the
    // tables do not serve.
    weighting::WeightScalar<0, 0>(src1, src1Pitch, src2, src2Pitch, dst, dstPitch, static_cast<uint32_t>(weight1),
                                  static_cast<uint32_t>(weight2), 6u, 0u, width, height);
    return StatusOk;
}

}  // namespace zvopix

using namespace zvopix;
using zvopix::weighting::CombinedOffset;
using zvopix::weighting::Fits16;

namespace {

// The vector kernels take weights of 16 bits and a log2 denominator in 0..7;
// any other call runs the generic kernel of the table.
ZVOPIX_INLINE bool VectorWeightsAllowed(int32_t w1, int32_t w2, int32_t log2Denom) {
    // The vector kernels shift by log2Denom + 1 without the & 31 of the scalar ones, so the range
    // must be settled here; 0..7 gives shifts of 1..8. The cast also turns negative values away.
    return Fits16(w1) && Fits16(w2) && static_cast<uint32_t>(log2Denom) <= 7u;
}

// Compared as unsigned, a negative pitch counts as larger than any positive width and passes,
// while a negative width exceeds every non-negative pitch and is refused.
ZVOPIX_INLINE bool PitchBelow(int32_t pitch, int32_t width) {
    return static_cast<uint32_t>(pitch) < static_cast<uint32_t>(width);
}

// The checks and the kernel of both unidirectional entry points.
ZVOPIX_INLINE StatusCode UniDirWeightChecked(uint8_t* srcDst, int32_t pitch, int32_t log2Denom, int32_t weight,
                                             int32_t offset, int32_t width, int32_t height) {
    if (!srcDst) return StatusNullPointer;
    if (PitchBelow(pitch, width)) return StatusBadPitch;
    // The size check has to precede the call: UniDirWeightBlock_8u would run a width of 12 through
    // its 4-wide loop.
    if (!WeightSizeAllowed(height) || !WeightSizeAllowed(width)) return StatusBadSize;
    return UniDirWeightBlock_8u(srcDst, pitch, log2Denom, weight, offset, width, height);
}

}  // namespace

// The three table exports below call their kernel and then return: with 9 to
// 13 stack arguments the i686 tail jump reloads and stores every one of them
// again and measured 3-4 cycles slower per call than the call.
ZVOPIX_EXPORT StatusCode zvoiBiDirWeightBlock_H264_8u_P2P1R(const uint8_t* src1, const uint8_t* src2, uint8_t* dst,
                                                            int32_t srcPitch, int32_t dstPitch, int32_t log2Denom,
                                                            int32_t weight1, int32_t offset1, int32_t weight2,
                                                            int32_t offset2, int32_t width, int32_t height) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    if (PitchBelow(srcPitch, width) || PitchBelow(dstPitch, width)) return StatusBadPitch;
    // WeightSlot indexes a 17-entry table with both sizes, so they must be known to be allowed
    // before the kernel is chosen.
    if (!WeightSizeAllowed(height) || !WeightSizeAllowed(width)) return StatusBadSize;
    // An 8 x 16 block takes slot 2 * 4 + 3 = 11, a fixed vector kernel; 16 x 4 takes slot 13,
    // which holds the generic scalar one.
    const BiDirWeightKernel kernel = VectorWeightsAllowed(weight1, weight2, log2Denom)
                                         ? kBiDirWeightTable[WeightSlot(width, height)]
                                         : &BiDirWeightBlockScalar_8u<0, 0>;
    // The two offsets become one rounded mean before the call: 3 and 4 give 4, and -3 and 0 give
    // -1.
    kernel(src1, src2, dst, srcPitch, dstPitch, log2Denom, weight1, weight2,
           static_cast<int32_t>(CombinedOffset(offset1, offset2)), width, height);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiBiDirWeightBlock_H264_8u_P3P1R(const uint8_t* src1, const uint8_t* src2, uint8_t* dst,
                                                            int32_t src1Pitch, int32_t src2Pitch, int32_t dstPitch,
                                                            int32_t log2Denom, int32_t weight1, int32_t offset1,
                                                            int32_t weight2, int32_t offset2, int32_t width,
                                                            int32_t height) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    // Each block has its own pitch in this form, so each one is tested against the width.
    if (PitchBelow(src1Pitch, width) || PitchBelow(src2Pitch, width) || PitchBelow(dstPitch, width))
        return StatusBadPitch;
    if (!WeightSizeAllowed(height) || !WeightSizeAllowed(width)) return StatusBadSize;
    const BiDirWeightKernel3 kernel = VectorWeightsAllowed(weight1, weight2, log2Denom)
                                          ? kBiDirWeight3Table[WeightSlot(width, height)]
                                          : &BiDirWeightBlock3Scalar_8u<0, 0>;
    kernel(src1, src2, dst, src1Pitch, src2Pitch, dstPitch, log2Denom, weight1, weight2,
           static_cast<int32_t>(CombinedOffset(offset1, offset2)), width, height);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiBiDirWeightBlockImplicit_H264_8u_P2P1R(const uint8_t* src1, const uint8_t* src2,
                                                                    uint8_t* dst, int32_t srcPitch, int32_t dstPitch,
                                                                    int32_t weight1, int32_t weight2, int32_t width,
                                                                    int32_t height) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    if (PitchBelow(srcPitch, width) || PitchBelow(dstPitch, width)) return StatusBadPitch;
    if (!WeightSizeAllowed(height) || !WeightSizeAllowed(width)) return StatusBadSize;
    // The shift is always 6 for implicit weights, so only the weights decide between the table and
    // the scalar kernel.
    const BiDirWeightImplicitKernel kernel = Fits16(weight1) && Fits16(weight2)
                                                 ? kBiDirWeightImplicitTable[WeightSlot(width, height)]
                                                 : &BiDirWeightBlockImplicitScalar_8u<0, 0>;
    kernel(src1, src2, dst, srcPitch, dstPitch, weight1, weight2, width, height);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiBiDirWeightBlockImplicit_H264_8u_P3P1R(const uint8_t* src1, const uint8_t* src2,
                                                                    uint8_t* dst, int32_t src1Pitch,
                                                                    int32_t src2Pitch, int32_t dstPitch,
                                                                    int32_t weight1, int32_t weight2, int32_t width,
                                                                    int32_t height) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    // An empty block succeeds without touching memory, though null pointers are still refused
    // first. This form tests neither pitches nor allowed sizes, as its scalar kernel runs with any
    // positive width and height.
    if (width <= 0 || height <= 0) return StatusOk;
    return BiDirWeightBlockImplicit3_8u(src1, src2, dst, src1Pitch, src2Pitch, dstPitch, weight1, weight2, width,
                                        height);
}

ZVOPIX_EXPORT StatusCode zvoiUniDirWeightBlock_H264_8u_C1R(uint8_t* srcDst, int32_t pitch, int32_t log2Denom,
                                                           int32_t weight, int32_t offset, int32_t width,
                                                           int32_t height) {
    // Works in place exactly as the C1IR form below does; both go through UniDirWeightChecked and
    // must keep the same results and status order.
    return UniDirWeightChecked(srcDst, pitch, log2Denom, weight, offset, width, height);
}

ZVOPIX_EXPORT StatusCode zvoiUniDirWeightBlock_H264_8u_C1IR(uint8_t* srcDst, int32_t pitch, int32_t log2Denom,
                                                            int32_t weight, int32_t offset, int32_t width,
                                                            int32_t height) {
    return UniDirWeightChecked(srcDst, pitch, log2Denom, weight, offset, width, height);
}

ZVOPIX_EXPORT StatusCode zvoiWeightedAverage_H264_8u_C1IR(const uint8_t* src1, uint8_t* srcDst, int32_t pitch,
                                                          int32_t weight1, int32_t weight2, int32_t shift,
                                                          int32_t offset, int32_t width, int32_t height) {
    if (!src1 || !srcDst) return StatusNullPointer;
    // This comparison is signed, so a negative pitch is refused for every allowed width, unlike
    // with PitchBelow. A negative width can get past it and is caught by the size check that
    // follows.
    if (pitch < width) return StatusBadPitch;
    if (!WeightSizeAllowed(height) || !WeightSizeAllowed(width)) return StatusBadSize;
    // The shift is passed on unchecked because WeightedAverageBlock_8u reduces it to 0..31 itself.
    return WeightedAverageBlock_8u(src1, srcDst, pitch, weight1, weight2, shift, offset, width, height);
}
