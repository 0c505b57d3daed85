// AVS deblocking of a macroblock's edges against the scalar model: lines that
// pass the filter tests at strengths 1 and 2, and flat edges.
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "bench/support/register_rows.h"
#include "tests/support/ref_avs_filters.h"
#include "tests/support/rng.h"
#include "zvopix/avs.h"

namespace {

using DeblockFn = StatusCode (*)(EdgeFilterRecord_8u*);

// The luma rows reach their export through this wrapper and the one below, while the chroma
// entries of the table store the export itself, so a luma timing includes the forwarding.
StatusCode LumaHor(EdgeFilterRecord_8u* r) { return zvoiFilterDeblockingLuma_HorEdge_AVS_8u_C1IR(r); }
StatusCode LumaVer(EdgeFilterRecord_8u* r) { return zvoiFilterDeblockingLuma_VerEdge_AVS_8u_C1IR(r); }

constexpr int32_t kPitch = 32;

// The picture is not restored between iterations, so after the first call both variants filter
// samples that an earlier call may have changed.
void Deblock(benchmark::State& state, DeblockFn fn, bool luma, bool vertical, bool flat, bool useRef) {
    zvopix::test::Rng rng(3);
    std::vector<uint8_t> picture(kPitch * 24);
    // Non-flat samples stay within 95 to 105, so two of them differ by at most 10, below both
    // alpha values; flat samples are all 90 and every difference is zero.
    for (auto& v : picture) v = static_cast<uint8_t>(flat ? 90 : 100 + rng.Range(-5, 5));
    const uint8_t alpha[2] = {40, 30}, beta[2] = {12, 10}, clip[2] = {4, 3};
    const uint8_t bS[4] = {2, 1, 1, 2};
    // Starting at row 4, column 4 leaves four samples on the far side of either edge, and a 16x16
    // block from there ends at row 19, column 19, inside the 24 rows of 32.
    uint8_t* q = picture.data() + 4 * kPitch + 4;
    for (auto _ : state) {
        if (useRef) {
            zvopix::test::RefDeblockAvs(q, kPitch, alpha, beta, clip, bS, luma, vertical);
        } else {
            // Filled inside the timed loop, so its set-up is part of the simd figure. The
            // initialisers are positional and must follow the field order of the record.
            EdgeFilterRecord_8u r{q, kPitch, alpha, beta, clip, bS};
            fn(&r);
        }
        benchmark::ClobberMemory();
    }
}

const int kRegistered = [] {
    const struct {
        const char* name;
        DeblockFn fn;
        bool luma, vertical;
    } forms[] = {{"FilterDeblockingLuma_HorEdge_AVS", LumaHor, true, false},
                 {"FilterDeblockingLuma_VerEdge_AVS", LumaVer, true, true},
                 {"FilterDeblockingChroma_HorEdge_AVS", zvoiFilterDeblockingChroma_HorEdge_AVS_8u_C1IR, false, false},
                 {"FilterDeblockingChroma_VerEdge_AVS", zvoiFilterDeblockingChroma_VerEdge_AVS_8u_C1IR, false, true}};
    for (const auto& f : forms)
        for (bool flat : {false, true}) {
            const std::string key = std::string(f.name) + (flat ? " flat" : "");
            zvopix::bench::RegisterRefAndSimd(key, Deblock, f.fn, f.luma, f.vertical, flat);
        }
    return 0;
}();

}  // namespace
