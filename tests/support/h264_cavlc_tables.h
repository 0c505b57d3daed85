// H.264 CAVLC code tables as test fixtures.
#pragma once

#include <stdint.h>

#include <vector>

namespace zvopix::test {

// One code: for coeff_token (TotalCoeff, TrailingOnes), for total_zeros
// (TotalCoeff, total_zeros), for run_before (zerosLeft with 7 for more than 6,
// run_before); then the code length and the code, right-aligned.
struct CavlcCode {
    int32_t a, b, length;
    uint32_t code;
};

extern const std::vector<CavlcCode> kCoeffToken0;  // coeff_token 0<=nC<2
extern const std::vector<CavlcCode> kCoeffToken2;  // coeff_token 2<=nC<4
extern const std::vector<CavlcCode> kCoeffToken4;  // coeff_token 4<=nC<8
extern const std::vector<CavlcCode> kCoeffToken8;  // coeff_token 8<=nC
extern const std::vector<CavlcCode> kCoeffTokenChromaDc420;  // coeff_token nC=-1 (chroma DC 4:2:0)
extern const std::vector<CavlcCode> kCoeffTokenChromaDc422;  // coeff_token nC=-2 (chroma DC 4:2:2)
extern const std::vector<CavlcCode> kTotalZeros4x4;  // total_zeros 4x4 blocks
extern const std::vector<CavlcCode> kTotalZerosChromaDc420;  // total_zeros chroma DC 2x2
extern const std::vector<CavlcCode> kTotalZerosChromaDc422;  // total_zeros chroma DC 2x4
extern const std::vector<CavlcCode> kRunBefore;  // run_before

}  // namespace zvopix::test
