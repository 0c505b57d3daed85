// The rows of the sub-block SAD family (core/sub_block_sad.h): each kernel with
// its export and the model it must match.
#pragma once

#include <stdint.h>

#include <vector>

#include "core/sub_block_sad.h"
#include "tests/support/family_rows.h"
#include "tests/support/ref_sad.h"
#include "zvopix/core.h"

namespace zvopix::test {

// (cur, curPitch, ref, refPitch, entries, halfCode): the exports; the code is not read.
template <class T>
using SubBlockSadExport = StatusCode (*)(const T*, int32_t, const T*, int32_t, SubBlockSadEntry<T>*, int32_t);
// (cur, curPitch, ref, refPitch, sub-block size, entries): the models.
template <class T>
using SubBlockSadModel = void (*)(const T*, int32_t, const T*, int32_t, int, SubBlockSadEntry<T>*);

template <class T>
struct SubBlockSadSlot {
    int sub = 4;  // sub-block size: 4 or 8
    SubBlockSadExport<T> exported = nullptr;

    int entries() const { return (16 / sub) * (16 / sub); }
};

template <class T>
using SubBlockSadRow = FamilyRow<SubBlockSadKernel<T>, SubBlockSadModel<T>, SubBlockSadSlot<T>>;

inline const std::vector<SubBlockSadRow<uint8_t>>& SubBlockSadRows8u() {
    static const std::vector<SubBlockSadRow<uint8_t>> rows = {
        {"SADBlock16x16Sub4x4_8u16u", SADBlock16x16Sub4x4_8u16u, RefSubBlockSads_8u16u, {16, 16},
         {4, zvoiSAD16x16Blocks4x4_8u16u}, true},
        {"SADBlock16x16Sub8x8_8u16u", SADBlock16x16Sub8x8_8u16u, RefSubBlockSads_8u16u, {16, 16},
         {8, zvoiSAD16x16Blocks8x8_8u16u}, true},
    };
    return rows;
}

inline const std::vector<SubBlockSadRow<uint16_t>>& SubBlockSadRows16u() {
    static const std::vector<SubBlockSadRow<uint16_t>> rows = {
        {"SADBlock16x16Sub4x4_16u32u", SADBlock16x16Sub4x4_16u32u, RefSubBlockSads_16u32u, {16, 16},
         {4, zvoiSAD16x16Blocks4x4_16u32u_C1R}, true},
        {"SADBlock16x16Sub8x8_16u32u", SADBlock16x16Sub8x8_16u32u, RefSubBlockSads_16u32u, {16, 16},
         {8, zvoiSAD16x16Blocks8x8_16u32u_C1R}, true},
    };
    return rows;
}

}  // namespace zvopix::test
