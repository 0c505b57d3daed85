// The rows of the block-statistics family (core/block_stats.h): each kernel and
// every slot of the difference-statistics tables, with their exports and
// models.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "core/block_stats.h"
#include "tests/support/family_rows.h"
#include "tests/support/half_sample_rows.h"
#include "tests/support/ref_block_stats.h"
#include "zvopix/core.h"

namespace zvopix::test {

// (src, srcPitch, first result, second result): the single-block statistics of
// 8-bit samples as one shape; the forms with one result leave the second
// pointer unused.
using SingleBlockFn = StatusCode (*)(const uint8_t*, int32_t, int32_t*, int32_t*);
using SingleBlockRef = void (*)(const uint8_t*, int32_t, int32_t*, int32_t*);
// The row's parameter, written in its own braces between the shape and the representative flag.
struct SingleBlockParam {
    // Has the four-parameter shape even for exports with one result, so those are stored through a
    // lambda that drops the last pointer.
    SingleBlockFn exported = nullptr;
};
using SingleBlockRow = FamilyRow<SingleBlockFn, SingleBlockRef, SingleBlockParam>;

using VarSum16sExport = StatusCode (*)(const int16_t*, int32_t, int32_t*, int32_t*);
struct VarSum16sParam {
    VarSum16sExport exported = nullptr;
};
using VarSum16sRow = FamilyRow<VarSumKernel<int16_t>, decltype(&RefVarSum8x8_16s), VarSum16sParam>;

using VarMeanDiffExport = StatusCode (*)(const uint8_t*, int32_t, const uint8_t*, int32_t, const int32_t*, int32_t*,
                                         int32_t*, int32_t);
// (height, code, src, srcPitch, ref, refPitch, sums, variances, means): the model.
using VarMeanDiffModel = decltype(&RefVarMeanDiff);
struct VarMeanDiffParam {
    // Holds four times the table slot, so 0, 4, 8 or 12; it is not an index into the kernel
    // tables.
    int32_t halfCode = 0;
    VarMeanDiffExport exported = nullptr;
};
using VarMeanDiffRow = FamilyRow<VarMeanDiffKernel, VarMeanDiffModel, VarMeanDiffParam>;

// The second names of the 8x8 variance-and-sum entry points are rows of their
// own, not timed.
inline const std::vector<SingleBlockRow>& SingleBlockRows() {
    // The variance and mean-deviation functions take a single result pointer, so lambdas adapt
    // kernel, model and export alike to the common shape. They must stay free of captures, or they
    // no longer convert to function pointers. The model for the mean deviation also needs the
    // block size, which the lambda fixes at 16 or 8. The list is built on the first call and lives
    // until the program ends, so callers may keep the returned reference.
    static const std::vector<SingleBlockRow> rows = {
        {"VarSumBlock8x8_8u", VarSumBlock8x8_8u, RefVarSum8x8_8u, {8, 8}, {zvoiVarSum8x8_8u32s_C1R}, true},
        {"VarMeanBlock8x8_8u", VarSumBlock8x8_8u, RefVarSum8x8_8u, {8, 8}, {zvoiVarMean8x8_8u32s_C1R}, false},
        {"VarianceBlock16x16_8u",
         [](const uint8_t* s, int32_t p, int32_t* r, int32_t*) { return VarianceBlock16x16_8u(s, p, r); },
         [](const uint8_t* s, int32_t p, int32_t* r, int32_t*) { RefVariance16x16(s, p, r); },
         {16, 16},
         {[](const uint8_t* s, int32_t p, int32_t* r, int32_t*) { return zvoiVariance16x16_8u32s(s, p, r); }},
         true},
        {"MeanAbsDevBlock16x16_8u32s",
         [](const uint8_t* s, int32_t p, int32_t* r, int32_t*) { return MeanAbsDevBlock16x16_8u32s(s, p, r); },
         [](const uint8_t* s, int32_t p, int32_t* r, int32_t*) { RefMeanAbsDev(16, s, p, r); },
         {16, 16},
         {[](const uint8_t* s, int32_t p, int32_t* r, int32_t*) { return zvoiMeanAbsDev16x16_8u32s_C1R(s, p, r); }},
         true},
        {"MeanAbsDevBlock8x8_8u32s",
         [](const uint8_t* s, int32_t p, int32_t* r, int32_t*) { return MeanAbsDevBlock8x8_8u32s(s, p, r); },
         [](const uint8_t* s, int32_t p, int32_t* r, int32_t*) { RefMeanAbsDev(8, s, p, r); },
         {8, 8},
         {[](const uint8_t* s, int32_t p, int32_t* r, int32_t*) { return zvoiMeanAbsDev8x8_8u32s_C1R(s, p, r); }},
         true},
    };
    return rows;
}

inline const std::vector<VarSum16sRow>& VarSum16sRows() {
    // Both rows share one kernel and one model and differ only in name, export and the final flag,
    // so a change to the kernel shows up in both.
    static const std::vector<VarSum16sRow> rows = {
        {"VarSumBlock8x8_16s", VarSumBlock8x8_16s, RefVarSum8x8_16s, {8, 8}, {zvoiVarSum8x8_16s32s_C1R}, true},
        {"VarMeanBlock8x8_16s", VarSumBlock8x8_16s, RefVarSum8x8_16s, {8, 8}, {zvoiVarMean8x8_16s32s_C1R}, false},
    };
    return rows;
}

// "VarMeanDiffBlock16x<h><position>_8u", every slot representative.
inline const std::vector<VarMeanDiffRow>& VarMeanDiffRows() {
    // The lambda runs once, on the first call, and yields eight rows: the four slots of height 16,
    // then the four of height 8.
    static const std::vector<VarMeanDiffRow> rows = [] {
        std::vector<VarMeanDiffRow> r;
        for (int h : {16, 8}) {
            // The table and the export are both picked by h; they must stay in step, or a row
            // would compare a kernel of one height with the export of the other.
            const auto& table = h == 16 ? VarMeanDiff16x16Kernels : VarMeanDiff16x8Kernels;
            const VarMeanDiffExport exported = h == 16 ? zvoiVarMeanDiff16x16_8u32s_C1R : zvoiVarMeanDiff16x8_8u32s_C1R;
            // One slot number drives the name suffix, the kernel, the shape and the code, so the
            // table, HalfCodeSuffix and kHalfCodeOrder must keep the same order. Slot 3 at height
            // 8, for example, takes the last kernel of the 16x8 table and stores code 12.
            for (int slot = 0; slot < 4; ++slot)
                r.push_back({RowName("VarMeanDiffBlock", 16, h, std::string(HalfCodeSuffix(slot)) + "_8u"),
                             table[static_cast<size_t>(slot)], RefVarMeanDiff,
                             HalfSampleShape(16, h, kHalfCodeOrder[slot]), {4 * slot, exported}, true});
        }
        return r;
    }();
    return rows;
}

}  // namespace zvopix::test
