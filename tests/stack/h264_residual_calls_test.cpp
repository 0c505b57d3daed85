// Stack cases of the H.264 residual exports (see tests/support/stack_caller.h).
#include "tests/support/cavlc_tables_fixture.h"
#include "tests/support/h264_scans.h"
#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::kZigzag4x4ScanToRaster;
using zvopix::test::SharedCavlcTables;
using zvopix::test::StackPool;
// Pitch passed with the sample planes; the coefficient blocks are addressed by element offsets
// instead.
constexpr int32_t kP = StackPool::kPitch;

// The forward quantisers' scan matrix.
const int16_t* ScanMatrix() { return zvopix::test::kZigzag4x4RasterToScan; }

// An identity scan: position i maps to i. It is still a valid permutation of 0 to 63, so each
// coefficient is visited once and no index leaves the block.
const int16_t* ScanMatrix8x8() {
    // Filled once, on the first call. Both the pointer and the array behind it are static, so
    // later calls return the same table.
    static const int16_t* m = [] {
        static int16_t s[64];
        for (int i = 0; i < 64; ++i) s[i] = static_cast<int16_t>(i);
        return s;
    }();
    return m;
}

}  // namespace

// Decoders over a stream of random words: whatever status they reach, they
// reach it from every stack.
#define ZVOPIX_CAVLC_CASE(name, cursor, maxNumCoeff)                                                          \
    ZVOPIX_STACK_CASE(name) {                                                                                  \
        const auto& t = SharedCavlcTables();                                                                   \
        uint16_t count = 0;                                                                                    \
        for (int32_t nC : {0, 2, 5, -1})                                                                       \
            call(name, &pool.wordCursor, &pool.bitIndex, &count, &pool.cursor, nC,                             \
                 static_cast<int16_t>(maxNumCoeff), t.coeffToken, t.totalZeros4x4, t.runBefore,                \
                 kZigzag4x4ScanToRaster);                                                                      \
        call.Record(&count, sizeof count);                                                                     \
    }
// The second macro argument names the pool cursor that receives the coefficients. In the standard,
// nC 0, 2 and 5 select three different coeff_token tables and -1 stands for 4:2:0 chroma DC. The
// word cursor and bit index are not reset between these calls, so each one goes on from where they
// stand. count is a local outside the pool, so the case records it itself, once, after the last
// call. The limit is 16 coefficients here and 15 in the 32-bit case, the size of a block without
// its DC.
ZVOPIX_CAVLC_CASE(zvoiDecodeCAVLCCoeffs_H264_1u16s, s16Cursor, 16)
ZVOPIX_CAVLC_CASE(zvoiDecodeCAVLCCoeffs_H264_1u32s, s32Cursor, 15)
#define ZVOPIX_CHROMA_DC_CASE(name, cursor, token, zeros)                                                          \
    ZVOPIX_STACK_CASE(name) {                                                                                      \
        const auto& t = SharedCavlcTables();                                                                       \
        uint16_t count = 0;                                                                                        \
        for (int i = 0; i < 4; ++i)                                                                                \
            call(name, &pool.wordCursor, &pool.bitIndex, &count, &pool.cursor, t.token, t.zeros, t.runBefore);     \
        call.Record(&count, sizeof count);                                                                         \
    }
ZVOPIX_CHROMA_DC_CASE(zvoiDecodeCAVLCChromaDcCoeffs_H264_1u16s, s16Cursor, coeffTokenChromaDc420, totalZerosChromaDc420)
ZVOPIX_CHROMA_DC_CASE(zvoiDecodeCAVLCChromaDcCoeffs_H264_1u32s, s32Cursor, coeffTokenChromaDc420, totalZerosChromaDc420)
ZVOPIX_CHROMA_DC_CASE(zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u16s, s16Cursor, coeffTokenChromaDc422, totalZerosChromaDc422)
ZVOPIX_CHROMA_DC_CASE(zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u32s, s32Cursor, coeffTokenChromaDc422, totalZerosChromaDc422)
ZVOPIX_STACK_CASE(zvoiDecodeExpGolombOne_H264_1u16s) {
    // Six values are read in a row from one bit position that is never rewound. Each goes to its
    // own slot, so none overwrites an earlier one, and the last argument alternates 0, 1, 0, 1, 0,
    // 1.
    for (int i = 0; i < 6; ++i)
        call(zvoiDecodeExpGolombOne_H264_1u16s, &pool.wordCursor, &pool.bitIndex, pool.s16[2] + i, static_cast<uint8_t>(i & 1));
}
ZVOPIX_STACK_CASE(zvoiDecodeExpGolombOne_H264_1u32s) {
    // Same pattern as above, with 32-bit results in pool.out.
    for (int i = 0; i < 6; ++i) call(zvoiDecodeExpGolombOne_H264_1u32s, &pool.wordCursor, &pool.bitIndex, pool.out + i, i & 1);
}

