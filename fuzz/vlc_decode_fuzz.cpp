// Fuzzes the two generic decoders: arbitrary bits from an arbitrary start,
// through the MPEG-2 tables (checked against the bit-by-bit reference) or a
// table built from a code list in the input. The stream buffer holds exactly
// the bits decoded plus the one word the decoders may look at past them.
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "fuzz/fuzz_input.h"
#include "tests/support/ref_vlc.h"
#include "tests/support/ref_vlc_mpeg2.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

struct KnownTable {
    std::vector<VlcEntry> entries;
    std::vector<int32_t> widths;
    bool runLevel;
    VlcDecodeTable* table = nullptr;
};

KnownTable* Known(int which) {
    static KnownTable tables[3] = {
        {Mpeg2RunLevelEntries(kMpeg2TableZero), {5, 6, 6}, true},
        {Mpeg2RunLevelEntries(kMpeg2TableOne), {8, 9}, true},
        {Mpeg2DcSizeEntries(kMpeg2DcSizeChroma), {2, 3, 5}, false},
    };
    KnownTable& k = tables[which];
    if (!k.table) {
        const auto list = MakeCodeList(k.widths, k.entries, k.runLevel ? ListForm::RunLevel : ListForm::Value);
        const StatusCode s = k.runLevel ? zvoiHuffmanRunLevelTableInitAlloc_32s(list.data(), &k.table)
                                        : zvoiHuffmanTableInitAlloc_32s(list.data(), &k.table);
        if (s != StatusOk) abort();
    }
    return &k;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zvopix::fuzz::FuzzInput in(data, size);
    const uint8_t mode = in.Take<uint8_t>();
    const int32_t startBit = in.Take<uint8_t>() & 31;
    const int which = mode % 4;
    bool runLevel = (mode & 4) != 0;
    const KnownTable* known = nullptr;
    VlcDecodeTable* built = nullptr;
    int64_t walkBits = 0;  // the most bits one walk can read
    if (which < 3) {
        known = Known(which);
        runLevel = known->runLevel;
        for (int32_t w : known->widths) walkBits += w;
    } else {
        const size_t listWords = in.Take<uint8_t>();
        std::vector<int32_t> list(listWords);
        for (auto& w : list) w = in.Take<int32_t>();
        zvopix::fuzz::FitCodeList(list, runLevel ? 3 : 2);
        const StatusCode s = runLevel ? zvoiHuffmanRunLevelTableInitAlloc_32s(list.data(), &built)
                                      : zvoiHuffmanTableInitAlloc_32s(list.data(), &built);
        if (s != StatusOk) return 0;
        for (int32_t k = 0; k < list[1]; ++k) walkBits += list[2 + static_cast<size_t>(k)];
    }
    const VlcDecodeTable* table = known ? known->table : built;

    std::vector<uint32_t> words = in.RestAsWords();
    if (words.size() > 64) words.resize(64);  // the reference decodes bit by bit
    const int64_t streamBits = static_cast<int64_t>(words.size()) * 32;
    words.push_back(0);  // the word past the stream that a read may load
    const uint32_t* p = words.data();
    int32_t bit = 31 - startBit;
    for (;;) {
        const int64_t pos = StreamPos(p - words.data(), bit);
        if (pos + walkBits > streamBits) break;
        StatusCode s;
        int32_t value = 0;
        uint8_t run = 0;
        int16_t level = 0;
        if (runLevel) s = zvoiDecodeHuffmanPair_1u16s(&p, &bit, table, &run, &level);
        else s = zvoiDecodeHuffmanOne_1u32s(&p, &bit, &value, table);
        const int64_t after = StreamPos(p - words.data(), bit);
        if (bit < 0 || bit > 31) abort();
        if (known) {
            int length = 0;
            const int found = RefDecode(known->entries, words.data(), pos, static_cast<int>(walkBits), &length);
            if (found < 0) {
                if (s != StatusBadCode) abort();
            } else {
                const VlcEntry& e = known->entries[static_cast<size_t>(found)];
                if (s != StatusOk || after != pos + length) abort();
                if (runLevel ? (run != (e.value & 255) || level != e.level) : value != e.value) abort();
            }
        } else if (s != StatusOk && s != StatusBadCode) {
            abort();
        }
        if (s == StatusBadCode && runLevel) {
            if (after != pos) abort();
            break;  // the cursor stays on an invalid code
        }
        if (after <= pos) abort();
    }
    if (built) zvoiHuffmanTableFree_32s(built);
    return 0;
}
