// Reference models of the DV segment decoders (the three passes over bit
// strings, codes matched one bit at a time), a writer that lays blocks' codes
// out in a segment by the same distribution rules, and the DV inverse
// quantisers value by value.
#pragma once

#include <stdint.h>

#include <vector>

#include "zvopix/mpeg2dv.h"

namespace zvopix::test {

using Bits = std::vector<uint8_t>;  // one bit per element, first bit first

// The bits of the AC code of (run, amplitude, sign) as a DV encoder writes
// them: the pair's own code, the escape (run 0), or (run - 1, 0) then (0, a).
// Runs 62 and 63 with amplitude 0 take 1111110 and six run bits.
Bits DvCodeBits(int32_t run, int32_t amplitude, bool negative);
Bits DvEndOfBlockBits();

// Decodes a segment of 400 bytes. `dv100` selects the DV100 layout; `onePass`
// runs pass 1 alone with the given position limit (else the limit is 64).
void RefDecodeDvSegment(const uint8_t* segment, bool dv100, bool onePass, int32_t limit, int16_t* dst,
                        uint32_t* blockInfo);

// One block to write: header fields and the AC code bits (end of block included
// where wanted).
struct DvBlockCodes {
    int32_t dc;  // -256..255
    int32_t mode;
    int32_t cls;
    Bits codes;
};

// Lays out five macroblocks (6 or 8 blocks each) into 400 bytes: each block's
// codes fill its own area first, then the spare bits of its macroblock's
// finished blocks, then those left in the segment, as the decoders read them.
// Unused bits take `fill` (0 or 1); bytes 0..2 and the high nibble of byte 3 of
// each macroblock take `header`. Returns false when the codes do not fit.
bool WriteDvSegment(const std::vector<DvBlockCodes>& blocks, const int32_t qno[5], bool dv100, uint8_t* segment,
                    int fill = 1, uint8_t header = 0x5A);

// The DV inverse quantisers, value by value.
void RefQuantInvDv(int16_t* c, const int16_t* q);
void RefQuantWeightBlockInvDv(int16_t* c, const int16_t* q, const int16_t* w);
void RefQuantWeightBlockInvDv100(int16_t* c, const int16_t* w, int32_t quant);

}  // namespace zvopix::test
