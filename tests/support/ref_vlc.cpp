#include "tests/support/ref_vlc.h"

#include <algorithm>

namespace zvopix::test {

uint32_t CodeBits(const std::string& bits) {
    uint32_t v = 0;
    for (char c : bits) v = (v << 1) | (c == '1' ? 1u : 0u);
    return v;
}

std::vector<int32_t> MakeCodeList(const std::vector<int32_t>& widths, const std::vector<VlcEntry>& entries,
                                  ListForm form) {
    std::vector<int32_t> list = {0, static_cast<int32_t>(widths.size())};
    list.insert(list.end(), widths.begin(), widths.end());
    size_t longest = 0;
    for (const auto& e : entries) longest = std::max(longest, e.bits.size());
    for (size_t len = 1; len <= longest; ++len) {
        std::vector<const VlcEntry*> group;
        for (const auto& e : entries)
            if (e.bits.size() == len) group.push_back(&e);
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

void RefBitWriter::Put(uint64_t value, int n) {
    for (int i = n - 1; i >= 0; --i) bits_.push_back(static_cast<uint8_t>((value >> i) & 1));
}

void RefBitWriter::PutString(const std::string& bits) {
    for (char c : bits) bits_.push_back(c == '1' ? 1 : 0);
}

std::vector<uint32_t> RefBitWriter::Words(size_t padWords) const {
    std::vector<uint32_t> w((bits_.size() + 31) / 32 + padWords, 0);
    for (size_t i = 0; i < bits_.size(); ++i)
        if (bits_[i]) w[i / 32] |= 1u << (31 - i % 32);
    return w;
}

int RefStreamBit(const uint32_t* words, int64_t pos) {
    return static_cast<int>((words[pos / 32] >> (31 - pos % 32)) & 1);
}

int RefDecode(const std::vector<VlcEntry>& entries, const uint32_t* words, int64_t pos, int maxLength,
              int* length) {
    std::string read;
    for (int len = 1; len <= maxLength; ++len) {
        read.push_back(RefStreamBit(words, pos + len - 1) ? '1' : '0');
        int found = -1;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].bits == read) found = static_cast<int>(i);
        if (found >= 0) {
            *length = len;
            return found;
        }
    }
    return -1;
}

std::vector<std::string> RandomPrefixCodes(Rng& rng, int codes, int maxLength, bool gaps) {
    std::vector<std::string> leaves = {"0", "1"};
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
