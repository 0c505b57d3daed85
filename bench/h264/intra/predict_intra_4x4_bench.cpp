// The 4x4 intra predictors through their export against the scalar model,
// every neighbour present, with cycles per call through a function pointer.
#include <string>

#include "bench/h264/intra/intra_bench.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"

namespace zvopix::bench {
namespace {

bool Ref4x4(uint8_t* p, int32_t pitch, int mode, uint32_t flags) { return ref::PredictIntra4x4_8u(p, pitch, mode, flags); }

const int kRegistered = [] {
    static const char* const k4x4[9] = {"Vertical", "Horizontal", "DC", "DiagDownLeft", "DiagDownRight",
                                        "VerticalRight", "HorizontalDown", "VerticalLeft", "HorizontalUp"};
    for (uint32_t m = 0; m < 9; ++m)
        RegisterPredict(std::string("PredictIntra4x4") + k4x4[m] + "_H264_8u", &zvoiPredictIntra_4x4_H264_8u_C1IR,
                        &Ref4x4, m);
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
