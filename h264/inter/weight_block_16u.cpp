// The high-bit-depth weighted prediction exports.
#include "h264/inter/weight_block_16u.h"

#include "h264/inter/weight_block.h"

#if defined(__i386__)
#include <stddef.h>
// The record is passed by pointer through the exported functions, so its 32-bit layout is pinned
// here: a field added or moved ahead of bitDepth stops the i386 build. The check is limited to
// i386 because pointer size changes the offsets elsewhere.
static_assert(sizeof(BiPredRecord_16u) == 36);
static_assert(offsetof(BiPredRecord_16u, width) == 24 && offsetof(BiPredRecord_16u, bitDepth) == 32);
#endif

namespace zvopix {
namespace weighting {
namespace {

// v is the wrapped 32-bit sum read as signed, so a sum that wrapped negative comes out as 0, just
// as in the vector path.
ZVOPIX_INLINE uint16_t ClipSample(int32_t v, int32_t maxValue) {
    return static_cast<uint16_t>(v < 0 ? 0 : (v > maxValue ? maxValue : v));
}

// The constants of the 16-bit vector path.
struct WideWeights16 {
    // pmaddwd multiplies w1 with the even word and w2 with the odd word of each sample pair.
    __m128i weights;  // word pairs (w1, w2)
    __m128i bias;     // 32768 (w1 + w2) + r, wrapping
    // Added after the shift, so it is in sample units and not scaled by the weights' denominator.
    __m128i offset;
    __m128i shift;
    __m128i maxValue;  // (1 << bitDepth) - 1 in 16-bit lanes
};

// Both weights must fit signed 16-bit words. Example: w1 = w2 = 32 and shift 6 give bias 32768 *
// 64 + 32 = 2097184. Samples 100 and 200 enter as -32668 and -32568, pmaddwd yields -2087552,
// adding the bias gives 9632, and 9632 >> 6 = 150.
ZVOPIX_INLINE WideWeights16 MakeWeights16(int32_t w1, int32_t w2, uint32_t shift, uint32_t offset, int32_t bitDepth) {
    const uint32_t bias = 32768u * (static_cast<uint32_t>(w1) + static_cast<uint32_t>(w2)) + RoundTerm(shift);
    // The mask keeps the sign bits of a negative w1 out of the upper half, where they would
    // overwrite w2.
    return {_mm_set1_epi32(static_cast<int32_t>((static_cast<uint32_t>(w2) << 16) | (w1 & 0xFFFF))),
            _mm_set1_epi32(static_cast<int32_t>(bias)), _mm_set1_epi32(static_cast<int32_t>(offset)),
            _mm_cvtsi32_si128(static_cast<int32_t>(shift)),
            _mm_set1_epi16(static_cast<int16_t>((1u << bitDepth) - 1u))};
}

// Four results from the biased word pairs (a0', b0', ..., a3', b3') as 32-bit
// lanes clipped below at 0.
ZVOPIX_INLINE __m128i Weight4x32(__m128i pairs, const WideWeights16& k) {
    // Two products of 2^30 wrap to -2^31 inside pmaddwd. That is still correct modulo 2^32, and
    // the wrapping bias addition completes the same sum the scalar loop forms.
    const __m128i sum = _mm_add_epi32(_mm_madd_epi16(pairs, k.weights), k.bias);
    const __m128i v = _mm_add_epi32(_mm_sra_epi32(sum, k.shift), k.offset);
    // The shifted sign is all ones in a negative lane, so andnot clears that lane. PackClip16
    // depends on this lower clip.
    return _mm_andnot_si128(_mm_srai_epi32(v, 31), v);
}

// Lanes of 0..2^31 - 1 to 16-bit samples clipped to the bit depth's maximum.
ZVOPIX_INLINE __m128i PackClip16(__m128i lo, __m128i hi, const WideWeights16& k) {
    // packs_epi32 saturates to signed words, so 0..65535 is first moved to -32768..32767 and the
    // xor moves it back; larger lanes end at 65535. Because the lanes are not negative, the
    // subtraction cannot overflow.
    const __m128i bias = _mm_set1_epi32(32768);
    const __m128i packed = _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(lo, bias), _mm_sub_epi32(hi, bias)),
                                         _mm_set1_epi16(-32768));
    // An unsigned minimum made from a saturating subtraction. With 10 bits, 1500 leaves an excess
    // of 477 and becomes 1023, while 800 leaves 0 and stays 800.
    return _mm_sub_epi16(packed, _mm_subs_epu16(packed, k.maxValue));
}

// Flipping the top bit equals subtracting 32768: 0 becomes -32768 and 65535 becomes 32767, which
// lets pmaddwd take the full unsigned range.
ZVOPIX_INLINE __m128i Bias16(__m128i v) { return _mm_xor_si128(v, _mm_set1_epi16(-32768)); }

// Rows of W (4, 8 or 16) samples of two sources.
template <int W>
ZVOPIX_INLINE void WeightRows16(const BiPredRecord_16u& rec, const WideWeights16& k) {
    const uint16_t* a = rec.src1;
    const uint16_t* b = rec.src2;
    uint16_t* d = rec.dst;
    // The steps count samples, so they are added to the uint16_t pointers without scaling to
    // bytes.
    const ptrdiff_t pa = rec.src1Step, pb = rec.src2Step, pd = rec.dstStep;
    const int32_t height = rec.height;
    for (int32_t y = 0; y < height; ++y, a += pa, b += pb, d += pd) {
        if constexpr (W == 4) {
            const __m128i pairs = _mm_unpacklo_epi16(Bias16(simd::Load8(a)), Bias16(simd::Load8(b)));
            const __m128i v = Weight4x32(pairs, k);
            // v fills both halves of the pack, of which the low four samples are stored.
            simd::Store8(d, PackClip16(v, v, k));
        } else {
            for (int x = 0; x < W; x += 8) {
                const __m128i va = Bias16(simd::Load16(a + x)), vb = Bias16(simd::Load16(b + x));
                // The low and high interleaves hold samples 0..3 and 4..7; packing lo before hi
                // restores their order.
                const __m128i lo = Weight4x32(_mm_unpacklo_epi16(va, vb), k);
                const __m128i hi = Weight4x32(_mm_unpackhi_epi16(va, vb), k);
                simd::Store16(d + x, PackClip16(lo, hi, k));
            }
        }
    }
}

// The one-source form works in place. Each sample is paired with a zero word, and k must have been
// made with w2 = 0 so that its bias makes up for the first word alone.
template <int W>
ZVOPIX_INLINE void UniWeightRows16(uint16_t* p, int32_t pitch, int32_t height, const WideWeights16& k) {
    const __m128i zero = _mm_setzero_si128();
    for (int32_t y = 0; y < height; ++y) {
        uint16_t* r = p + static_cast<ptrdiff_t>(pitch) * y;
        if constexpr (W == 4) {
            const __m128i v = Weight4x32(_mm_unpacklo_epi16(Bias16(simd::Load8(r)), zero), k);
            simd::Store8(r, PackClip16(v, v, k));
        } else {
            for (int x = 0; x < W; x += 8) {
                const __m128i s = Bias16(simd::Load16(r + x));
                const __m128i lo = Weight4x32(_mm_unpacklo_epi16(s, zero), k);
                const __m128i hi = Weight4x32(_mm_unpackhi_epi16(s, zero), k);
                simd::Store16(r + x, PackClip16(lo, hi, k));
            }
        }
    }
}

// The first failing test decides the status: pointers, steps, sizes, then depth. Steps are
// compared as signed values, so a negative step is refused for a positive width. The row code
// relies on the size test, since it treats a width of 4 or more that is neither 8 nor 16 as 4.
ZVOPIX_INLINE StatusCode CheckBidirWeight(const BiPredRecord_16u* rec) {
    if (!rec || !rec->src1 || !rec->src2 || !rec->dst) return StatusNullPointer;
    if (rec->src1Step < rec->width || rec->src2Step < rec->width || rec->dstStep < rec->width) return StatusBadPitch;
    if (!WeightSizeAllowed(rec->height) || !WeightSizeAllowed(rec->width)) return StatusBadSize;
    // Accepts 1..16. A depth of 0 wraps to 0xFFFFFFFF and fails the same comparison.
    if (static_cast<uint32_t>(rec->bitDepth) - 1u > 15u) return StatusOutOfRange;
    return StatusOk;
}

}  // namespace
}  // namespace weighting

