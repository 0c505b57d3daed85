// Fuzzes the H.264 CAVLC block and chroma DC decoders and the Exp-Golomb
// decoders: arbitrary bits from an arbitrary start, through the standard's code
// tables or through one table built from a code list in the input (whose
// values may be anything a caller's table can hold). The stream is followed by
// zero words enough for the longest block, so every read the decoders make lies
// in the buffer; outputs are exactly one block long.
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "fuzz/fuzz_input.h"
#include "tests/support/cavlc_tables_fixture.h"
#include "zvopix.h"

namespace {

// A block is at most a few hundred bits; 64 words cover the longest.
constexpr size_t kPadWords = 64;

constexpr int32_t kZigzag4x4[16] = {0, 1, 4, 8, 5, 2, 3, 6, 9, 12, 13, 10, 7, 11, 14, 15};

struct Tables {
    const VlcDecodeTable* coeffToken[3];
    const VlcDecodeTable* totalZeros[16];
    const VlcDecodeTable* runBefore[15];
    const VlcDecodeTable* chromaToken;
    const VlcDecodeTable* const* chromaZeros;
};

template <class Coeff>
void RunBlockDecoders(const std::vector<uint32_t>& words, int32_t startBit, int form, int32_t nC,
                      int16_t maxNumCoeff, const Tables& t, const int32_t* scan) {
    const int n = form == 0 ? 16 : form == 1 ? 4 : 8;
    std::vector<Coeff> out(static_cast<size_t>(n));
    Coeff* cursor = out.data();
    const uint32_t* word = words.data();
    int32_t bit = startBit;
    uint16_t count = 0;
    StatusCode s;
    if constexpr (sizeof(Coeff) == 2) {
        s = form == 0 ? zvoiDecodeCAVLCCoeffs_H264_1u16s(&word, &bit, &count, &cursor, nC, maxNumCoeff, t.coeffToken,
                                                         t.totalZeros, t.runBefore, scan)
            : form == 1 ? zvoiDecodeCAVLCChromaDcCoeffs_H264_1u16s(&word, &bit, &count, &cursor, t.chromaToken,
                                                                   t.chromaZeros, t.runBefore)
                        : zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u16s(&word, &bit, &count, &cursor, t.chromaToken,
                                                                      t.chromaZeros, t.runBefore);
    } else {
        s = form == 0 ? zvoiDecodeCAVLCCoeffs_H264_1u32s(&word, &bit, &count, &cursor, nC, maxNumCoeff, t.coeffToken,
                                                         t.totalZeros, t.runBefore, scan)
            : form == 1 ? zvoiDecodeCAVLCChromaDcCoeffs_H264_1u32s(&word, &bit, &count, &cursor, t.chromaToken,
                                                                   t.chromaZeros, t.runBefore)
                        : zvoiDecodeCAVLCChroma422DcCoeffs_H264_1u32s(&word, &bit, &count, &cursor, t.chromaToken,
                                                                      t.chromaZeros, t.runBefore);
    }
    // A success moves the coefficient cursor by nothing or one block; the bit
    // cursor stays inside the buffer and its index in range.
    if (cursor != out.data() && cursor != out.data() + n) abort();
    if (s != StatusOk && cursor != out.data()) abort();
    if (word < words.data() || word >= words.data() + words.size() || bit < 0 || bit > 31) abort();
    if (s == StatusOk && count > n) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zvopix::fuzz::FuzzInput in(data, size);
    const uint8_t mode = in.Take<uint8_t>();
    const int32_t startBit = in.Take<uint8_t>() & 31;
    const int32_t nC = in.Take<uint8_t>() % 20;
    const int16_t maxNumCoeff = (mode & 0x40) ? 15 : 16;
    const zvopix::test::CavlcTableSet& std = zvopix::test::SharedCavlcTables();

    Tables t{};
    VlcDecodeTable* built = nullptr;
    if (mode & 0x80) {
        // One caller table for every syntax element, from the input.
        const size_t listWords = in.Take<uint8_t>();
        std::vector<int32_t> list(listWords);
        for (auto& w : list) w = in.Take<int32_t>();
        zvopix::fuzz::FitCodeList(list, 2);
        if (zvoiHuffmanTableInitAlloc_32s(list.data(), &built) != StatusOk) return 0;
        for (auto& p : t.coeffToken) p = built;
        for (auto& p : t.totalZeros) p = built;
        for (auto& p : t.runBefore) p = built;
        t.chromaToken = built;
        t.chromaZeros = t.totalZeros;
    } else {
        for (int i = 0; i < 3; ++i) t.coeffToken[i] = std.coeffToken[i];
        for (int i = 0; i < 16; ++i) t.totalZeros[i] = std.totalZeros4x4[i];
        for (int i = 0; i < 15; ++i) t.runBefore[i] = std.runBefore[i];
        const bool is422 = (mode & 3) == 2;
        t.chromaToken = is422 ? std.coeffTokenChromaDc422 : std.coeffTokenChromaDc420;
        t.chromaZeros = is422 ? std.totalZerosChromaDc422 : std.totalZerosChromaDc420;
    }
    // Scan entries as a caller may give them: only their low four bits count.
    int32_t scan[16];
    for (int i = 0; i < 16; ++i) scan[i] = (mode & 0x20) ? static_cast<int32_t>(in.Take<uint8_t>()) - 128 : kZigzag4x4[i];

    std::vector<uint32_t> words = in.RestAsWords();
    words.resize(words.size() + kPadWords, 0);

    const int form = (mode & 3) % 3;  // 0 block, 1 chroma 4:2:0, 2 chroma 4:2:2
    if (mode & 0x10) RunBlockDecoders<int32_t>(words, startBit, form, nC, maxNumCoeff, t, scan);
    else RunBlockDecoders<int16_t>(words, startBit, form, nC, maxNumCoeff, t, scan);

    // The Exp-Golomb decoders on the same bits.
    const uint32_t* word = words.data();
    int32_t bit = startBit;
    int32_t v32;
    int16_t v16;
    if (mode & 8) zvoiDecodeExpGolombOne_H264_1u32s(&word, &bit, &v32, mode & 4);
    else zvoiDecodeExpGolombOne_H264_1u16s(&word, &bit, &v16, mode & 4);
    if (word < words.data() || word >= words.data() + words.size() || bit < 0 || bit > 31) abort();

    if (built) zvoiHuffmanTableFree_32s(built);
    return 0;
}
