// The luma and chroma warps, the global motion vector and the sprite
// brightness change through their exports against the scalar models.
#include <string.h>

#include "bench/mc/mc_bench.h"
#include "mpeg4/mpeg4_warp_record.h"
#include "tests/support/ref_mpeg4_warp.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Prepares warp records through the library's own init call, then times the exports that read them
// against models given the same parameters. This struct serves the motion vector and brightness
// rows: it unpacks the record into the mapping the vector model takes, so the init call has to
// come first. WarpCall plays the same part for the block warps, whose model reads the record
// directly. The registered calls hold pointers into both kinds of object, so the instances are
// static.
struct WarpOperands {
    alignas(16) uint8_t record[384];
    test::AffineMapping mapping{};
    std::vector<uint8_t> plane = RandomBytes(352 * 288, 9);
    WarpOperands() {
        const int32_t du[4] = {5, -3, 7, 0}, dv[4] = {-2, 4, 1, 0};
        const PlaneRect rect = {0, 0, 352, 288};
        zvoiWarpInit_MPEG4(record, du, dv, 3, 0, 3, 1, 1, 3, &rect, &rect);
        const SpriteWarpRecord& r = *WarpRecordAt(record);
        mapping = {r.x0, r.y0, r.dFdx, r.dFdy, r.dGdx, r.dGdy, r.shift, r.accuracy, r.quarterSample, r.mvMin, r.mvMax};
    }
};

// A CIF reference and a record of 1 (at quarter accuracy), 2 or 3 points for the 16x16 luma and 8x8 chroma warps.
struct WarpCall {
    alignas(16) uint8_t record[384];
    std::vector<uint8_t> luma = RandomBytes(352 * 288, 11), cb = RandomBytes(176 * 144, 12),
                         cr = RandomBytes(176 * 144, 13);
    alignas(16) uint8_t dst[16 * 16], dstCb[8 * 8], dstCr[8 * 8];
    // The chroma block is the luma block halved in position and size, matching planes of 176x144
    // beside 352x288.
    PlaneRect rect = {96, 64, 16, 16}, chromaRect = {48, 32, 8, 8};
    explicit WarpCall(int32_t points) {
        const int32_t du[4] = {5, -3, 7, 0}, dv[4] = {-2, 4, 1, 0};
        const PlaneRect frame = {0, 0, 352, 288};
        // One point uses accuracy 1, and two or three points use 3. The bounds given are those of
        // the whole frame, so moving the block afterwards does not invalidate the record. At x =
        // 334 the 16-wide block ends at column 350, two short of the frame's right edge.
        zvoiWarpInit_MPEG4(record, du, dv, points, 0, points == 1 ? 1 : 3, 1, 0, 3, &frame, &frame);
        // A 1-point luma block at the right edge takes the general path.
        if (points == 1) rect.x = 334;
    }
    // A typed view into the record buffer, not a copy; it is meaningful only after the
    // constructor's init call.
    const SpriteWarpRecord& r() const { return *WarpRecordAt(record); }
};

// Registers the model and export rows of both warps on one set of operands. The rectangles and the
// record are copied into the model's rows at registration, while the export's rows keep pointers
// to them, so w must be fully set up here and must outlive the benchmark run.
void RegisterWarp(const char* luma, const char* chroma, WarpCall& w) {
    RegisterCall(luma, "ref", test::RefWarpLuma, static_cast<const uint8_t*>(w.luma.data()), int32_t{352}, w.dst,
                 int32_t{16}, w.rect, w.r());
    RegisterCall(luma, "simd", zvoiWarpLuma_MPEG4_8u_C1R, static_cast<const uint8_t*>(w.luma.data()), int32_t{352},
                 w.dst, int32_t{16}, static_cast<const PlaneRect*>(&w.rect), static_cast<const void*>(w.record));
    RegisterCall(chroma, "ref", test::RefWarpChroma, static_cast<const uint8_t*>(w.cb.data()), int32_t{176},
                 static_cast<const uint8_t*>(w.cr.data()), int32_t{176}, w.dstCb, int32_t{8}, w.dstCr, int32_t{8},
                 w.chromaRect, w.r());
    RegisterCall(chroma, "simd", zvoiWarpChroma_MPEG4_8u_P2R, static_cast<const uint8_t*>(w.cb.data()), int32_t{176},
                 static_cast<const uint8_t*>(w.cr.data()), int32_t{176}, w.dstCb, int32_t{8}, w.dstCr, int32_t{8},
                 static_cast<const PlaneRect*>(&w.chromaRect), static_cast<const void*>(w.record));
}

const bool kRegistered = [] {
    // One object per point count, since each record is built for a fixed number of points.
    static WarpCall one(1), two(2), three(3);
    RegisterWarp("WarpLuma16x16_MPEG4_1pt", "WarpChroma8x8_MPEG4_1pt", one);
    RegisterWarp("WarpLuma16x16_MPEG4_2pt", "WarpChroma8x8_MPEG4_2pt", two);
    RegisterWarp("WarpLuma16x16_MPEG4_3pt", "WarpChroma8x8_MPEG4_3pt", three);
    static WarpOperands w;
    static MotionVector16 mv;
    // The model writes the two vector components separately where the export fills a
    // MotionVector16, so each has its own static destination.
    static int16_t vx, vy;
    RegisterCall("CalcGlobalMV_MPEG4", "ref", test::RefGlobalMV, w.mapping, int32_t{96}, int32_t{64}, &vx, &vy);
    RegisterCall("CalcGlobalMV_MPEG4", "simd", zvoiCalcGlobalMV_MPEG4, int32_t{96}, int32_t{64}, &mv,
                 static_cast<const void*>(w.record));
    // Both brightness rows change the same plane in place, so a call starts from the samples the
    // previous one left.
    RegisterCall("ChangeSpriteBrightness_MPEG4_CIF", "ref", test::RefSpriteBrightness, w.plane.data(), int32_t{352},
                 int32_t{352}, int32_t{288}, int32_t{-3});
    RegisterCall("ChangeSpriteBrightness_MPEG4_CIF", "simd", zvoiChangeSpriteBrightness_MPEG4_8u_C1IR,
                 w.plane.data(), int32_t{352}, int32_t{352}, int32_t{288}, int32_t{-3});
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
