// The 16x16 intra predictors through their export against the scalar model,
// every neighbour present, with cycles per call through a function pointer.
#include <string>

#include "bench/h264/intra/intra_bench.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"

namespace zvopix::bench {
namespace {

void Ref16x16(uint8_t* p, int32_t pitch, int mode, uint32_t flags) { ref::PredictIntra16x16_8u(p, pitch, mode, flags); }

const int kRegistered = [] {
    static const char* const k16[4] = {"Vertical", "Horizontal", "DC", "Plane"};
    for (int32_t m = 0; m < 4; ++m)
        RegisterPredict(std::string("PredictIntra16x16") + k16[m] + "_H264_8u", &zvoiPredictIntra_16x16_H264_8u_C1IR,
                        &Ref16x16, m);
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
