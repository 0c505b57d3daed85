// The edge-detecting deinterlacer on SD and HD pictures against its scalar
// model.
#include "bench/postproc/deinterlace_picture.h"
#include "tests/support/ref_deinterlace.h"
#include "zvopix/postproc.h"

namespace {

using zvopix::bench::DeinterlacePicture;

void Edge(benchmark::State& state, int w, int h, bool useRef) {
    DeinterlacePicture p(w, h);
    for (auto _ : state) {
        // The missing field of a frame: h/2 rows from the present field's h/2 rows.
        if (useRef) zvopix::test::RefDeinterlaceEdgeDetect(p.s(), 2 * w, p.d(), 2 * w, w, h / 2, 0, 1);
        else zvoiDeinterlaceEdgeDetect_8u_C1R(p.s(), 2 * w, p.d(), 2 * w, {w, h / 2}, 0, 1);
        benchmark::ClobberMemory();
    }
}

const int kRegistered = [] {
    zvopix::bench::RegisterDeinterlace("DeinterlaceEdgeDetect_8u", Edge);
    return 0;
}();

}  // namespace
