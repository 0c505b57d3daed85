// The global motion vector and the sprite brightness change through their
// exports against the scalar models.
#include <string.h>

#include "bench/mc/mc_bench.h"
#include "mpeg4/warp_record_mpeg4.h"
#include "tests/support/ref_warp_mpeg4.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Times the global motion vector and sprite brightness exports against their models on operands
// built once. The constructor has the library fill the record, then copies its fields into the
// mapping, so the model and the export compute from identical parameters. The init call must
// therefore precede the copy.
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

const bool kRegistered = [] {
    // Static storage keeps the record, plane and result addresses valid when the registered calls
    // run, after this initialiser has finished.
    static WarpOperands w;
    static MotionVector16 mv;
    static int16_t vx, vy;
    RegisterCall("CalcGlobalMV_MPEG4", "ref", test::RefGlobalMV, w.mapping, int32_t{96}, int32_t{64}, &vx, &vy);
    RegisterCall("CalcGlobalMV_MPEG4", "simd", zvoiCalcGlobalMV_MPEG4, int32_t{96}, int32_t{64}, &mv,
                 static_cast<const void*>(w.record));
    // There is no separate destination: both rows rewrite the same plane, each call continuing
    // from the last one's output.
    RegisterCall("ChangeSpriteBrightness_MPEG4_CIF", "ref", test::RefSpriteBrightness, w.plane.data(), int32_t{352},
                 int32_t{352}, int32_t{288}, int32_t{-3});
    RegisterCall("ChangeSpriteBrightness_MPEG4_CIF", "simd", zvoiChangeSpriteBrightness_MPEG4_8u_C1IR,
                 w.plane.data(), int32_t{352}, int32_t{352}, int32_t{288}, int32_t{-3});
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
