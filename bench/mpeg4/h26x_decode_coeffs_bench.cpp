// H.263, H.261 and MPEG-4 inter coefficient decoding and reconstruction on a
// realistic mix of blocks (mostly short runs and small levels, a few escapes)
// against the bit-by-bit reference decoders: cycles per block, through the
// exports.
#include <string.h>

#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "bench/support/register_rows.h"
#include "core/scan.h"
#include "tests/support/ref_mpeg4_coeffs.h"
#include "tests/support/ref_mpeg4_quant.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// Times block decoding on synthetic bitstreams. MakeStream writes 64 random but repeatable blocks
// for one kernel and records where each starts; Stream caches the result. DecodeAll then walks the
// start bits and decodes each block either with RefBlock or with the matching export, and Run
// reports the cost per block. The generator, RefBlock and the export calls must agree on the DC
// byte, the first coefficient position and the quantiser 6.
constexpr int kBlocks = 64;

// The order matters: RefBlock treats values from RecInter261 on as reconstructing, and Stream uses
// the value as an index into an array of nine.
enum Fn { DecInter263, DecIntra263, DecInter261, DecIntra261, RecInter261, RecIntra261, RecInter263, RecIntra263, RecInter4 };

bool Is261(Fn f) { return f == DecInter261 || f == DecIntra261 || f == RecInter261 || f == RecIntra261; }
// Streams that open with an 8-bit DC. DecIntra263 is intra but not listed, so its blocks have no
// DC byte although their positions still count from index 1.
bool HasDc(Fn f) { return f == DecIntra261 || f == RecIntra261 || f == RecIntra263; }
bool IsIntra(Fn f) { return HasDc(f) || f == DecIntra263; }

struct BlockStream {
    Fn fn;
    std::vector<uint8_t> bytes;
    std::vector<int64_t> starts;
    // Used only by the RecInter4 export; the reference works from the plain parameters instead.
    alignas(16) uint8_t record[176];
};

// Writes the blocks back to back without byte alignment, so a start can fall on any bit. The fixed
// seed makes the stream the same in every run.
BlockStream* MakeStream(Fn fn) {
    Rng rng(35);
    BlockStream* s = new BlockStream{fn, {}, {}, {}};
    // The null pointer and the 8 must match those RefBlock passes to RefQuantInvInter_MPEG4, or
    // the two sides would dequantise differently.
    zvoiQuantInvInterInit_MPEG4(nullptr, s->record, 8);
    WordBitWriter w;
    for (int b = 0; b < kBlocks; ++b) {
        s->starts.push_back(static_cast<int64_t>(w.bits()));
        // The range leaves out 0 and 128, which are not legal DC codes in H.261 and H.263.
        if (HasDc(fn)) w.Put(static_cast<uint32_t>(rng.Range(1, 127)), 8);
        const int codes = static_cast<int>(rng.Range(2, 10));
        // `pos` is the scan index of the last coefficient written. Starting at 0 reserves index 0
        // for the intra DC; starting at -1 lets a run of 0 land on index 0.
        int pos = IsIntra(fn) ? 0 : -1;
        for (int k = 0; k < codes; ++k) {
            int run = static_cast<int>(rng.Range(0, 3));
            if (rng.Range(0, 7) == 0) run += static_cast<int>(rng.Range(0, 8));
            // Keeps indices at 62 or below: with pos = 58 and run = 4 the index would be 63, so
            // the run drops to 0 and the coefficient lands on 59. Reaching 62 also ends the block
            // through `last`.
            if (pos + run + 1 > 62) run = 0;
            const bool last = k == codes - 1 || pos + run + 1 >= 62;
            int mag = rng.Range(0, 3) ? 1 : static_cast<int>(rng.Range(2, 4));
            // The rare large level forces an escape, yet stays within the 8-bit level field of the
            // H.261 and H.263 escapes.
            if (rng.Range(0, 31) == 0) mag = static_cast<int>(rng.Range(20, 100));
            const int level = rng.Bit() ? mag : -mag;
            if (Is261(fn)) {
                RefPutH261Coeff(w, run, level, false, false);
            } else if (fn == RecInter4) {
                uint32_t bits;
                int len;
                // Form 0 is the table code, form 3 the fixed-length escape for a combination the
                // table lacks; `bits` and `len` are not used further.
                const int form = RefFindCode(RefMpeg4Table::InterTcoef, last, run, mag, &bits, &len) ? 0 : 3;
                RefPutMpeg4Coeff(w, RefMpeg4Table::InterTcoef, last, run, level, form);
            } else {
                RefPutH263Coeff(w, false, last, run, level, false);
            }
            pos += run + 1;
            if (last) break;
        }
        // H.261 codes carry no last flag, so the block is closed by the two-bit end-of-block code.
        if (Is261(fn)) w.Put(0b10, 2);
    }
    s->bytes = w.Bytes(8);
    return s;
}

// Builds a stream on the first request and keeps it for the life of the process, so the ref and
// simd rows of a kernel decode identical bits.
const BlockStream& Stream(Fn fn) {
    static BlockStream* streams[9] = {};
    if (!streams[fn]) streams[fn] = MakeStream(fn);
    return *streams[fn];
}

