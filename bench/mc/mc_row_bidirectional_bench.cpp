// The two-reference row kernels, each through its export, against the scalar model.
#include "bench/mc/mc_bench.h"
#include "tests/support/ref_mc.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Registers ref and simd benchmarks of the row kernels that read two references, pairing each
// position of the first with each of the second. One slot number encodes both positions and r, and
// is unpacked into the differing argument orders of the model and the export.
struct RowBFamily {
    const char* prefix;
    test::MCBExport fn;
    int w, step, h;
};
constexpr RowBFamily kFamilies[] = {
    {"MCRowB16", zvoiMC16x16B_8u_C1, 16, 1, 16},
    {"MCRowBUV", zvoiMC16x8BUV_8u_C1, 16, 2, 8},
    {"MCRowB8", zvoiMC8x8B_8u_C1, 8, 1, 8},
};

const bool kRegistered = [] {
    static BlockOperands ops;
    for (const RowBFamily& f : kFamilies)
        for (int slot = 0; slot < 32; ++slot) {
            if (slot == 1) continue;  // the full-full kernel of slot 0 again
            // Slot 13 is binary 01101, so r is 1, iF is 2 and iB is 1, giving MCRowB16HV1_8u.
            const int iF = (slot >> 1) & 3, iB = slot >> 3, r = slot & 1;
            // Slot 0 alone carries no r suffix, since its r = 1 twin is skipped.
            const std::string name = std::string(f.prefix) + PositionName(iF) + PositionName(iB) +
                                     (slot > 1 ? std::to_string(r) : "") + "_8u";
            RegisterCall(name, "ref", test::RefMCB, f.w, f.h, f.step, iF, iB, int32_t{r}, ops.a(), ops.kPitch, ops.b(),
                         ops.kPitch, static_cast<const int16_t*>(ops.residual), int32_t{2 * f.w}, ops.dst, ops.kPitch);
            RegisterCall(name, "simd", f.fn, ops.a(), ops.kPitch, int32_t{4 * iF}, ops.b(), ops.kPitch, int32_t{4 * iB},
                         static_cast<const int16_t*>(ops.residual), int32_t{2 * f.w}, ops.dst, ops.kPitch, int32_t{r});
        }
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
