// Decoding and writing throughput on MPEG-2 coefficient streams: the table
// decoders against a binary tree walked one bit at a time, the block writers
// against the bit-by-bit reference writer.
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "tests/support/ref_vlc.h"
#include "tests/support/ref_vlc_mpeg2.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

constexpr int32_t kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                 12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Entries drawn as a real coder meets them: a code of length L about as often
// as 2^-L says.
std::vector<size_t> RealisticSymbols(const std::vector<VlcEntry>& entries, size_t n, uint64_t seed) {
    Rng rng(seed);
    std::vector<size_t> out;
    while (out.size() < n) {
        const size_t i = static_cast<size_t>(rng.Range(0, static_cast<int64_t>(entries.size()) - 1));
        const size_t len = entries[i].bits.size();
        if (rng.Range(0, (int64_t{1} << (len < 20 ? len : 20)) - 1) < 8) out.push_back(i);
    }
    return out;
}

struct CodedStream {
    std::vector<VlcEntry> entries;
    std::vector<uint32_t> words;
    size_t symbols;
};

CodedStream MakeStream(std::vector<VlcEntry> entries, size_t n) {
    RefBitWriter w;
    for (size_t i : RealisticSymbols(entries, n, 11)) w.PutString(entries[i].bits);
    return CodedStream{std::move(entries), w.Words(1), n};
}

void DecodePair(benchmark::State& state, bool reference) {
    const CodedStream s = MakeStream(Mpeg2RunLevelEntries(kMpeg2TableZero), 20000);
    const auto list = MakeCodeList({8, 9}, s.entries, ListForm::RunLevel);
    RunLevelDecodeTable* table = nullptr;
    zvoiHuffmanRunLevelTableInitAlloc_32s(list.data(), &table);
    const RefVlcTree tree(s.entries);
    int64_t sum = 0;
    for (auto _ : state) {
        if (reference) {
            int64_t pos = 0;
            for (size_t i = 0; i < s.symbols; ++i) {
                const VlcEntry& e = s.entries[static_cast<size_t>(tree.Decode(s.words.data(), pos))];
                sum += e.value + e.level;
            }
        } else {
            const uint32_t* p = s.words.data();
            int32_t bit = 31;
            for (size_t i = 0; i < s.symbols; ++i) {
                uint8_t run;
                int16_t level;
                zvoiDecodeHuffmanPair_1u16s(&p, &bit, table, &run, &level);
                sum += run + level;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * s.symbols));
    zvoiHuffmanTableFree_32s(table);
}

void DecodeOne(benchmark::State& state, bool reference) {
    const CodedStream s = MakeStream(Mpeg2DcSizeEntries(kMpeg2DcSizeLuma), 20000);
    const auto list = MakeCodeList({4, 5}, s.entries, ListForm::Value);
    VlcDecodeTable* table = nullptr;
    zvoiHuffmanTableInitAlloc_32s(list.data(), &table);
    const RefVlcTree tree(s.entries);
    int64_t sum = 0;
    for (auto _ : state) {
        if (reference) {
            int64_t pos = 0;
            for (size_t i = 0; i < s.symbols; ++i) sum += s.entries[static_cast<size_t>(tree.Decode(s.words.data(), pos))].value;
        } else {
            const uint32_t* p = s.words.data();
            int32_t bit = 31;
            for (size_t i = 0; i < s.symbols; ++i) {
                int32_t v;
                zvoiDecodeHuffmanOne_1u32s(&p, &bit, &v, table);
                sum += v;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * s.symbols));
    zvoiHuffmanTableFree_32s(table);
}

// Blocks as a quantiser leaves them: a few low-frequency coefficients, small
// levels, now and then one that takes the escape.
std::vector<int16_t> RealisticBlocks(size_t blocks, bool intra) {
    Rng rng(5);
    std::vector<int16_t> b(blocks * 64, 0);
    for (size_t k = 0; k < blocks; ++k) {
        int16_t* block = &b[k * 64];
        if (intra) block[0] = static_cast<int16_t>(rng.Range(-300, 300));
        const int coded = static_cast<int>(rng.Range(1, 14));
        for (int i = 0; i < coded; ++i) {
            const int pos = static_cast<int>(rng.Range(intra ? 1 : 0, 8 + 5 * i < 63 ? 8 + 5 * i : 63));
            int v = static_cast<int>(rng.Range(1, 4));
            if (rng.Range(0, 40) == 0) v = static_cast<int>(rng.Range(20, 300));
            block[kZigzag[pos]] = static_cast<int16_t>(rng.Bit() ? -v : v);
        }
    }
    return b;
}

void PutBlocks(benchmark::State& state, bool intra, bool reference) {
    const size_t blocks = 1000;
    const std::vector<int16_t> b = RealisticBlocks(blocks, intra);
    std::vector<int32_t> counts(blocks);
    for (size_t k = 0; k < blocks; ++k)
        for (int i = intra ? 1 : 0; i < 64; ++i) counts[k] += b[k * 64 + static_cast<size_t>(i)] != 0;
    const auto entries = Mpeg2RunLevelEntries(intra ? kMpeg2TableOne : kMpeg2TableZero);
    const auto list = MakeCodeList({5, 6, 6}, entries, ListForm::RunLevel);
    RunLevelEncodeTable* table = nullptr;
    zvoiCreateRLEncodeTable(list.data(), &table);
    const std::vector<int32_t> dcTable = Mpeg2DcSizeTable(kMpeg2DcSizeLuma);
    const std::string eob = intra ? kMpeg2TableOne.endOfBlock : kMpeg2TableZero.endOfBlock;
    const RefBlockCodes codes = {&dcTable, &entries, kZigzag, static_cast<int>(eob.size()), CodeBits(eob)};
    std::vector<uint32_t> out(blocks * 64, 0);
    for (auto _ : state) {
        int32_t predictor = 0;
        if (reference) {
            RefBitWriter w;
            for (size_t k = 0; k < blocks; ++k) {
                if (intra) RefPutIntraBlock(w, &b[k * 64], predictor, codes, counts[k]);
                else RefPutNonIntraBlock(w, &b[k * 64], codes, counts[k]);
            }
            benchmark::DoNotOptimize(w.BitCount());
        } else {
            state.PauseTiming();
            std::fill(out.begin(), out.end(), 0u);
            state.ResumeTiming();
            uint32_t* p = out.data();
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
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * blocks));
    zvoiHuffmanTableFree_32s(table);
}

const int kRegistered = [] {
    benchmark::RegisterBenchmark("DecodeHuffmanPair_1u16s/mpeg2-b14/ref", DecodePair, true);
    benchmark::RegisterBenchmark("DecodeHuffmanPair_1u16s/mpeg2-b14/kernel", DecodePair, false);
    benchmark::RegisterBenchmark("DecodeHuffmanOne_1u32s/mpeg2-dc-size/ref", DecodeOne, true);
    benchmark::RegisterBenchmark("DecodeHuffmanOne_1u32s/mpeg2-dc-size/kernel", DecodeOne, false);
    benchmark::RegisterBenchmark("PutIntraBlock/1000-blocks/ref", PutBlocks, true, true);
    benchmark::RegisterBenchmark("PutIntraBlock/1000-blocks/kernel", PutBlocks, true, false);
    benchmark::RegisterBenchmark("PutNonIntraBlock/1000-blocks/ref", PutBlocks, false, true);
    benchmark::RegisterBenchmark("PutNonIntraBlock/1000-blocks/kernel", PutBlocks, false, false);
    return 0;
}();

}  // namespace
