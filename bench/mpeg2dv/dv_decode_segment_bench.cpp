// DV and DV100 segment decoding of realistic segments (blocks of a few codes,
// some overflowing their areas), against the bit-at-a-time reference model.
#include <string.h>

#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/register_rows.h"
#include "tests/support/ref_dv.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// Segments written from random blocks whose sizes vary around their areas.
std::vector<uint8_t> Segments(bool dv100, size_t n) {
    // The fixed seed gives the ref and simd runs of a form identical segments.
    Rng rng(160);
    std::vector<uint8_t> out;
    const int32_t qno[5] = {1, 2, 3, 4, 5};
    // Each accepted segment adds exactly 400 bytes, so the result ends at 400 * n. When
    // WriteDvSegment returns false nothing is added, and the loop tries again with newly drawn
    // blocks.
    while (out.size() < 400 * n) {
        std::vector<DvBlockCodes> blocks;
        for (int i = 0; i < (dv100 ? 40 : 30); ++i) {
            DvBlockCodes b{static_cast<int32_t>(rng.Range(-256, 255)), static_cast<int32_t>(rng.Range(0, 1)), 0, {}};
            const int codes = static_cast<int>(rng.Range(2, 14));
            int p = 0;
            // p counts the coefficients covered, each code taking its run plus one. At most 14
            // codes of at most 3 reach 42, inside the limit of 60.
            for (int k = 0; k < codes && p < 60; ++k) {
                const int run = static_cast<int>(rng.Range(0, 2));
                // Nine draws in ten keep the level within 1 to 4; the tenth allows up to 30, which
                // makes longer codes.
                const Bits c = DvCodeBits(run, static_cast<int32_t>(rng.Range(1, rng.Range(0, 9) ? 4 : 30)), rng.Bit());
                b.codes.insert(b.codes.end(), c.begin(), c.end());
                p += run + 1;
            }
            const Bits e = DvEndOfBlockBits();
            b.codes.insert(b.codes.end(), e.begin(), e.end());
            blocks.push_back(b);
        }
        uint8_t seg[400];
        if (WriteDvSegment(blocks, qno, dv100, seg)) out.insert(out.end(), seg, seg + 400);
    }
    return out;
}

// form is 0 for DV, 1 for DV100 and 2 for the one-pass DV export, and must stay in step with the
// names array below. Segments are built before the timed loop, so their cost is not measured.
void Decode(benchmark::State& state, int form, bool reference) {
    const bool dv100 = form == 1;
    const size_t n = 64;
    const std::vector<uint8_t> segs = Segments(dv100, n);
    // Room for the 40 blocks of a DV100 segment; the 30-block DV forms use the same buffers.
    std::vector<int16_t> dst(64 * 40);
    std::vector<uint32_t> info(40);
    for (auto _ : state) {
        for (size_t k = 0; k < n; ++k) {
            const uint8_t* s = segs.data() + 400 * k;
            if (reference) RefDecodeDvSegment(s, dv100, form == 2, 64, dst.data(), info.data());
            else if (form == 0) zvoiHuffmanDecodeSegment_DV_8u16s(s, nullptr, nullptr, dst.data(), info.data());
            else if (form == 1) zvoiHuffmanDecodeSegment_DV100_8u16s(s, nullptr, nullptr, dst.data(), info.data());
            else zvoiHuffmanDecodeSegmentOnePass_DV_8u16s(s, nullptr, nullptr, dst.data(), info.data(), 64);
            benchmark::DoNotOptimize(dst.data());
            // Makes the compiler treat the decoded output as read, so the stores of each call are
            // kept.
            benchmark::ClobberMemory();
        }
    }
    // An item is one segment, 64 per iteration.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

const bool kRegistered = [] {
    const char* names[3] = {"HuffmanDecodeSegment_DV_8u16s", "HuffmanDecodeSegment_DV100_8u16s",
                            "HuffmanDecodeSegmentOnePass_DV_8u16s"};
    for (int form = 0; form < 3; ++form) {
        zvopix::bench::RegisterRefAndSimd(names[form], Decode, form);
    }
    return true;
}();

}  // namespace
