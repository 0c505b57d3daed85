// The rows of the block subtractions (core/sub_block.h): each kernel of 8-bit
// and of 16-bit samples, with its export and the scalar model.
#pragma once

#include <stdint.h>

#include <vector>

#include "core/sub_block.h"
#include "tests/support/family_rows.h"
#include "tests/support/ref_sub_block.h"
#include "zvopix.h"

namespace zvopix::test {

// (w, h, src1, src1Pitch, src2, src2Pitch, dst, dstPitch): the model.
template <class T>
using SubBlockModel = void (*)(int width, int height, const T* src1, int32_t src1Pitch, const T* src2,
                               int32_t src2Pitch, int16_t* dst, int32_t dstPitch);

// A row's export takes the kernel's arguments, so it has the kernel's type.
template <class T>
using SubBlockRow = FamilyRow<SubBlockKernel<T>, SubBlockModel<T>, SubBlockKernel<T>>;

// "SubBlock<n>x<n>_<type>16s", T = uint8_t or uint16_t; every row representative.
template <class T>
const std::vector<SubBlockRow<T>>& SubBlockRows() {
    if constexpr (sizeof(T) == 1) {
        static const std::vector<SubBlockRow<T>> rows = {
            {RowName("SubBlock", 16, 16, "_8u16s"), SubBlock16x16_8u16s, RefSub_8u16s, {16, 16},
             zvoiSub16x16_8u16s_C1R, true},
            {RowName("SubBlock", 8, 8, "_8u16s"), SubBlock8x8_8u16s, RefSub_8u16s, {8, 8}, zvoiSub8x8_8u16s_C1R,
             true},
            {RowName("SubBlock", 4, 4, "_8u16s"), SubBlock4x4_8u16s, RefSub_8u16s, {4, 4}, zvoiSub4x4_8u16s_C1R,
             true},
        };
        return rows;
    } else {
        static const std::vector<SubBlockRow<T>> rows = {
            {RowName("SubBlock", 8, 8, "_16u16s"), SubBlock8x8_16u16s, RefSub_16u16s, {8, 8},
             zvoiSub8x8_16u16s_C1R, true},
            {RowName("SubBlock", 4, 4, "_16u16s"), SubBlock4x4_16u16s, RefSub_16u16s, {4, 4},
             zvoiSub4x4_16u16s_C1R, true},
        };
        return rows;
    }
}

}  // namespace zvopix::test