namespace {

// The record's rows of W samples (2..16): 8 at a time, then 4, then one by
// one, all fixed.
template <int W>
StatusCode BidirAverageRows_16u(const BiPredRecord_16u* rec) {
    // W is a compile-time constant, so each width gets its own loop shape: W = 15 runs one group
    // of 8, one of 4 and three single samples, touching nothing past the row's W samples.
    const uint16_t* a = rec->src1;
    const uint16_t* b = rec->src2;
    uint16_t* d = rec->dst;
    const ptrdiff_t pa = rec->src1Step, pb = rec->src2Step, pd = rec->dstStep;
    for (int32_t y = 0; y < rec->height; ++y, a += pa, b += pb, d += pd) {
        int x = 0;
        for (; x + 8 <= W; x += 8) simd::Store16(d + x, _mm_avg_epu16(simd::Load16(a + x), simd::Load16(b + x)));
        if constexpr (W % 8 >= 4) {
            simd::Store8(d + x, _mm_avg_epu16(simd::Load8(a + x), simd::Load8(b + x)));
            x += 4;
        }
        // The sum is formed in int, so 65535 + 65535 + 1 does not wrap and halves to 65535,
        // matching pavgw.
        for (; x < W; ++x) d[x] = static_cast<uint16_t>((a[x] + b[x] + 1) >> 1);
    }
    return StatusOk;
}

using BidirAverageRows = StatusCode (*)(const BiPredRecord_16u* rec);

template <size_t... I>
constexpr std::array<BidirAverageRows, sizeof...(I)> MakeAverageRows(std::index_sequence<I...>) {
    return {&BidirAverageRows_16u<static_cast<int>(I) + 2>...};
}

// Indexed by width - 2 for widths 2..16.
constexpr auto kBidirAverageRows = MakeAverageRows(std::make_index_sequence<15>{});

}  // namespace

