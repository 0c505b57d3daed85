// Writes the seed corpora of the table, decoder and writer fuzz targets
// (<dir>/<target>/<name>): code lists in the builders' form from the MPEG-2
// tables of tests/support/, a few lists the builders refuse, and random
// streams and blocks from a fixed seed. The committed corpus is this tool's
// output; the fuzz.seeds test regenerates it into the build tree and compares.
//   zvopix_make_seeds fuzz/corpus
#include <stdint.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/ref_vlc.h"
#include "tests/support/ref_vlc_mpeg2.h"
#include "tests/support/rng.h"

namespace {

using namespace zvopix::test;
using Bytes = std::vector<uint8_t>;

// The run-level codes of table zero of at most 8 bits and its last row (a
// 16-bit code that takes the third level), with the end-of-block and escape
// codes: enough structure to start from, and a list short enough for the
// decoder target's one-byte list length.
std::vector<VlcEntry> ShortRunLevelEntries() {
    const Mpeg2RunLevelRow& last = kMpeg2RunLevelRows[kMpeg2RunLevelRowCount - 1];  // run 31, level 1
    std::vector<VlcEntry> kept;
    for (const VlcEntry& e : Mpeg2RunLevelEntries(kMpeg2TableZero))
        if (e.bits.size() <= 9 || e.value >= kRunEndOfBlock || e.value == last.run)
            kept.push_back(e);
    return kept;
}

std::vector<VlcEntry> Values(const std::vector<std::pair<const char*, int32_t>>& codes) {
    std::vector<VlcEntry> e;
    for (const auto& [bits, value] : codes) e.push_back({bits, value, 0});
    return e;
}

// Little-endian 32-bit words, as the targets take them.
void AppendWords(Bytes& out, const std::vector<int32_t>& words) {
    for (int32_t w : words)
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> shift));
}

Bytes Cat(Bytes head, const std::vector<int32_t>& words) {
    AppendWords(head, words);
    return head;
}

// A seed's file name from a format and a number or two.
std::string Name(const char* format, int a, int b = 0) {
    char name[64];
    std::snprintf(name, sizeof(name), format, a, b);
    return name;
}

void AppendRandom(Bytes& out, Rng& rng, size_t n) {
    for (size_t i = 0; i < n; ++i) out.push_back(rng.Byte());
}

class Corpus {
public:
    explicit Corpus(std::filesystem::path root) : root_(std::move(root)) {}
    void Write(const std::string& target, const std::string& name, const Bytes& data) {
        const std::filesystem::path dir = root_ / target;
        std::filesystem::create_directories(dir);
        std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!f) {
            std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
            ok_ = false;
        }
    }
    bool ok() const { return ok_; }

private:
    std::filesystem::path root_;
    bool ok_ = true;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus-dir>\n", argv[0]);
        return 2;
    }
    Corpus corpus(argv[1]);
    Rng rng(2026);
    const auto dcList = MakeCodeList({4, 5}, Mpeg2DcSizeEntries(kMpeg2DcSizeLuma), ListForm::Value);
    const auto rlList = MakeCodeList({5, 6, 6}, ShortRunLevelEntries(), ListForm::RunLevel);
    const auto small = MakeCodeList({2, 2}, Values({{"1", 9}, {"010", 4}, {"0111", -2}}), ListForm::Value);

    // The table builders: mode byte (0 value, 1 run-level), then the list.
    corpus.Write("vlc_table_build", "dc-size", Cat({0}, dcList));
    corpus.Write("vlc_table_build", "run-level", Cat({1}, rlList));
    corpus.Write("vlc_table_build", "two-levels", Cat({0}, small));
    corpus.Write("vlc_table_build", "no-levels", Cat({0}, {0, 0, 1, 0, 1, -1}));
    corpus.Write("vlc_table_build", "wide-level", Cat({0}, {0, 2, 1, 25, 0, 1, 2, 7, -1}));
    corpus.Write("vlc_table_build", "prefix-conflict",
                 Cat({0}, MakeCodeList({1, 2}, Values({{"0", 1}, {"1", 2}, {"010", 3}}), ListForm::Value)));

    // The decoders: table (0..2 the MPEG-2 tables, 3 a list in the input), start bit, stream.
    for (int which = 0; which < 3; ++which) {
        for (int start : {0, 13, 31}) {
            Bytes b = {static_cast<uint8_t>(which), static_cast<uint8_t>(start)};
            AppendRandom(b, rng, 96);
            corpus.Write("vlc_decode", Name("table%d-bit%d", which, start), b);
        }
    }
    for (const auto& [runLevel, list] : {std::pair<int, const std::vector<int32_t>*>{0, &small}, {4, &rlList}}) {
        Bytes b = Cat({static_cast<uint8_t>(3 + runLevel), 7, static_cast<uint8_t>(list->size())}, *list);
        AppendRandom(b, rng, 64);
        corpus.Write("vlc_decode", Name("built-%d", runLevel), b);
    }

    corpus.Write("rl_encode_table", "mpeg2-b14", Cat({}, rlList));
    corpus.Write("rl_encode_table", "empty", Cat({}, {0, 1, 4, -1}));
    corpus.Write("rl_encode_table", "missing-level",
                 Cat({}, MakeCodeList({4}, {{"10", 0, 1}, {"11", 0, -1}, {"010", 0, 3}, {"011", 0, -3}},
                                      ListForm::RunLevel)));

    // The block writers: mode, free count, end-of-block length and code, the
    // coefficient count, then predictor, DC table, block and scan at random.
    const uint8_t writerModes[] = {0, 1, 2, 3, 1 | 4, 16, 1 | 8 | 16};
    for (size_t i = 0; i < sizeof(writerModes); ++i) {
        Bytes b = {writerModes[i], static_cast<uint8_t>(rng.Range(1, 32)), 2};
        AppendWords(b, {2});
        b.push_back(static_cast<uint8_t>(rng.Range(0, 63)));
        AppendRandom(b, rng, 8 + 33 + 128 + 64);
        corpus.Write("mpeg2_block_writer", Name("block%d", static_cast<int>(i)), b);
    }

    // MPEG-4 coefficients: mode (decoder, DC coded apart), offset, scan, then
    // sparse bits (long codes and escapes) or a few valid blocks.
    for (int mode = 0; mode < 8; ++mode) {
        Bytes b = {static_cast<uint8_t>(mode | 8), static_cast<uint8_t>(mode), static_cast<uint8_t>(mode % 4)};
        for (int i = 0; i < 48; ++i) b.push_back(rng.Byte() & rng.Byte() & rng.Byte());
        corpus.Write("mpeg4_decode_coeffs", Name("sparse-mode%d", mode), b);
    }
    corpus.Write("mpeg4_decode_coeffs", "inter-last-code", {0, 0, 0, 0b01111000});
    corpus.Write("mpeg4_decode_coeffs", "inter-third-escape", {0, 0, 0, 0x07, 0x80, 0x7F, 0xFC, 0});
    return corpus.ok() ? 0 : 1;
}
