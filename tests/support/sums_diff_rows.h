// The rows of the sums-of-differences family (core/sums_diff.h): every slot of
// the 8-bit tables and the 16-bit kernels with and without the differences,
// with their exports and models.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "core/sums_diff.h"
#include "tests/support/family_rows.h"
#include "tests/support/ref_block_stats.h"
#include "zvopix/core.h"

namespace zvopix::test {

template <class Sample, class Sum>
using SumsDiffExport = StatusCode (*)(const Sample*, int32_t, const Sample*, int32_t, Sum*, int16_t*);
template <class Sample, class Sum>
using SumsDiffKernel = SumsDiffExport<Sample, Sum>;
// (size, src, srcPitch, pred, predPitch, sums, diff or null): the models.
template <class Sample, class Sum>
using SumsDiffModel = void (*)(int32_t, const Sample*, int32_t, const Sample*, int32_t, Sum*, int16_t*);

// Whether the row's call writes the differences, and its export.
template <class Sample, class Sum>
struct SumsDiffParam {
    bool withDiff = false;
    SumsDiffExport<Sample, Sum> exported = nullptr;
};

template <class Sample, class Sum>
using SumsDiffRow = FamilyRow<SumsDiffKernel<Sample, Sum>, SumsDiffModel<Sample, Sum>, SumsDiffParam<Sample, Sum>>;

// "SumsDiff<n>x<n>Blocks4x4[WithDiff]_<type>", all representative.
template <class Sample, class Sum>
void AddSumsDiffRows(std::vector<SumsDiffRow<Sample, Sum>>& rows, int n, const char* type,
                     SumsDiffKernel<Sample, Sum> sumsOnly, SumsDiffKernel<Sample, Sum> withDiff,
                     SumsDiffExport<Sample, Sum> exported, SumsDiffModel<Sample, Sum> model) {
    for (bool diff : {false, true})
        rows.push_back({RowName("SumsDiff", n, n, std::string("Blocks4x4") + (diff ? "WithDiff" : "") + type),
                        diff ? withDiff : sumsOnly, model, {n, n}, {diff, exported}, true});
}

inline const std::vector<SumsDiffRow<uint8_t, int16_t>>& SumsDiffRows8u() {
    static const std::vector<SumsDiffRow<uint8_t, int16_t>> rows = [] {
        std::vector<SumsDiffRow<uint8_t, int16_t>> r;
        AddSumsDiffRows<uint8_t, int16_t>(r, 16, "_8u16s", SumsDiff16x16Kernels_8u16s[0],
                                          SumsDiff16x16Kernels_8u16s[1], zvoiSumsDiff16x16Blocks4x4_8u16s_C1,
                                          RefSumsDiff_8u16s);
        AddSumsDiffRows<uint8_t, int16_t>(r, 8, "_8u16s", SumsDiff8x8Kernels_8u16s[0], SumsDiff8x8Kernels_8u16s[1],
                                          zvoiSumsDiff8x8Blocks4x4_8u16s_C1, RefSumsDiff_8u16s);
        return r;
    }();
    return rows;
}

// The 16-bit kernels test the difference pointer themselves: one kernel, two rows.
inline const std::vector<SumsDiffRow<uint16_t, int32_t>>& SumsDiffRows16u() {
    static const std::vector<SumsDiffRow<uint16_t, int32_t>> rows = [] {
        std::vector<SumsDiffRow<uint16_t, int32_t>> r;
        AddSumsDiffRows<uint16_t, int32_t>(r, 16, "_16u32s", SumsDiff16x16Blocks4x4_16u32s,
                                           SumsDiff16x16Blocks4x4_16u32s, zvoiSumsDiff16x16Blocks4x4_16u32s_C1R,
                                           RefSumsDiff_16u32s);
        AddSumsDiffRows<uint16_t, int32_t>(r, 8, "_16u32s", SumsDiff8x8Blocks4x4_16u32s, SumsDiff8x8Blocks4x4_16u32s,
                                           zvoiSumsDiff8x8Blocks4x4_16u32s_C1R, RefSumsDiff_16u32s);
        return r;
    }();
    return rows;
}

}  // namespace zvopix::test
