// MPEG-4 quantisation and inverse quantisation of one 8x8 block in place,
// driven by the caller's record: uniform or weighted, 16-bit integer lanes up
// to 8 bits per sample and single-precision lanes above. The inverse inter
// kernels and the per-level rules serve the MPEG-4 inter reconstruction too.
#pragma once

#include <stdint.h>
#include <tmmintrin.h>

#include "core/base.h"
#include "core/simd.h"
#include "mpeg4/h263_quant.h"
#include "mpeg4/mpeg4_quant_records.h"

namespace zvopix {

// (srcDst, record, qp, levelCount); records at their 16-byte boundary.
using QuantInterKernel_MPEG4 = StatusCode (*)(int16_t*, const ForwardQuantRecord*, int32_t, int32_t*);
// (srcDst, record, qp, levelCount, blockType).
using QuantIntraKernel_MPEG4 = StatusCode (*)(int16_t*, const ForwardQuantRecord*, int32_t, int32_t*, int32_t);
// (srcDst, lastIndex, record, qp).
using QuantInvInterKernel_MPEG4 = StatusCode (*)(int16_t*, int32_t, const InverseQuantRecord*, int32_t);
// (srcDst, lastIndex, record, qp, blockType).
using QuantInvIntraKernel_MPEG4 = StatusCode (*)(int16_t*, int32_t, const InverseQuantRecord*, int32_t, int32_t);

// The checks every quantiser makes of its record and qp, in their order.
template <class Record>
ZVOPIX_INLINE StatusCode CheckRecord_MPEG4(const Record* r, int32_t qp) {
    if (!r) return StatusRecordMismatch;
    if (qp < 1 || !QpInRange_MPEG4(qp, r->bitDepth)) return StatusBadQuantiser;
    return StatusOk;
}

// The intra DC scaler: 8 up to qp 4, then the luma or chroma line.
ZVOPIX_INLINE int32_t DcScaler_MPEG4(int32_t qp, int32_t blockType) {
    if (qp <= 4) return 8;
    if (blockType == 0) return qp <= 8 ? 2 * qp : qp <= 24 ? qp + 8 : 2 * qp - 16;
    return qp <= 24 ? (qp + 13) >> 1 : qp - 6;
}

// Number of zero lanes of `level` added to the running per-lane count.
ZVOPIX_INLINE __m128i CountZeros16(__m128i zeros, __m128i level) {
    return _mm_sub_epi16(zeros, _mm_cmpeq_epi16(level, _mm_setzero_si128()));
}
ZVOPIX_INLINE int32_t ZeroTotal16(__m128i zeros) {
    return simd::HorizontalSum32(_mm_madd_epi16(zeros, _mm_set1_epi16(1)));
}

// ---- forward ----

enum class QuantForm_MPEG4 { Uniform, Weighted };

// Weighted levels of eight coefficients in 16-bit lanes: b = ((16 |c| + h) r) >> 16,
// then m = ((b [+ intra offset]) R(qp)) >> 16 (all unsigned, wrapping), at most 2047.
ZVOPIX_INLINE __m128i QuantizeWeightedRow(__m128i c, __m128i h, __m128i r, __m128i offset, __m128i rqp) {
    const __m128i a = _mm_add_epi16(_mm_slli_epi16(_mm_abs_epi16(c), 4), h);
    const __m128i b = _mm_add_epi16(_mm_mulhi_epu16(a, r), offset);
    const __m128i m = _mm_min_epi16(_mm_mulhi_epu16(b, rqp), _mm_set1_epi16(2047));
    return _mm_sign_epi16(m, c);
}

// Float levels of four coefficients (32-bit lanes): trunc(c' k) uniform,
// trunc((c k) f) weighted inter, trunc((c k) f +- 0.501) weighted intra.
template <bool kIntra, QuantForm_MPEG4 kForm>
ZVOPIX_INLINE __m128i QuantizeFloat4(__m128i c, __m128 k, __m128i deadZone, const float* f) {
    if constexpr (!kIntra && kForm == QuantForm_MPEG4::Uniform) {
        const __m128i positive = _mm_cmpgt_epi32(c, _mm_setzero_si128());  // c - dz when c > 0, else c + dz
        c = _mm_add_epi32(c, _mm_sub_epi32(_mm_xor_si128(deadZone, positive), positive));
    }
    const __m128 x = _mm_cvtepi32_ps(c);
    __m128 y = _mm_mul_ps(x, k);
    if constexpr (kForm == QuantForm_MPEG4::Weighted) y = _mm_mul_ps(y, _mm_load_ps(f));
    if constexpr (kIntra && kForm == QuantForm_MPEG4::Weighted)
        y = _mm_add_ps(y, _mm_or_ps(_mm_set1_ps(0.501f), _mm_and_ps(x, _mm_set1_ps(-0.0f))));
    return _mm_cvttps_epi32(y);
}

// All 64 positions of an integer-form block; returns the number of zero levels.
template <bool kIntra>
ZVOPIX_INLINE int32_t QuantizeWeightedInt(int16_t* block, const ForwardQuantRecord* rec, int32_t qp) {
    const __m128i offset = _mm_set1_epi16(static_cast<int16_t>(kIntra ? (3 * qp + 2) >> 2 : 0));
    const __m128i rqp = _mm_set1_epi16(static_cast<int16_t>(QpReciprocal16[qp]));
    __m128i zeros = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 8) {
        const __m128i level = QuantizeWeightedRow(simd::Load16(block + i), simd::Load16Aligned(rec->weights + i),
                                                  simd::Load16Aligned(rec->reciprocals.u16 + i), offset, rqp);
        simd::Store16(block + i, level);
        zeros = CountZeros16(zeros, level);
    }
    return ZeroTotal16(zeros);
}