// CAVLC symbol preparation: outputs go to the pool's bytes and blocks.
ZVOPIX_STACK_CASE(zvoiEncodeCoeffsCAVLC_H264_16s) {
    // Bytes 0 to 3 take four single-byte results. The array result starts at byte 16, which keeps
    // it clear of them; the levels go to a coefficient block that is not the source.
    uint8_t* b = pool.bytes;
    call(zvoiEncodeCoeffsCAVLC_H264_16s, pool.s16[0], static_cast<uint8_t>(0), kZigzag4x4ScanToRaster, static_cast<uint8_t>(15),
         b, b + 1, b + 2, b + 3, pool.s16[1], b + 16);
}
ZVOPIX_STACK_CASE(zvoiEncodeCoeffsCAVLC_H264_32s) {
    uint8_t* b = pool.bytes;
    // Passes 1 as the second argument where the 16-bit case passes 0, so the two values are split
    // between the two widths.
    call(zvoiEncodeCoeffsCAVLC_H264_32s, pool.s32[0], 1, kZigzag4x4ScanToRaster, 15, b, b + 1, b + 2, b + 3, pool.s32[1], b + 16);
}
// block and levels are names of pool members and are pasted after "pool.", so they must be s16 or
// s32 to match the width of the export. The source is block 0 and the levels go to block 1, so
// input and output stay apart. The byte layout is that of the two cases above.
#define ZVOPIX_ENCODE_DC_CASE(name, block, levels)                                                       \
    ZVOPIX_STACK_CASE(name) {                                                                            \
        uint8_t* b = pool.bytes;                                                                         \
        call(name, pool.block[0], b, b + 1, b + 2, b + 3, pool.levels[1], b + 16);                        \
    }
// The 2x2 shape has four DC coefficients and the 2x4 shape eight; each is run in both widths.
ZVOPIX_ENCODE_DC_CASE(zvoiEncodeChromaDcCoeffsCAVLC_H264_16s, s16, s16)
ZVOPIX_ENCODE_DC_CASE(zvoiEncodeCoeffsCAVLCChromaDC2x2_H264_32s, s32, s32)
ZVOPIX_ENCODE_DC_CASE(zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_16s, s16, s16)
ZVOPIX_ENCODE_DC_CASE(zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_32s, s32, s32)

ZVOPIX_STACK_CASE(zvoiGenScaleLevel4x4_H264_8u16s_C1) {
    // QP % 6 has six values and each gets 16 entries in both tables. Remainder 5 fills entries 80
    // to 95, so each block must hold at least 96 values.
    for (int32_t qpRem = 0; qpRem < 6; ++qpRem)
        call(zvoiGenScaleLevel4x4_H264_8u16s_C1, pool.u8[0], pool.s16[1] + 16 * qpRem, pool.s16[2] + 16 * qpRem, qpRem);
}
ZVOPIX_STACK_CASE(zvoiGenScaleLevel8x8_H264_8u16s_D2) {
    // A pitch of 8 makes the 8x8 source matrix contiguous. Only remainder 3 is run, and the two
    // tables go to separate blocks.
    call(zvoiGenScaleLevel8x8_H264_8u16s_D2, pool.u8[0], 8, pool.s16[1], pool.s16[2], 3);
}

