// The CAVLC block decoders' rows (tests/support/cavlc_decode_rows.h) on a
// stream of typical blocks: each iteration decodes the whole stream, one call
// per block through the row's pointer (the library's form or the bit-by-bit
// model); the cycles per call step through the stream block by block.
#include <stddef.h>

#include <vector>

#include "bench/h264/residual/residual_bench.h"
#include "tests/support/cavlc_decode_rows.h"
#include "tests/support/cavlc_tables_fixture.h"
#include "tests/support/cavlc_writer.h"
#include "tests/support/h264_scans.h"

namespace zvopix::bench {
namespace {

using test::kZigzag4x4ScanToRaster;

// Measures CAVLC decoding in two ways for each row: as throughput over a whole 512-block stream,
// then as cycles per call. Run picks RunModel or RunLibrary; in both, the timed loop resets the
// read position and decodes the blocks in order, while nextBlock afterwards jumps to a block by
// its recorded start. TypicalStream is built once, on first use, and shared by the rows; its nC
// and start entries stay in step by block number.
constexpr int kBlocks = 512;

struct Stream {
    std::vector<uint32_t> words;
    std::vector<int> nC;
    std::vector<size_t> start;  // bit position of each block
};

// Mostly sparse blocks of small levels, as at medium quantisers.
const Stream& TypicalStream() {
    static const Stream stream = [] {
        Stream s;
        test::Rng rng(9);
        test::WordBitWriter w;
        for (int b = 0; b < kBlocks; ++b) {
            int32_t block[16] = {};
            const int count = static_cast<int>(rng.Range(1, 8));
            for (int i = 0; i < count; ++i) {
                const int scan = static_cast<int>(rng.Range(0, 9));
                const int32_t v = rng.Range(0, 2) ? 1 : static_cast<int32_t>(rng.Range(2, 12));
                block[kZigzag4x4ScanToRaster[scan]] = rng.Bit() ? -v : v;
            }
            uint8_t t1, signs, tc, tz, runs[16];
            int32_t levels[16];
            zvoiEncodeCoeffsCAVLC_H264_32s(block, 0, kZigzag4x4ScanToRaster, 15, &t1, &signs, &tc, &tz, levels, runs);
            const int nC = static_cast<int>(rng.Range(0, 5));
            // Taken before the block is written, while the writer's length is still the position
            // of this block's first bit.
            s.start.push_back(w.bits());
            test::WriteCavlcBlock(w, test::MakeSymbols(t1, signs, tc, tz, levels, runs), nC, 16);
            s.nC.push_back(nC);
        }
        s.words = w.Words(1);
        return s;
    }();
    return stream;
}

// The library's form: each call continues where the last one left the cursor.
template <class Coeff>
void RunLibrary(benchmark::State& state, const test::DecodeCAVLCCoeffsRow<Coeff>& row) {
    const Stream& s = TypicalStream();
    const test::CavlcTableSet& t = test::SharedCavlcTables();
    std::vector<Coeff> out(16 * kBlocks);
    // Declared outside the loop because nextBlock and the cycle count use them again after it.
    const uint32_t* word;
    int32_t bit, nC;
    uint16_t count;
    Coeff* cursor;
    for (auto _ : state) {
        word = s.words.data();
        bit = 31;
        cursor = out.data();
        for (int b = 0; b < kBlocks; ++b)
            row.fn(&word, &bit, &count, &cursor, s.nC[static_cast<size_t>(b)], 16, t.coeffToken, t.totalZeros4x4,
                   t.runBefore, kZigzag4x4ScanToRaster);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
    size_t b = 0;
    const auto nextBlock = [&] {
        // Steps before use, so the first move goes to block 1, and block 511 is followed by block
        // 0.
        b = (b + 1) % kBlocks;
        // Splits the start into a word index and a bit offset counted down from 31: a block at bit
        // 70 begins in word 2 at bit 25.
        word = s.words.data() + s.start[b] / 32;
        bit = 31 - static_cast<int32_t>(s.start[b] % 32);
        nC = s.nC[b];
        // Back to the start of the buffer, since the counted calls may go round the stream more
        // than once.
        cursor = out.data();
    };
    state.counters["cycles"] = CyclesPerCallWith(nextBlock, row.fn, &word, &bit, &count, &cursor, nC, int16_t{16},
                                                 t.coeffToken, t.totalZeros4x4, t.runBefore, kZigzag4x4ScanToRaster);
}

template <class Coeff>
void RunModel(benchmark::State& state, const test::DecodeCAVLCCoeffsRow<Coeff>& row) {
    const Stream& s = TypicalStream();
    // One block's worth is enough, as each model call is given the start of the buffer; the type
    // stays int32_t for the 16-bit rows too.
    std::vector<int32_t> out(16);
    size_t pos;
    int nC;
    for (auto _ : state) {
        pos = 0;
        for (int b = 0; b < kBlocks; ++b)
            row.ref(s.words.data(), pos, s.nC[static_cast<size_t>(b)], 16, kZigzag4x4ScanToRaster, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
    size_t b = 0;
    const auto nextBlock = [&] {
        b = (b + 1) % kBlocks;
        // The model takes an absolute bit position, so no split into word and bit is needed.
        pos = s.start[b];
        nC = s.nC[b];
    };
    state.counters["cycles"] =
        CyclesPerCallWith(nextBlock, row.ref, s.words.data(), pos, nC, 16, kZigzag4x4ScanToRaster, out.data());
}

template <class Coeff>
void Run(benchmark::State& state, const test::DecodeCAVLCCoeffsRow<Coeff>& row, bool useRef) {
    if (useRef) RunModel(state, row);
    else RunLibrary(state, row);
}

const bool kRegistered = [] {
    RegisterRows(test::DecodeCAVLCCoeffsRows<int16_t>(), Run<int16_t>);
    RegisterRows(test::DecodeCAVLCCoeffsRows<int32_t>(), Run<int32_t>);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
