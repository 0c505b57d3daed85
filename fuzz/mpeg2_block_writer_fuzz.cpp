// Fuzzes the MPEG-2 block writers against the bit-by-bit reference writer:
// arbitrary coefficients, scan entries, counts, DC predictor, free count and
// code lengths. The output buffer holds exactly the room a block may take.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "fuzz/fuzz_input.h"
#include "tests/support/ref_vlc.h"
#include "tests/support/ref_vlc_mpeg2.h"
#include "zvopix.h"

namespace {

using namespace zvopix::test;

struct Codes {
    std::vector<VlcEntry> entries;
    RunLevelEncodeTable* table = nullptr;
};

const Codes& Known(bool one) {
    static Codes codes[2];
    Codes& c = codes[one ? 1 : 0];
    if (!c.table) {
        c.entries = Mpeg2RunLevelEntries(one ? kMpeg2TableOne : kMpeg2TableZero);
        const auto list = MakeCodeList({5, 6, 6}, c.entries, ListForm::RunLevel);
        if (zvoiCreateRLEncodeTable(list.data(), &c.table) != StatusOk) abort();
    }
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zvopix::fuzz::FuzzInput in(data, size);
    const uint8_t mode = in.Take<uint8_t>();
    const bool intra = (mode & 1) != 0;
    const Codes& codes = Known((mode & 2) != 0);
    const int32_t freeBits = in.Take<uint8_t>() % 36 - 1;   // -1 .. 34
    const int32_t eobLength = in.Take<uint8_t>() % 36 - 1;  // -1 .. 34
    const int32_t eobCode = in.Take<int32_t>();
    const int32_t count = in.Take<int8_t>();
    const int32_t predictor = (mode & 4) ? in.Take<int32_t>() : in.Take<int16_t>();
    const uint32_t firstWord = in.Take<uint32_t>();
    // DC size table: a pair for every size 0..32 that a difference can have.
    std::vector<int32_t> dcTable(66);
    for (int s = 0; s <= 32; ++s) {
        const uint8_t b = in.Take<uint8_t>();
        dcTable[2 * static_cast<size_t>(s)] = static_cast<int32_t>(b * 0x9E3779B9u);
        dcTable[2 * static_cast<size_t>(s) + 1] = (mode & 8) ? b % 36 - 1 : b % 33;
    }
    int16_t block[64];
    for (auto& v : block) {
        v = in.Take<int16_t>();
        if (!(mode & 16)) v = static_cast<int16_t>(v % 64);  // mostly table codes
    }
    int32_t scan[64];
    for (auto& s : scan) s = in.Take<int8_t>();

    // One word with the bits already there, then room for the DC fields, 64
    // escapes or codes of up to 32 bits and the end of block.
    const size_t words = 1 + (64 + 64 * 32 + 32) / 32 + 1;
    std::vector<uint32_t> out(words, 0), ref(words, 0);
    const bool freeValid = freeBits >= 1 && freeBits <= 32;
    if (freeValid) out[0] = freeBits == 32 ? 0u : firstWord & ~((1u << freeBits) - 1);
    const std::vector<uint32_t> before = out;
    uint32_t* p = out.data();
    int32_t f = freeBits;
    int32_t pred = predictor;
    const StatusCode s = intra ? zvoiPutIntraBlock(&p, &f, block, &pred, dcTable.data(), codes.table, scan,
                                                   eobLength, eobCode, count)
                               : zvoiPutNonIntraBlock(&p, &f, block, codes.table, scan, eobLength, eobCode, count);

    // What the reference says.
    StatusCode want = StatusOk;
    WordBitWriter w;
    int32_t refPred = predictor;
    if (!freeValid) {
        want = StatusBadArgument;
    } else if (eobLength < 0 || eobLength > 32) {
        want = StatusBadSize;
    } else {
        w.Put(uint64_t{out[0]} >> freeBits, 32 - freeBits);
        const int64_t diff = int64_t{block[0]} - predictor;
        int dcSize = 0;
        for (int64_t m = diff < 0 ? -diff : diff; m != 0; m /= 2) ++dcSize;
        const int32_t dcLength = dcTable[2 * static_cast<size_t>(dcSize) + 1];
        const RefBlockCodes rc = {&dcTable, &codes.entries, scan, eobLength, static_cast<uint32_t>(eobCode)};
        if (intra && (dcLength < 0 || dcLength > 32)) want = StatusBadSize;
        else if (!(intra ? RefPutIntraBlock(w, block, refPred, rc, count) : RefPutNonIntraBlock(w, block, rc, count)))
            want = StatusOutOfRange;
    }
    if (s != want) abort();
    if (s != StatusOk) {
        if (out != before || p != out.data() || f != freeBits || pred != predictor) abort();
        return 0;
    }
    const std::vector<uint32_t> bits = w.Words(0);
    for (size_t i = 0; i < bits.size(); ++i) ref[i] = bits[i];
    if (out != ref || pred != refPred) abort();
    if (StreamPos(p - out.data(), f - 1) != static_cast<int64_t>(w.BitCount())) abort();
    return 0;
}
