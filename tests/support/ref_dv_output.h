// Reference models of the DV 2-4-8 inverse DCT to 4x4 and of the DV output
// conversions, value by value from their formulas.
#pragma once

#include <stdint.h>

namespace zvopix::test {

// The DV output forms, one macroblock (or one DV100 half) each.
enum class DvOutForm {
    Full411,     // 32x8 of 8x8 blocks
    Edge411,     // 16x16 of 8x8 blocks
    Full420,     // 16x16
    Full422,     // 16x8, blocks 0 2 4 5
    Dv100Half0,  // 16x8, blocks 0 1 6 4 of a DV100 macroblock
    Dv100Half1,  // 16x8, blocks 2 3 7 5
    Half411,     // 16x4 of reduced blocks
    HalfEdge411, // 8x8
    Half420,     // 8x8
    Half422,     // 8x4
    Zoom2_411, Zoom2_Edge411, Zoom4_411, Zoom4_Edge411, Zoom8_411, Zoom8_Edge411,
    Zoom2_420, Zoom4_420, Zoom8_420, Zoom2_422, Zoom4_422, Zoom8_422,
};

struct DvOutShape {
    int rows;
    int bytes;  // per row
};
DvOutShape RefDvOutShape(DvOutForm f);

// Writes the output rows of one macroblock: row y at d + y * pitch.
void RefDvConvertMacroblock(DvOutForm f, const int16_t* mb, uint8_t* d, int32_t pitch);

// The 2-4-8 inverse DCT to a reduced block, in place.
void RefDct248To4x4Inv(int16_t* block);

// The two basis tables from their formula.
int16_t RefRowBasis8(int k, int m);
int16_t RefColumnBasis4(int r, int n);

}  // namespace zvopix::test
