// H.263 quantisation and inverse quantisation, and the reciprocal table that
// the H.263 and MPEG-4 forward quantisers divide by.
#pragma once

#include <stdint.h>

namespace zvopix {

// floor(32768 / qp) + 1 for qp 1..31 (entry 0 unused): (a * R) >> 16 stands
// for a / (2 qp).
inline constexpr uint16_t QpReciprocal16[32] = {
    0,    32769, 16385, 10923, 8193, 6554, 5462, 4682, 4097, 3641, 3277, 2979, 2731, 2521, 2341, 2185,
    2049, 1928,  1821,  1725,  1639, 1561, 1490, 1425, 1366, 1311, 1261, 1214, 1171, 1130, 1093, 1058,
};

static_assert(QpReciprocal16[2] == 16385 && QpReciprocal16[5] == 6554 && QpReciprocal16[31] == 1058);

}  // namespace zvopix
