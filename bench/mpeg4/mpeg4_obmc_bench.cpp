// Overlapped block motion compensation through its exports against the scalar
// model: four neighbours with vectors of their own, at half-sample positions.
#include "bench/mc/mc_bench.h"
#include "tests/support/ref_mpeg4_obmc.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Registers timed pairs of the overlapped compensation exports and their scalar model while static
// objects are initialised, before main runs. One model function serves all three pairs, told apart
// by its block size and flag arguments. It takes the five vectors as one array, while the exports
// take a pointer to each element of that same array.
const MotionVector16 kVectors[5] = {{3, 1}, {-1, 2}, {2, 3}, {5, -3}, {-3, -1}};

const bool kRegistered = [] {
    // Static because the registered calls keep pointers into these operands and use them after
    // this initialiser has returned.
    static BlockOperands ops;
    // Starting 12 rows and 12 columns in leaves samples above and to the left for vectors with
    // negative parts, such as {-3, -1}.
    const uint8_t* src = ops.planeA.data() + 12 * ops.kPitch + 12;
    const MotionVector16* v = kVectors;
    RegisterCall("OBMC8x8HP", "ref", test::RefOBMC, 8, false, src, ops.kPitch, ops.dst, ops.kPitch, v, int32_t{0});
    RegisterCall("OBMC8x8HP", "simd", zvoiOBMC8x8HP_MPEG4_8u_C1R, src, ops.kPitch, ops.dst, ops.kPitch, &v[0],
                 &v[1], &v[2], &v[3], &v[4], int32_t{0});
    RegisterCall("OBMC16x16HP", "ref", test::RefOBMC, 16, false, src, ops.kPitch, ops.dst, ops.kPitch, v,
                 int32_t{0});
    RegisterCall("OBMC16x16HP", "simd", zvoiOBMC16x16HP_MPEG4_8u_C1R, src, ops.kPitch, ops.dst, ops.kPitch, &v[0],
                 &v[1], &v[2], &v[3], &v[4], int32_t{0});
    RegisterCall("OBMC8x8QP", "ref", test::RefOBMC, 8, true, src, ops.kPitch, ops.dst, ops.kPitch, v, int32_t{0});
    RegisterCall("OBMC8x8QP", "simd", zvoiOBMC8x8QP_MPEG4_8u_C1R, src, ops.kPitch, ops.dst, ops.kPitch, &v[0],
                 &v[1], &v[2], &v[3], &v[4], int32_t{0});
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