// The reference: the bit-by-bit decoder, then the reconstruction of each level.
int32_t RefBlock(const BlockStream* s, int64_t bit, int16_t* coeffs) {
    int32_t levels[64] = {};
    const Fn f = s->fn;
    // Steps over the DC byte without decoding it; the sum in DecodeAll does not read coeffs[0].
    const int64_t ac = HasDc(f) ? bit + 8 : bit;
    RefBlockResult r;
    if (f == RecInter4) {
        int16_t l16[64] = {};
        r = RefDecodeMpeg4Block(s->bytes.data(), bit, RefMpeg4Table::InterTcoef, -1, zvopix::ZigzagScanTable, l16);
        RefQuantInvInter_MPEG4(l16, 63, nullptr, 8, 6);
        memcpy(coeffs, l16, sizeof l16);
        return r.lastIndex;
    }
    if (Is261(f)) r = RefDecodeH261Block(s->bytes.data(), ac, !IsIntra(f), IsIntra(f) ? 0 : -1, zvopix::ZigzagScanTable, levels);
    else r = RefDecodeH263Block(s->bytes.data(), ac, false, false, IsIntra(f) ? 0 : -1, zvopix::ZigzagScanTable, levels);
    const bool rec = f >= RecInter261;
    for (int i = 0; i < 64; ++i) {
        int32_t v = levels[i];
        if (rec && v) {
            // The H.263 rule for the even quantiser 6: 12 * |level| + 5, so 1 gives 17 and -3
            // gives -41, clipped to -2048..2047. The + 5 is 6 - 1 and holds for even quantisers
            // only, so it must change along with the 6 passed to the exports.
            const int32_t m = 2 * 6 * (v < 0 ? -v : v) + 5;
            v = v < 0 ? (-m < -2048 ? -2048 : -m) : (m > 2047 ? 2047 : m);
        }
        coeffs[i] = static_cast<int16_t>(v);
    }
    return r.lastIndex;
}

// The sum only gives the caller a result that depends on the decoding, so the work cannot be
// optimised away.
int32_t DecodeAll(const BlockStream* s, bool reference) {
    int16_t coeffs[64];
    int32_t sum = 0;
    for (int b = 0; b < kBlocks; ++b) {
        const int64_t bit = s->starts[static_cast<size_t>(b)];
        int32_t lastIndex = 0;
        if (reference) {
            lastIndex = RefBlock(s, bit, coeffs);
        } else {
            // The position is rebuilt from the recorded start for each block, for example bit 37
            // as byte 4, offset 5. What the export leaves in `p` and `off` is dropped, so one
            // block cannot shift the next.
            const uint8_t* p = s->bytes.data() + bit / 8;
            int32_t off = static_cast<int32_t>(bit % 8);
            switch (s->fn) {
            case DecInter263: zvoiDecodeCoeffsInter_H263_1u16s(&p, &off, coeffs, &lastIndex, 0, 0); break;
            case DecIntra263: zvoiDecodeCoeffsIntra_H263_1u16s(&p, &off, coeffs, &lastIndex, 0, 0, 0); break;
            case DecInter261: zvoiDecodeCoeffsInter_H261_1u16s(&p, &off, coeffs, &lastIndex, 0); break;
            case DecIntra261: zvoiDecodeCoeffsIntra_H261_1u16s(&p, &off, coeffs, &lastIndex, 0); break;
            case RecInter261: zvoiReconstructCoeffsInter_H261_1u16s(&p, &off, coeffs, &lastIndex, 6); break;
            case RecIntra261: zvoiReconstructCoeffsIntra_H261_1u16s(&p, &off, coeffs, &lastIndex, 6); break;
            case RecInter263: zvoiReconstructCoeffsInter_H263_1u16s(&p, &off, coeffs, &lastIndex, 6, 0); break;
            case RecIntra263: zvoiReconstructCoeffsIntra_H263_1u16s(&p, &off, coeffs, &lastIndex, 1, 6, 0, 0, 0); break;
            case RecInter4: zvoiReconstructCoeffsInter_MPEG4_1u16s(&p, &off, coeffs, &lastIndex, 0, 0, s->record, 6); break;
            }
        }
        sum += lastIndex + coeffs[1];
    }
    return sum;
}

void Run(benchmark::State& state, Fn fn, bool reference) {
    // Fetched before the timed loop, which keeps stream generation out of the measurement.
    const BlockStream* s = &Stream(fn);
    for (auto _ : state) benchmark::DoNotOptimize(DecodeAll(s, reference));
    // One call decodes the whole stream, hence the division by kBlocks.
    state.counters["cycles"] = zvopix::bench::CyclesPerCall(DecodeAll, s, reference) / kBlocks;
    state.SetItemsProcessed(state.iterations() * kBlocks);
}

const bool kRegistered = [] {
    const std::pair<const char*, Fn> rows[] = {
        {"DecodeCoeffsInter_H263 block", DecInter263},       {"DecodeCoeffsIntra_H263 block", DecIntra263},
        {"DecodeCoeffsInter_H261 block", DecInter261},       {"DecodeCoeffsIntra_H261 block", DecIntra261},
        {"ReconstructCoeffsInter_H261 block", RecInter261},  {"ReconstructCoeffsIntra_H261 block", RecIntra261},
        {"ReconstructCoeffsInter_H263 block", RecInter263},  {"ReconstructCoeffsIntra_H263 block", RecIntra263},
        {"ReconstructCoeffsInter_MPEG4 block", RecInter4},
    };
    for (const auto& [name, fn] : rows) {
        const std::string k = name;
        zvopix::bench::RegisterRefAndSimd(k, Run, fn);
    }
    return true;
}();

}  // namespace
