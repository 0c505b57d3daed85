// Decoding and writing throughput on MPEG-2 coefficient streams: the table
// decoders against a binary tree walked one bit at a time, the block writers
// against the bit-by-bit reference writer.
#include <string>
#include <utility>
#include <vector>

#include "bench/support/bench_util.h"
#include "tests/support/ref_vlc.h"
#include "tests/support/ref_vlc_mpeg2.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

// Measures how fast variable-length codes are decoded and coefficient blocks written, by kernel
// and by reference. Decode reads a prebuilt CodedStream from start to end in each iteration;
// PutBlocks writes the same 1000 generated blocks in each. Tables, streams and blocks are made
// before the timed loops, and only when a benchmark runs. The two flags given at registration
// choose the data and the implementation.
constexpr const int32_t* kZigzag = kMpeg2Zigzag;

// A stream of realistic codes of one table, with the table built for the
// decoder and the binary tree for the reference.
struct CodedStream {
    std::vector<VlcEntry> entries;
    bool runLevel;
    std::vector<uint32_t> words;
    std::vector<size_t> symbols;
    // Owned by this object: allocated in the constructor and freed in the destructor. A copy would
    // free it a second time, so users get a pointer to the stream.
    VlcDecodeTable* table = nullptr;
    CodedStream(std::vector<VlcEntry> e, const std::vector<int32_t>& widths, bool rl, size_t n)
        : entries(std::move(e)), runLevel(rl) {
        // A fixed seed gives every run the same stream.
        Rng rng(11);
        WordBitWriter w;
        symbols = PutRandomCodes(rng, entries, n, true, w);
        words = w.Words(1);
        // The list form must match the init function called below: run-level pairs or single
        // values.
        const auto list = MakeCodeList(widths, entries, rl ? ListForm::RunLevel : ListForm::Value);
        if (rl) zvoiHuffmanRunLevelTableInitAlloc_32s(list.data(), &table);
        else zvoiHuffmanTableInitAlloc_32s(list.data(), &table);
    }
    ~CodedStream() { zvoiHuffmanTableFree_32s(table); }
};

// Built on first use, once main runs: the library is not called during
// static initialisation.
const CodedStream* Stream(bool coefficients) {
    if (coefficients) {
        // A static in each branch means that only the stream asked for is built, and later runs
        // reuse it.
        static const CodedStream s(Mpeg2RunLevelEntries(kMpeg2TableZero), {8, 9}, true, 20000);
        return &s;
    }
    static const CodedStream s(Mpeg2DcSizeEntries(kMpeg2DcSizeLuma), {4, 5}, false, 20000);
    return &s;
}

