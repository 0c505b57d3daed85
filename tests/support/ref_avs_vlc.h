// A plain encoder and a bit-by-bit decoder of the AVS 2-D VLC of 8x8 blocks,
// written from the code's rules (the code tables are the library's).
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/word_bit_writer.h"

namespace zvopix::test {

enum class AvsBlockClass { IntraLuma, InterLuma, Chroma };

// Writes an Exp-Golomb code of order k for value v.
void PutExpGolomb(WordBitWriter& w, uint64_t v, int k);

// Appends the codes of a block (64 raster-order levels, any 16-bit values) as a
// decoder of the class reads them with the scan of scanType & 1: the pairs in
// reverse scan order, table codes where the current table holds the pair,
// escapes otherwise, then the end of block.
void RefEncodeBlockAvs(WordBitWriter& w, AvsBlockClass cls, const int16_t coeffs[64], int scanType);

struct RefAvsResult {
    int32_t status;        // StatusOk or StatusBadCode
    int16_t coeffs[64];
    int32_t numCoeff;
    size_t wordIndex;      // cursor after decoding: word index and bit
    int32_t bit;
};

// Decodes one block bit by bit from words[startWord] at bit startBit.
RefAvsResult RefDecodeBlockAvs(const uint32_t* words, int32_t startBit, AvsBlockClass cls, int scanType);

}  // namespace zvopix::test
