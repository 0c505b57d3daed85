/*
 * Turns the code rows of the H.264 CAVLC tables into the decode tables the library reads. Build
 * flattens the chosen rows with MakeCodeList, has the library allocate a table from them and
 * records it in owned_. The constructor files the results under the index a decoder looks up, and
 * the destructor frees what owned_ holds. SharedCavlcTables hands out one set built on first use.
 */
#include "tests/support/cavlc_tables_fixture.h"

#include <cstdlib>

#include "tests/support/cavlc_writer.h"
#include "zvopix.h"

namespace zvopix::test {
namespace {

template <class Value, class Select>
uint32_t* Build(std::vector<uint32_t*>& owned, const std::vector<CavlcCode>& rows, Value value, Select select) {
    const std::vector<int32_t> list = MakeCodeList(rows, value, select);
    uint32_t* table = nullptr;
    if (zvoiHuffmanTableInitAlloc_32s(list.data(), &table) != StatusOk || !table) std::abort();
    owned.push_back(table);
    return table;
}

// Packs the total coefficient count above the trailing ones: 5 coefficients with 3 trailing ones
// give 0x503.
const auto kTokenValue = [](const CavlcCode& r) { return (r.a << 8) | r.b; };
const auto kSecondColumn = [](const CavlcCode& r) { return r.b; };
const auto kAll = [](const CavlcCode&) { return true; };

}  // namespace

// The empty braces null the arrays, so index 0, which has no table, stays a null pointer.
CavlcTableSet::CavlcTableSet() : coeffToken{}, totalZeros4x4{}, runBefore{}, totalZerosChromaDc420{}, totalZerosChromaDc422{} {
    coeffToken[0] = Build(owned_, kCoeffToken0, kTokenValue, kAll);
    coeffToken[1] = Build(owned_, kCoeffToken2, kTokenValue, kAll);
    coeffToken[2] = Build(owned_, kCoeffToken4, kTokenValue, kAll);
    coeffTokenChromaDc420 = Build(owned_, kCoeffTokenChromaDc420, kTokenValue, kAll);
    coeffTokenChromaDc422 = Build(owned_, kCoeffTokenChromaDc422, kTokenValue, kAll);
    // Stops at 15 because 16 coefficients fill a 4x4 block and leave no zeros to code.
    for (int tc = 1; tc <= 15; ++tc)
        totalZeros4x4[tc] = Build(owned_, kTotalZeros4x4, kSecondColumn, [tc](const CavlcCode& r) { return r.a == tc; });
    for (int tc = 1; tc <= 3; ++tc)
        totalZerosChromaDc420[tc] =
            Build(owned_, kTotalZerosChromaDc420, kSecondColumn, [tc](const CavlcCode& r) { return r.a == tc; });
    for (int tc = 1; tc <= 7; ++tc)
        totalZerosChromaDc422[tc] =
            Build(owned_, kTotalZerosChromaDc422, kSecondColumn, [tc](const CavlcCode& r) { return r.a == tc; });
    for (int z = 1; z <= 7; ++z)
        runBefore[z] = Build(owned_, kRunBefore, kSecondColumn, [z](const CavlcCode& r) { return r.a == z; });
    // Seven or more zeros left share one code table, so these entries alias runBefore[7] and add
    // nothing to owned_.
    for (int z = 8; z <= 14; ++z) runBefore[z] = runBefore[7];
}

CavlcTableSet::~CavlcTableSet() {
    // Walks owned_ and not the arrays, since the aliased runBefore entries would otherwise be
    // freed repeatedly.
    for (uint32_t* t : owned_) zvoiHuffmanTableFree_32s(t);
}

const CavlcTableSet& SharedCavlcTables() {
    static const CavlcTableSet tables;
    return tables;
}

}  // namespace zvopix::test
