// VC-1 overlap smoothing against its scalar model: random 16-bit rows on both
// sides of the edge, the result in a random picture.
#include "bench/vc1/vc1_bench.h"
#include "tests/support/ref_vc1_loop_filters.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Runs during static initialisation to register model and export pairs; all of them share the two
// sources and the picture allocated here, so an output row may start from what an earlier call
// wrote.
const int kRegistered = [] {
    using namespace zvopix::test;
    const int32_t kPitch = kVc1Pitch;
    // 16 * 32 values at a pitch of 64 bytes make 16 rows of 32. Values from -20 to 280 lie on both
    // sides of the 8-bit range.
    int16_t* s1 = Buffer<int16_t>(16 * 32, -20, 280, 1);
    int16_t* s2 = Buffer<int16_t>(16 * 32, -20, 280, 2);
    // The pointer is moved to row 4, column 4, so samples before the edge stay inside the buffer.
    uint8_t* picture = Buffer<uint8_t>(24 * kPitch, 0, 255, 3) + 4 * kPitch + 4;
    RegisterCall("SmoothingChroma_HorEdge_VC1/ref", RefSmoothHorEdge_VC1, 8, 0, static_cast<const int16_t*>(s1), 64,
                 static_cast<const int16_t*>(s2), 64, picture, kPitch);
    RegisterCall("SmoothingChroma_HorEdge_VC1/simd", zvoiSmoothingChroma_HorEdge_VC1_16s8u_C1R,
                 static_cast<const int16_t*>(s1), 64, static_cast<const int16_t*>(s2), 64, picture, kPitch);
    // Sixteen luma columns against eight for chroma; the 15 comes second for the model and last
    // for the export.
    RegisterCall("SmoothingLuma_HorEdge_VC1/ref", RefSmoothHorEdge_VC1, 16, 15, static_cast<const int16_t*>(s1), 64,
                 static_cast<const int16_t*>(s2), 64, picture, kPitch);
    RegisterCall("SmoothingLuma_HorEdge_VC1/simd", zvoiSmoothingLuma_HorEdge_VC1_16s8u_C1R,
                 static_cast<const int16_t*>(s1), 64, static_cast<const int16_t*>(s2), 64, picture, kPitch, 15);
    RegisterCall("SmoothingChroma_VerEdge_VC1/ref", RefSmoothVerEdge_VC1, 8, 0, 1, s1, 64, s2, 64, picture, kPitch);
    RegisterCall("SmoothingChroma_VerEdge_VC1/simd", zvoiSmoothingChroma_VerEdge_VC1_16s8u_C1R, s1, 64, s2, 64, picture,
                 kPitch);
    RegisterCall("SmoothingLuma_VerEdge_VC1/ref", RefSmoothVerEdge_VC1, 16, 0, 15, s1, 64, s2, 64, picture, kPitch);
    RegisterCall("SmoothingLuma_VerEdge_VC1/simd", zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R, s1, 64, s2, 64, picture,
                 kPitch, 0, 15);
    // Differs from the plain luma row only in the 1 ahead of the 15, which both sides must
    // receive.
    RegisterCall("SmoothingLumaField_VerEdge_VC1/ref", RefSmoothVerEdge_VC1, 16, 1, 15, s1, 64, s2, 64, picture, kPitch);
    RegisterCall("SmoothingLumaField_VerEdge_VC1/simd", zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R, s1, 64, s2, 64,
                 picture, kPitch, 1, 15);
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