// All 64 positions of a float-form block; returns the number of zero levels.
template <bool kIntra, QuantForm_MPEG4 kForm>
ZVOPIX_INLINE int32_t QuantizeFloat(int16_t* block, const ForwardQuantRecord* rec, int32_t qp) {
    float kf;
    if constexpr (kForm == QuantForm_MPEG4::Uniform) kf = static_cast<float>(0.5000001 / qp);
    else if constexpr (kIntra) kf = 8.0f / static_cast<float>(qp);
    else kf = static_cast<float>(8.00001 / qp);
    const __m128 k = _mm_set1_ps(kf);
    const __m128i deadZone = _mm_set1_epi32(qp >> 1);
    const __m128i lo = _mm_set1_epi16(-2047), hi = _mm_set1_epi16(2047);
    __m128i zeros = _mm_setzero_si128();
    for (int i = 0; i < 64; i += 8) {
        const __m128i c = simd::Load16(block + i);
        const __m128i c0 = _mm_srai_epi32(_mm_unpacklo_epi16(c, c), 16);
        const __m128i c1 = _mm_srai_epi32(_mm_unpackhi_epi16(c, c), 16);
        const __m128i l0 = QuantizeFloat4<kIntra, kForm>(c0, k, deadZone, rec->reciprocals.f32 + i);
        const __m128i l1 = QuantizeFloat4<kIntra, kForm>(c1, k, deadZone, rec->reciprocals.f32 + i + 4);
        const __m128i level = _mm_min_epi16(_mm_max_epi16(_mm_packs_epi32(l0, l1), lo), hi);
        simd::Store16(block + i, level);
        zeros = CountZeros16(zeros, level);
    }
    return ZeroTotal16(zeros);
}

// Every form's level block; returns the number of zero levels of all 64.
template <bool kIntra, QuantForm_MPEG4 kForm, bool kFloat>
ZVOPIX_INLINE int32_t QuantizeLevels_MPEG4(int16_t* block, const ForwardQuantRecord* rec, int32_t qp) {
    if constexpr (kFloat) return QuantizeFloat<kIntra, kForm>(block, rec, qp);
    else if constexpr (kForm == QuantForm_MPEG4::Weighted) return QuantizeWeightedInt<kIntra>(block, rec, qp);
    else return 64 - QuantizeBlock_H263<kIntra ? ForwardRule::Plain : ForwardRule::DeadZone>(block, qp, false, true);
}

