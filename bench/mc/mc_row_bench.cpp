// The one-reference row kernels, each through its export, against the scalar model.
#include "bench/mc/mc_bench.h"
#include "tests/support/ref_mc.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Registers ref and simd benchmarks of the row kernels that read one reference, for seven
// combinations of position and r per table row. The step of a row goes to the model alone; the
// export is not passed it.
struct RowFamily {
    const char* prefix;
    test::MCExport fn;
    int w, step, h;
};
constexpr RowFamily kFamilies[] = {
    {"MCRow16", zvoiMC16x16_8u_C1, 16, 1, 16},
    {"MCRowUV", zvoiMC16x8UV_8u_C1, 16, 2, 8},
    {"MCRow8", zvoiMC8x8_8u_C1, 8, 1, 8},
};

const bool kRegistered = [] {
    static BlockOperands ops;
    for (const RowFamily& f : kFamilies)
        for (int slot = 0; slot < 8; ++slot) {
            if (slot == 1) continue;  // the full-sample kernel of slot 0 again
            // The low bit is r and the rest the position: slot 5 gives i 2 and r 1, named
            // MCRow16H1_8u in the first family.
            const int i = slot >> 1, r = slot & 1;
            const std::string name = std::string(f.prefix) + PositionName(i) + (i ? std::to_string(r) : "") + "_8u";
            // The residual pitch 2 * f.w is the byte size of f.w int16_t values, 32 for a width of
            // 16.
            RegisterCall(name, "ref", test::RefMC, f.w, f.h, f.step, i, int32_t{r}, ops.a(), ops.kPitch,
                         static_cast<const int16_t*>(ops.residual), int32_t{2 * f.w}, ops.dst, ops.kPitch);
            RegisterCall(name, "simd", f.fn, ops.a(), ops.kPitch, static_cast<const int16_t*>(ops.residual),
                         int32_t{2 * f.w}, ops.dst, ops.kPitch, int32_t{4 * i}, int32_t{r});
        }
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