// The width must already lie in 2..16, because it selects the table entry. The bit depth is not
// consulted: a rounded average never exceeds the larger of its two samples.
StatusCode BidirAverage_16u(const BiPredRecord_16u& rec) {
    return TailDispatch<kBidirAverageRows>(static_cast<uint32_t>(rec.width - 2), &rec);
}

namespace {

ZVOPIX_INLINE void BidirWeightRows_16u(const BiPredRecord_16u& rec, int32_t weight1, int32_t weight2, uint32_t shift,
                                       uint32_t offset) {
    using namespace weighting;
    // Narrower blocks take the scalar loop because the smallest vector step writes four samples.
    // Weights beyond 16 bits go there too, as pmaddwd would lose their upper bits.
    if (rec.width >= 4 && Fits16(weight1) && Fits16(weight2)) {
        const WideWeights16 k = MakeWeights16(weight1, weight2, shift, offset, rec.bitDepth);
        if (rec.width == 16) WeightRows16<16>(rec, k);
        else if (rec.width == 8) WeightRows16<8>(rec, k);
        else WeightRows16<4>(rec, k);
        return;
    }
    // Unsigned arithmetic makes overflow wrap modulo 2^32, as the vector lanes do, so the choice
    // of path does not alter the result.
    const uint32_t round = RoundTerm(shift), w1 = static_cast<uint32_t>(weight1), w2 = static_cast<uint32_t>(weight2);
    const int32_t maxValue = static_cast<int32_t>((1u << rec.bitDepth) - 1u);
    for (int32_t y = 0; y < rec.height; ++y) {
        const uint16_t* a = rec.src1 + static_cast<ptrdiff_t>(rec.src1Step) * y;
        const uint16_t* b = rec.src2 + static_cast<ptrdiff_t>(rec.src2Step) * y;
        uint16_t* d = rec.dst + static_cast<ptrdiff_t>(rec.dstStep) * y;
        for (int32_t x = 0; x < rec.width; ++x) {
            // The sum turns signed before the shift, so negative sums shift arithmetically, like
            // _mm_sra_epi32.
            const int32_t v = static_cast<int32_t>(a[x] * w1 + b[x] * w2 + round) >> shift;
            d[x] = ClipSample(static_cast<int32_t>(static_cast<uint32_t>(v) + offset), maxValue);
        }
    }
}

}  // namespace

StatusCode BidirWeightBlock_16u(const BiPredRecord_16u& rec, int32_t weight1, int32_t weight2, uint32_t shift,
                                uint32_t offset) {
    BidirWeightRows_16u(rec, weight1, weight2, shift, offset);
    return StatusOk;
}

