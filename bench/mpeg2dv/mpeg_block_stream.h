// Streams of realistic MPEG-1 or MPEG-2 blocks for the block decoder
// benchmarks: a few low-frequency coefficients of small levels per block, now
// and then one that takes the escape.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/register_rows.h"
#include "tests/support/mpeg_block_fixture.h"

namespace zvopix::bench {

// Writes a reproducible bit stream of random blocks and measures decoding it from start to end.
// The stream object owns the words, the code tables and the weights, and DecodeBlocks keeps one
// such object for each standard and block kind. RegisterBlockDecoders adds the intra and the
// non-intra benchmarks, each as a ref and simd pair reading the same stream.
struct MpegBlockStream {
    test::MpegTables tables;
    std::vector<uint32_t> words;
    size_t blocks;
    // A flat table: each of the 64 positions has weight 16.
    std::vector<int16_t> weights = std::vector<int16_t>(64, 16);
    MpegBlockStream(test::MpegStandard standard, bool intra, size_t n)
        : tables(standard, test::kMpeg2DcSizeLuma, test::kMpeg2TableZero, {5, 5}, {9, 8}), blocks(n) {
        test::Rng rng(5);
        test::WordBitWriter w;
        for (size_t k = 0; k < n; ++k) {
            std::vector<test::RunLevel> pairs;
            // Even the longest block fits: four pairs cover at most 2 positions each and ten more
            // at most 5 each, 58 in all, below the 63 that follow the first coefficient.
            const int coded = static_cast<int>(rng.Range(1, 14));
            for (int i = 0; i < coded; ++i) {
                int32_t level = static_cast<int32_t>(rng.Range(1, 4));
                // About one pair in 41 gets a level of 20 to 200.
                if (rng.Range(0, 40) == 0) level = static_cast<int32_t>(rng.Range(20, 200));
                pairs.push_back({static_cast<int32_t>(rng.Range(0, i < 4 ? 1 : 4)), rng.Bit() ? -level : level, false});
            }
            // The value from -30 to 30 is drawn for non-intra blocks too, so both kinds see the
            // same random sequence and hold the same pairs.
            test::RefPutMpegBlock(w, tables.codes, standard, intra, static_cast<int32_t>(rng.Range(-30, 30)), pairs);
        }
        words = w.Words(1);
    }
};

// Decodes the 1000 blocks of a stream per iteration, with the export of the
// standard or with the reference decoder.
inline void DecodeBlocks(benchmark::State& state, test::MpegStandard standard, bool intra, bool reference) {
    // Streams are built on first use and kept for the life of the process, since the library may
    // call this function several times while it settles on an iteration count. s refers to the
    // slot itself, so assigning it fills the cache.
    static const MpegBlockStream* streams[2][2] = {};
    const MpegBlockStream*& s = streams[standard == test::MpegStandard::Mpeg2][intra];
    if (!s) s = new MpegBlockStream(standard, intra, 1000);
    const bool mpeg1 = standard == test::MpegStandard::Mpeg1;
    alignas(16) int16_t coeffs[64];
    // Model and exports take their scan, qp and weights from this one object, so they decode under
    // the same settings.
    const test::RefMpegBlockArgs a{standard, intra, test::kMpeg2Zigzag, 5, s->weights.data(), 3};
    const auto& t = s->tables;
    for (auto _ : state) {
        // The predictor and both read positions restart with each pass over the stream. The model
        // tracks its place in pos, the exports in word and bit.
        int16_t pred = 0;
        int32_t last = 0, bit = 31;
        const uint32_t* word = s->words.data();
        int64_t pos = 0;
        for (size_t k = 0; k < s->blocks; ++k) {
            // Only the intra calls take pred, and only the MPEG-2 one takes dcShift. The non-intra
            // exports get the AC table in both table arguments.
            if (reference) test::RefReconstructBlock(t.codes, s->words.data(), pos, a, pred, coeffs, last);
            else if (intra && mpeg1)
                zvoiReconstructDCTBlockIntra_MPEG1_32s(&word, &bit, t.dcTable, t.acTable, a.scan, a.qp, a.weights,
                                                       &pred, coeffs, &last);
            else if (intra)
                zvoiReconstructDCTBlockIntra_MPEG2_32s(&word, &bit, t.dcTable, t.acTable, a.scan, a.qp, a.weights,
                                                       &pred, a.dcShift, coeffs, &last);
            else if (mpeg1)
                zvoiReconstructDCTBlock_MPEG1_32s(&word, &bit, t.acTable, t.acTable, a.scan, a.qp, a.weights, coeffs,
                                                  &last);
            else
                zvoiReconstructDCTBlock_MPEG2_32s(&word, &bit, t.acTable, t.acTable, a.scan, a.qp, a.weights, coeffs,
                                                  &last);
            benchmark::DoNotOptimize(coeffs);
        }
    }
    // An item is one block.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * s->blocks));
}

inline void RegisterBlockDecoders(test::MpegStandard standard, const char* intraName, const char* name) {
    for (const bool intra : {true, false}) {
        const std::string n = intra ? intraName : name;
        zvopix::bench::RegisterRefAndSimd(n, DecodeBlocks, standard, intra);
    }
}

}  // namespace zvopix::bench
