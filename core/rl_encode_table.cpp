// The run-level encode table builder.
#include "core/rl_encode_table.h"

#include "core/allocator.h"
#include "zvopix/core.h"

namespace zvopix {
namespace {

struct RunLevelTriple {
    int32_t code;
    int32_t run;
    int32_t level;
    int64_t length;
};

// Calls fn(triple) for every entry, up to the first negative count.
template <class Fn>
void ForEachTriple(const int32_t* list, Fn fn) {
    // Skips word 0, the count in word 1 and that many words after it: with list[1] = 3 the first
    // group count is read at index 5.
    int64_t pos = int64_t{list[1]} + 2;
    // The code length is not stored in the list: it is the group's ordinal, so an empty group
    // (count 0) still advances it. A negative count is the sole stop, so the list must end with
    // one.
    for (int64_t length = 1;; ++length) {
        const int32_t count = list[pos++];
        if (count < 0) return;
        for (int32_t i = 0; i < count; ++i, pos += 3)
            fn(RunLevelTriple{list[pos], list[pos + 1], list[pos + 2], length});
    }
}

ZVOPIX_INLINE bool IsSpecialRun(int32_t run) { return run == kRunListEndOfBlock || run == kRunListEscape; }

// What the census of a list finds.
struct RunLevelCensus {
    int32_t count[kRunLevelMaxRun + 1];
    int32_t maxMagnitude[kRunLevelMaxRun + 1];
    int64_t entries;   // E, special entries included
    int32_t maxRun;    // R
    uint32_t header;
};

// The census of the table layout, with every entry checked against what the
// table can hold. False for a list that breaks a rule.
bool TakeCensus(const int32_t* list, RunLevelCensus& cs) {
    if (list[1] < 1) return false;
    for (int32_t r = 0; r <= kRunLevelMaxRun; ++r) {
        cs.count[r] = 0;
        // -1 stays for a run without codes and is later copied to its centre word, where it makes
        // every lookup of that run fail.
        cs.maxMagnitude[r] = -1;
    }
    cs.entries = 0;
    cs.maxRun = 0;
    cs.header = 0;
    bool ok = true;
    bool seenEndOfBlock = false, seenEscape = false;
    ForEachTriple(list, [&](const RunLevelTriple& t) {
        ++cs.entries;
        if (IsSpecialRun(t.run)) {
            bool& seen = t.run == kRunListEndOfBlock ? seenEndOfBlock : seenEscape;
            // Code and length must share a 10-bit header field, 6 bits and 4: code 5 of length 3
            // gives 83, or 84992 once shifted up for run 254.
            if (seen || t.code < 0 || t.code >= 64 || t.length > 15) {
                ok = false;
                return;
            }
            seen = true;
            const uint32_t field = (static_cast<uint32_t>(t.code) << 4) | static_cast<uint32_t>(t.length);
            cs.header |= t.run == kRunListEndOfBlock ? field << 10 : field;
            return;
        }
        // INT32_MIN is refused because the negation below would overflow.
        if (t.run < 0 || t.run > kRunLevelMaxRun || t.level == 0 || t.level == INT32_MIN || t.code < 0 ||
            t.code >= 65536 || t.length > 32) {
            ok = false;
            return;
        }
        ++cs.count[t.run];
        const int32_t magnitude = t.level < 0 ? -t.level : t.level;
        if (magnitude > cs.maxMagnitude[t.run]) cs.maxMagnitude[t.run] = magnitude;
        if (t.run > cs.maxRun) cs.maxRun = t.run;
    });
    if (!ok) return false;
    // Each run's levels must be +-1 .. +-m once each: 2m entries of
    // magnitude at most m, none repeated.
    for (int32_t r = 0; r <= cs.maxRun; ++r)
        if (cs.count[r] != 0 && static_cast<int64_t>(cs.count[r]) != 2 * int64_t{cs.maxMagnitude[r]}) return false;
    // The count test alone would pass a run holding +1 twice (2 entries, magnitude 1), so each
    // regular entry is compared with those before it. The cost is quadratic in the list's length.
    int64_t i = 0;
    ForEachTriple(list, [&](const RunLevelTriple& a) {
        const int64_t self = i++;
        if (!ok || IsSpecialRun(a.run)) return;
        int64_t j = 0;
        ForEachTriple(list, [&](const RunLevelTriple& b) {
            if (j++ < self && ok && b.run == a.run && b.level == a.level) ok = false;
        });
    });
    return ok;
}

}  // namespace

StatusCode BuildRunLevelEncodeTable(const int32_t* codeList, int32_t** table) {
    RunLevelCensus cs;
    if (!TakeCensus(codeList, cs)) return StatusBadArgument;
    const int32_t maxRun = cs.maxRun;
    // One header word, R + 1 offsets, R + 1 centres and E entries: R = 1 and E = 6 take 44 bytes.
    // Special entries are counted though they get no entry word, so up to two words stay spare.
    // The 64-bit sum lets the size be tested before it is narrowed.
    const int64_t bytes = 4 * cs.entries + 8 * int64_t{maxRun} + 12;
    if (bytes > INT32_MAX) return StatusNoMemory;
    auto* t = static_cast<int32_t*>(AllocAligned(static_cast<int32_t>(bytes)));
    if (!t) return StatusNoMemory;

    t[0] = static_cast<int32_t>(cs.header | (static_cast<uint32_t>(maxRun) << 20));
    // The first centre follows the header, the R + 1 offsets and run 0's negative levels: with R =
    // 1 and count[0] = 4 it lies at byte 20.
    int32_t offset = 4 * (maxRun + 2 + cs.count[0] / 2);
    for (int32_t r = 0; r <= maxRun; ++r) {
        // Steps over the previous run's centre and positive levels, then this run's negative
        // levels: from byte 20, counts 4 and 2 lead to 36.
        if (r > 0) offset += 4 * (cs.count[r - 1] / 2 + cs.count[r] / 2 + 1);
        t[1 + r] = offset;
        *ByteOffset(t, offset) = cs.maxMagnitude[r];
    }
    ForEachTriple(codeList, [&](const RunLevelTriple& e) {
        if (IsSpecialRun(e.run)) return;
        // The signed level indexes from the centre word, and the census has ensured that it stays
        // within the run's own words.
        ByteOffset(t, t[1 + e.run])[e.level] =
            static_cast<int32_t>((static_cast<uint32_t>(e.code) << 16) | static_cast<uint32_t>(e.length));
    });
    *table = t;
    return StatusOk;
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiCreateRLEncodeTable(const VlcCodeList* codeList, RunLevelEncodeTable** table) {
    if (!codeList || !table) return StatusNullPointer;
    return zvopix::BuildRunLevelEncodeTable(codeList, table);
}
