// VC-1 bilinear interpolation through its export against the scalar model, at
// the positions codecs meet most, and the 4x4 half-sample copies. The
// reference block sits inside a 64 x 64 plane.
#include <string>

#include "bench/vc1/vc1_bench.h"
#include "tests/support/ref_vc1_interpolate.h"
#include "vc1/interpolate_bilinear.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

const int kRegistered = [] {
    RegisterInterpolation("InterpolateBilinear", {{16, 16}, {8, 8}, {8, 4}, {4, 4}},
                          {{"H1", 1, 0}, {"V1", 0, 1}, {"HV11", 1, 1}, {"HV12", 1, 2}, {"HV33", 3, 3}, {"H2", 2, 0}},
                          1, test::RefBilinear_VC1, zvoiInterpolateQPBilinear_VC1_8u_C1R);
    const char* const copies[8] = {"CopyBlock4x4_8u", nullptr, "CopyBlock4x4V0_8u", "CopyBlock4x4V1_8u",
                                   "CopyBlock4x4H0_8u", "CopyBlock4x4H1_8u", "CopyBlock4x4HV0_8u", "CopyBlock4x4HV1_8u"};
    for (int slot = 0; slot < 8; ++slot)
        if (copies[slot])
            RegisterCall(std::string(copies[slot]) + "/kernel", BilinearHalfKernels4x4_VC1[slot], InterpolationReference(),
                         kVc1Pitch, InterpolationDestination(), kVc1Pitch);
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
