// AVS macroblock reconstruction kernels: the block order, the predictor flags
// of each intra block and the cursor (the exports are in reconstruct.cpp).
#include "avs/dequant_transform.h"
#include "avs/intra_predict.h"
#include "avs/reconstruct.h"
#include "mc/mc_internal.h"
#include "zvopix/avs.h"

namespace zvopix {
namespace {

// One coded block at b: the next 64 values dequantised and transformed in
// place, then added to the picture.
ZVOPIX_INLINE void ReconstructBlock(int16_t*& cursor, uint8_t* b, int32_t step, int32_t numCoeff,
                                    const DequantEntry_AVS& entry) {
    // The transform must run first: it overwrites the 64 coefficients with the residual that the
    // next call adds. Eight 16-bit values per row give the pitch of 16 bytes.
    DequantTransformInv8x8_AVS_16s(cursor, numCoeff, entry);
    MC8x8_8u(b, step, cursor, 16, b, step, HalfSampleFull, 0);
    // The cursor is a reference, so the caller's next coded block starts here. Uncoded blocks take
    // no values: with cbp 5, block 0 uses values 0..63 and block 2 uses 64..127.
    cursor += 64;
}

// Blocks run in raster order: i = 3 gives 8 rows down and 8 columns right.
ZVOPIX_INLINE uint8_t* LumaBlock(uint8_t* mb, int32_t step, int i) { return Row(mb, step, 8 * (i >> 1)) + 8 * (i & 1); }

}  // namespace

StatusCode ReconstructLumaInter_AVS(int16_t** coeffCursor, uint8_t* mb, int32_t step, const int32_t* numCoeff,
                                    int32_t cbp, int32_t qp) {
    // With no coded block the picture already holds the result, and the caller's cursor stays as
    // it was.
    if ((cbp & 15) == 0) return StatusOk;
    const DequantEntry_AVS entry = DequantTable_AVS[qp];
    int16_t* cursor = *coeffCursor;
    // numCoeff is indexed by block number, not by coded order: with cbp 8, block 3 takes the first
    // 64 values but its count is numCoeff[3].
    for (int i = 0; i < 4; ++i)
        if (cbp & (1 << i)) ReconstructBlock(cursor, LumaBlock(mb, step, i), step, numCoeff[i], entry);
    *coeffCursor = cursor;
    return StatusOk;
}

StatusCode ReconstructLumaIntra_AVS(int16_t** coeffCursor, uint8_t* mb, int32_t step, const int32_t* modes,
                                    const int32_t* numCoeff, int32_t cbp, int32_t qp, int32_t edgeFlags) {
    // There is no early return for cbp 0 here, since prediction must still write all four blocks.
    const DequantEntry_AVS entry = DequantTable_AVS[qp];
    // Block 1 has block 0 on its left and the unbuilt block 2 below-left; block 2
    // has blocks 0 and 1 above and above-right; block 3 has neither extension.
    const int32_t blockFlags[4] = {
        edgeFlags & ~AvsMissingAboveRight,
        (edgeFlags | AvsMissingBelowLeft) & ~AvsMissingLeft,
        (edgeFlags & AvsMissingLeft) | AvsMissingBelowLeft,
        AvsMissingAboveRight | AvsMissingBelowLeft,
    };
    int16_t* cursor = *coeffCursor;
    for (int i = 0; i < 4; ++i) {
        uint8_t* b = LumaBlock(mb, step, i);
        // Prediction and residual must alternate block by block, because later blocks predict from
        // these finished samples. Block 0 loses its above-right flag even if the row above is
        // missing; the predictors test the above flag before reading that row.
        LumaIntraPredictors_AVS[modes[i] & 7](b, step, blockFlags[i]);
        if (cbp & (1 << i)) ReconstructBlock(cursor, b, step, numCoeff[i], entry);
    }
    if (cbp & 15) *coeffCursor = cursor;
    return StatusOk;
}

StatusCode ReconstructChromaInter_AVS(int16_t** coeffCursor, uint8_t* u, uint8_t* v, int32_t step,
                                      const int32_t* numCoeff, int32_t cbp, int32_t qp) {
    if ((cbp & 15) == 0) return StatusOk;
    const DequantEntry_AVS entry = DequantTable_AVS[qp];
    int16_t* cursor = *coeffCursor;
    // Bits 2 and 3 of cbp address a second pair of blocks, 8 rows further down in each plane.
    uint8_t* const blocks[4] = {u, v, Row(u, step, 8), Row(v, step, 8)};
    for (int i = 0; i < 4; ++i)
        if (cbp & (1 << i)) ReconstructBlock(cursor, blocks[i], step, numCoeff[i], entry);
    *coeffCursor = cursor;
    return StatusOk;
}

StatusCode ReconstructChromaIntra_AVS(int16_t** coeffCursor, uint8_t* u, uint8_t* v, int32_t step, int32_t mode,
                                      const int32_t* numCoeff, int32_t cbp, int32_t qp, int32_t edgeFlags) {
    const DequantEntry_AVS entry = DequantTable_AVS[qp];
    const IntraPredictor_AVS predict = ChromaIntraPredictors_AVS[mode & 3];
    // The samples below-left are never read; predictors that use the left extension repeat the
    // eighth left sample instead.
    const int32_t flags = edgeFlags | AvsMissingBelowLeft;
    int16_t* cursor = *coeffCursor;
    predict(u, step, flags);
    if (cbp & 1) ReconstructBlock(cursor, u, step, numCoeff[0], entry);
    predict(v, step, flags);
    // With cbp 2 alone, V takes the first 64 values at the cursor, as U consumed none.
    if (cbp & 2) ReconstructBlock(cursor, v, step, numCoeff[1], entry);
    if (cbp & 3) *coeffCursor = cursor;
    return StatusOk;
}

}  // namespace zvopix
