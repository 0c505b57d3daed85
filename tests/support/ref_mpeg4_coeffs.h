// Reference models of the MPEG-4 part 2 coefficient decoding: codes matched
// one bit at a time against the code words of the standard's tables, the
// escapes read field by field, and the encode side the tests build their
// streams with.
#pragma once

#include <stdint.h>

#include "tests/support/word_bit_writer.h"
#include "zvopix/status.h"

namespace zvopix::test {

// InterTcoef is also the TCOEF table of H.263; H263AdvancedIntra is its Annex I
// table, H261Tcoef the H.261 table (with its end of block).
enum class RefMpeg4Table { IntraTcoef, InterTcoef, IntraReversible, InterReversible, H263AdvancedIntra, H261Tcoef };

struct RefBlockResult {
    StatusCode status;
    int32_t lastIndex;
    int64_t endPos;  // bit position after the block (forward) or of the stopping code (backward)
};

// Decodes one block forwards from bit position pos of data into the zeroed
// block `coeffs`, from start position `start` (-1, or 0 with the DC coded
// apart), storing scan position p at scan[p].
RefBlockResult RefDecodeMpeg4Block(const uint8_t* data, int64_t pos, RefMpeg4Table table, int32_t start,
                                   const uint8_t* scan, int16_t* coeffs);

// Decodes one block of reversible codes backwards from the bit at pos (the
// sign bit of its last code) into the zeroed block, transmission order.
RefBlockResult RefDecodeMpeg4BlockBack(const uint8_t* data, int64_t pos, RefMpeg4Table table, int32_t start,
                                       int16_t* coeffs);

// LMAX(last, run) and RMAX(last, level) of a TCOEF table (0 where none).
int RefLmax(RefMpeg4Table table, int last, int run);
int RefRmax(RefMpeg4Table table, int last, int level);

// True when the table has a code word for (last, run, |level|); its bits and length.
bool RefFindCode(RefMpeg4Table table, int last, int run, int absLevel, uint32_t* bits, int* length);

// Writes one coefficient: form 0 the table code (which must exist), 1..3 the
// TCOEF escape forms (1: level reduced by LMAX, 2: run reduced by RMAX + 1,
// 3: fixed length), 4 the reversible escape.
void RefPutMpeg4Coeff(WordBitWriter& w, RefMpeg4Table table, int last, int run, int level, int form);

// H.263: decodes codes from start (the position before the first coded one)
// until last = 1, with the 22-bit escape and, under modified quantisation, its
// extended level. The levels go to `levels` (raster order under scan).
RefBlockResult RefDecodeH263Block(const uint8_t* data, int64_t pos, bool advancedIntra, bool modQuant, int32_t start,
                                  const uint8_t* scan, int32_t* levels);

// H.261: decodes codes up to the end of block, the first-coefficient code of
// inter blocks included.
RefBlockResult RefDecodeH261Block(const uint8_t* data, int64_t pos, bool inter, int32_t start, const uint8_t* scan,
                                  int32_t* levels);

// Writes one H.263 coefficient: the table code when one exists and !escape,
// else the escape (with the extended level for |level| above 127).
void RefPutH263Coeff(WordBitWriter& w, bool advancedIntra, int last, int run, int level, bool escape);

// Writes one H.261 coefficient: the table code when one exists and !escape,
// else the escape; firstInter writes the "1s" code for level +-1 at run 0.
void RefPutH261Coeff(WordBitWriter& w, int run, int level, bool escape, bool firstInter);

}  // namespace zvopix::test
