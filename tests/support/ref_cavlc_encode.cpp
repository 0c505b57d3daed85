/*
 * Turns a block into CAVLC symbols in two steps: a template front end lists the coefficients from
 * the highest scan position down, widened to 64 bits, and Symbols derives all outputs from that
 * list. Levels and runs are written only as far as the counts reach, so their remaining entries
 * keep the caller's values.
 */
#include "tests/support/ref_cavlc_encode.h"

#include <stddef.h>

#include <vector>

namespace zvopix::ref {
namespace {

// The 4:2:2 chroma DC scan: block index (2 wide, 4 tall, raster) of each scan position.
constexpr int kChromaDc422Scan[8] = {0, 2, 1, 4, 6, 3, 5, 7};

// `coded` holds the block's coefficients in coding order.
template <class T>
void Symbols(const std::vector<int64_t>& coded, uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff,
             uint8_t* totalZeros, T* levels, uint8_t* runs) {
    std::vector<int64_t> value;  // the non-zero coefficients, coding order
    std::vector<int> at;         // and where they sit in it
    for (size_t k = 0; k < coded.size(); ++k)
        if (coded[k] != 0) {
            value.push_back(coded[k]);
            at.push_back(static_cast<int>(k));
        }
    const int tc = static_cast<int>(value.size());
    int t1 = 0, s = 0;
    // Stops at three or at the first level that is not 1 or -1; a later 1 is then an ordinary
    // level.
    while (t1 < tc && t1 < 3 && (value[static_cast<size_t>(t1)] == 1 || value[static_cast<size_t>(t1)] == -1)) {
        // The first coefficient coded ends up in the highest used bit: -1, 1, 1 gives 4, and 1, -1
        // gives 1.
        s = 2 * s + (value[static_cast<size_t>(t1)] < 0);
        ++t1;
    }
    // Levels are stored from index 0, with the trailing ones left out.
    for (int i = t1; i < tc; ++i) levels[i - t1] = static_cast<T>(value[static_cast<size_t>(i)]);
    // A run is the gap to the next non-zero value in the list, so the last one has none. The list
    // 0, 5, 0, 0, 1 gives runs[0] = 2 and total zeros 5 - 1 - 2 = 2, as the leading zero is not
    // counted. An all-zero list reports its whole length.
    for (int i = 0; i + 1 < tc; ++i)
        runs[i] = static_cast<uint8_t>(at[static_cast<size_t>(i) + 1] - at[static_cast<size_t>(i)] - 1);
    *trailingOnes = static_cast<uint8_t>(t1);
    *signs = static_cast<uint8_t>(s);
    *totalCoeff = static_cast<uint8_t>(tc);
    // Zeros between the first coefficient coded and the end of the range.
    const int n = static_cast<int>(coded.size());
    *totalZeros = static_cast<uint8_t>(tc ? n - at[0] - tc : n);
}

}  // namespace

template <class T, class P>
void EncodeCoeffsCAVLC(const T* src, P startScan, const int32_t* scan, P lastScan, uint8_t* trailingOnes,
                       uint8_t* signs, uint8_t* totalCoeff, uint8_t* totalZeros, T* levels, uint8_t* runs) {
    std::vector<int64_t> coded;
    // The counter is an int because a uint8_t could not fall below a startScan of 0 and the loop
    // would not end. If startScan exceeds lastScan, the list stays empty and all counts are zero.
    for (int i = static_cast<int>(lastScan); i >= static_cast<int>(startScan); --i) coded.push_back(src[scan[i] & 15]);
    Symbols(coded, trailingOnes, signs, totalCoeff, totalZeros, levels, runs);
}

template <class T, int N>
void EncodeChromaDCCAVLC(const T* src, uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff,
                         uint8_t* totalZeros, T* levels, uint8_t* runs) {
    std::vector<int64_t> coded;
    // N 4 goes backwards through raster order; any other N uses the 8-entry scan, so N must be 4
    // or 8. For 8 the order is 7, 5, 3, 6, 4, 1, 2, 0.
    for (int i = N - 1; i >= 0; --i) coded.push_back(src[N == 4 ? i : kChromaDc422Scan[i]]);
    Symbols(coded, trailingOnes, signs, totalCoeff, totalZeros, levels, runs);
}

// The templates are defined in this source file, so callers elsewhere can link only the
// combinations instantiated here; a new type pair needs its own line.
template void EncodeCoeffsCAVLC<int16_t, uint8_t>(const int16_t*, uint8_t, const int32_t*, uint8_t, uint8_t*,
                                                  uint8_t*, uint8_t*, uint8_t*, int16_t*, uint8_t*);
template void EncodeCoeffsCAVLC<int32_t, int32_t>(const int32_t*, int32_t, const int32_t*, int32_t, uint8_t*,
                                                  uint8_t*, uint8_t*, uint8_t*, int32_t*, uint8_t*);
template void EncodeChromaDCCAVLC<int16_t, 4>(const int16_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*, int16_t*,
                                              uint8_t*);
template void EncodeChromaDCCAVLC<int32_t, 4>(const int32_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*, int32_t*,
                                              uint8_t*);
template void EncodeChromaDCCAVLC<int16_t, 8>(const int16_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*, int16_t*,
                                              uint8_t*);
template void EncodeChromaDCCAVLC<int32_t, 8>(const int32_t*, uint8_t*, uint8_t*, uint8_t*, uint8_t*, int32_t*,
                                              uint8_t*);

}  // namespace zvopix::ref
