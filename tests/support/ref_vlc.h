// Reference models for the VLC tables, word bitstreams and block writers:
// code lists built from readable entries, a bit-at-a-time reader and writer,
// and a decoder that matches codes bit by bit against the list itself.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/rng.h"
#include "tests/support/word_bit_writer.h"

namespace zvopix::test {

// One entry of a code list: the code as a string of '0'/'1', and its symbol
// (value, or run and level).
struct VlcEntry {
    std::string bits;
    int32_t value = 0;  // value form; the run in the run-level form
    int32_t level = 0;  // run-level form only
};

enum class ListForm { Value, RunLevel };

// A code list with the given level widths; entries are grouped by length
// (stable, so entries of one length keep their order) and the list ends with -1.
std::vector<int32_t> MakeCodeList(const std::vector<int32_t>& widths, const std::vector<VlcEntry>& entries,
                                  ListForm form);

// The code of a '0'/'1' string, right-aligned.
uint32_t CodeBits(const std::string& bits);

// The bit at stream position pos (0 = bit 31 of word 0).
int RefStreamBit(const uint32_t* words, int64_t pos);

// Decodes one code at stream position pos by reading bits one at a time and
// matching them against the list's entries, shortest first; the last entry
// with the matching code wins. Returns the entry index or -1 when no code of
// at most maxLength bits matches; `length` receives the code length.
int RefDecode(const std::vector<VlcEntry>& entries, const uint32_t* words, int64_t pos, int maxLength,
              int* length);

// A random prefix-free set of about `codes` codes of 1..maxLength bits (the
// leaves of a random binary tree); when `gaps` is set some leaves are left out,
// so that some bit patterns form no code.
std::vector<std::string> RandomPrefixCodes(Rng& rng, int codes, int maxLength, bool gaps);

// The codes of a list as a binary tree, decoded one bit at a time.
class RefVlcTree {
public:
    explicit RefVlcTree(const std::vector<VlcEntry>& entries);
    // Decodes the code at stream position pos and moves pos past it; returns
    // the entry index (the last of equal codes), or -1 when the bits leave
    // the tree (pos then stands after the bit that did).
    int Decode(const uint32_t* words, int64_t& pos) const;

private:
    struct Node {
        int32_t child[2] = {-1, -1};
        int32_t entry = -1;
    };
    std::vector<Node> nodes_;
};

// The MPEG-2 block writers, bit by bit from the coefficient syntax, with the
// run-level codes looked up in the code list's entries (run-level form; run
// 254 and 255 are not looked up). Both return false, writing nothing, for a
// block with an escaped level outside -2047..2047.
struct RefBlockCodes {
    const std::vector<int32_t>* dcSizeTable;  // (code, length) pairs
    const std::vector<VlcEntry>* runLevel;
    const int32_t* scan;
    int eobLength;
    uint32_t eobCode;
};
bool RefPutIntraBlock(WordBitWriter& w, const int16_t* block, int32_t& predictor, const RefBlockCodes& codes,
                      int32_t count);
bool RefPutNonIntraBlock(WordBitWriter& w, const int16_t* block, const RefBlockCodes& codes, int32_t count);

// Appends n codes of the entries picked at random and returns their indexes:
// uniformly, or, with `realistic`, a code of L bits about as often as 2^-L.
std::vector<size_t> PutRandomCodes(Rng& rng, const std::vector<VlcEntry>& entries, size_t n, bool realistic,
                                   WordBitWriter& w);

// Stream positions <-> (word index, bit index) of a WordReadCursor.
inline int64_t StreamPos(int64_t word, int32_t bit) { return word * 32 + (31 - bit); }

}  // namespace zvopix::test
