// The H.263 block-boundary and deblocking filters through their exports against
// the scalar models, in place on the shared filter plane.
#include "bench/mpeg4/mpeg4_filter_operands.h"
#include "tests/support/ref_mpeg4_filters.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Adapts two general models to the signatures of the H.263 filter exports, then registers each
// model with its export on the same edge. The Hor wrappers pass the pitch first and 1 second, and
// the Ver wrappers swap the two, so one model serves both directions. The number after them is the
// edge length, 8 or 16 samples.
void RefH263Hor8(uint8_t* p, int32_t pitch, int32_t strength) { test::RefDeblockH263(p, pitch, 1, 8, strength); }
void RefH263Ver8(uint8_t* p, int32_t pitch, int32_t strength) { test::RefDeblockH263(p, 1, pitch, 8, strength); }
// The 16-sample form has no strength parameter, so the model is given -1 in its place.
void RefH263Hor16(uint8_t* p, int32_t pitch) { test::RefDeblockH263(p, pitch, 1, 16, -1); }
void RefH263Ver16(uint8_t* p, int32_t pitch) { test::RefDeblockH263(p, 1, pitch, 16, -1); }
void RefBoundaryHor(uint8_t* p, int32_t pitch) { test::RefBlockBoundaryH263(p, pitch, 1, 16); }
void RefBoundaryVer(uint8_t* p, int32_t pitch) { test::RefBlockBoundaryH263(p, 1, pitch, 16); }

const bool kRegistered = [] {
    // Bound by reference, so the registered pointers lead into the shared plane and not into a
    // copy that would end with this lambda.
    FilterPlane& f = Filters();
    const int32_t p = f.kPitch;
    RegisterCall("BlockBoundaryHor_H263", "ref", RefBoundaryHor, f.edge(), p);
    RegisterCall("BlockBoundaryHor_H263", "simd", zvoiFilterBlockBoundaryHorEdge_H263_8u_C1IR, f.edge(), p);
    RegisterCall("BlockBoundaryVer_H263", "ref", RefBoundaryVer, f.edge(), p);
    RegisterCall("BlockBoundaryVer_H263", "simd", zvoiFilterBlockBoundaryVerEdge_H263_8u_C1IR, f.edge(), p);
    // The model takes the filter strength, the export the quantiser. H.263 assigns strength 4 to
    // quantiser 8, so the two numbers must be changed together.
    RegisterCall("Deblocking8x8Hor_H263_qp8", "ref", RefH263Hor8, f.edge(), p, int32_t{4});
    RegisterCall("Deblocking8x8Hor_H263_qp8", "simd", zvoiFilterDeblocking8x8HorEdge_H263_8u_C1IR, f.edge(), p,
                 int32_t{8});
    RegisterCall("Deblocking8x8Ver_H263_qp8", "ref", RefH263Ver8, f.edge(), p, int32_t{4});
    RegisterCall("Deblocking8x8Ver_H263_qp8", "simd", zvoiFilterDeblocking8x8VerEdge_H263_8u_C1IR, f.edge(), p,
                 int32_t{8});
    RegisterCall("Deblocking16x16Hor_H263", "ref", RefH263Hor16, f.edge(), p);
    RegisterCall("Deblocking16x16Hor_H263", "simd", zvoiFilterDeblocking16x16HorEdge_H263_8u_C1IR, f.edge(), p);
    RegisterCall("Deblocking16x16Ver_H263", "ref", RefH263Ver16, f.edge(), p);
    RegisterCall("Deblocking16x16Ver_H263", "simd", zvoiFilterDeblocking16x16VerEdge_H263_8u_C1IR, f.edge(), p);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
