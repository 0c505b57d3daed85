// The chroma intra predictors through their export against the scalar model,
// every neighbour present, with cycles per call through a function pointer.
#include <string>

#include "bench/h264/intra/intra_bench.h"
#include "tests/support/ref_h264_intra.h"
#include "zvopix/h264_intra.h"

namespace zvopix::bench {
namespace {

void RefChroma(uint8_t* p, int32_t pitch, int mode, uint32_t flags) { ref::PredictChroma_8u(p, pitch, mode, flags, 8); }

const int kRegistered = [] {
    static const char* const kChroma[4] = {"DC", "Horizontal", "Vertical", "Plane"};
    for (int32_t m = 0; m < 4; ++m)
        RegisterPredict(std::string("PredictIntraChroma8x8") + kChroma[m] + "_H264_8u",
                        &zvoiPredictIntraChroma8x8_H264_8u_C1IR, &RefChroma, m);
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
