// VC-1 overlap smoothing, deblocking and range mapping against their scalar
// models. Deblocking runs on edges whose lines all pass (a clean step of 100 to
// 106 with quant 8; after the first call every line still passes, with d = 0)
// and on flat edges (the early out).
#include "bench/vc1/vc1_bench.h"
#include "tests/support/ref_vc1_loop_filters.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// This counts bytes; it applies to the 8-bit pictures, while the 16-bit rows below pass their own
// pitch of 64 bytes, or 32 values.
constexpr int32_t kPitch = 64;

// Copies the random values into a plain array that outlives this call, since registered calls hold
// raw pointers into it. Nothing releases it.
template <class T>
T* Buffer(size_t n, int lo, int hi, uint64_t seed) {
    T* p = new T[n];
    const auto v = RandomValues<T>(n, lo, hi, seed);
    for (size_t i = 0; i < n; ++i) p[i] = v[i];
    return p;
}

// A 24 x 24 picture whose edge at row (or column) 8 steps from 100 to 106.
uint8_t* StepPicture(bool vertical, bool flat) {
    uint8_t* p = new uint8_t[24 * kPitch];
    // The conditional binds last, so the test reads (flat || coordinate < 8): a flat picture is
    // 100 throughout, otherwise column or row 7 holds 100 and 8 holds 106.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < kPitch; ++x) p[y * kPitch + x] = static_cast<uint8_t>(flat || (vertical ? x : y) < 8 ? 100 : 106);
    // The result points at row 4, column 4, so a caller has to move 4 further across the edge to
    // reach position 8.
    return p + 4 * kPitch + 4;
}

const int kRegistered = [] {
    using namespace zvopix::test;
    // 16 rows of 32 values. The range goes past 0..255 at both ends, so results can need clipping.
    int16_t* s1 = Buffer<int16_t>(16 * 32, -20, 280, 1);
    int16_t* s2 = Buffer<int16_t>(16 * 32, -20, 280, 2);
    // Starting at row 4, column 4 keeps samples above and to the left of the edge inside the
    // allocation, with 20 rows left from there down.
    uint8_t* picture = Buffer<uint8_t>(24 * kPitch, 0, 255, 3) + 4 * kPitch + 4;
    RegisterCall("SmoothingChroma_HorEdge_VC1/ref", RefSmoothHorEdge_VC1, 8, 0, static_cast<const int16_t*>(s1), 64,
                 static_cast<const int16_t*>(s2), 64, picture, kPitch);
    RegisterCall("SmoothingChroma_HorEdge_VC1/simd", zvoiSmoothingChroma_HorEdge_VC1_16s8u_C1R,
                 static_cast<const int16_t*>(s1), 64, static_cast<const int16_t*>(s2), 64, picture, kPitch);
    // The 15 is the model's second argument but the export's last; change both together or the two
    // rows stop measuring the same work.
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
    // Same export as the row above, with 1 instead of 0 before the 15; the model takes that pair
    // straight after its line count.
    RegisterCall("SmoothingLumaField_VerEdge_VC1/ref", RefSmoothVerEdge_VC1, 16, 1, 15, s1, 64, s2, 64, picture, kPitch);
    RegisterCall("SmoothingLumaField_VerEdge_VC1/simd", zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R, s1, 64, s2, 64,
                 picture, kPitch, 1, 15);

    // One function pointer type fits all four exports, so a single loop registers them. The line
    // count and direction go only to the model, as each export has them built in.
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
            // The filters work in place, so each edge and flatness gets its own picture. The model
            // and the export still share it, and whichever runs second sees filtered samples.
            uint8_t* p = StepPicture(e.vertical, flat);
            // A vertical edge is anchored at row 4, column 8, a horizontal one at row 8, column 4.
            // Sixteen lines then cover 4..19, inside the 24 x 24 area.
            uint8_t* anchor = e.vertical ? p + 4 : p + 4 * kPitch;
            const std::string key = std::string(e.name) + (flat ? "Flat" : "");
            RegisterCall(key + "/ref", RefDeblock_VC1, e.lines, e.vertical, anchor, 8, kPitch, 0);
            RegisterCall(key + "/simd", e.fn, anchor, 8, kPitch, 0);
        }

    // A 1920 x 1080 plane.
    const uint8_t* plane = Buffer<uint8_t>(1920 * 1080, 0, 255, 4);
    // A separate output keeps the source plane unchanged between calls. Pitch equals width, so
    // rows are packed without padding.
    uint8_t* mapped = new uint8_t[1920 * 1080];
    // The model takes width and height as two integers where the export takes a RegionSize; the
    // closing 5 must agree.
    RegisterCall("RangeMapping1920x1080_VC1/ref", RefRangeMap_VC1, plane, 1920, mapped, 1920, 1920, 1080, 5);
    RegisterCall("RangeMapping1920x1080_VC1/simd", zvoiRangeMapping_VC1_8u_C1R, plane, 1920, mapped, 1920,
                 RegionSize{1920, 1080}, 5);
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