template <QuantForm_MPEG4 kForm, bool kFloat>
StatusCode QuantInterBlock_MPEG4(int16_t* block, const ForwardQuantRecord* rec, int32_t qp, int32_t* levelCount) {
    *levelCount = 64 - QuantizeLevels_MPEG4<false, kForm, kFloat>(block, rec, qp);
    return StatusOk;
}

// Position 0 is quantised as 0 and then replaced by the DC level.
template <QuantForm_MPEG4 kForm, bool kFloat>
StatusCode QuantIntraBlock_MPEG4(int16_t* block, const ForwardQuantRecord* rec, int32_t qp, int32_t* levelCount,
                                 int32_t blockType) {
    const int32_t dc0 = block[0];
    block[0] = 0;
    const int32_t zeros = QuantizeLevels_MPEG4<true, kForm, kFloat>(block, rec, qp);
    int32_t count = 64 - zeros - (block[0] != 0);
    const int32_t s = DcScaler_MPEG4(qp, blockType);
    const int32_t a = dc0 < 0 ? -dc0 : dc0;
    int32_t dc = 0;
    if (a >= (s + 1) >> 1) {
        dc = (a + (s >> 1)) / s;
        dc = dc > 2047 ? 2047 : dc;
        dc = dc0 < 0 ? -dc : dc;
        ++count;
    }
    block[0] = static_cast<int16_t>(dc);
    *levelCount = count;
    return StatusOk;
}

// Slot: 2 * hasMatrix + (bit depth above 8).
ZVOPIX_INLINE uint32_t ForwardQuantSlot(const ForwardQuantRecord* r) {
    return (r->hasMatrix != 0 ? 2u : 0u) + (r->bitDepth > 8 ? 1u : 0u);
}
inline constexpr QuantInterKernel_MPEG4 QuantInterKernels_MPEG4[4] = {
    &QuantInterBlock_MPEG4<QuantForm_MPEG4::Uniform, false>, &QuantInterBlock_MPEG4<QuantForm_MPEG4::Uniform, true>,
    &QuantInterBlock_MPEG4<QuantForm_MPEG4::Weighted, false>, &QuantInterBlock_MPEG4<QuantForm_MPEG4::Weighted, true>};
inline constexpr QuantIntraKernel_MPEG4 QuantIntraKernels_MPEG4[4] = {
    &QuantIntraBlock_MPEG4<QuantForm_MPEG4::Uniform, false>, &QuantIntraBlock_MPEG4<QuantForm_MPEG4::Uniform, true>,
    &QuantIntraBlock_MPEG4<QuantForm_MPEG4::Weighted, false>, &QuantIntraBlock_MPEG4<QuantForm_MPEG4::Weighted, true>};

// ---- inverse ----

// Weighted reconstruction of one level, the product formed in 64 bits:
// inter (2 |c| + 1) W qp / 16, intra |c| W qp / 8, clamped to lo..hi.
template <bool kIntra>
ZVOPIX_INLINE int32_t DequantWeighted_MPEG4(int32_t c, int32_t w, int32_t qp, int32_t lo, int32_t hi) {
    if (c == 0) return 0;
    const int64_t a = c < 0 ? -int64_t{c} : int64_t{c};
    const int64_t v = kIntra ? (a * w * qp) >> 3 : ((2 * a + 1) * w * qp) >> 4;
    return c < 0 ? (-v < lo ? lo : static_cast<int32_t>(-v)) : (v > hi ? hi : static_cast<int32_t>(v));
}

