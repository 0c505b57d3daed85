// VC-1 deblocking against its scalar model, on edges whose lines all pass (a
// clean step of 100 to 106 with quant 8; after the first call every line still
// passes, with d = 0) and on flat edges (the early out).
#include "bench/vc1/vc1_bench.h"
#include "tests/support/ref_vc1_loop_filters.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

constexpr int32_t kPitch = kVc1Pitch;

// A 24 x 24 picture whose edge at row (or column) 8 steps from 100 to 106.
uint8_t* StepPicture(bool vertical, bool flat) {
    uint8_t* p = new uint8_t[24 * kPitch];
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < kPitch; ++x) p[y * kPitch + x] = static_cast<uint8_t>(flat || (vertical ? x : y) < 8 ? 100 : 106);
    return p + 4 * kPitch + 4;
}

const int kRegistered = [] {
    using namespace zvopix::test;
    struct Edge {
        const char* name;
        StatusCode (*fn)(uint8_t*, int32_t, int32_t, int32_t);
        int lines;
        bool vertical;
    };
    const Edge edges[] = {{"FilterDeblockingLuma_HorEdge_VC1", zvoiFilterDeblockingLuma_HorEdge_VC1_8u_C1IR, 16, false},
                          {"FilterDeblockingLuma_VerEdge_VC1", zvoiFilterDeblockingLuma_VerEdge_VC1_8u_C1IR, 16, true},
                          {"FilterDeblockingChroma_HorEdge_VC1", zvoiFilterDeblockingChroma_HorEdge_VC1_8u_C1IR, 8, false},
                          {"FilterDeblockingChroma_VerEdge_VC1", zvoiFilterDeblockingChroma_VerEdge_VC1_8u_C1IR, 8, true}};
    for (const Edge& e : edges)
        for (bool flat : {false, true}) {
            uint8_t* p = StepPicture(e.vertical, flat);
            uint8_t* anchor = e.vertical ? p + 4 : p + 4 * kPitch;
            const std::string key = std::string(e.name) + (flat ? "Flat" : "");
            RegisterCall(key + "/ref", RefDeblock_VC1, e.lines, e.vertical, anchor, 8, kPitch, 0);
            RegisterCall(key + "/simd", e.fn, anchor, 8, kPitch, 0);
        }
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
