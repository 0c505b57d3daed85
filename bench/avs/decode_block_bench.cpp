// AVS block decoding on a stream of 256 blocks of each class (sparse, mostly
// small levels, an occasional escape), against the bit-by-bit model. Each
// iteration decodes the whole stream.
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/register_rows.h"
#include "tests/support/ref_avs_vlc.h"
#include "tests/support/rng.h"
#include "zvopix/avs.h"

namespace {

using zvopix::test::AvsBlockClass;
using DecodeFn = StatusCode (*)(const uint32_t**, int32_t*, int32_t*, int16_t*, int32_t);

// Stream writes this many blocks and Decode reads the same number, so both must use the one
// constant; a larger count when reading would run past the encoded data.
constexpr int kBlocks = 256;

// The fixed seed makes the stream depend on the class alone, so the scalar and simd runs of a row
// decode identical words.
std::vector<uint32_t> Stream(AvsBlockClass cls) {
    zvopix::test::Rng rng(11);
    zvopix::test::WordBitWriter w;
    for (int b = 0; b < kBlocks; ++b) {
        int16_t block[64] = {};
        const int64_t coded = rng.Range(1, 14);
        // coded is an upper limit on the nonzero levels: positions can repeat, and a later level
        // then replaces the earlier one. The product pulls positions down, as draws of 10 and 20
        // give 200 / 63 = 3.
        for (int64_t i = 0; i < coded; ++i) {
            // Low frequencies first: most coefficients sit in the top-left corner.
            const int pos = static_cast<int>(rng.Range(0, 63) * rng.Range(0, 63) / 63);
            // Kinds below 13 give magnitude 1, 13 to 17 give 2 to 6 and the rest 7 to 60. The
            // magnitude is never zero, so a block holds at least one coefficient.
            const int64_t kind = rng.Range(0, 19);
            const int v = kind < 13 ? 1 : kind < 18 ? static_cast<int>(rng.Range(2, 6)) : static_cast<int>(rng.Range(7, 60));
            block[pos] = static_cast<int16_t>(rng.Bit() ? v : -v);
        }
        zvopix::test::RefEncodeBlockAvs(w, cls, block, 0);
    }
    return w.Words(1);
}

void Decode(benchmark::State& state, AvsBlockClass cls, DecodeFn fn, bool useRef) {
    const std::vector<uint32_t> words = Stream(cls);
    int16_t coeffs[64];
    int32_t count = 0;
    for (auto _ : state) {
        if (useRef) {
            // Each iteration starts again at bit 31 of the first word; carrying the position over
            // would leave the stream after one pass.
            const uint32_t* p = words.data();
            int32_t bit = 31;
            for (int b = 0; b < kBlocks; ++b) {
                const zvopix::test::RefAvsResult r = zvopix::test::RefDecodeBlockAvs(p, bit, cls, 0);
                // wordIndex is added to p because the model counts words from the pointer it was
                // given; the bit position carries over as it is, since the next block continues in
                // the same stream.
                p += r.wordIndex;
                bit = r.bit;
                benchmark::DoNotOptimize(r);
            }
        } else {
            const uint32_t* p = words.data();
            int32_t bit = 31;
            // The export receives the addresses of p and bit and moves them itself, so the blocks
            // have to be decoded in order.
            for (int b = 0; b < kBlocks; ++b) fn(&p, &bit, &count, coeffs, 0);
            benchmark::DoNotOptimize(coeffs);
        }
    }
    // Counts blocks rather than iterations, so the reported rate is in blocks: 10 iterations make
    // 2560 items.
    state.SetItemsProcessed(state.iterations() * kBlocks);
}

const int kRegistered = [] {
    const struct {
        const char* name;
        AvsBlockClass cls;
        DecodeFn fn;
    } rows[] = {{"DecodeLumaBlockIntra_AVS 256 blocks", AvsBlockClass::IntraLuma, zvoiDecodeLumaBlockIntra_AVS_1u16s},
                {"DecodeLumaBlockInter_AVS 256 blocks", AvsBlockClass::InterLuma, zvoiDecodeLumaBlockInter_AVS_1u16s},
                {"DecodeChromaBlock_AVS 256 blocks", AvsBlockClass::Chroma, zvoiDecodeChromaBlock_AVS_1u16s}};
    for (const auto& r : rows) {
        const std::string key = r.name;
        // One iteration covers all 256 blocks, so the times are shown in microseconds.
        for (auto* b : zvopix::bench::RegisterRefAndSimd(key, Decode, r.cls, r.fn)) b->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

}  // namespace
