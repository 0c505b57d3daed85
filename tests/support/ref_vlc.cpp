/*
 * Builds code lists, decodes them in two independent ways and writes coefficient blocks, with
 * codes kept as '0'/'1' strings for plain comparison. RefDecode searches the entries again for
 * each added bit, while RefVlcTree walks a tree built once; on prefix-free codes both give the
 * same entry. The block writers work on a copy of the writer and assign it back on success, so a
 * failed block leaves the caller's state alone. The random helpers supply code sets and streams
 * for these decoders.
 */
#include "tests/support/ref_vlc.h"

#include <algorithm>

namespace zvopix::test {

// Leading zeros vanish, as "01" and "1" both give 1, so the length must be carried separately.
uint32_t CodeBits(const std::string& bits) {
    uint32_t v = 0;
    for (char c : bits) v = (v << 1) | (c == '1' ? 1u : 0u);
    return v;
}

std::vector<int32_t> MakeCodeList(const std::vector<int32_t>& widths, const std::vector<VlcEntry>& entries,
                                  ListForm form) {
    // Widths {3} with "1" for 5 and "01" for 6 give 0, 1, 3, then 1, 1, 5 for length one, 1, 1, 6
    // for length two, and -1.
    std::vector<int32_t> list = {0, static_cast<int32_t>(widths.size())};
    list.insert(list.end(), widths.begin(), widths.end());
    size_t longest = 0;
    for (const auto& e : entries) longest = std::max(longest, e.bits.size());
    for (size_t len = 1; len <= longest; ++len) {
        std::vector<const VlcEntry*> group;
        for (const auto& e : entries)
            if (e.bits.size() == len) group.push_back(&e);
        // A length without codes still writes its count of 0, because a group's length follows
        // from its place in the list.
        list.push_back(static_cast<int32_t>(group.size()));
        for (const VlcEntry* e : group) {
            list.push_back(static_cast<int32_t>(CodeBits(e->bits)));
            list.push_back(e->value);
            if (form == ListForm::RunLevel) list.push_back(e->level);
        }
    }
    list.push_back(-1);
    return list;
}

int RefStreamBit(const uint32_t* words, int64_t pos) {
    return static_cast<int>((words[pos / 32] >> (31 - pos % 32)) & 1);
}

// Leaves `length` untouched when it returns -1.
int RefDecode(const std::vector<VlcEntry>& entries, const uint32_t* words, int64_t pos, int maxLength,
              int* length) {
    std::string read;
    for (int len = 1; len <= maxLength; ++len) {
        read.push_back(RefStreamBit(words, pos + len - 1) ? '1' : '0');
        int found = -1;
        // The search runs on after a match so that the last of equal codes wins, as in the tree.
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].bits == read) found = static_cast<int>(i);
        if (found >= 0) {
            *length = len;
            return found;
        }
    }
    return -1;
}

RefVlcTree::RefVlcTree(const std::vector<VlcEntry>& entries) : nodes_(1) {
    for (size_t i = 0; i < entries.size(); ++i) {
        // Nodes are linked by index because emplace_back may move them; the link is set to the
        // current size just before the new node takes that place.
        int32_t n = 0;
        for (char c : entries[i].bits) {
            const int b = c == '1' ? 1 : 0;
            if (nodes_[static_cast<size_t>(n)].child[b] < 0) {
                nodes_[static_cast<size_t>(n)].child[b] = static_cast<int32_t>(nodes_.size());
                nodes_.emplace_back();
            }
            n = nodes_[static_cast<size_t>(n)].child[b];
        }
        nodes_[static_cast<size_t>(n)].entry = static_cast<int32_t>(i);
    }
}

int RefVlcTree::Decode(const uint32_t* words, int64_t& pos) const {
    int32_t n = 0;
    for (;;) {
        n = nodes_[static_cast<size_t>(n)].child[RefStreamBit(words, pos++)];
        if (n < 0) return -1;
        // Stopping at the first node with an entry means a code that extends another one is never
        // reached.
        if (nodes_[static_cast<size_t>(n)].entry >= 0) return nodes_[static_cast<size_t>(n)].entry;
    }
}

