// MPEG-4 coefficient decoding on a realistic mix of blocks (mostly short runs
// and small levels, a few escapes) against the bit-by-bit reference decoder:
// cycles per block, through the exports.
#include <string.h>

#include <algorithm>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/cycles.h"
#include "bench/support/register_rows.h"
#include "mpeg4/mpeg4_decode_coeffs.h"
#include "tests/support/ref_mpeg4_coeffs.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// Times MPEG-4 block decoding forwards and, for the reversible tables, backwards. MakeStream
// writes 64 blocks per table and records the first and last bit of each; DecodeAll enters every
// block from one of those, using the reference or the export. Run picks the direction and reports
// cycles per block. Backward decoding is valid only with a reversible table, a pairing the Row
// list has to keep.
constexpr int kBlocks = 64;

// kBlocks blocks of one table back to back, with their start bits.
struct BlockStream {
    RefMpeg4Table table;
    std::vector<uint8_t> bytes;
    std::vector<int64_t> starts;
    std::vector<int64_t> lasts;  // last bit of each block
};

// Writes the same kind of block for any of the four tables. Intra blocks also start at scan index
// 0, with no DC in front, which matches the -1 DecodeAll gives the reference.
BlockStream MakeStream(RefMpeg4Table t) {
    const bool reversible = t == RefMpeg4Table::IntraReversible || t == RefMpeg4Table::InterReversible;
    Rng rng(29);
    BlockStream s{t, {}, {}, {}};
    WordBitWriter w;
    // Puts four zero bytes ahead of block 0, so a backward reader that starts in that block still
    // has buffer below it.
    w.Put(0, 32);
    for (int b = 0; b < kBlocks; ++b) {
        s.starts.push_back(static_cast<int64_t>(w.bits()));
        const int codes = static_cast<int>(rng.Range(2, 10));
        int pos = -1;
        for (int k = 0; k < codes; ++k) {
            int run = static_cast<int>(rng.Range(0, 3));
            if (rng.Range(0, 7) == 0) run += static_cast<int>(rng.Range(0, 8));
            // A run that would pass index 62 is cut to 0, so pos = 58 with run = 4 gives index 59
            // instead of 63.
            if (pos + run + 1 > 62) run = 0;
            const bool last = k == codes - 1 || pos + run + 1 >= 62;
            int mag = rng.Range(0, 3) ? 1 : static_cast<int>(rng.Range(2, 4));
            if (rng.Range(0, 31) == 0) mag = static_cast<int>(rng.Range(30, 300));
            uint32_t bits;
            int len;
            // Form 0 is the table code. Without one the escape depends on the table: 4 for the
            // reversible tables, 3 for the others.
            const int form = RefFindCode(t, last, run, mag, &bits, &len) ? 0 : (reversible ? 4 : 3);
            RefPutMpeg4Coeff(w, t, last, run, rng.Bit() ? mag : -mag, form);
            pos += run + 1;
            if (last) break;
        }
        // The last bit is inclusive: a 20-bit block starting at bit 32 ends at bit 51.
        s.lasts.push_back(static_cast<int64_t>(w.bits()) - 1);
    }
    s.bytes = w.Bytes(8);
    return s;
}

// Builds the four streams together on the first call. The table value is the index, so the array
// order must follow the enum, and a table outside these four must not be passed.
const BlockStream& Stream(RefMpeg4Table t) {
    static const BlockStream streams[4] = {MakeStream(RefMpeg4Table::IntraTcoef), MakeStream(RefMpeg4Table::InterTcoef),
                                           MakeStream(RefMpeg4Table::IntraReversible),
                                           MakeStream(RefMpeg4Table::InterReversible)};
    return streams[static_cast<int>(t)];
}

