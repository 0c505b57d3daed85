// The median-threshold deinterlacer on SD and HD pictures against its scalar
// model.
#include "bench/postproc/deinterlace_picture.h"
#include "tests/support/ref_deinterlace.h"
#include "zvopix/postproc.h"

namespace {

using zvopix::bench::DeinterlacePicture;

// Times the median deinterlacer on full frames, with model and export sharing one picture and the
// same settings. The picture is built before the loop, so allocation and random filling are not
// timed.
void Median(benchmark::State& state, int w, int h, bool useRef) {
    DeinterlacePicture p(w, h);
    for (auto _ : state) {
        if (useRef) zvopix::test::RefDeinterlaceMedian(p.s(), w, p.d(), w, w, h, 12, 0, 1);
        else zvoiDeinterlaceMedianThreshold_8u_C1R(p.s(), w, p.d(), w, {w, h}, 12, 0, 1);
        benchmark::ClobberMemory();
    }
}

// Registration happens during static initialisation; the helper supplies both sizes and the model
// and export rows.
const int kRegistered = [] {
    zvopix::bench::RegisterDeinterlace("DeinterlaceMedianThreshold_8u", Median);
    return 0;
}();

}  // namespace