void Decode(benchmark::State& state, bool coefficients, bool reference) {
    const CodedStream* s = Stream(coefficients);
    const RefVlcTree tree(s->entries);
    int64_t sum = 0;
    for (auto _ : state) {
        if (reference) {
            // Starts at zero in each iteration, so every pass decodes the same symbols;
            // tree.Decode moves it on.
            int64_t pos = 0;
            for (size_t i = 0; i < s->symbols.size(); ++i) {
                const VlcEntry& e = s->entries[static_cast<size_t>(tree.Decode(s->words.data(), pos))];
                // Adds both fields, as the kernel branch adds run and level, so that the decoded
                // values are used.
                sum += e.value + e.level;
            }
        } else {
            const uint32_t* p = s->words.data();
            // Reading starts at the top bit of the first word. The decoders take the addresses of
            // p and bit and advance both.
            int32_t bit = 31;
            for (size_t i = 0; i < s->symbols.size(); ++i) {
                if (s->runLevel) {
                    uint8_t run;
                    int16_t level;
                    zvoiDecodeHuffmanPair_1u16s(&p, &bit, s->table, &run, &level);
                    sum += run + level;
                } else {
                    int32_t v;
                    zvoiDecodeHuffmanOne_1u32s(&p, &bit, &v, s->table);
                    sum += v;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    // The reported rate is in symbols, not passes.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * s->symbols.size()));
}

// Blocks as a quantiser leaves them: a few low-frequency coefficients, small
// levels, now and then one that takes the escape.
std::vector<int16_t> RealisticBlocks(size_t blocks, bool intra) {
    Rng rng(5);
    std::vector<int16_t> b(blocks * 64, 0);
    for (size_t k = 0; k < blocks; ++k) {
        int16_t* block = &b[k * 64];
        // The first coefficient is drawn apart and may be zero; the loop below then starts at
        // position 1 and leaves it alone.
        if (intra) block[0] = static_cast<int16_t>(rng.Range(-300, 300));
        const int coded = static_cast<int>(rng.Range(1, 14));
        for (int i = 0; i < coded; ++i) {
            // The upper bound grows with i: 8, 13, 18 and so on up to 58 at i = 10, then stays at
            // 63. Low positions are therefore favoured. A position may come up twice and overwrite
            // the earlier value, so a block can hold fewer than coded values, but never none.
            const int pos = static_cast<int>(rng.Range(intra ? 1 : 0, 8 + 5 * i < 63 ? 8 + 5 * i : 63));
            int v = static_cast<int>(rng.Range(1, 4));
            if (rng.Range(0, 40) == 0) v = static_cast<int>(rng.Range(20, 300));
            // pos counts in scan order; kZigzag turns it into the index within the block.
            block[kZigzag[pos]] = static_cast<int16_t>(rng.Bit() ? -v : v);
        }
    }
    return b;
}

void PutBlocks(benchmark::State& state, bool intra, bool reference) {
    const size_t blocks = 1000;
    const std::vector<int16_t> b = RealisticBlocks(blocks, intra);
    std::vector<int32_t> counts(blocks);
    // Recounts the non-zero coefficients, because repeated positions make the number drawn
    // unreliable. Intra blocks leave out the first one, which is coded through the predictor: a
    // first value of 120 and three others count as 3, but as 4 in a non-intra block.
    for (size_t k = 0; k < blocks; ++k)
        for (int i = intra ? 1 : 0; i < 64; ++i) counts[k] += b[k * 64 + static_cast<size_t>(i)] != 0;
    const auto entries = Mpeg2RunLevelEntries(intra ? kMpeg2TableOne : kMpeg2TableZero);
    const auto list = MakeCodeList({5, 6, 6}, entries, ListForm::RunLevel);
    RunLevelEncodeTable* table = nullptr;
    zvoiCreateRLEncodeTable(list.data(), &table);
    const std::vector<int32_t> dcTable = Mpeg2DcSizeTable(kMpeg2DcSizeLuma);
    // The end-of-block code is a string with one character per bit, so its size is the code length
    // and CodeBits gives its value.
    const std::string eob = intra ? kMpeg2TableOne.endOfBlock : kMpeg2TableZero.endOfBlock;
    // Holds pointers to dcTable and entries, which must outlive it.
    const RefBlockCodes codes = {&dcTable, &entries, kZigzag, static_cast<int>(eob.size()), CodeBits(eob)};
    // One 32-bit word per coefficient.
    std::vector<uint32_t> out(blocks * 64, 0);
    for (auto _ : state) {
        // Carried from block to block within a pass and reset here, so every pass codes the same
        // differences.
        int32_t predictor = 0;
        if (reference) {
            WordBitWriter w;
            for (size_t k = 0; k < blocks; ++k) {
                if (intra) RefPutIntraBlock(w, &b[k * 64], predictor, codes, counts[k]);
                else RefPutNonIntraBlock(w, &b[k * 64], codes, counts[k]);
            }
            benchmark::DoNotOptimize(w.BitCount());
        } else {
            // Each pass starts from zeroed words, and clearing them is kept out of the measured
            // time.
            state.PauseTiming();
            std::fill(out.begin(), out.end(), 0u);
            state.ResumeTiming();
            uint32_t* p = out.data();
            // The number of unused bits in the current word, so an empty word has 32; the
            // decoder's 31 is a bit index.
            int32_t freeBits = 32;
            for (size_t k = 0; k < blocks; ++k) {
                if (intra)
                    zvoiPutIntraBlock(&p, &freeBits, &b[k * 64], &predictor, dcTable.data(), table, kZigzag,
                                      codes.eobLength, static_cast<int32_t>(codes.eobCode), counts[k]);
                else
                    zvoiPutNonIntraBlock(&p, &freeBits, &b[k * 64], table, kZigzag, codes.eobLength,
                                         static_cast<int32_t>(codes.eobCode), counts[k]);
            }
            benchmark::DoNotOptimize(p);
        }
        // Makes the compiler treat the words written to out as read, so the stores stay.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * blocks));
    // Freed once, after the last iteration, since all passes share the table.
    zvoiHuffmanTableFree_32s(table);
}

const int kRegistered = [] {
    // The first flag picks the data, coefficients here and intra blocks for the writers; the
    // second picks the reference.
    benchmark::RegisterBenchmark("DecodeHuffmanPair_1u16s/mpeg2-b14/ref", Decode, true, true);
    benchmark::RegisterBenchmark("DecodeHuffmanPair_1u16s/mpeg2-b14/kernel", Decode, true, false);
    benchmark::RegisterBenchmark("DecodeHuffmanOne_1u32s/mpeg2-dc-size/ref", Decode, false, true);
    benchmark::RegisterBenchmark("DecodeHuffmanOne_1u32s/mpeg2-dc-size/kernel", Decode, false, false);
    benchmark::RegisterBenchmark("PutIntraBlock/1000-blocks/ref", PutBlocks, true, true);
    benchmark::RegisterBenchmark("PutIntraBlock/1000-blocks/kernel", PutBlocks, true, false);
    benchmark::RegisterBenchmark("PutNonIntraBlock/1000-blocks/ref", PutBlocks, false, true);
    benchmark::RegisterBenchmark("PutNonIntraBlock/1000-blocks/kernel", PutBlocks, false, false);
    return 0;
}();

}  // namespace