// Uniform reconstruction of one level: sign(c) (2 qp |c| + q'), clamped to lo..hi.
ZVOPIX_INLINE int32_t DequantUniform_MPEG4(int32_t c, int32_t qp, int32_t lo, int32_t hi) {
    if (c == 0) return 0;
    const int32_t v = 2 * qp * (c < 0 ? -c : c) + ((qp & 1) ? qp : qp - 1);
    return c < 0 ? (-v < lo ? lo : -v) : (v > hi ? hi : v);
}

// The mismatch step: when the sum of the reconstruction is even, coefficient
// 63 moves by one towards odd (down when odd, up when even: its low bit flips).
ZVOPIX_INLINE void MismatchControl_MPEG4(int16_t* block, uint32_t sumParity) {
    if (!(sumParity & 1)) block[63] = static_cast<int16_t>(block[63] ^ 1);
}

// Weighted reconstruction of `rows` rows in 16-bit lanes, W qp formed once
// per position (qp up to 128 keeps it below 32768); returns the parity of the
// sum of the reconstructed values.
template <bool kIntra>
ZVOPIX_INLINE uint32_t DequantWeightedRows(int16_t* block, int32_t rows, const uint16_t* weights, int32_t qp,
                                           int16_t lo16, int16_t hi16) {
    const __m128i q = _mm_set1_epi16(static_cast<int16_t>(qp));
    const __m128i lo = _mm_set1_epi16(lo16), hi = _mm_set1_epi16(hi16);
    __m128i parity = _mm_setzero_si128();
    for (int32_t y = 0; y < rows; ++y) {
        int16_t* row = block + 8 * y;
        const __m128i c = simd::Load16(row);
        const __m128i wq = _mm_mullo_epi16(simd::Load16Aligned(weights + 8 * y), q);
        const __m128i a = _mm_abs_epi16(c);
        const __m128i pl = _mm_mullo_epi16(a, wq), ph = _mm_mulhi_epu16(a, wq);
        __m128i v0 = _mm_unpacklo_epi16(pl, ph), v1 = _mm_unpackhi_epi16(pl, ph);  // |c| W qp < 2^30
        if constexpr (kIntra) {
            v0 = _mm_srli_epi32(v0, 3);
            v1 = _mm_srli_epi32(v1, 3);
        } else {
            const __m128i z = _mm_setzero_si128();
            v0 = _mm_srli_epi32(_mm_add_epi32(_mm_slli_epi32(v0, 1), _mm_unpacklo_epi16(wq, z)), 4);
            v1 = _mm_srli_epi32(_mm_add_epi32(_mm_slli_epi32(v1, 1), _mm_unpackhi_epi16(wq, z)), 4);
        }
        // The sign goes on in 32 bits so that the pack saturates -32768 itself.
        const __m128i s0 = _mm_srai_epi32(_mm_unpacklo_epi16(c, c), 31);
        const __m128i s1 = _mm_srai_epi32(_mm_unpackhi_epi16(c, c), 31);
        v0 = _mm_sub_epi32(_mm_xor_si128(v0, s0), s0);
        v1 = _mm_sub_epi32(_mm_xor_si128(v1, s1), s1);
        __m128i rec = _mm_andnot_si128(_mm_cmpeq_epi16(c, _mm_setzero_si128()), _mm_packs_epi32(v0, v1));
        rec = _mm_min_epi16(_mm_max_epi16(rec, lo), hi);
        simd::Store16(row, rec);
        parity = _mm_xor_si128(parity, rec);
    }
    return static_cast<uint32_t>(__builtin_parity(static_cast<uint32_t>(_mm_movemask_epi8(_mm_slli_epi16(parity, 7))) & 0x5555u));
}

// The same one position at a time with 64-bit products, for qp above 128.
template <bool kIntra>
ZVOPIX_INLINE uint32_t DequantWeightedRowsWide(int16_t* block, int32_t rows, const uint16_t* weights, int32_t qp,
                                               int32_t lo, int32_t hi) {
    uint32_t parity = 0;
    for (int32_t i = 0; i < 8 * rows; ++i) {
        const int32_t rec = DequantWeighted_MPEG4<kIntra>(block[i], weights[i], qp, lo, hi);
        block[i] = static_cast<int16_t>(rec);
        parity ^= static_cast<uint32_t>(rec);
    }
    return parity;
}