// Inverse transforms and dequantisation: with and without AC, with a given DC.
ZVOPIX_STACK_CASE(zvoiDequantTransformResidualAndAdd_H264_16s_C1I) {
    // The transform works in place, so the first call moves to a new block for each ac value:
    // coefficients 0 to 15, then 16 to 31. The second call uses 32 to 47 both times and stays
    // clear of those.
    for (int32_t ac : {0, 1}) {
        call(zvoiDequantTransformResidualAndAdd_H264_16s_C1I, pool.u8[0], pool.s16[0] + 16 * ac,
             static_cast<const int16_t*>(nullptr), pool.u8[2], kP, kP, 28, ac);
        // Here the DC comes through a pointer instead of null, and the QP is 40 instead of 28. The
        // output moves four samples right for ac = 1, so the two results lie side by side.
        call(zvoiDequantTransformResidualAndAdd_H264_16s_C1I, pool.u8[0], pool.s16[0] + 32, pool.s16[1], pool.u8[3] + 4 * ac, kP, kP,
             40, ac);
    }
}
ZVOPIX_STACK_CASE(zvoiDequantTransformResidual_H264_16s_C1I) {
    // The two blocks start 32 coefficients apart, and the DC pointer is null for both.
    for (int32_t ac : {0, 1}) call(zvoiDequantTransformResidual_H264_16s_C1I, pool.s16[0] + 32 * ac, 16, static_cast<const int16_t*>(nullptr), ac, 20);
}
ZVOPIX_STACK_CASE(zvoiTransformDequantLumaDC_H264_16s_C1I) {
    // The net scaling in the standard with flat weights differs for each QP: a right shift by 2 at
    // QP 3, by 1 at QP 8, and a left shift by 3 at QP 30. Using qp as the offset also moves the
    // start of the block; the first two overlap, since 16 coefficients from 3 reach 18.
    for (int32_t qp : {3, 8, 30}) call(zvoiTransformDequantLumaDC_H264_16s_C1I, pool.s16[0] + qp, qp);
}
ZVOPIX_STACK_CASE(zvoiTransformDequantChromaDC_H264_16s_C1I) { call(zvoiTransformDequantChromaDC_H264_16s_C1I, pool.s16[0], 30); }
ZVOPIX_STACK_CASE(zvoiTransformPrediction_H264_8u16s_C1) {
    // The source begins one sample into the row, so it does not share the alignment of the plane's
    // start.
    call(zvoiTransformPrediction_H264_8u16s_C1, pool.u8[0] + 1, kP, pool.s16[1]);
}
ZVOPIX_STACK_CASE(zvoiDequantTransformResidual_SISP_H264_16s_C1I) {
    // Both values of sw are run, each on its own 16 coefficients, against the same block in
    // s16[1]. The two QPs differ, 28 and 30.
    for (int32_t sw : {0, 1})
        call(zvoiDequantTransformResidual_SISP_H264_16s_C1I, pool.s16[0] + 16 * sw, pool.s16[1], static_cast<const int16_t*>(nullptr), 1, 28, 30, sw);
}
ZVOPIX_STACK_CASE(zvoiTransformDequantChromaDC_SISP_H264_16s_C1I) {
    // A 2x2 DC block has four coefficients, so a step of 4 is enough to separate the two runs.
    for (int32_t sw : {0, 1}) call(zvoiTransformDequantChromaDC_SISP_H264_16s_C1I, pool.s16[0] + 4 * sw, pool.s16[1], 28, 30, sw);
}
// Runs once with a null scale and once with a given one. The second block starts at 16, past the
// largest shape used below, 4x4, so the first in-place result is not fed back in. scale is a local
// that must live until the second call returns.
#define ZVOPIX_QUANT_INV_DC_CASE(name, block)                                                                   \
    ZVOPIX_STACK_CASE(name) {                                                                                   \
        const int16_t scale = 20;                                                                               \
        call(name, pool.block[0], 30, static_cast<const int16_t*>(nullptr));                                    \
        call(name, pool.block[0] + 16, 30, &scale);                                                             \
    }
