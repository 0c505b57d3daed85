// The rows of the GetDiff family (core/get_diff.h): every slot of every table,
// with its export and the model it must match.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "core/get_diff.h"
#include "tests/support/family_rows.h"
#include "tests/support/half_sample_rows.h"
#include "tests/support/ref_get_diff.h"
#include "zvopix/core.h"

namespace zvopix::test {

using GetDiffExport = StatusCode (*)(const uint8_t*, int32_t, const uint8_t*, int32_t, int16_t*, int32_t, int16_t*,
                                     int32_t, int32_t, int32_t);
using GetDiffBExport = StatusCode (*)(const uint8_t*, int32_t, const uint8_t*, int32_t, int32_t, const uint8_t*,
                                      int32_t, int32_t, int16_t*, int32_t, int32_t);
using GetDiffModel = decltype(&RefGetDiff_8u16s);
using GetDiffBModel = decltype(&RefGetDiffB_8u16s);

// One reference: slot (halfCode & 12) + (prediction wanted ? 1 : 0); slots 2
// and 3 of each position repeat its kernel without prediction output.
struct GetDiffSlotParam {
    int slot = 0;
    int32_t halfCode = 0;
    bool writesPred = false;
    GetDiffExport exported = nullptr;
};

// Two references: slot HalfCodeIndex(code1) + (code2 & 12).
struct GetDiffBSlotParam {
    int slot = 0;
    int32_t code1 = 0, code2 = 0;
    GetDiffBExport exported = nullptr;
};

using GetDiffRow = FamilyRow<DiffKernel_8u16s, GetDiffModel, GetDiffSlotParam>;
using GetDiffBRow = FamilyRow<DiffKernelBi_8u16s, GetDiffBModel, GetDiffBSlotParam>;

// Names: "DiffBlock<w>x<h><position>[WithPred]_8u16s" ("(slot n)" after the
// repeated slots), "DiffBlockBi<w>x<h>_8u16s(<first>,<second>)". Representative:
// every position without the prediction, the two-axis one with it.
inline void AddGetDiffRows(std::vector<GetDiffRow>& rows, int w, int h, const DiffKernelTable& table,
                           GetDiffExport exported) {
    for (int slot = 0; slot < 16; ++slot) {
        const int32_t code = slot & 12;
        const bool writesPred = (slot & 3) == 1;
        std::string name =
            RowName("DiffBlock", w, h, std::string(HalfCodeSuffix(code >> 2)) + (writesPred ? "WithPred" : "") + "_8u16s");
        if ((slot & 3) >= 2) name += "(slot " + std::to_string(slot) + ")";
        rows.push_back({name, table[static_cast<size_t>(slot)], RefGetDiff_8u16s,
                        HalfSampleShape(w, h, HalfSampleOfCode(code)), {slot, code, writesPred, exported},
                        (slot & 3) == 0 || slot == 13});
    }
}

// Representative pairs: both full, the two mixed half-sample pairs, both two-axis.
inline void AddGetDiffBRows(std::vector<GetDiffBRow>& rows, int w, int h, const DiffKernelBiTable& table,
                            GetDiffBExport exported) {
    for (int slot = 0; slot < 16; ++slot) {
        const int first = slot & 3, second = slot >> 2;
        const std::string pair = std::string("_8u16s(") + HalfCodeLetter(first) + "," + HalfCodeLetter(second) + ")";
        rows.push_back({RowName("DiffBlockBi", w, h, pair), table[static_cast<size_t>(slot)], RefGetDiffB_8u16s,
                        {w, h}, {slot, 4 * first, 4 * second, exported},
                        slot == 0 || slot == 6 || slot == 9 || slot == 15});
    }
}

// The block sizes: each one-reference table with its export, and the
// two-reference one where there is one.
struct GetDiffSize {
    int width, height;
    const DiffKernelTable* oneRef;
    GetDiffExport oneRefExport;
    const DiffKernelBiTable* twoRef;
    GetDiffBExport twoRefExport;
};
inline constexpr GetDiffSize kGetDiffSizes[] = {
    {16, 16, &GetDiffKernels16x16, zvoiGetDiff16x16_8u16s_C1, &GetDiffBKernels16x16, zvoiGetDiff16x16B_8u16s_C1},
    {16, 8, &GetDiffKernels16x8, zvoiGetDiff16x8_8u16s_C1, &GetDiffBKernels16x8, zvoiGetDiff16x8B_8u16s_C1},
    {8, 16, &GetDiffKernels8x16, zvoiGetDiff8x16_8u16s_C1, &GetDiffBKernels8x16, zvoiGetDiff8x16B_8u16s_C1},
    {8, 8, &GetDiffKernels8x8, zvoiGetDiff8x8_8u16s_C1, &GetDiffBKernels8x8, zvoiGetDiff8x8B_8u16s_C1},
    {8, 4, &GetDiffKernels8x4, zvoiGetDiff8x4_8u16s_C1, &GetDiffBKernels8x4, zvoiGetDiff8x4B_8u16s_C1},
    {4, 4, &GetDiffKernels4x4, zvoiGetDiff4x4_8u16s_C1, nullptr, nullptr},
};

inline const std::vector<GetDiffRow>& GetDiffRows() {
    static const std::vector<GetDiffRow> rows = [] {
        std::vector<GetDiffRow> r;
        for (const GetDiffSize& s : kGetDiffSizes) AddGetDiffRows(r, s.width, s.height, *s.oneRef, s.oneRefExport);
        return r;
    }();
    return rows;
}

inline const std::vector<GetDiffBRow>& GetDiffBRows() {
    static const std::vector<GetDiffBRow> rows = [] {
        std::vector<GetDiffBRow> r;
        for (const GetDiffSize& s : kGetDiffSizes)
            if (s.twoRef) AddGetDiffBRows(r, s.width, s.height, *s.twoRef, s.twoRefExport);
        return r;
    }();
    return rows;
}

}  // namespace zvopix::test
