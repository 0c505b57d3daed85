// The quarter-sample copies at every position, each through its export,
// against the scalar model; the core copies of the same sizes beside them.
#include "bench/mc/mc_bench.h"
#include "tests/support/ref_mpeg4_copy_qp.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

using QuarterExport = StatusCode (*)(const uint8_t*, int32_t, uint8_t*, int32_t, int32_t, int32_t);
// Ties a block size to its export, so one loop can register the three sizes at the 16 positions
// and both rounding values, 96 ref and simd pairs in total. The model takes width and height as
// arguments, while each export has its size built in and takes position and rounding last.
struct QuarterSize {
    const char* name;
    int w, h;
    QuarterExport copy;
};
constexpr QuarterSize kSizes[] = {
    {"16x16", 16, 16, zvoiCopy16x16QP_MPEG4_8u_C1R},
    {"16x8", 16, 8, zvoiCopy16x8QP_MPEG4_8u_C1R},
    {"8x8", 8, 8, zvoiCopy8x8QP_MPEG4_8u_C1R},
};

const bool kRegistered = [] {
    // Static, because the registered calls are given pointers into it.
    static BlockOperands ops;
    for (const QuarterSize& s : kSizes)
        for (int32_t position = 0; position < 16; ++position)
            for (int32_t rounding = 0; rounding < 2; ++rounding) {
                // The low two bits of the position are printed first: position 6 has 6 & 3 = 2 and
                // 6 >> 2 = 1, giving "_d21".
                const std::string name = std::string("CopyQP") + s.name + "_d" + std::to_string(position & 3) +
                                         std::to_string(position >> 2) + "_r" + std::to_string(rounding);
                RegisterCall(name, "ref", test::RefCopyQP, s.w, s.h, position, rounding, ops.a(), ops.kPitch,
                             ops.dst, ops.kPitch);
                RegisterCall(name, "simd", s.copy, ops.a(), ops.kPitch, ops.dst, ops.kPitch, position, rounding);
            }
    // Plain copies for comparison, registered without a ref row.
    RegisterCall("CoreCopy16x16", "simd", zvoiCopy16x16_8u_C1R, ops.a(), ops.kPitch, ops.dst, ops.kPitch);
    RegisterCall("CoreCopy8x8", "simd", zvoiCopy8x8_8u_C1R, ops.a(), ops.kPitch, ops.dst, ops.kPitch);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
