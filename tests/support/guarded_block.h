// One 8x8 block of 16-bit coefficients flush against an inaccessible page
// (below it 16-byte aligned, above it 2 bytes off), and the coefficient mix
// the quantiser tests draw from.
#pragma once

#include <stdint.h>

#include "tests/support/plane.h"
#include "tests/support/rng.h"

namespace zvopix::test {

struct GuardedBlock {
    GuardedMemory mem;
    int16_t* block;
    explicit GuardedBlock(Edge e) : mem(64 * sizeof(int16_t) + 2, e) {
        block = reinterpret_cast<int16_t*>(mem.data() + (e == Edge::Low ? 0 : 2));
    }
    bool GuardsIntact() const {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(block);
        for (const uint8_t* p = mem.begin(); p < mem.end(); ++p)
            if ((p < b || p >= b + 128) && *p != kGuardByte) return false;
        return true;
    }
};

// Small values, the DCT range, any 16-bit value and the two extremes.
inline int16_t RandomQuantInput(Rng& rng) {
    switch (rng.Range(0, 5)) {
    case 0: return static_cast<int16_t>(rng.Range(-8, 8));
    case 1: return static_cast<int16_t>(rng.Range(-2048, 2048));
    case 2: return rng.Short();
    case 3: return rng.Bit() ? -32768 : 32767;
    default: return static_cast<int16_t>(rng.Range(-300, 300));
    }
}

}  // namespace zvopix::test