template <bool kIntra>
ZVOPIX_INLINE uint32_t DequantWeightedBlock(int16_t* block, int32_t rows, const InverseQuantRecord* rec, int32_t qp) {
    const int16_t lo = ReconstructLo_MPEG4[rec->bitDepth], hi = ReconstructHi_MPEG4[rec->bitDepth];
    return qp <= 128 ? DequantWeightedRows<kIntra>(block, rows, rec->weights, qp, lo, hi)
                     : DequantWeightedRowsWide<kIntra>(block, rows, rec->weights, qp, lo, hi);
}

// Rows processed for lastIndex: none below 0, all eight above 63.
ZVOPIX_INLINE int32_t ProcessedRows(int32_t lastIndex) {
    return lastIndex < 0 ? 0 : (lastIndex > 63 ? 63 : lastIndex) / 8 + 1;
}

inline StatusCode QuantInvInterUniform_MPEG4(int16_t* block, int32_t lastIndex, const InverseQuantRecord* rec, int32_t qp) {
    InverseRows_H263<true>(block, lastIndex, qp, ReconstructLo_MPEG4[rec->bitDepth], ReconstructHi_MPEG4[rec->bitDepth]);
    return StatusOk;
}

inline StatusCode QuantInvInterWeighted_MPEG4(int16_t* block, int32_t lastIndex, const InverseQuantRecord* rec, int32_t qp) {
    MismatchControl_MPEG4(block, DequantWeightedBlock<false>(block, ProcessedRows(lastIndex), rec, qp));
    return StatusOk;
}

// Slot: hasMatrix. The implementation of zvoiQuantInvInter_MPEG4_16s_C1I
// after its checks.
inline constexpr QuantInvInterKernel_MPEG4 QuantInvInterKernels_MPEG4[2] = {&QuantInvInterUniform_MPEG4,
                                                                            &QuantInvInterWeighted_MPEG4};
ZVOPIX_INLINE StatusCode QuantInvInter_MPEG4(int16_t* block, int32_t lastIndex, const InverseQuantRecord* rec, int32_t qp) {
    return TailDispatch<QuantInvInterKernels_MPEG4>(rec->hasMatrix != 0 ? 1u : 0u, block, lastIndex, rec, qp);
}

// The DC first (its 32-bit product clamped), then the AC rows, then the DC
// stored; with a matrix the mismatch step counts the DC in the sum.
template <bool kWeighted>
StatusCode QuantInvIntraBlock_MPEG4(int16_t* block, int32_t lastIndex, const InverseQuantRecord* rec, int32_t qp,
                                    int32_t blockType) {
    const int32_t lo = ReconstructLo_MPEG4[rec->bitDepth], hi = ReconstructHi_MPEG4[rec->bitDepth];
    const int32_t dcRec = Clip3(lo, hi, DcScaler_MPEG4(qp, blockType) * block[0]);
    if (lastIndex <= 0) {
        if (kWeighted && !(dcRec & 1)) block[63] = 1;
    } else if constexpr (kWeighted) {
        block[0] = 0;
        MismatchControl_MPEG4(block, DequantWeightedBlock<true>(block, ProcessedRows(lastIndex), rec, qp) ^
                                         static_cast<uint32_t>(dcRec));
    } else {
        InverseRows_H263<true>(block, lastIndex, qp, static_cast<int16_t>(lo), static_cast<int16_t>(hi));
    }
    block[0] = static_cast<int16_t>(dcRec);
    return StatusOk;
}

inline constexpr QuantInvIntraKernel_MPEG4 QuantInvIntraKernels_MPEG4[2] = {&QuantInvIntraBlock_MPEG4<false>,
                                                                            &QuantInvIntraBlock_MPEG4<true>};

}  // namespace zvopix
