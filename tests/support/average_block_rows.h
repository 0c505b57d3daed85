// The rows of the block averages (core/average_block.h): the in-place and the
// two-block kernel of each size, with their exports and the scalar model.
#pragma once

#include <stdint.h>

#include <vector>

#include "core/average_block.h"
#include "tests/support/family_rows.h"
#include "tests/support/ref_average_block.h"
#include "zvopix.h"

namespace zvopix::test {

// (n, src1, src1Pitch, src2, src2Pitch, dst, dstPitch): the model of both forms.
using AverageBlockModel = void (*)(int n, const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                   int32_t src2Pitch, uint8_t* dst, int32_t dstPitch);

// The export that ends in a row's kernel.
using AverageInPlaceExport = StatusCode (*)(const uint8_t* src, int32_t srcPitch, uint8_t* srcDst,
                                            int32_t srcDstPitch);
using AverageTwoBlocksExport = StatusCode (*)(const uint8_t* src1, int32_t src1Pitch, const uint8_t* src2,
                                              int32_t src2Pitch, uint8_t* dst, int32_t dstPitch);

using AverageBlockRow = FamilyRow<AverageBlockKernel, AverageBlockModel, AverageInPlaceExport>;
using AverageTwoBlocksRow = FamilyRow<AverageTwoBlocksKernel, AverageBlockModel, AverageTwoBlocksExport>;

// "AverageBlock<n>x<n>_8u", in place; every row representative.
inline const std::vector<AverageBlockRow>& AverageBlockRows() {
    static const std::vector<AverageBlockRow> rows = {
        {RowName("AverageBlock", 16, 16, "_8u"), AverageBlock16x16_8u, RefAverageBlocks, {16, 16},
         zvoiAverage16x16_8u_C1IR, true},
        {RowName("AverageBlock", 8, 8, "_8u"), AverageBlock8x8_8u, RefAverageBlocks, {8, 8},
         zvoiAverage8x8_8u_C1IR, true},
    };
    return rows;
}

// "AverageTwoBlocks<n>x<n>_8u", into a third block; every row representative.
inline const std::vector<AverageTwoBlocksRow>& AverageTwoBlocksRows() {
    static const std::vector<AverageTwoBlocksRow> rows = {
        {RowName("AverageTwoBlocks", 16, 16, "_8u"), AverageTwoBlocks16x16_8u, RefAverageBlocks, {16, 16},
         zvoiAverage16x16_8u_C1R, true},
        {RowName("AverageTwoBlocks", 8, 8, "_8u"), AverageTwoBlocks8x8_8u, RefAverageBlocks, {8, 8},
         zvoiAverage8x8_8u_C1R, true},
    };
    return rows;
}

}  // namespace zvopix::test
