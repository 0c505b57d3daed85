// A bit-by-bit CAVLC block decoder written from the H.264 syntax, matching codes
// against the standard's code lists one bit at a time. The benchmarks compare
// the library's table-driven decoders with it.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zvopix::test {

// Decodes one 4x4 (maxNumCoeff 16) or AC (15) block from bit `bitPos` of
// `words` into out[16] by `scanOrder`; returns TotalCoeff, or -1 for a code that
// is not in the tables. bitPos moves past the block.
int RefDecodeCavlcBlock(const uint32_t* words, size_t& bitPos, int nC, int maxNumCoeff, const int32_t* scanOrder,
                        int32_t* out);

}  // namespace zvopix::test
