// The H.263 reference picture resampling of a CIF picture under a warp through
// the export against the scalar model.
#include "bench/mc/mc_bench.h"
#include "tests/support/ref_h263_resample.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Registers the scalar model and the export under one name, with the same random 4:2:0 picture,
// warp, flags and colour values for both. Source and destination are both 352x288, so the cost
// comes from the warp and not from a change of size. The operands are static because the calls are
// given pointers to them.
const bool kRegistered = [] {
    // One buffer holds three planes: 352 * 288 = 101376 luma bytes, then two chroma planes of
    // 25344 bytes at offsets 101376 and 126720, which end exactly at 152064.
    static std::vector<uint8_t> src = RandomBytes(352 * 288 * 3 / 2, 8), dst = RandomBytes(352 * 288 * 3 / 2, 9);
    static const int16_t warp[8] = {3, -2, 5, 1, -4, 2, 1, -1};
    static const int32_t colour[3] = {16, 128, 128};
    static const test::RefPicture picture = {
        {src.data(), src.data() + 352 * 288, src.data() + 352 * 288 * 5 / 4}, {352, 176, 176}};
    static uint8_t* const outs[3] = {dst.data(), dst.data() + 352 * 288, dst.data() + 352 * 288 * 5 / 4};
    static const int32_t pitches[3] = {352, 176, 176};
    RegisterCall("Resample_H263_CIF", "ref", test::RefResample_H263, picture, int32_t{352}, int32_t{288},
                 static_cast<uint8_t* const*>(outs), static_cast<const int32_t*>(pitches), int32_t{352},
                 int32_t{288}, static_cast<const int16_t*>(warp), int32_t{1}, int32_t{1},
                 static_cast<const int32_t*>(colour));
    // The export takes plane pointers and pitches singly, plus a 0 after the two flags that the
    // model call does not have.
    RegisterCall("Resample_H263_CIF", "simd", zvoiResample_H263_8u_P3R, picture.plane[0], int32_t{352}, int32_t{352},
                 int32_t{288}, picture.plane[1], int32_t{176}, picture.plane[2], int32_t{176}, outs[0], int32_t{352},
                 int32_t{352}, int32_t{288}, outs[1], int32_t{176}, outs[2], int32_t{176},
                 static_cast<const int16_t*>(warp), int32_t{1}, int32_t{1}, int32_t{0},
                 static_cast<const int32_t*>(colour));
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
