// The DV code table builder and its release. Both parts live in one aligned
// allocation; the lists are read as far as their counts ask.
#include "mpeg2dv/dv_code_table.h"

#include "core/allocator.h"

namespace zvopix {
namespace {

// Fills one part from its list: for lengths 1..n a count, then (code, run,
// level) triples; a count of 0 or below has none.
void FillDvPart(DvCodeTable* part, int32_t n, const DvCodeList* list, int32_t lengthAdd) {
    const DvCodeList* w = list + 3;
    for (int32_t length = 1; length <= n; ++length) {
        const int32_t count = *w++;
        for (int32_t i = 0; i < count; ++i, w += 3) {
            const DvCodeTable e = {static_cast<uint8_t>(length + lengthAdd), static_cast<uint8_t>(w[1]),
                                   static_cast<int16_t>(static_cast<uint32_t>(w[2] & 0x3FF) << 6)};
            FillDvCodeEntries(part, n, static_cast<uint32_t>(w[0]), length, e);
        }
    }
}

// The table of both lists, allocated and filled; the lists are not null.
StatusCode AllocDvCodeTable(const DvCodeList* list1, const DvCodeList* list2, DvCodeTable** table) {
    const int32_t n1 = list1[0] & 0xFF, n2 = list2[0] & 0xFF;
    // 4 (2^n1 + 2^n2) bytes: below 2^31 only when both widths are below 29.
    const int64_t entries = n1 < 29 && n2 < 29 ? (int64_t{1} << n1) + (int64_t{1} << n2) : int64_t{1} << 30;
    DvCodeTable* t = entries * 4 < (int64_t{1} << 31) ? static_cast<DvCodeTable*>(AllocAligned(static_cast<int32_t>(entries * 4))) : nullptr;
    *table = t;
    if (!t) return StatusNoMemory;
    for (int64_t i = 0; i < entries; ++i) t[i] = kDvUnfilledEntry;
    if (n1) FillDvPart(t, n1, list1, 0);
    if (n2) FillDvPart(t + (int64_t{1} << n1), n2, list2, 4);
    return StatusOk;
}

}  // namespace

StatusCode FreeDvCodeTable(DvCodeTable* table) {
    FreeAligned(table);
    return StatusOk;
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiInitAllocHuffmanTable_DV_32u(const DvCodeList* list1, const DvCodeList* list2,
                                                          DvCodeTable** table) {
    using namespace zvopix;
    if (!list1 || !list2 || !table) return StatusNullPointer;
    return AllocDvCodeTable(list1, list2, table);
}

ZVOPIX_EXPORT StatusCode zvoiFreeHuffmanTable_DV_32u(DvCodeTable* table) {
    using namespace zvopix;
    if (!table) return StatusNullPointer;
    return FreeDvCodeTable(table);
}
