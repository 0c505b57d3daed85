// The interpolate-and-average kernels, each through its export, against the scalar model.
#include "bench/mc/mc_bench.h"
#include "tests/support/ref_mc.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

struct AverageFamily {
    const char* size;
    test::InterpAverageExport fn;
    int w, h;
};
constexpr AverageFamily kFamilies[] = {
    {"16x16", zvoiInterpolateAverage16x16_8u_C1IR, 16, 16},
    {"16x8", zvoiInterpolateAverage16x8_8u_C1IR, 16, 8},
    {"8x8", zvoiInterpolateAverage8x8_8u_C1IR, 8, 8},
    {"8x4", zvoiInterpolateAverage8x4_8u_C1IR, 8, 4},
};
constexpr const char* kSlotNames[8] = {"Full", "", "H0", "H1", "V0", "V1", "HV0", "HV1"};

const bool kRegistered = [] {
    static BlockOperands ops;
    for (const AverageFamily& f : kFamilies)
        for (int slot = 0; slot < 8; ++slot) {
            if (slot == 1) continue;  // the full-sample kernel of slot 0 again
            const int32_t axes = slot >> 1, r = slot & 1;
            // The 16x16 and 8x8 full-sample slots are the core block averages.
            const std::string name = (slot == 0 && f.w == f.h)
                                         ? std::string("InterpAverage") + f.size + "Full (AverageBlock" + f.size + ")"
                                         : std::string("InterpAverage") + f.size + kSlotNames[slot] + "_8u";
            RegisterCall(name, "ref", test::RefInterpolateAverage, f.w, f.h, axes, r, ops.a(), ops.kPitch, ops.dst,
                         ops.kPitch);
            RegisterCall(name, "simd", f.fn, ops.a(), ops.kPitch, ops.dst, ops.kPitch, axes, r);
        }
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
