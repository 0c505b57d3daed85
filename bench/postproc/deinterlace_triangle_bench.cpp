// The triangle-filter deinterlacer on SD and HD pictures against its scalar
// model.
#include "bench/postproc/deinterlace_picture.h"
#include "tests/support/ref_deinterlace.h"
#include "zvopix/postproc.h"

namespace {

using zvopix::bench::DeinterlacePicture;

// Times the triangle filter over whole frames, on one picture allocated ahead of the loop. The
// model and the export get the same pointers, pitches and settings, so their times compare
// directly.
void Triangle(benchmark::State& state, int w, int h, bool useRef) {
    DeinterlacePicture p(w, h);
    for (auto _ : state) {
        if (useRef) zvopix::test::RefDeinterlaceTriangle(p.s(), w, p.d(), w, w, h, 128, 0);
        else zvoiDeinterlaceFilterTriangle_8u_C1R(p.s(), w, p.d(), w, {w, h}, 128, 0);
        benchmark::ClobberMemory();
    }
}

// The initialiser exists for its side effect, adding the rows before main starts.
const int kRegistered = [] {
    zvopix::bench::RegisterDeinterlace("DeinterlaceFilterTriangle_8u", Triangle);
    return 0;
}();

}  // namespace
