// Multi-level VLC decode tables: the slot encoding every reader relies on, the
// builder behind zvoiHuffmanTableInitAlloc_32s and
// zvoiHuffmanRunLevelTableInitAlloc_32s, and the walk that decodes one code.
//
// A table is one AlignedBlock of 32-bit words. Word 0 is the width of the
// first level; a (sub-)table whose header word is h holds its width in word h
// and its slot j in word h + 1 + j (the first level's header is word 0). A slot
// is told apart by its low byte:
//   link:   (h << 8) | 0x80, h the word index of the sub-table's header;
//   leaf:   symbol in bits 8-31, low byte = bits read beyond the end of the code;
//   marker: kInvalidCodeMarker in every slot that no code reaches.
// Value leaves hold a signed 24-bit value, run-level leaves the run in bits
// 8-15 and the signed 16-bit level in bits 16-31. The decoders read a leaf
// whose bits 8-31 equal kInvalidLeafSymbol as invalid.
//
// Tables built here have level widths 1..23, at most 2^24 words (so every link
// index fits in bits 8-31 unsigned), links only above the last level, and
// every slot index inside its level.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/word_bitstream.h"

namespace zvopix {

inline constexpr uint32_t kInvalidCodeMarker = 0x00F0F101u;
inline constexpr int32_t kInvalidLeafSymbol = 0xF0F1;
inline constexpr uint32_t kVlcLinkFlag = 0x80u;
// A table passing this many words could not be addressed by a link.
inline constexpr int64_t kVlcTableMaxWords = int64_t{1} << 24;

enum class VlcLeafForm { Value, RunLevel };

// Builds a table from a code list (value entries of 2 words, run-level
// entries of 3) and stores its address through `table`. Statuses: StatusOk;
// StatusBadArgument for fewer than one level or a level width below 1;
// StatusNoMemory for a list without codes, a table or scratch array that
// would pass its limit, or a failed allocation. On failure nothing is stored
// and nothing stays allocated. Pointers are the caller's to check.
StatusCode BuildVlcTable(const int32_t* codeList, VlcLeafForm form, uint32_t** table);

ZVOPIX_INLINE bool VlcSlotIsLink(uint32_t slot) { return (slot & kVlcLinkFlag) != 0; }
ZVOPIX_INLINE uint32_t VlcLinkTarget(uint32_t slot) { return slot >> 8; }
ZVOPIX_INLINE int32_t VlcLeafGiveBack(uint32_t slot) { return static_cast<int32_t>(slot & 0xFFu); }
// The leaf's bits 8-31 as a signed 24-bit number: the value of a value leaf,
// and kInvalidLeafSymbol for the marker.
ZVOPIX_INLINE int32_t VlcLeafSymbol(uint32_t slot) { return static_cast<int32_t>(slot) >> 8; }
ZVOPIX_INLINE bool VlcLeafIsInvalid(uint32_t slot) { return VlcLeafSymbol(slot) == kInvalidLeafSymbol; }
ZVOPIX_INLINE uint8_t VlcLeafRun(uint32_t slot) { return static_cast<uint8_t>(slot >> 8); }
ZVOPIX_INLINE int16_t VlcLeafLevel(uint32_t slot) { return static_cast<int16_t>(slot >> 16); }

// Walks `table` from the reader and returns the leaf slot that ends the walk.
// The reader is left after every bit the walk read, the leaf's surplus
// (VlcLeafGiveBack) included; one read per level, no bit read singly.
template <class Reader>
ZVOPIX_INLINE uint32_t WalkVlcTable(Reader& r, const uint32_t* table) {
    uint32_t slot = table[1 + ReadBits(r, static_cast<int32_t>(table[0]))];
    while (__builtin_expect(VlcSlotIsLink(slot), 0)) {
        const uint32_t* sub = table + VlcLinkTarget(slot);
        slot = sub[1 + ReadBits(r, static_cast<int32_t>(sub[0]))];
    }
    return slot;
}

// Decodes one value code: on success gives back the surplus bits, stores the
// value and returns true; on the marker stores kInvalidLeafSymbol, leaves the
// reader after all the bits read and returns false.
template <class Reader>
ZVOPIX_INLINE bool ReadVlcValue(Reader& r, const uint32_t* table, int32_t& value) {
    const uint32_t slot = WalkVlcTable(r, table);
    value = VlcLeafSymbol(slot);
    if (value == kInvalidLeafSymbol) return false;
    GiveBackBits(r, VlcLeafGiveBack(slot));
    return true;
}

}  // namespace zvopix
