// The MPEG-4 deblocking filters through their exports against the scalar
// models, in place on the shared filter plane.
#include "bench/mpeg4/mpeg4_filter_operands.h"
#include "tests/support/ref_mpeg4_filters.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Adapts the one scalar model to the argument list of the exports and registers both for each edge
// direction. The direction lies only in the order of the two steps: pitch then 1 here, 1 then
// pitch for the vertical edge.
void RefMPEG4Hor(uint8_t* p, int32_t pitch, int32_t qp, int32_t t1, int32_t t2) {
    test::RefDeblockMPEG4(p, pitch, 1, qp, t1, t2);
}
void RefMPEG4Ver(uint8_t* p, int32_t pitch, int32_t qp, int32_t t1, int32_t t2) {
    test::RefDeblockMPEG4(p, 1, pitch, qp, t1, t2);
}

const bool kRegistered = [] {
    // Filters() builds the plane on first use, so it is ready whichever file's initialiser runs
    // first. Filtering is in place, so a call starts from the samples earlier calls left.
    FilterPlane& f = Filters();
    const int32_t p = f.kPitch;
    RegisterCall("Deblocking8x8Hor_MPEG4", "ref", RefMPEG4Hor, f.edge(), p, int32_t{10}, int32_t{2}, int32_t{6});
    RegisterCall("Deblocking8x8Hor_MPEG4", "simd", zvoiFilterDeblocking8x8HorEdge_MPEG4_8u_C1IR, f.edge(), p,
                 int32_t{10}, int32_t{2}, int32_t{6});
    RegisterCall("Deblocking8x8Ver_MPEG4", "ref", RefMPEG4Ver, f.edge(), p, int32_t{10}, int32_t{2}, int32_t{6});
    RegisterCall("Deblocking8x8Ver_MPEG4", "simd", zvoiFilterDeblocking8x8VerEdge_MPEG4_8u_C1IR, f.edge(), p,
                 int32_t{10}, int32_t{2}, int32_t{6});
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