StatusCode BidirWeightImplicitBlock_16u(const BiPredRecord_16u& rec, int32_t weight1, int32_t weight2) {
    // Implicit H.264 weights sum to 64, which the shift by 6 divides out again.
    BidirWeightRows_16u(rec, weight1, weight2, 6u, 0u);
    return StatusOk;
}

StatusCode UnidirWeightBlock_16u(uint16_t* srcDst, int32_t pitch, int32_t log2Denom, int32_t weight, int32_t offset,
                                 int32_t width, int32_t height, int32_t bitDepth) {
    using namespace weighting;
    // One weight needs the plain denominator: with log2Denom 5 and weight 32, sample 100 gives
    // (3200 + 16) >> 5 = 100. The mask keeps the count below 32.
    const uint32_t shift = static_cast<uint32_t>(log2Denom) & 31u;
    if (width >= 4 && Fits16(weight)) {
        const WideWeights16 k = MakeWeights16(weight, 0, shift, static_cast<uint32_t>(offset), bitDepth);
        if (width == 16) UniWeightRows16<16>(srcDst, pitch, height, k);
        else if (width == 8) UniWeightRows16<8>(srcDst, pitch, height, k);
        else UniWeightRows16<4>(srcDst, pitch, height, k);
        return StatusOk;
    }
    const uint32_t round = RoundTerm(shift), w = static_cast<uint32_t>(weight);
    const int32_t maxValue = static_cast<int32_t>((1u << bitDepth) - 1u);
    for (int32_t y = 0; y < height; ++y) {
        uint16_t* r = srcDst + static_cast<ptrdiff_t>(pitch) * y;
        for (int32_t x = 0; x < width; ++x) {
            const int32_t v = static_cast<int32_t>(r[x] * w + round) >> shift;
            r[x] = ClipSample(static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(offset)), maxValue);
        }
    }
    return StatusOk;
}

}  // namespace zvopix

using namespace zvopix;

// Unlike the weighted exports, this one takes every width and height from 2 to 16, odd ones
// included.
ZVOPIX_EXPORT StatusCode zvoiBidir_H264_16u_P2P1R(const BiPredRecord_16u* rec) {
    if (!rec || !rec->src1 || !rec->src2 || !rec->dst) return StatusNullPointer;
    if (rec->width < 2 || rec->width > 16 || rec->height < 2 || rec->height > 16) return StatusBadSize;
    return BidirAverage_16u(*rec);
}

ZVOPIX_EXPORT StatusCode zvoiBidirWeight_H264_16u_P2P1R(const BiPredRecord_16u* rec, int32_t log2Denom,
                                                        int32_t weight1, int32_t offset1, int32_t weight2,
                                                        int32_t offset2) {
    const StatusCode status = weighting::CheckBidirWeight(rec);
    if (status != StatusOk) return status;
    // Two weights add up to twice the scale of one, hence the extra bit of shift: log2Denom 5 with
    // weights 32 and 32 shifts by 6.
    return BidirWeightBlock_16u(*rec, weight1, weight2, static_cast<uint32_t>(log2Denom + 1) & 31u,
                                weighting::CombinedOffset(offset1, offset2));
}

ZVOPIX_EXPORT StatusCode zvoiBidirWeightImplicit_H264_16u_P2P1R(const BiPredRecord_16u* rec, int32_t weight1,
                                                                int32_t weight2) {
    const StatusCode status = weighting::CheckBidirWeight(rec);
    if (status != StatusOk) return status;
    return BidirWeightImplicitBlock_16u(*rec, weight1, weight2);
}

ZVOPIX_EXPORT StatusCode zvoiUnidirWeight_H264_16u_IP2P1R(uint16_t* srcDst, int32_t pitch, int32_t log2Denom,
                                                          int32_t weight, int32_t offset, int32_t width,
                                                          int32_t height, int32_t bitDepth) {
    if (!srcDst) return StatusNullPointer;
    // Both values are compared as unsigned, so a negative pitch passes here and the rows then step
    // backwards from srcDst.
    if (static_cast<uint32_t>(pitch) < static_cast<uint32_t>(width)) return StatusBadPitch;
    if (!WeightSizeAllowed(height) || !WeightSizeAllowed(width)) return StatusBadSize;
    if (static_cast<uint32_t>(bitDepth) - 1u > 15u) return StatusOutOfRange;
    return UnidirWeightBlock_16u(srcDst, pitch, log2Denom, weight, offset, width, height, bitDepth);
}