ZVOPIX_QUANT_INV_DC_CASE(zvoiTransformQuantInvChromaDC2x2_H264_16s_C1I, s16)
ZVOPIX_QUANT_INV_DC_CASE(zvoiTransformQuantInvChromaDC2x2_H264_32s_C1I, s32)
ZVOPIX_QUANT_INV_DC_CASE(zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I, s16)
ZVOPIX_QUANT_INV_DC_CASE(zvoiTransformQuantInvChromaDC2x4_H264_32s_C1I, s32)
ZVOPIX_QUANT_INV_DC_CASE(zvoiTransformQuantInvLumaDC4x4_H264_16s_C1I, s16)
ZVOPIX_QUANT_INV_DC_CASE(zvoiTransformQuantInvLumaDC4x4_H264_32s_C1I, s32)
ZVOPIX_STACK_CASE(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR) {
    // Each ac value has its own coefficients and its own 4-sample-wide output, and both read the
    // same prediction from u8[0]. The casts give the null arguments a pointer type, which a bare
    // nullptr lacks.
    for (int32_t ac : {0, 1})
        call(zvoiTransformQuantInvAddPred4x4_H264_16s_C1IR, pool.u8[0], kP, pool.s16[0] + 16 * ac, static_cast<const int16_t*>(nullptr),
             pool.u8[2] + 4 * ac, kP, 28, ac, static_cast<const int16_t*>(nullptr));
}
ZVOPIX_STACK_CASE(zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR) {
    // The wide form uses 16-bit planes and 32-bit coefficients, and takes one more integer, 10,
    // before the final pointer.
    for (int32_t ac : {0, 1})
        call(zvoiTransformQuantInvAddPred4x4_H264_32s_C1IR, pool.u16[0], kP, pool.s32[0] + 16 * ac, static_cast<const int32_t*>(nullptr),
             pool.u16[2] + 4 * ac, kP, 40, ac, 10, static_cast<const int16_t*>(nullptr));
}

// Forward transforms and quantisers.
ZVOPIX_STACK_CASE(zvoiTransformQuantFwd4x4_H264_16s32s_C1) {
    // Both runs read the same source but write apart: intra 0 uses out[0] and out[2], intra 1 uses
    // out[1] and out[3], and the coefficients are 16 entries apart. A shared slot would let the
    // second run hide the first.
    for (int32_t intra : {0, 1})
        call(zvoiTransformQuantFwd4x4_H264_16s32s_C1, pool.s16[0], pool.s32[1] + 16 * intra, 28, pool.out + intra, intra, ScanMatrix(),
             pool.out + 2 + intra, static_cast<const int16_t*>(nullptr));
}
ZVOPIX_STACK_CASE(zvoiTransformQuantFwd4x4_H264_16s_C1) {
    for (int32_t intra : {0, 1})
        call(zvoiTransformQuantFwd4x4_H264_16s_C1, pool.s16[0], pool.s16[1] + 16 * intra, 28, pool.out + intra, intra, ScanMatrix(),
             pool.out + 2 + intra, static_cast<const int16_t*>(nullptr));
}
ZVOPIX_STACK_CASE(zvoiTransformQuantResidual_H264_16s_C1I) {
    // The pool's bytes are unsigned, hence the cast for the signed result. It takes byte 0 and the
    // other result takes byte 1.
    call(zvoiTransformQuantResidual_H264_16s_C1I, pool.s16[0], 28, reinterpret_cast<int8_t*>(pool.bytes), static_cast<uint8_t>(1),
         ScanMatrix(), pool.bytes + 1);
}
ZVOPIX_STACK_CASE(zvoiTransformQuantChromaDC_H264_16s_C1I) {
    // No scan matrix is passed for the four chroma DC values, unlike in the luma DC case below.
    call(zvoiTransformQuantChromaDC_H264_16s_C1I, pool.s16[0], pool.s16[1], 28, reinterpret_cast<int8_t*>(pool.bytes),
         static_cast<uint8_t>(1), static_cast<uint8_t>(1));
}
ZVOPIX_STACK_CASE(zvoiTransformQuantLumaDC_H264_16s_C1I) {
    call(zvoiTransformQuantLumaDC_H264_16s_C1I, pool.s16[0], pool.s16[1], 28, reinterpret_cast<int8_t*>(pool.bytes),
         static_cast<uint8_t>(1), ScanMatrix(), pool.bytes + 1);
}
// block is a pool member name and sets the coefficient width. Blocks 0 and 1 are both passed, so
// the name must have at least two blocks.
#define ZVOPIX_FWD_CHROMA_DC_CASE(name, block)                                                              \
    ZVOPIX_STACK_CASE(name) {                                                                               \
        call(name, pool.block[0], pool.block[1], 28, pool.out, 1, 1, static_cast<const int16_t*>(nullptr)); \
    }
