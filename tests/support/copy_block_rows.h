// The rows of the half-sample copy family (core/copy_block.h): every slot of
// every copy table, with the exports that reach it and the scalar model.
#pragma once

#include <stdint.h>

#include <array>
#include <vector>

#include "core/copy_block.h"
#include "tests/support/family_rows.h"
#include "tests/support/ref_copy_block.h"
#include "zvopix.h"

namespace zvopix::test {

// (w, h, axes, rounding, src, srcPitch, dst, dstPitch): the model of a copy row.
using CopyBlockModel = void (*)(int w, int h, int32_t axes, int32_t rounding, const uint8_t* src, int32_t srcPitch,
                                uint8_t* dst, int32_t dstPitch);
using CopyHalfSampleExport = StatusCode (*)(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                                            int32_t axes, int32_t rounding);
using CopyFullSampleExport = StatusCode (*)(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch);

// A copy row's slot, position * 2 + rounding (AxesRoundingSlot), and the
// exports that end in its kernel: the size's HP export, and at slot 0 the
// size's full-sample export where it has one.
struct CopySlot {
    int32_t axes = 0, rounding = 0;
    CopyHalfSampleExport halfSample = nullptr;
    CopyFullSampleExport fullSample = nullptr;
};

using CopyBlockRow = FamilyRow<CopyBlockKernel, CopyBlockModel, CopySlot>;

// "CopyBlock<w>x<h><position><rounding>_8u"; slot 1 repeats the plain copy of
// slot 0 under the rounding it ignores. Representative: the full-sample copy
// and every position rounding halves up, and the two-axis one rounding down
// (its own carry formula).
inline const std::vector<CopyBlockRow>& CopyBlockRows() {
    static const std::vector<CopyBlockRow> rows = [] {
        struct Size {
            int w, h;
            const std::array<CopyBlockKernel, 8>& table;
            CopyHalfSampleExport halfSample;
            CopyFullSampleExport fullSample;
        };
        const Size sizes[] = {
            {16, 16, CopyBlock16x16Kernels, zvoiCopy16x16HP_8u_C1R, zvoiCopy16x16_8u_C1R},
            {16, 8, CopyBlock16x8Kernels, zvoiCopy16x8HP_8u_C1R, nullptr},
            {8, 4, CopyBlock8x4Kernels, zvoiCopy8x4HP_8u_C1R, nullptr},
            {8, 8, CopyBlock8x8Kernels, zvoiCopy8x8HP_8u_C1R, zvoiCopy8x8_8u_C1R},
        };
        const char* const kSuffix[8] = {"_8u",   "_8u rounding 1", "H0_8u",  "H1_8u",
                                        "V0_8u", "V1_8u",          "HV0_8u", "HV1_8u"};
        std::vector<CopyBlockRow> list;
        for (const Size& s : sizes)
            for (int slot = 0; slot < 8; ++slot) {
                const int32_t axes = slot >> 1, rounding = slot & 1;
                CopyBlockRow row;
                row.name = RowName("CopyBlock", s.w, s.h, kSuffix[slot]);
                row.fn = s.table[static_cast<size_t>(slot)];
                row.ref = RefCopyBlockHalf;
                row.shape = {s.w, s.h, axes & 1, axes >> 1};
                row.param = {axes, rounding, s.halfSample, slot == 0 ? s.fullSample : nullptr};
                row.representative = slot != 1 && (rounding == 0 || axes == 3);
                list.push_back(row);
            }
        return list;
    }();
    return rows;
}

}  // namespace zvopix::test
