// VLC decode table builders and the release of every table the library builds.
#include "core/vlc_table.h"

#include "core/allocator.h"
#include "zvopix/core.h"

namespace zvopix {
namespace {

// One code of a list: its bits right-aligned, its length and its leaf word
// without the give-back count.
struct ListCode {
    uint32_t code;
    int64_t length;
    uint32_t leaf;
};

// The scratch record of the sizing pass, 8 bytes per code.
struct ScratchCode {
    uint32_t code;
    int32_t length;
};
static_assert(sizeof(ScratchCode) == 8);

ZVOPIX_INLINE uint64_t ShiftRight64(uint64_t x, int64_t s) { return s >= 64 ? 0 : x >> s; }
ZVOPIX_INLINE uint64_t LowMask64(int64_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

// The first c bits of an L-bit code (c < L); bits of the word above the code
// do not take part.
ZVOPIX_INLINE uint64_t CodePrefix(uint32_t code, int64_t length, int64_t c) {
    return ShiftRight64(code, length - c) & LowMask64(c);
}

// 2^width + 1 words for a sub-table, or more than the table limit.
ZVOPIX_INLINE int64_t SubTableWords(int32_t width) {
    return width > 24 ? kVlcTableMaxWords + 1 : (int64_t{1} << width) + 1;
}

// Calls fn(ListCode) for every entry, by increasing length and in list order
// within a length, up to the first negative count.
template <class Fn>
void ForEachCode(const int32_t* list, int32_t levels, VlcLeafForm form, Fn fn) {
    const int64_t entryWords = form == VlcLeafForm::Value ? 2 : 3;
    int64_t pos = int64_t{levels} + 2;
    for (int64_t length = 1;; ++length) {
        const int32_t count = list[pos++];
        if (count < 0) return;
        for (int32_t i = 0; i < count; ++i, pos += entryWords) {
            const int32_t* e = list + pos;
            uint32_t leaf;
            if (form == VlcLeafForm::Value) {
                leaf = static_cast<uint32_t>(e[1]) << 8;
            } else {
                leaf = (static_cast<uint32_t>(e[2]) << 16) | ((static_cast<uint32_t>(e[1]) & 0xFFu) << 8);
            }
            fn(ListCode{static_cast<uint32_t>(e[0]), length, leaf});
        }
    }
}

// Words of the table the list needs: the first level plus one sub-table per
// distinct prefix that a longer code continues past a level (levels below the
// last only). Returns more than kVlcTableMaxWords when the table would pass
// the limit, or -1 when the scratch array cannot be had.
int64_t SizeVlcTable(const int32_t* list, int32_t levels, VlcLeafForm form, int64_t codes) {
    const int32_t* widths = list + 2;
    if (widths[0] > 24) return kVlcTableMaxWords + 1;
    const int64_t scratchBytes = codes * static_cast<int64_t>(sizeof(ScratchCode));
    if (scratchBytes > INT32_MAX) return -1;
    auto* seen = static_cast<ScratchCode*>(AllocAligned(static_cast<int32_t>(scratchBytes)));
    if (!seen) return -1;

    int64_t size = 1 + (int64_t{1} << widths[0]);
    int64_t done = 0;
    ForEachCode(list, levels, form, [&](const ListCode& lc) {
        if (size > kVlcTableMaxWords) return;
        int64_t c = 0;
        for (int32_t k = 0; k + 1 < levels; ++k) {
            c += widths[k];
            if (c >= lc.length) break;
            const uint64_t prefix = CodePrefix(lc.code, lc.length, c);
            bool shared = false;
            for (int64_t j = 0; j < done && !shared; ++j)
                shared = seen[j].length > c && CodePrefix(seen[j].code, seen[j].length, c) == prefix;
            if (!shared) size += SubTableWords(widths[k + 1]);
            if (size > kVlcTableMaxWords) return;
        }
        // Lengths past 2^31 cannot reach a leaf or share a prefix that matters:
        // clamping keeps them longer than every level sum that fits a table.
        seen[done++] = ScratchCode{lc.code, lc.length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(lc.length)};
    });
    FreeAligned(seen);
    return size;
}

// Places every code of the list. Slot indexes are masked to their level, a
// sub-table is created only below the last level and only where the table has
// room for it, and a code whose path meets a leaf is dropped, so a list that
// breaks the rules still writes only inside the table.
void FillVlcTable(const int32_t* list, int32_t levels, VlcLeafForm form, uint32_t* table, int64_t size) {
    const int32_t* widths = list + 2;
    for (int64_t i = 0; i < size; ++i) table[i] = kInvalidCodeMarker;
    table[0] = static_cast<uint32_t>(widths[0]);
    int64_t next = 1 + (int64_t{1} << widths[0]);

    ForEachCode(list, levels, form, [&](const ListCode& lc) {
        int64_t header = 0;
        int64_t c = 0;
        for (int32_t k = 0; k < levels; ++k) {
            const int32_t w = widths[k];
            c += w;
            if (c < lc.length) {
                if (k + 1 == levels) return;  // longer than every level together: no leaf
                const uint64_t index = ShiftRight64(lc.code, lc.length - c) & LowMask64(w);
                uint32_t& slot = table[header + 1 + static_cast<int64_t>(index)];
                if (slot == kInvalidCodeMarker) {
                    const int64_t words = SubTableWords(widths[k + 1]);
                    if (next + words > size) return;
                    slot = (static_cast<uint32_t>(next) << 8) | kVlcLinkFlag;
                    table[next] = static_cast<uint32_t>(widths[k + 1]);
                    header = next;
                    next += words;
                } else if (VlcSlotIsLink(slot)) {
                    header = VlcLinkTarget(slot);
                } else {
                    return;  // a shorter code's leaf is in the way
                }
            } else {
                const int32_t u = static_cast<int32_t>(c - lc.length);
                const uint32_t first = (lc.code & kBitMask[w - u]) << u;
                uint32_t* slots = table + header + 1 + first;
                const uint32_t leaf = lc.leaf | static_cast<uint32_t>(u);
                for (uint32_t j = 0; j < (1u << u); ++j) slots[j] = leaf;
                return;
            }
        }
    });
}

}  // namespace

StatusCode BuildVlcTable(const int32_t* codeList, VlcLeafForm form, uint32_t** table) {
    const int32_t levels = codeList[1];
    if (levels < 1) return StatusBadArgument;
    for (int32_t k = 0; k < levels; ++k)
        if (codeList[2 + k] < 1) return StatusBadArgument;

    int64_t codes = 0;
    ForEachCode(codeList, levels, form, [&](const ListCode&) { ++codes; });
    if (codes == 0) return StatusNoMemory;  // an empty scratch array counts as a failed allocation

    const int64_t size = SizeVlcTable(codeList, levels, form, codes);
    if (size < 0 || size > kVlcTableMaxWords) return StatusNoMemory;
    auto* t = static_cast<uint32_t*>(AllocAligned(static_cast<int32_t>(size * 4)));
    if (!t) return StatusNoMemory;
    *table = t;
    FillVlcTable(codeList, levels, form, t, size);
    return StatusOk;
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiHuffmanTableInitAlloc_32s(const VlcCodeList* codeList, VlcDecodeTable** table) {
    if (!codeList || !table) return StatusNullPointer;
    return zvopix::BuildVlcTable(codeList, zvopix::VlcLeafForm::Value, table);
}

ZVOPIX_EXPORT StatusCode zvoiHuffmanRunLevelTableInitAlloc_32s(const VlcCodeList* codeList,
                                                               RunLevelDecodeTable** table) {
    if (!codeList || !table) return StatusNullPointer;
    return zvopix::BuildVlcTable(codeList, zvopix::VlcLeafForm::RunLevel, table);
}

ZVOPIX_EXPORT StatusCode zvoiHuffmanTableFree_32s(void* table) {
    if (!table) return StatusNullPointer;
    zvopix::FreeAligned(table);
    return StatusOk;
}