ZVOPIX_FWD_CHROMA_DC_CASE(zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I, s16)
ZVOPIX_FWD_CHROMA_DC_CASE(zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I, s32)
ZVOPIX_FWD_CHROMA_DC_CASE(zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I, s16)
ZVOPIX_FWD_CHROMA_DC_CASE(zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I, s32)
ZVOPIX_STACK_CASE(zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I) {
    // The two integer results go to neighbouring slots, out[0] and out[1].
    call(zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I, pool.s16[0], pool.s16[1], 28, pool.out, 1, ScanMatrix(), pool.out + 1,
         static_cast<const int16_t*>(nullptr));
}
ZVOPIX_STACK_CASE(zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I) {
    call(zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I, pool.s32[0], pool.s32[1], 28, pool.out, 1, ScanMatrix(), pool.out + 1,
         static_cast<const int16_t*>(nullptr));
}
ZVOPIX_STACK_CASE(zvoiTransformFwdLuma8x8_H264_16s32s_C1) {
    call(zvoiTransformFwdLuma8x8_H264_16s32s_C1, pool.s16[0], pool.s32[1]);
    // Shifting both pointers by one element moves the source by 2 bytes and the output by 4, so
    // this call does not have the alignment of the first. It writes to another block, which keeps
    // the first result.
    call(zvoiTransformFwdLuma8x8_H264_16s32s_C1, pool.s16[0] + 1, pool.s32[2] + 1);
}
ZVOPIX_STACK_CASE(zvoiTransformFwdLuma8x8_H264_16s_C1) {
    call(zvoiTransformFwdLuma8x8_H264_16s_C1, pool.s16[0], pool.s16[1]);
    call(zvoiTransformFwdLuma8x8_H264_16s_C1, pool.s16[0] + 1, pool.s16[2] + 1);
}
ZVOPIX_STACK_CASE(zvoiTransformLuma8x8Fwd_H264_16s_C1I) {
    call(zvoiTransformLuma8x8Fwd_H264_16s_C1I, pool.s16[0]);
    // The transform is in place, so the shifted run uses a different block; s16[0] already holds
    // the result of the first call.
    call(zvoiTransformLuma8x8Fwd_H264_16s_C1I, pool.s16[1] + 1);
}
ZVOPIX_STACK_CASE(zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R) {
    call(zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R, pool.u8[0] + 1, kP, pool.s16[0], pool.u8[2], kP);
    // Only the coefficients are shifted, by one element; the prediction is the same as before and
    // the output moves to another plane.
    call(zvoiTransformLuma8x8InvAddPred_H264_16s8u_C1R, pool.u8[0] + 1, kP, pool.s16[0] + 1, pool.u8[3], kP);
}
ZVOPIX_STACK_CASE(zvoiTransformInvAddPredLuma8x8_H264_32s16u_C1R) {
    call(zvoiTransformInvAddPredLuma8x8_H264_32s16u_C1R, pool.u16[0], kP, pool.s32[0], pool.u16[2], kP, 10);
    // 1 << 20 is 1048576, far above the int16_t maximum of 32767. It has to be stored before the
    // second call, and in block 1, so that the first call on block 0 is unaffected.
    pool.s32[1][5] = 1 << 20;  // beyond the 16-bit path
    call(zvoiTransformInvAddPredLuma8x8_H264_32s16u_C1R, pool.u16[0], kP, pool.s32[1], pool.u16[3], kP, 12);
}
ZVOPIX_STACK_CASE(zvoiQuantLuma8x8_H264_16s_C1) {
    // s16[2] serves as the 64 scale factors straight from the pool, and the identity scan keeps
    // the coefficients in raster order. The two integer results go to out[0] and out[1].
    call(zvoiQuantLuma8x8_H264_16s_C1, pool.s16[0], pool.s16[1], 4, 1, ScanMatrix8x8(), pool.s16[2], pool.out, pool.out + 1);
}
ZVOPIX_STACK_CASE(zvoiQuantLuma8x8_H264_32s_C1) {
    // Same layout in 32 bits, with the fourth argument 0 instead of 1; the scale factors stay
    // 16-bit.
    call(zvoiQuantLuma8x8_H264_32s_C1, pool.s32[0], pool.s32[1], 4, 0, ScanMatrix8x8(), pool.s16[2], pool.out, pool.out + 1);
}
ZVOPIX_STACK_CASE(zvoiQuantLuma8x8Inv_H264_16s_C1I) { call(zvoiQuantLuma8x8Inv_H264_16s_C1I, pool.s16[0], 4, pool.s16[2]); }
ZVOPIX_STACK_CASE(zvoiQuantInvLuma8x8_H264_32s_C1I) { call(zvoiQuantInvLuma8x8_H264_32s_C1I, pool.s32[0], 4, pool.s16[2]); }
