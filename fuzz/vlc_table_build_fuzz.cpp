// Fuzzes the two decode table builders with arbitrary code lists: a build
// either is refused or gives a table whose every reachable sub-table has the
// width of its level and lies after the slot that links to it, whose leaves
// give back fewer bits than their level's width, and whose links never pass
// the last level.
#include <stdint.h>
#include <stdlib.h>

#include <set>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "zvopix.h"

namespace {

void CheckSubTable(const VlcDecodeTable* t, uint32_t header, int32_t level, const std::vector<int32_t>& list,
                   std::set<uint32_t>& seen) {
    const int32_t levels = list[1];
    if (level >= levels || static_cast<int32_t>(t[header]) != list[2 + static_cast<size_t>(level)]) abort();
    if (!seen.insert(header).second) abort();  // two links to one sub-table
    const uint32_t width = t[header];
    for (uint32_t j = 0; j < (1u << width); ++j) {
        const uint32_t slot = t[header + 1 + j];
        if (slot & 0x80u) {
            const uint32_t target = slot >> 8;
            if ((slot & 0xFFu) != 0x80u || target <= header + j) abort();
            CheckSubTable(t, target, level + 1, list, seen);
        } else if (slot != static_cast<uint32_t>(InvalidCodeMarker) && (slot & 0xFFu) >= width) {
            abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zvopix::fuzz::FuzzInput in(data, size);
    const bool runLevel = (in.Take<uint8_t>() & 1) != 0;
    const std::vector<uint32_t> words = in.RestAsWords();
    std::vector<int32_t> list(words.begin(), words.end());
    zvopix::fuzz::FitCodeList(list, runLevel ? 3 : 2);

    VlcDecodeTable* table = nullptr;
    const StatusCode s = runLevel ? zvoiHuffmanRunLevelTableInitAlloc_32s(list.data(), &table)
                                  : zvoiHuffmanTableInitAlloc_32s(list.data(), &table);
    if (s == StatusOk) {
        if (!table) abort();
        std::set<uint32_t> seen;
        CheckSubTable(table, 0, 0, list, seen);
        zvoiHuffmanTableFree_32s(table);
    } else if ((s != StatusNoMemory && s != StatusBadArgument) || table) {
        abort();
    }
    return 0;
}
