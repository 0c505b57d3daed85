// The rows of the SAD and SSD family (core/sad.h): every slot of every table,
// with its export and the model it must match.
#pragma once

#include <stdint.h>

#include <array>
#include <string>
#include <vector>

#include "core/sad.h"
#include "tests/support/family_rows.h"
#include "tests/support/half_sample_rows.h"
#include "tests/support/ref_sad.h"
#include "zvopix/core.h"

namespace zvopix::test {

// (cur, curPitch, ref, refPitch, result, halfCode): the exports.
template <class T>
using MetricExport = StatusCode (*)(const T*, int32_t, const T*, int32_t, int32_t*, int32_t);
// (cur, curPitch, ref, refPitch, width, height, position): the models.
template <class T>
using MetricModel = int32_t (*)(const T*, int32_t, const T*, int32_t, int, int, HalfSample);

// What a row measures: the position, the code its export takes for it, and the export.
template <class T>
struct MetricSlot {
    HalfSample position = HalfSample::Full;
    int32_t halfCode = 0;
    MetricExport<T> exported = nullptr;
};

template <class T>
using MetricRow = FamilyRow<HalfSampleMetricKernel<T>, MetricModel<T>, MetricSlot<T>>;

// The rows of one table, "<stem><w>x<h><position><type>"; `representative`
// has bit s set for slot s.
template <class T>
void AddMetricRows(std::vector<MetricRow<T>>& rows, const char* stem, int w, int h, const char* type,
                   const std::array<HalfSampleMetricKernel<T>, 4>& table, MetricExport<T> exported,
                   MetricModel<T> model, unsigned representative) {
    for (int slot = 0; slot < 4; ++slot) {
        const HalfSample p = kHalfCodeOrder[slot];
        rows.push_back({RowName(stem, w, h, std::string(HalfCodeSuffix(slot)) + type), table[slot], model,
                        HalfSampleShape(w, h, p), {p, 4 * slot, exported}, ((representative >> slot) & 1) != 0});
    }
}

inline constexpr unsigned kEverySlot = 15, kFullAndBoth = 9;

inline const std::vector<MetricRow<uint8_t>>& SadRows8u() {
    static const std::vector<MetricRow<uint8_t>> rows = [] {
        std::vector<MetricRow<uint8_t>> r;
        AddMetricRows(r, "SADBlock", 16, 16, "_8u", SAD16x16Kernels_8u, zvoiSAD16x16_8u32s, RefHalfSampleSad_8u,
                      kEverySlot);
        AddMetricRows(r, "SADBlock", 16, 8, "_8u", SAD16x8Kernels_8u, zvoiSAD16x8_8u32s_C1R, RefHalfSampleSad_8u,
                      kFullAndBoth);
        AddMetricRows(r, "SADBlock", 8, 8, "_8u", SAD8x8Kernels_8u, zvoiSAD8x8_8u32s_C1R, RefHalfSampleSad_8u,
                      kEverySlot);
        // Always the full-sample position, whatever the code.
        r.push_back({RowName("SADBlock", 4, 4, "_8u"), SADBlock4x4_8u, RefHalfSampleSad_8u, {4, 4},
                     {HalfSample::Full, 0, zvoiSAD4x4_8u32s}, true});
        AddMetricRows(r, "SSDBlock", 8, 8, "_8u", SSD8x8Kernels_8u, zvoiSSD8x8_8u32s_C1R, RefHalfSampleSsd_8u,
                      kFullAndBoth);
        AddMetricRows(r, "SSDBlock", 4, 4, "_8u", SSD4x4Kernels_8u, zvoiSSD4x4_8u32s_C1R, RefHalfSampleSsd_8u,
                      kFullAndBoth);
        return r;
    }();
    return rows;
}

inline const std::vector<MetricRow<uint16_t>>& SadRows16u() {
    static const std::vector<MetricRow<uint16_t>> rows = [] {
        std::vector<MetricRow<uint16_t>> r;
        AddMetricRows(r, "SADBlock", 16, 16, "_16u", SAD16x16Kernels_16u, zvoiSAD16x16_16u32s_C1R,
                      RefHalfSampleSad_16u, kFullAndBoth);
        AddMetricRows(r, "SADBlock", 8, 8, "_16u", SAD8x8Kernels_16u, zvoiSAD8x8_16u32s_C1R, RefHalfSampleSad_16u,
                      kFullAndBoth);
        AddMetricRows(r, "SADBlock", 4, 4, "_16u", SAD4x4Kernels_16u, zvoiSAD4x4_16u32s_C1R, RefHalfSampleSad_16u,
                      kFullAndBoth);
        return r;
    }();
    return rows;
}

}  // namespace zvopix::test
