// H.261, H.263 and MPEG-4 coefficient encoders on realistic blocks (mostly
// short runs and small levels, a few large ones) against the bit-by-bit
// reference writer: cycles per block, through the exports.
#include <string.h>

#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "bench/support/register_rows.h"
#include "core/scan.h"
#include "tests/support/ref_mpeg4_coeffs.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// Times coefficient encoding on 64 fixed pseudo-random blocks. Blocks holds the levels and their
// nonzero counts, EncodeAll passes each block to RefEncode or to the matching export, and Run
// reports cycles per block. The count has to equal the nonzero levels in the block, because the
// last coefficient is recognised by counting down.
constexpr int kBlocks = 64;

// Inter4 and Inter4Rvlc use the same export and differ only in its table flag.
enum Enc { Inter261, Inter263, Inter4, Inter4Rvlc };

// Levels are stored at their raster positions through the zigzag table, as the encoders scan them.
// A gap of 2 from pos = 0 puts a level at scan index 2 and moves pos to 3, so no position is
// written twice and `n` is the exact nonzero count.
struct Blocks {
    int16_t levels[kBlocks][64];
    int32_t counts[kBlocks];
    Blocks() {
        Rng rng(36);
        memset(levels, 0, sizeof levels);
        for (int b = 0; b < kBlocks; ++b) {
            int pos = 0, n = 0;
            const int codes = static_cast<int>(rng.Range(2, 10));
            for (int k = 0; k < codes && pos < 64; ++k) {
                pos += static_cast<int>(rng.Range(0, 3));
                if (pos > 63) break;
                int mag = rng.Range(0, 3) ? 1 : static_cast<int>(rng.Range(2, 4));
                if (rng.Range(0, 31) == 0) mag = static_cast<int>(rng.Range(20, 100));
                levels[b][zvopix::ZigzagScanTable[pos]] = static_cast<int16_t>(rng.Bit() ? mag : -mag);
                ++n;
                ++pos;
            }
            counts[b] = n;
        }
    }
};

// The reference: the table code where one exists, else the fixed-length
// escape, one bit at a time.
void RefEncode(Enc e, const int16_t* block, int32_t count, WordBitWriter& w) {
    // H.263 shares the MPEG-4 inter table, so one lookup decides between code and escape for both.
    const RefMpeg4Table t = e == Inter4Rvlc ? RefMpeg4Table::InterReversible
                          : e == Inter261 ? RefMpeg4Table::H261Tcoef : RefMpeg4Table::InterTcoef;
    int run = 0;
    // Stops once the count is used up, leaving trailing zeros unvisited. Levels at scan indices 0
    // and 3 give run 0, then run 2 with `last` set.
    for (int p = 0; p < 64 && count > 0; ++p) {
        const int v = block[zvopix::ZigzagScanTable[p]];
        if (!v) {
            ++run;
            continue;
        }
        const int last = --count == 0;
        uint32_t bits;
        int len;
        // H.261 has no last flag, so its lookup passes 0 and the block ends with the two-bit code
        // below.
        const bool coded = RefFindCode(t, e == Inter261 ? 0 : last, run, v < 0 ? -v : v, &bits, &len);
        if (e == Inter261) RefPutH261Coeff(w, run, v, !coded, false);
        else if (e == Inter263) RefPutH263Coeff(w, false, last, run, v, !coded);
        else RefPutMpeg4Coeff(w, t, last, run, v, coded ? 0 : (e == Inter4Rvlc ? 4 : 3));
        run = 0;
    }
    if (e == Inter261) w.Put(0b10, 2);
}

int32_t EncodeAll(Enc e, bool reference, const Blocks* in) {
    // Five bytes per coefficient, 40 bits, leave room above the 30-bit MPEG-4 escape.
    static uint8_t out[kBlocks * 64 * 5];
    int32_t sum = 0;
    uint8_t* p = out;
    int32_t off = 0;
    for (int b = 0; b < kBlocks; ++b) {
        if (reference) {
            // A new writer per block, whereas the exports append at the running `p` and `off`. The
            // results differ too: 100 bits count as 100 here but as 12 + 4 = 16 there, so the sum
            // only keeps the work alive.
            WordBitWriter w;
            RefEncode(e, in->levels[b], in->counts[b], w);
            sum += static_cast<int32_t>(w.bits());
            continue;
        }
        switch (e) {
        case Inter261: zvoiEncodeCoeffsInter_H261_16s1u(in->levels[b], &p, &off, in->counts[b], 0); break;
        case Inter263: zvoiEncodeCoeffsInter_H263_16s1u(in->levels[b], &p, &off, in->counts[b], 0, 0); break;
        case Inter4: zvoiEncodeCoeffsInter_MPEG4_16s1u(in->levels[b], &p, &off, in->counts[b], 0, 0); break;
        case Inter4Rvlc: zvoiEncodeCoeffsInter_MPEG4_16s1u(in->levels[b], &p, &off, in->counts[b], 1, 0); break;
        }
    }
    return sum + static_cast<int32_t>(p - out) + off;
}

void Run(benchmark::State& state, Enc e, bool reference) {
    // Built once, before timing, and shared by the rows of all four encoders.
    static const Blocks in;
    for (auto _ : state) benchmark::DoNotOptimize(EncodeAll(e, reference, &in));
    state.counters["cycles"] = zvopix::bench::CyclesPerCall(EncodeAll, e, reference, &in) / kBlocks;
    state.SetItemsProcessed(state.iterations() * kBlocks);
}

const bool kRegistered = [] {
    const std::pair<const char*, Enc> rows[] = {
        {"EncodeCoeffsInter_H261 block", Inter261},
        {"EncodeCoeffsInter_H263 block", Inter263},
        {"EncodeCoeffsInter_MPEG4 block", Inter4},
        {"EncodeCoeffsInter_MPEG4 rvlc block", Inter4Rvlc},
    };
    for (const auto& [name, e] : rows) {
        const std::string k = name;
        zvopix::bench::RegisterRefAndSimd(k, Run, e);
    }
    return true;
}();

}  // namespace
