// The High-profile luma intra reconstructions: Intra4x4 and Intra8x8 (whole
// macroblock and upper half) and Intra16x16, with 16-bit samples and 32-bit
// coefficients. The predictions instantiate the 8-bit forms' templates for
// 16-bit samples with M = 1 << (b - 1) as the substitute; the residual steps
// run through the 32-bit transforms. The shortcuts of a block without AC
// coefficients give the same samples as the transform, and leave the buffer
// as each form defines.
#include "h264/intra/high_recon.h"
#include "h264/intra/luma_intra_8x8.h"
#include "h264/intra/predict_intra_16x16.h"
#include "h264/intra/predict_intra_4x4.h"

namespace zvopix {
namespace {

// True when entries 1..n-1 are all zero.
ZVOPIX_INLINE bool NoAC(const int32_t* c, int n) {
    // The byte shift drops entry 0 out of the first register, so the DC value never affects the
    // answer. The loop reads whole registers, which is why n must be a multiple of four (16 and 64
    // here).
    __m128i any = _mm_srli_si128(simd::Load16(c), 4);
    for (int i = 4; i < n; i += 4) any = _mm_or_si128(any, simd::Load16(c + i));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xFFFF;
}

// Spreads one residual r over all 16 samples. AddResidualRow4_16u clips r and then the sum, so r
// may be any 32-bit value.
ZVOPIX_INLINE void AddFlat4x4(uint16_t* b, int32_t pitch, int32_t r, const HighClip& clip) {
    const __m128i v = _mm_set1_epi32(r);
    for (int i = 0; i < 4; ++i) AddResidualRow4_16u(Row(b, pitch, i), v, clip);
}

// The rounding term is added unsigned so that a d close to the 32-bit maximum wraps as it does in
// the vector lanes; the shift is then arithmetic. For example 100 gives 132 >> 6 = 2, and -33
// gives -1 >> 6 = -1.
ZVOPIX_INLINE int32_t FlatShare(int32_t d) { return static_cast<int32_t>(static_cast<uint32_t>(d) + 32) >> 6; }

// A coded 4x4 block of the Intra4x4 forms. The whole form skips the transform
// when entries 1..15 are zero, the half form only when all 16 are.
template <bool kHalf>
void Residual4x4(int32_t* c, uint16_t* b, int32_t pitch, const HighReconParams* p, bool bypass, const HighDequant& dq,
                 const HighClip& clip) {
    __m128i r[4];
    // Under bypass the coefficients already are the residual: they are neither scaled nor
    // transformed, and the buffer is only read.
    if (bypass) {
        for (int i = 0; i < 4; ++i) r[i] = simd::Load16(c + 4 * i);
    } else {
        const bool noAC = NoAC(c, 16);
        // The samples agree on both paths but the buffer does not. This shortcut leaves
        // dequantised entries behind, while DequantTransform4x4_32s leaves the residual. The half
        // form therefore sends a lone non-zero DC through the transform.
        if (kHalf ? (noAC && c[0] == 0) : noAC) {
            // The transform of a lone DC: every residual (d0 + 32) >> 6.
            for (int i = 0; i < 4; ++i) simd::Store16(c + 4 * i, dq(simd::Load16(c + 4 * i), TableLanes(p->levelScale + 4 * i)));
            // c[0] is read back after the store above, so FlatShare gets the dequantised DC and
            // not the coded one.
            AddFlat4x4(b, pitch, FlatShare(c[0]), clip);
            return;
        }
        DequantTransform4x4_32s(c, p->levelScale, dq, nullptr, r);
    }
    for (int i = 0; i < 4; ++i) AddResidualRow4_16u(Row(b, pitch, i), r[i], clip);
}

template <int kBlocks, int kBitBase>
StatusCode ReconstructIntra4x4High(const HighReconParams* p, const uint32_t* modes, uint32_t missing) {
    // The running pointer is copied here and stored back only after the last block. A return on a
    // bad mode leaves the caller's pointer where it was, although the earlier blocks are already
    // written to the plane.
    int32_t* c = *HighCursor<int32_t>(p);
    uint16_t* plane = static_cast<uint16_t*>(p->plane);
    // The step counts samples of two bytes each, and the row addressing works with a pitch in
    // bytes.
    const int32_t pitch = 2 * p->step;
    // The bypass flag counts only at QP 0; at any other QP the normal transform path runs.
    const bool bypass = p->bypass != 0 && p->qp == 0;
    const HighDequant dq(Scaled4x4Shifts(p->qp));
    const HighClip clip(p->bitDepth);
    // The mid-grey value, for example 512 at 10 bits. At the largest depth, 16, it is 32768 and
    // still fits the sample type.
    const uint16_t m = static_cast<uint16_t>(1 << (p->bitDepth - 1));
    int32_t warn = 0;
    for (int n = 0; n < kBlocks; ++n) {
        // Each mode is checked just before its own block is predicted, not for the whole array up
        // front.
        if (modes[n] > 8) return StatusOutOfRange;
        uint16_t* b = Row(plane, pitch, Block4x4Y(n)) + Block4x4X(n);
        // Every block is predicted, coded or not, and gets its residual before the next one
        // starts, because later blocks predict from these finished samples. A missing neighbour
        // does not stop the loop; it is remembered in warn and reported at the end.
        warn |= PredictIntra4x4<uint16_t>(static_cast<Intra4x4Mode>(modes[n]), b, pitch,
                                          BlockAvailability(kBlockEdgeRules4x4[n], missing), m);
        // kBitBase is 1 for the whole macroblock and 0 for the half, so block 3 is tested at bit 4
        // or at bit 3. A block without its bit has no entries in the buffer, hence the pointer
        // stays put.
        if (!(p->codedBlockBits & (1u << (n + kBitBase)))) continue;
        Residual4x4<kBlocks == 8>(c, b, pitch, p, bypass, dq, clip);
        c += 16;
    }
    *HighCursor<int32_t>(p) = c;
    return warn ? StatusWarnMissingNeighbour : StatusOk;
}

template <int kBlocks>
StatusCode ReconstructIntra8x8High(const HighReconParams* p, const uint32_t* modes, uint32_t missing) {
    int32_t* c = *HighCursor<int32_t>(p);
    uint16_t* plane = static_cast<uint16_t*>(p->plane);
    const int32_t pitch = 2 * p->step;
    const bool bypass = p->bypass != 0 && p->qp == 0;
    const HighDequant dq(Scaled8x8Shifts(p->qp));
    const HighClip clip(p->bitDepth);
    const uint16_t m = static_cast<uint16_t>(1 << (p->bitDepth - 1));
    for (int k = 0; k < kBlocks; ++k) {
        uint16_t* b = Row(plane, pitch, Block8x8Y(k)) + Block8x8X(k);
        const uint32_t avail = BlockAvailability(kBlockEdgeRules8x8[k], missing);
        Intra8x8Refs<uint16_t> refs;
        // The neighbours are collected into refs first, with m as the substitute sample, and the
        // prediction then works from refs. Unlike the 4x4 form, this one reports no warning for a
        // missing neighbour.
        GatherIntra8x8Refs<uint16_t>(b, pitch, avail, m, refs);
        if (modes[k] > 8) return StatusOutOfRange;
        PredictIntra8x8FromRefs<uint16_t>(modes[k], refs, avail, m, b, pitch);
        if (!(p->codedBlockBits & CodedBlockBits::Luma8x8(k))) continue;
        // Bypass has to be excluded first: there a lone entry 0 belongs to the top-left sample
        // alone and must not be spread over the block.
        if (!bypass && NoAC(c, 64)) {
            const __m128i s = TableLanes(p->levelScale);
            // Only the first four entries are scaled, since the others are known to be zero. The
            // buffer keeps the dequantised DC here, not the residual.
            simd::Store16(c, dq(simd::Load16(c), s));
            const int32_t r = FlatShare(c[0]);
            for (int i = 0; i < 8; ++i) AddResidualRow8_16u(Row(b, pitch, i), _mm_set1_epi32(r), _mm_set1_epi32(r), clip);
        } else {
            // The transform leaves its residual in c, so the loop below serves both cases: it
            // reads transformed values, or the raw coefficients under bypass.
            if (!bypass) DequantTransform8x8_32s(c, p->levelScale, dq);
            for (int i = 0; i < 8; ++i)
                AddResidualRow8_16u(Row(b, pitch, i), simd::Load16(c + 8 * i), simd::Load16(c + 8 * i + 4), clip);
        }
        c += 64;
    }
    *HighCursor<int32_t>(p) = c;
    return StatusOk;
}

// H x c x H of the DC block in 32 bits, wrapping.
ZVOPIX_INLINE void HadamardDC32(int32_t* c) {
    // The pass combines whole registers lane by lane, so it covers one direction; the transpose
    // turns the block for the other, and the second transpose restores raster order. Nothing is
    // normalised here: a lone 5 in entry 0 becomes 5 in all 16 entries.
    __m128i r[4];
    for (int i = 0; i < 4; ++i) r[i] = simd::Load16(c + 4 * i);
    inv4x4::HadamardPass<inv4x4::Lanes32>(r[0], r[1], r[2], r[3]);
    inv4x4::Transpose4x4_32(r[0], r[1], r[2], r[3]);
    inv4x4::HadamardPass<inv4x4::Lanes32>(r[0], r[1], r[2], r[3]);
    inv4x4::Transpose4x4_32(r[0], r[1], r[2], r[3]);
    for (int i = 0; i < 4; ++i) simd::Store16(c + 4 * i, r[i]);
}

// Takes the place of the DC block when none is coded, so the block loop can read dc without a
// special case.
alignas(16) constexpr int32_t kZeroDC32[16] = {};

// Adds the residual to an already predicted macroblock. The DC block, if coded, comes first in the
// buffer and is processed whole; after that each 4x4 block merges its share of DC with its own
// coefficients. The running pointer is advanced in place as each coded block is taken.
StatusCode ReconstructIntra16x16High(const HighReconParams* p) {
    int32_t** cursor = HighCursor<int32_t>(p);
    uint16_t* plane = static_cast<uint16_t*>(p->plane);
    const int32_t pitch = 2 * p->step;
    const bool bypass = p->bypass != 0 && p->qp == 0;
    const HighClip clip(p->bitDepth);
    const int32_t* dc = kZeroDC32;
    if (p->codedBlockBits & CodedBlockBits::LumaDC) {
        int32_t* c = *cursor;
        *cursor = c + 16;
        if (!bypass) {
            // The transform must precede the scaling, because the rounding shift in the
            // dequantisation makes the two steps not interchangeable.
            HadamardDC32(c);
            // The DC values follow the shift rule of 8x8 blocks, not that of the 4x4 blocks below,
            // and all 16 share table entry 0.
            const HighDequant dq(Scaled8x8Shifts(p->qp));
            const __m128i s0 = _mm_set1_epi32(p->levelScale[0]);
            for (int i = 0; i < 4; ++i) simd::Store16(c + 4 * i, dq(simd::Load16(c + 4 * i), s0));
        }
        // dc points into the coefficient buffer itself. That works because the blocks below start
        // 16 entries further on and never overwrite it.
        dc = c;
    }
    const HighDequant dq(Scaled4x4Shifts(p->qp));
    for (int n = 0; n < 16; ++n) {
        uint16_t* b = Row(plane, pitch, Block4x4Y(n)) + Block4x4X(n);
        // The blocks run in coding order while the DC values lie in raster order: block 2, at the
        // left of the second row, takes entry 4.
        const int32_t d = dc[Block4x4Raster(n)];
        if (p->codedBlockBits & CodedBlockBits::Luma4x4(n)) {
            int32_t* c = *cursor;
            *cursor = c + 16;
            // Whatever the buffer held in entry 0 is replaced by the DC share. This has to happen
            // before the bypass branch, which adds all 16 entries as they stand.
            c[0] = d;
            if (bypass) {
                for (int i = 0; i < 4; ++i) AddResidualRow4_16u(Row(b, pitch, i), simd::Load16(c + 4 * i), clip);
            } else if (NoAC(c, 16)) {
                // d has been dequantised with the DC block, so unlike in Residual4x4 no scaling
                // happens here.
                AddFlat4x4(b, pitch, FlatShare(d), clip);
            } else {
                __m128i r[4];
                // Passing &d puts the DC share back after all entries have been scaled; otherwise
                // it would be scaled twice.
                DequantTransform4x4_32s(c, p->levelScale, dq, &d, r);
                for (int i = 0; i < 4; ++i) AddResidualRow4_16u(Row(b, pitch, i), r[i], clip);
            }
        } else if (d != 0) {
            // No coefficients of its own, only a DC share. Under bypass that is the residual of
            // the top-left sample alone. Clipping d first mirrors the row helpers and keeps the
            // sum in range: at 10 bits, d = 2000 becomes 1023, and with a sample of 100 the sum
            // 1123 is clipped to 1023.
            if (bypass) b[0] = static_cast<uint16_t>(Clip3(0, (1 << p->bitDepth) - 1,
                                                           b[0] + Clip3(1 - (1 << p->bitDepth), (1 << p->bitDepth) - 1, d)));
            else AddFlat4x4(b, pitch, FlatShare(d), clip);
        }
    }
    return StatusOk;
}

// Record checks of the intra forms; modes joins the pointer group (every
// pointer failure gives the same status, so their order is not observable).
ZVOPIX_INLINE StatusCode CheckIntraRecord(const HighReconParams* p, const void* modes) {
    if (!p || !modes) return StatusNullPointer;
    return CheckHighLumaRecord<int32_t>(p);
}

// The prediction of a checked call, then the residual where the block has one.
StatusCode ReconstructLumaIntra16x16High(const HighReconParams* params, int32_t mode, uint8_t edgeFlags) {
    const int32_t b = params->bitDepth;
    PredictIntra16x16<uint16_t>(static_cast<Intra16x16Mode>(mode), static_cast<uint16_t*>(params->plane),
                                2 * params->step, (edgeFlags & MissingAbove) != 0, (edgeFlags & MissingLeft) != 0,
                                static_cast<uint16_t>(1 << (b - 1)), (1 << b) - 1);
    // With neither a DC nor a 4x4 bit set, the prediction is the result and the running pointer
    // does not move.
    if (!(params->codedBlockBits & (CodedBlockBits::LumaDC | CodedBlockBits::LumaAll4x4))) return StatusOk;
    return ReconstructIntra16x16High(params);
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntra4x4_H264High_32s16u_IP1R(const HighReconParams* params,
                                                                         const uint32_t* modes, uint8_t edgeFlags) {
    if (const StatusCode s = CheckIntraRecord(params, modes); s != StatusOk) return s;
    return ReconstructIntra4x4High<16, 1>(params, modes, edgeFlags);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntraHalf4x4_H264High_32s16u_IP1R(const HighReconParams* params,
                                                                             const uint32_t* modes, uint8_t edgeFlags) {
    if (const StatusCode s = CheckIntraRecord(params, modes); s != StatusOk) return s;
    return ReconstructIntra4x4High<8, 0>(params, modes, edgeFlags);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntra8x8_H264High_32s16u_IP1R(const HighReconParams* params,
                                                                         const uint32_t* modes, uint8_t edgeFlags) {
    if (const StatusCode s = CheckIntraRecord(params, modes); s != StatusOk) return s;
    return ReconstructIntra8x8High<4>(params, modes, edgeFlags);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntraHalf8x8_H264High_32s16u_IP1R(const HighReconParams* params,
                                                                             const uint32_t* modes, uint8_t edgeFlags) {
    if (const StatusCode s = CheckIntraRecord(params, modes); s != StatusOk) return s;
    return ReconstructIntra8x8High<2>(params, modes, edgeFlags);
}

ZVOPIX_EXPORT StatusCode zvoiReconstructLumaIntra16x16_H264High_32s16u_IP1R(const HighReconParams* params, int32_t mode,
                                                                           uint8_t edgeFlags) {
    if (!params) return StatusNullPointer;
    if (const StatusCode s = CheckHighLumaRecord<int32_t>(params); s != StatusOk) return s;
    // The neighbours each mode cannot do without, indexed by mode: the row above, the left column,
    // none, and for the last one both plus the corner.
    const uint32_t needs[4] = {MissingAbove, MissingLeft, 0, MissingAbove | MissingLeft | MissingAboveLeft};
    // The unsigned comparison rejects negative modes as well, and must come before mode indexes
    // the table.
    if (static_cast<uint32_t>(mode) > 3) return StatusOutOfRange;
    // A missing neighbour is an error here, returned before a sample is written, whereas the 4x4
    // forms carry on and return a warning.
    if (edgeFlags & needs[mode]) return StatusMissingNeighbour;
    return ReconstructLumaIntra16x16High(params, mode, edgeFlags);
}
