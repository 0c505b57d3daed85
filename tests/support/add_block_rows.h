// The rows of the residual additions (core/add_block.h): every slot of the
// 8x8 addition table, the in-place addition and the constant one, with their
// exports and the scalar models.
#pragma once

#include <stdint.h>

#include <vector>

#include "core/add_block.h"
#include "tests/support/family_rows.h"
#include "tests/support/ref_add_block.h"
#include "zvopix.h"

namespace zvopix::test {

// (axes, rounding, residual, residualPitch, ref, refPitch, dst, dstPitch).
using AddBlockModel = void (*)(int32_t axes, int32_t rounding, const int16_t* residual, int32_t residualPitch,
                               const uint8_t* ref, int32_t refPitch, uint8_t* dst, int32_t dstPitch);
using AddBlockExport = StatusCode (*)(const int16_t* residual, int32_t residualPitch, const uint8_t* ref,
                                      int32_t refPitch, uint8_t* dst, int32_t dstPitch, int32_t axes,
                                      int32_t rounding);

// (residual, residualPitch, block, blockPitch): the in-place form, kernel and export.
using AddBlockInPlaceKernel = StatusCode (*)(const int16_t* residual, int32_t residualPitch, uint8_t* block,
                                             int32_t blockPitch);
// (value, block, blockPitch): the constant form, which is its own kernel.
using AddConstantExport = StatusCode (*)(int16_t value, uint8_t* block, int32_t blockPitch);
using AddConstantModel = void (*)(int16_t value, uint8_t* block, int32_t pitch);

// A slot of the addition table, position * 2 + rounding (AxesRoundingSlot),
// and the export that ends in it.
struct AddSlot {
    int32_t axes = 0, rounding = 0;
    AddBlockExport halfSample = nullptr;
};

using AddBlockRow = FamilyRow<AddBlockKernel, AddBlockModel, AddSlot>;
using AddBlockInPlaceRow = FamilyRow<AddBlockInPlaceKernel, AddBlockModel, AddBlockInPlaceKernel>;
using AddConstantRow = FamilyRow<AddConstantExport, AddConstantModel>;

// "AddBlock8x8<position><rounding>_16s8u"; slot 1 repeats the plain addition
// of slot 0 under the rounding it ignores. Representative: every kernel.
inline const std::vector<AddBlockRow>& AddBlockRows() {
    static const std::vector<AddBlockRow> rows = [] {
        const char* const kSuffix[8] = {"_16s8u",   "_16s8u rounding 1", "H0_16s8u",  "H1_16s8u",
                                        "V0_16s8u", "V1_16s8u",          "HV0_16s8u", "HV1_16s8u"};
        std::vector<AddBlockRow> list;
        for (int slot = 0; slot < 8; ++slot) {
            const int32_t axes = slot >> 1, rounding = slot & 1;
            AddBlockRow row;
            row.name = RowName("AddBlock", 8, 8, kSuffix[slot]);
            row.fn = AddBlock8x8Kernels[static_cast<size_t>(slot)];
            row.ref = RefAddBlock8x8;
            row.shape = {8, 8, axes & 1, axes >> 1};
            row.param = {axes, rounding, zvoiAdd8x8HP_16s8u_C1RS};
            row.representative = slot != 1;
            list.push_back(row);
        }
        return list;
    }();
    return rows;
}

// "AddBlockInPlace8x8_16s8u": the kernel, the model at the full-sample
// position, and the export as the parameter.
inline const std::vector<AddBlockInPlaceRow>& AddBlockInPlaceRows() {
    static const std::vector<AddBlockInPlaceRow> rows = {
        {RowName("AddBlockInPlace", 8, 8, "_16s8u"), AddBlockInPlace8x8_16s8u, RefAddBlock8x8, {8, 8},
         zvoiAdd8x8_16s8u_C1IRS, true},
    };
    return rows;
}

// "AddC8x8_16s8u": the constant addition, export and model.
inline const std::vector<AddConstantRow>& AddConstantRows() {
    static const std::vector<AddConstantRow> rows = {
        {RowName("AddC", 8, 8, "_16s8u"), zvoiAddC8x8_16s8u_C1IR, RefAddConstant8x8, {8, 8}, 0, true},
    };
    return rows;
}

}  // namespace zvopix::test
