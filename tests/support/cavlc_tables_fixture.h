// The H.264 CAVLC decode tables, built once with the library's table builder
// and laid out the way the decoders take them.
#pragma once

#include <stdint.h>

#include <vector>

namespace zvopix::test {

struct CavlcTableSet {
    CavlcTableSet();
    ~CavlcTableSet();
    CavlcTableSet(const CavlcTableSet&) = delete;
    CavlcTableSet& operator=(const CavlcTableSet&) = delete;

    const uint32_t* coeffToken[3];           // nC 0..1, 2..3, 4..7
    const uint32_t* totalZeros4x4[16];       // by TotalCoeff, 1..15
    const uint32_t* runBefore[15];           // by zerosLeft, 1..14
    const uint32_t* coeffTokenChromaDc420;
    const uint32_t* coeffTokenChromaDc422;
    const uint32_t* totalZerosChromaDc420[4];  // 1..3
    const uint32_t* totalZerosChromaDc422[8];  // 1..7

private:
    std::vector<uint32_t*> owned_;
};

// One set per process, built on first use.
const CavlcTableSet& SharedCavlcTables();

}  // namespace zvopix::test
