// CAVLC block decoding on a stream of typical blocks: the table-driven decoders
// against the bit-by-bit reference decoder.
#include <vector>

#include "bench/support/bench_util.h"
#include "tests/support/cavlc_tables_fixture.h"
#include "tests/support/cavlc_writer.h"
#include "tests/support/ref_cavlc.h"
#include "zvopix.h"

namespace {

using zvopix::test::Rng;

// Encodes 512 random blocks into one bit stream and times the decoding of all of it per iteration,
// by the reference decoder or the library. TypicalStream builds the stream once, on first use, and
// keeps the nC of each block, because the decoder must be given the value the writer used. The
// blocks are decoded in the order they were written, from a read position that is reset at the
// start of each iteration.
constexpr int32_t kZigzag4x4[16] = {0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15};
constexpr int kBlocks = 512;

struct Stream {
    std::vector<uint32_t> words;
    std::vector<int> nC;
};

// Mostly sparse blocks of small levels, as at medium quantisers.
const Stream& TypicalStream() {
    static const Stream stream = [] {
        Stream s;
        Rng rng(9);
        zvopix::test::WordBitWriter w;
        for (int b = 0; b < kBlocks; ++b) {
            int32_t block[16] = {};
            // Draws may land on the same scan position and overwrite each other, so count is an
            // upper bound; at least one level is nonzero, since v is 1 or more.
            const int count = static_cast<int>(rng.Range(1, 8));
            for (int i = 0; i < count; ++i) {
                const int scan = static_cast<int>(rng.Range(0, 9));
                const int32_t v = rng.Range(0, 2) ? 1 : static_cast<int32_t>(rng.Range(2, 12));
                block[kZigzag4x4[scan]] = rng.Bit() ? -v : v;
            }
            uint8_t t1, signs, tc, tz, runs[16];
            int32_t levels[16];
            // Scan positions 0 to 15 cover the whole block; the symbols returned here are what the
            // writer turns into bits.
            zvoiEncodeCoeffsCAVLC_H264_32s(block, 0, kZigzag4x4, 15, &t1, &signs, &tc, &tz, levels, runs);
            const int nC = static_cast<int>(rng.Range(0, 5));
            zvopix::test::WriteCavlcBlock(w, zvopix::test::MakeSymbols(t1, signs, tc, tz, levels, runs), nC, 16);
            s.nC.push_back(nC);
        }
        s.words = w.Words();
        return s;
    }();
    return stream;
}

const zvopix::test::CavlcTableSet& Tables() { return zvopix::test::SharedCavlcTables(); }

void DecodeRef(benchmark::State& state) {
    const Stream& s = TypicalStream();
    std::vector<int32_t> out(16);
    for (auto _ : state) {
        size_t pos = 0;
        for (int b = 0; b < kBlocks; ++b)
            zvopix::test::RefDecodeCavlcBlock(s.words.data(), pos, s.nC[static_cast<size_t>(b)], 16, kZigzag4x4, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}

template <class Coeff>
void DecodeLibrary(benchmark::State& state) {
    const Stream& s = TypicalStream();
    // Room for 16 coefficients per block, 8192 in all, because the cursor moves on through the
    // buffer during an iteration.
    std::vector<Coeff> out(16 * kBlocks);
    const zvopix::test::CavlcTableSet& t = Tables();
    for (auto _ : state) {
        const uint32_t* word = s.words.data();
        // Bit 31 is the first to be read: offsets count down from the top of a word.
        int32_t bit = 31;
        Coeff* cursor = out.data();
        uint16_t count;
        for (int b = 0; b < kBlocks; ++b) {
            if constexpr (sizeof(Coeff) == 2)
                zvoiDecodeCAVLCCoeffs_H264_1u16s(&word, &bit, &count, &cursor, s.nC[static_cast<size_t>(b)], 16,
                                                 t.coeffToken, t.totalZeros4x4, t.runBefore, kZigzag4x4);
            else
                zvoiDecodeCAVLCCoeffs_H264_1u32s(&word, &bit, &count, &cursor, s.nC[static_cast<size_t>(b)], 16,
                                                 t.coeffToken, t.totalZeros4x4, t.runBefore, kZigzag4x4);
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kBlocks);
}

BENCHMARK(DecodeRef)->Name("DecodeCAVLCCoeffs_H264_1u16s/ref");
BENCHMARK(DecodeLibrary<int16_t>)->Name("DecodeCAVLCCoeffs_H264_1u16s/kernel");
// The same reference function is registered again, so that the 32-bit kernel has a ref row under
// its own name.
BENCHMARK(DecodeRef)->Name("DecodeCAVLCCoeffs_H264_1u32s/ref");
BENCHMARK(DecodeLibrary<int32_t>)->Name("DecodeCAVLCCoeffs_H264_1u32s/kernel");

}  // namespace
