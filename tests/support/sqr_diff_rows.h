// The rows of the squared-difference family (core/sqr_diff.h): every slot of
// its tables and the SubSAD kernel, with their exports and models.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "core/sqr_diff.h"
#include "tests/support/family_rows.h"
#include "tests/support/half_sample_rows.h"
#include "tests/support/ref_block_stats.h"
#include "zvopix/core.h"

namespace zvopix::test {

using SqrDiffExport = StatusCode (*)(const uint8_t*, int32_t, const uint8_t*, int32_t, int32_t, int32_t*);
using SqrDiffBExport = StatusCode (*)(const uint8_t*, int32_t, const uint8_t*, int32_t, int32_t, const uint8_t*,
                                      int32_t, int32_t, int32_t*);
using SubSadExport = StatusCode (*)(const uint8_t*, int32_t, const uint8_t*, int32_t, int16_t*, int32_t, int32_t*);

// Parameters of a single-prediction row. SqrDiffRows sets halfCode to 4 * slot, so the codes run
// 0, 4, 8, 12 while the kernel table is indexed 0 to 3.
struct SqrDiffParam {
    int32_t halfCode = 0;
    SqrDiffExport exported = nullptr;
};
// Each prediction has its own code, again a multiple of 4. They come from the two halves of the
// slot number, code1 from the upper two bits and code2 from the lower two.
struct SqrDiffBParam {
    int32_t code1 = 0, code2 = 0;
    SqrDiffBExport exported = nullptr;
};
// This export takes no half-sample code, so the pointer is the only parameter.
struct SubSadParam {
    SubSadExport exported = nullptr;
};

using SqrDiffRow = FamilyRow<SqrDiffKernel, decltype(&RefSqrDiff16x16), SqrDiffParam>;
using SqrDiffBRow = FamilyRow<SqrDiffBKernel, decltype(&RefSqrDiff16x16B), SqrDiffBParam>;
using SubSadRow = FamilyRow<SubSadKernel, decltype(&RefSubSad8x8), SubSadParam>;

// "SqrDiffBlock16x16<position>_8u", every slot representative.
inline const std::vector<SqrDiffRow>& SqrDiffRows() {
    // Built on the first call and kept for the whole run, so references to rows stay valid.
    static const std::vector<SqrDiffRow> rows = [] {
        std::vector<SqrDiffRow> r;
        // Kernel, name suffix, shape and export code all come from the same slot, so the kernel
        // table must keep the order of kHalfCodeOrder. Slot 2, for example, pairs kernel 2 with
        // code 8.
        for (int slot = 0; slot < 4; ++slot)
            r.push_back({RowName("SqrDiffBlock", 16, 16, std::string(HalfCodeSuffix(slot)) + "_8u"),
                         SqrDiff16x16Kernels[static_cast<size_t>(slot)], RefSqrDiff16x16,
                         HalfSampleShape(16, 16, kHalfCodeOrder[slot]), {4 * slot, zvoiSqrDiff16x16_8u32s}, true});
        return r;
    }();
    return rows;
}

// "SqrDiffBlock16x16B_8u(<first>,<second>)"; representative: both full, the
// two mixed half-sample pairs, both two-axis.
inline const std::vector<SqrDiffBRow>& SqrDiffBRows() {
    static const std::vector<SqrDiffBRow> rows = [] {
        std::vector<SqrDiffBRow> r;
        for (int slot = 0; slot < 16; ++slot) {
            // The table is a 4 x 4 grid in row order: slot 6 gives first 1 and second 2, hence
            // codes 4 and 8, and slot 9 gives the reverse pair.
            const int first = slot >> 2, second = slot & 3;
            // The shape is the bare 16x16 block, unlike in SqrDiffRows; the half-sample positions
            // are held in code1 and code2.
            r.push_back({RowName("SqrDiffBlock", 16, 16,
                                 std::string("B_8u(") + HalfCodeLetter(first) + "," + HalfCodeLetter(second) + ")"),
                         SqrDiff16x16BKernels[static_cast<size_t>(slot)], RefSqrDiff16x16B, {16, 16},
                         {4 * first, 4 * second, zvoiSqrDiff16x16B_8u32s},
                         slot == 0 || slot == 6 || slot == 9 || slot == 15});
        }
        return r;
    }();
    return rows;
}

inline const std::vector<SubSadRow>& SubSadRows() {
    static const std::vector<SubSadRow> rows = {
        {"SubSadBlock8x8_8u16s", SubSadBlock8x8_8u16s, RefSubSad8x8, {8, 8}, {zvoiSubSAD8x8_8u16s_C1R}, true}};
    return rows;
}

}  // namespace zvopix::test
