// Fuzzes the run-level encode table builder: a list is refused or gives a
// table whose lookups find exactly the list's codes and escape every other
// pair.
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "core/rl_encode_table.h"
#include "fuzz/fuzz_input.h"
#include "zvopix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zvopix::fuzz::FuzzInput in(data, size);
    const std::vector<uint32_t> words = in.RestAsWords();
    std::vector<int32_t> list(words.begin(), words.end());
    zvopix::fuzz::FitCodeList(list, 3);

    RunLevelEncodeTable* table = nullptr;
    const StatusCode s = zvoiCreateRLEncodeTable(list.data(), &table);
    if (s != StatusOk) {
        if (s != StatusBadArgument || table) abort();
        return 0;
    }
    // Every regular entry is found with its code and length.
    std::vector<uint32_t> want(64 * 129, 0);  // runs 0..63, levels -64..64 (0 = no code)
    int32_t largest = 0;
    size_t pos = static_cast<size_t>(list[1]) + 2;
    for (int32_t length = 1; list[pos] >= 0; ++length) {
        const int32_t count = list[pos++];
        for (int32_t i = 0; i < count; ++i, pos += 3) {
            const int32_t code = list[pos], run = list[pos + 1], level = list[pos + 2];
            if (run >= 254) continue;
            uint32_t entry = 0;
            if (!zvopix::LookupRunLevelCode(table, run, level, entry)) abort();
            if (entry != ((static_cast<uint32_t>(code) << 16) | static_cast<uint32_t>(length))) abort();
            if (level >= -64 && level <= 64) want[static_cast<size_t>(run) * 129 + static_cast<size_t>(level + 64)] = entry;
            if (run > largest) largest = run;
        }
    }
    // Pairs the list has no code for escape.
    for (int32_t run = 0; run < 64; ++run) {
        for (int32_t level = -64; level <= 64; ++level) {
            if (level == 0) continue;
            uint32_t entry = 0;
            const bool found = zvopix::LookupRunLevelCode(table, run, level, entry);
            const uint32_t expected = want[static_cast<size_t>(run) * 129 + static_cast<size_t>(level + 64)];
            if (found != (expected != 0) || (found && entry != expected)) abort();
        }
    }
    if ((table[0] >> 20) != largest) abort();
    zvoiHuffmanTableFree_32s(table);
    return 0;
}