// Decodes every block of the stream; returns the sum of the last indices.
int32_t DecodeAll(const BlockStream* s, int direction, bool reference) {
    int16_t coeffs[64];
    int32_t sum = 0;
    const bool intra = s->table == RefMpeg4Table::IntraTcoef || s->table == RefMpeg4Table::IntraReversible;
    const bool reversible = s->table == RefMpeg4Table::IntraReversible || s->table == RefMpeg4Table::InterReversible;
    for (int b = 0; b < kBlocks; ++b) {
        // A backward decode enters at the block's last bit: bit 51 becomes byte 6, offset 3.
        const int64_t bit = direction ? s->lasts[static_cast<size_t>(b)] : s->starts[static_cast<size_t>(b)];
        int32_t lastIndex = 0;
        if (reference) {
            // The reference gets a cleared block each time, and this clearing counts towards its
            // measured cost. The exports receive the array as it stands.
            memset(coeffs, 0, sizeof coeffs);
            const RefBlockResult r =
                direction ? RefDecodeMpeg4BlockBack(s->bytes.data(), bit, s->table, -1, coeffs)
                          : RefDecodeMpeg4Block(s->bytes.data(), bit, s->table, -1, zvopix::ZigzagScanTable, coeffs);
            lastIndex = r.lastIndex;
        } else {
            const uint8_t* p = s->bytes.data() + bit / 8;
            int32_t off = static_cast<int32_t>(bit % 8);
            if (direction) {
                if (intra) zvoiDecodeCoeffsIntraRVLCBack_MPEG4_1u16s(&p, &off, coeffs, &lastIndex, 0);
                else zvoiDecodeCoeffsInterRVLCBack_MPEG4_1u16s(&p, &off, coeffs, &lastIndex);
            } else if (intra) {
                // `reversible` selects the table within the same export, so the plain and rvlc
                // rows share this call.
                zvoiDecodeCoeffsIntra_MPEG4_1u16s(&p, &off, coeffs, &lastIndex, reversible, 0, 0);
            } else {
                zvoiDecodeCoeffsInter_MPEG4_1u16s(&p, &off, coeffs, &lastIndex, reversible, 0);
            }
        }
        sum += lastIndex;
    }
    return sum;
}

// These two wrappers fix the direction, giving Run one function type for both the timed loop and
// CyclesPerCall.
int32_t DecodeAllForward(const BlockStream* s, bool reference) { return DecodeAll(s, 0, reference); }
int32_t DecodeAllBackward(const BlockStream* s, bool reference) { return DecodeAll(s, 1, reference); }

void Run(benchmark::State& state, RefMpeg4Table t, int direction, bool reference) {
    // The first call to Stream builds the data, so it comes before the timed loop.
    const BlockStream* s = &Stream(t);
    int32_t (*fn)(const BlockStream*, bool) = direction ? DecodeAllBackward : DecodeAllForward;
    for (auto _ : state) benchmark::DoNotOptimize(fn(s, reference));
    state.counters["cycles"] = zvopix::bench::CyclesPerCall(fn, s, reference) / kBlocks;
    state.SetItemsProcessed(state.iterations() * kBlocks);
}

struct Row {
    const char* kernel;
    RefMpeg4Table table;
    // 0 decodes forward from the start bit, 1 backward from the last bit.
    int direction;
};

const bool kRegistered = [] {
    const Row rows[] = {
        {"DecodeCoeffsIntra_MPEG4 block", RefMpeg4Table::IntraTcoef, 0},
        {"DecodeCoeffsInter_MPEG4 block", RefMpeg4Table::InterTcoef, 0},
        {"DecodeCoeffsIntra_MPEG4 rvlc block", RefMpeg4Table::IntraReversible, 0},
        {"DecodeCoeffsInter_MPEG4 rvlc block", RefMpeg4Table::InterReversible, 0},
        {"DecodeCoeffsIntraRVLCBack_MPEG4 block", RefMpeg4Table::IntraReversible, 1},
        {"DecodeCoeffsInterRVLCBack_MPEG4 block", RefMpeg4Table::InterReversible, 1},
    };
    for (const Row& r : rows) {
        const std::string k = r.kernel;
        // Only table and direction are given here; Run's final `reference` argument is what
        // separates the two rows.
        zvopix::bench::RegisterRefAndSimd(k, Run, r.table, r.direction);
    }
    return true;
}();

}  // namespace
