// VC-1 bicubic interpolation through its export against the scalar model, at
// the positions codecs meet most. The reference block sits inside a 64 x 64
// plane.
#include "bench/vc1/vc1_bench.h"
#include "tests/support/ref_vc1_interpolate.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

const int kRegistered = [] {
    RegisterInterpolation("InterpBicubic", {{16, 16}, {16, 8}, {8, 8}},
                          {{"", 0, 0}, {"H2", 2, 0}, {"V2", 0, 2}, {"H1", 1, 0}, {"V3", 0, 3}, {"HV11", 1, 1},
                           {"HV22", 2, 2}, {"HV31", 3, 1}},
                          0, test::RefBicubic_VC1, zvoiInterpolateQPBicubic_VC1_8u_C1R);
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
