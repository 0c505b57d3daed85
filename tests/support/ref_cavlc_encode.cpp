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
    while (t1 < tc && t1 < 3 && (value[static_cast<size_t>(t1)] == 1 || value[static_cast<size_t>(t1)] == -1)) {
        s = 2 * s + (value[static_cast<size_t>(t1)] < 0);
        ++t1;
    }
    for (int i = t1; i < tc; ++i) levels[i - t1] = static_cast<T>(value[static_cast<size_t>(i)]);
    for (int i = 0; i + 1 < tc; ++i)
        runs[i] = static_cast<uint8_t>(at[static_cast<size_t>(i) + 1] - at[static_cast<size_t>(i)] - 1);
    *trailingOnes = static_cast<uint8_t>(t1);
    *signs = static_cast<uint8_t>(s);
    *totalCoeff = static_cast<uint8_t>(tc);
    // Zeros between the first coefficient coded and the end of the range.
    const int n = static_cast<int>(coded.size());
    *totalZeros = static_cast<uint8_t>(tc ? n - at[0] - tc : n);
}

template <class T, class Pos>
void Block(const T* src, Pos startScan, const int32_t* scan, Pos lastScan, uint8_t* trailingOnes, uint8_t* signs,
           uint8_t* totalCoeff, uint8_t* totalZeros, T* levels, uint8_t* runs) {
    std::vector<int64_t> coded;
    for (int i = static_cast<int>(lastScan); i >= static_cast<int>(startScan); --i) coded.push_back(src[scan[i] & 15]);
    Symbols(coded, trailingOnes, signs, totalCoeff, totalZeros, levels, runs);
}

template <class T>
void ChromaDc(const T* src, int n, uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff, uint8_t* totalZeros,
              T* levels, uint8_t* runs) {
    std::vector<int64_t> coded;
    for (int i = n - 1; i >= 0; --i) coded.push_back(src[n == 4 ? i : kChromaDc422Scan[i]]);
    Symbols(coded, trailingOnes, signs, totalCoeff, totalZeros, levels, runs);
}

}  // namespace

void EncodeCoeffsCAVLC_16s(const int16_t* src, uint8_t startScan, const int32_t* scan, uint8_t lastScan,
                           uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff, uint8_t* totalZeros,
                           int16_t* levels, uint8_t* runs) {
    Block(src, startScan, scan, lastScan, trailingOnes, signs, totalCoeff, totalZeros, levels, runs);
}
void EncodeCoeffsCAVLC_32s(const int32_t* src, int32_t startScan, const int32_t* scan, int32_t lastScan,
                           uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff, uint8_t* totalZeros,
                           int32_t* levels, uint8_t* runs) {
    Block(src, startScan, scan, lastScan, trailingOnes, signs, totalCoeff, totalZeros, levels, runs);
}
void EncodeChromaDC2x2CAVLC_16s(const int16_t* src, uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff,
                                uint8_t* totalZeros, int16_t* levels, uint8_t* runs) {
    ChromaDc(src, 4, trailingOnes, signs, totalCoeff, totalZeros, levels, runs);
}
void EncodeChromaDC2x2CAVLC_32s(const int32_t* src, uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff,
                                uint8_t* totalZeros, int32_t* levels, uint8_t* runs) {
    ChromaDc(src, 4, trailingOnes, signs, totalCoeff, totalZeros, levels, runs);
}
void EncodeChromaDC2x4CAVLC_16s(const int16_t* src, uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff,
                                uint8_t* totalZeros, int16_t* levels, uint8_t* runs) {
    ChromaDc(src, 8, trailingOnes, signs, totalCoeff, totalZeros, levels, runs);
}
void EncodeChromaDC2x4CAVLC_32s(const int32_t* src, uint8_t* trailingOnes, uint8_t* signs, uint8_t* totalCoeff,
                                uint8_t* totalZeros, int32_t* levels, uint8_t* runs) {
    ChromaDc(src, 8, trailingOnes, signs, totalCoeff, totalZeros, levels, runs);
}

}  // namespace zvopix::ref
