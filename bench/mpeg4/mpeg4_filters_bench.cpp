// The H.261, H.263 and MPEG-4 picture filters through their exports against
// the scalar models. Edge filters run in place on a frame-like plane whose
// lines hold steps that both filter modes act on.
#include "bench/mc/mc_bench.h"
#include "tests/support/ref_mpeg4_filters.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Supplies the plane that the edge filters modify in place; the adapters below give the scalar
// models the argument lists of the exports, and kRegistered pairs the two under one name. Even
// columns hold 100..102 above row 16 and 106..108 from there on, while odd columns stay random.
// Since nothing resets the plane between calls, a filter starts from the samples earlier calls
// left. Filters with a separate output use BlockOperands instead.
struct FilterPlane {
    static constexpr int32_t kPitch = 64;
    std::vector<uint8_t> plane = RandomBytes(kPitch * 40, 7);
    FilterPlane() {
        // Rows 16..31 step up by 6 over rows 0..15 with noise of +-1 in the
        // even columns; the odd columns keep random samples.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < kPitch; x += 2)
                plane[static_cast<size_t>(y * kPitch + x)] =
                    static_cast<uint8_t>(100 + (y >= 16 ? 6 : 0) + (plane[static_cast<size_t>(y * kPitch + x)] % 3));
    }
    // Row 16, column 16, byte 1040. A horizontal edge here lies on the step between rows 15 and
    // 16, and both directions have 16 samples before the edge.
    uint8_t* edge() { return plane.data() + 16 * kPitch + 16; }
};

// The two step arguments choose the direction: pitch then 1 for a horizontal edge, 1 then pitch
// for a vertical one. The other adapters follow the same order.
void RefH263Hor8(uint8_t* p, int32_t pitch, int32_t strength) { test::RefDeblockH263(p, pitch, 1, 8, strength); }
void RefH263Ver8(uint8_t* p, int32_t pitch, int32_t strength) { test::RefDeblockH263(p, 1, pitch, 8, strength); }
// The 16x16 exports take no strength, so the adapter fills the model's strength argument with -1.
void RefH263Hor16(uint8_t* p, int32_t pitch) { test::RefDeblockH263(p, pitch, 1, 16, -1); }
void RefH263Ver16(uint8_t* p, int32_t pitch) { test::RefDeblockH263(p, 1, pitch, 16, -1); }
void RefBoundaryHor(uint8_t* p, int32_t pitch) { test::RefBlockBoundaryH263(p, pitch, 1, 16); }
void RefBoundaryVer(uint8_t* p, int32_t pitch) { test::RefBlockBoundaryH263(p, 1, pitch, 16); }
// Keeps qp and both thresholds in the order of the export, so the two rows can be given identical
// values.
void RefMPEG4Hor(uint8_t* p, int32_t pitch, int32_t qp, int32_t t1, int32_t t2) {
    test::RefDeblockMPEG4(p, pitch, 1, qp, t1, t2);
}
void RefMPEG4Ver(uint8_t* p, int32_t pitch, int32_t qp, int32_t t1, int32_t t2) {
    test::RefDeblockMPEG4(p, 1, pitch, qp, t1, t2);
}

const bool kRegistered = [] {
    // Both operand sets are static because the registered calls keep using pointers into them
    // after this lambda has returned.
    static FilterPlane f;
    static BlockOperands ops;
    const int32_t p = f.kPitch;
    RegisterCall("FilterH261", "ref", test::RefFilterH261, ops.a(), ops.kPitch, ops.dst, ops.kPitch);
    RegisterCall("FilterH261", "simd", zvoiFilter8x8_H261_8u_C1R, ops.a(), ops.kPitch, ops.dst, ops.kPitch);
    RegisterCall("BlockBoundaryHor_H263", "ref", RefBoundaryHor, f.edge(), p);
    RegisterCall("BlockBoundaryHor_H263", "simd", zvoiFilterBlockBoundaryHorEdge_H263_8u_C1IR, f.edge(), p);
    RegisterCall("BlockBoundaryVer_H263", "ref", RefBoundaryVer, f.edge(), p);
    RegisterCall("BlockBoundaryVer_H263", "simd", zvoiFilterBlockBoundaryVerEdge_H263_8u_C1IR, f.edge(), p);
    // The model takes the filter strength and the export the quantiser: H.263 assigns strength 4
    // to quantiser 8, so the 4 here and the 8 below describe the same filter. Changing one means
    // changing the other.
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
    RegisterCall("Deblocking8x8Hor_MPEG4", "ref", RefMPEG4Hor, f.edge(), p, int32_t{10}, int32_t{2}, int32_t{6});
    RegisterCall("Deblocking8x8Hor_MPEG4", "simd", zvoiFilterDeblocking8x8HorEdge_MPEG4_8u_C1IR, f.edge(), p,
                 int32_t{10}, int32_t{2}, int32_t{6});
    RegisterCall("Deblocking8x8Ver_MPEG4", "ref", RefMPEG4Ver, f.edge(), p, int32_t{10}, int32_t{2}, int32_t{6});
    RegisterCall("Deblocking8x8Ver_MPEG4", "simd", zvoiFilterDeblocking8x8VerEdge_MPEG4_8u_C1IR, f.edge(), p,
                 int32_t{10}, int32_t{2}, int32_t{6});
    // Output of the threshold rows only; the smoothing rows below use the constants 8 and 103.
    static int32_t thresholds[6];
    RegisterCall("DeringingThreshold_MPEG4", "ref", test::RefDeringThresholds, ops.a(), ops.kPitch, ops.b(),
                 ops.kPitch, ops.b() + 8, ops.kPitch, thresholds);
    RegisterCall("DeringingThreshold_MPEG4", "simd", zvoiFilterDeringingThreshold_MPEG4_8u_P3R, ops.a(), ops.kPitch,
                 static_cast<const uint8_t*>(ops.b()), ops.kPitch, static_cast<const uint8_t*>(ops.b() + 8),
                 ops.kPitch, static_cast<int32_t*>(thresholds));
    // Byte 4 * 64 + 4 = 260. The 8x8 block covers rows 4 to 11, clear of the step at row 16, with
    // four samples of margin above and to the left.
    const uint8_t* smooth = f.plane.data() + 4 * p + 4;
    RegisterCall("DeringingSmooth8x8_MPEG4", "ref", test::RefDeringSmooth, smooth, p, ops.dst, ops.kPitch,
                 int32_t{8}, int32_t{103});
    RegisterCall("DeringingSmooth8x8_MPEG4", "simd", zvoiFilterDeringingSmooth8x8_MPEG4_8u_C1R, smooth, p, ops.dst,
                 ops.kPitch, int32_t{8}, int32_t{103});
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
