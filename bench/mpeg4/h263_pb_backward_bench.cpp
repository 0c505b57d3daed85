// The H.263 PB-frame backward prediction on a 16x16 region through its export
// against the scalar model.
#include "bench/mc/mc_bench.h"
#include "tests/support/ref_h263_pb_backward.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

const bool kRegistered = [] {
    static std::vector<uint8_t> src = RandomBytes(64 * 17, 3), dst = RandomBytes(64 * 16, 4);
    for (int32_t position = 0; position < 4; ++position) {
        const std::string name = std::string("AddBackPredPB_H263_16x16_") + PositionName(position);
        RegisterCall(name, "ref", test::RefAddBackPredPB, static_cast<const uint8_t*>(src.data()), int32_t{64},
                     int32_t{16}, int32_t{16}, dst.data(), int32_t{64}, position);
        RegisterCall(name, "simd", zvoiAddBackPredPB_H263_8u_C1R, static_cast<const uint8_t*>(src.data()),
                     int32_t{64}, int32_t{16}, int32_t{16}, dst.data(), int32_t{64}, position);
    }
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
