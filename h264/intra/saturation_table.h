// The 8-bit saturation table of the H.264 reconstruction and prediction code:
// 256 zeros, 0..255, then 256 values of 255, so that ClipTable_8u[v] is
// clip(v, 0, 255) for every v in -256..511.
#pragma once

#include <stdint.h>

#include <array>

namespace zvopix {

namespace saturation_detail {
constexpr std::array<uint8_t, 768> BuildSaturationTable() {
    std::array<uint8_t, 768> t{};
    for (int i = 0; i < 768; ++i) t[i] = static_cast<uint8_t>(i < 256 ? 0 : (i < 512 ? i - 256 : 255));
    return t;
}
}  // namespace saturation_detail

inline constexpr std::array<uint8_t, 768> kSaturationTable_8u = saturation_detail::BuildSaturationTable();

// Indexed -256..511.
inline constexpr const uint8_t* ClipTable_8u = kSaturationTable_8u.data() + 256;

}  // namespace zvopix