namespace {

// Appends the code of (run, level) from the list, or the escape.
bool RefRunLevel(WordBitWriter& w, const RefBlockCodes& codes, int32_t run, int32_t level) {
    for (const auto& e : *codes.runLevel) {
        // Runs from 254 up are markers such as end of block, so they must not match as real runs.
        if (e.value == run && e.level == level && run < 254) {
            w.PutString(e.bits);
            return true;
        }
    }
    // The limit concerns the escape alone, and is tested before any bit is put: 6 bits of escape
    // code, 6 of run, 12 of level.
    if (level < -2047 || level > 2047) return false;
    w.Put(1, 6);
    w.Put(static_cast<uint64_t>(run), 6);
    w.Put(static_cast<uint64_t>(static_cast<uint32_t>(level)), 12);
    return true;
}

// `written` and `run` carry over what the caller did with position 0. Scanning ends once `count`
// coefficients are out, and zeros after the last one are never coded.
bool RefCoefficients(WordBitWriter& w, const int16_t* block, const RefBlockCodes& codes, int32_t count,
                     int32_t written, int32_t run) {
    for (int i = 1; i <= 63; ++i) {
        if (written >= count) break;
        // Scan entries are reduced into 0..63, negative ones too: -1 reads position 63.
        const int32_t v = block[codes.scan[i] % 64 < 0 ? codes.scan[i] % 64 + 64 : codes.scan[i] % 64];
        if (v == 0) {
            run += 1;
        } else {
            if (!RefRunLevel(w, codes, run, v)) return false;
            written += 1;
            run = 0;
        }
    }
    w.Put(codes.eobCode, codes.eobLength);
    return true;
}

}  // namespace

bool RefPutIntraBlock(WordBitWriter& w, const int16_t* block, int32_t& predictor, const RefBlockCodes& codes,
                      int32_t count) {
    WordBitWriter out = w;
    const int64_t dc = block[0];
    const int64_t diff = dc - predictor;
    int size = 0;
    // Counts the bits of the magnitude: 5 goes 5, 2, 1, so size 3.
    for (int64_t m = diff < 0 ? -diff : diff; m != 0; m /= 2) ++size;
    const auto& dcTable = *codes.dcSizeTable;
    out.Put(static_cast<uint32_t>(dcTable[2 * static_cast<size_t>(size)]), dcTable[2 * static_cast<size_t>(size) + 1]);
    // Negative differences are offset by 2^size - 1: -5 at size 3 is sent as 2, and 5 as 5. A zero
    // difference has no bits here.
    if (size > 0) out.Put(static_cast<uint64_t>(diff > 0 ? diff : diff + (int64_t{1} << size) - 1), size);
    // The DC is not part of `count` here, unlike the first coefficient of a non-intra block.
    if (!RefCoefficients(out, block, codes, count, 0, 0)) return false;
    predictor = static_cast<int32_t>(dc);
    w = out;
    return true;
}

bool RefPutNonIntraBlock(WordBitWriter& w, const int16_t* block, const RefBlockCodes& codes, int32_t count) {
    WordBitWriter out = w;
    int32_t written = 0, run = 0;
    if (block[0] == 0) {
        run = 1;
    } else if (block[0] == 1 || block[0] == -1) {
        // A first coefficient of 1 or -1 has its own two-bit code, 10 or 11, and bypasses the
        // list.
        out.Put(block[0] < 0 ? 3 : 2, 2);
        written = 1;
    } else {
        if (!RefRunLevel(out, codes, 0, block[0])) return false;
        written = 1;
    }
    if (!RefCoefficients(out, block, codes, count, written, run)) return false;
    w = out;
    return true;
}

std::vector<size_t> PutRandomCodes(Rng& rng, const std::vector<VlcEntry>& entries, size_t n, bool realistic,
                                   WordBitWriter& w) {
    std::vector<size_t> sent;
    while (sent.size() < n) {
        const size_t i = static_cast<size_t>(rng.Range(0, static_cast<int64_t>(entries.size()) - 1));
        const size_t len = entries[i].bits.size() < 20 ? entries[i].bits.size() : 20;
        // Keeps a pick with chance 8 / 2^len, so 5-bit codes pass one time in four and codes up to
        // 3 bits always. The cap of 20 bounds the retries for long codes.
        if (realistic && rng.Range(0, (int64_t{1} << len) - 1) >= 8) continue;
        sent.push_back(i);
        w.PutString(entries[i].bits);
    }
    return sent;
}

std::vector<std::string> RandomPrefixCodes(Rng& rng, int codes, int maxLength, bool gaps) {
    std::vector<std::string> leaves = {"0", "1"};
    // Splitting a leaf adds one code and keeps the set prefix-free. The guard ends the loop when
    // all leaves are at maxLength, as with 5 codes of at most 2 bits.
    for (int guard = 0; static_cast<int>(leaves.size()) < codes && guard < 100 * codes; ++guard) {
        const size_t i = static_cast<size_t>(rng.Range(0, static_cast<int64_t>(leaves.size()) - 1));
        if (static_cast<int>(leaves[i].size()) >= maxLength) continue;
        const std::string p = leaves[i];
        leaves[i] = p + "0";
        leaves.push_back(p + "1");
    }
    if (gaps) {
        std::vector<std::string> kept;
        for (const auto& l : leaves)
            if (rng.Range(0, 7) != 0) kept.push_back(l);
        if (kept.empty()) kept.push_back(leaves.front());
        leaves = kept;
    }
    return leaves;
}

}  // namespace zvopix::test
