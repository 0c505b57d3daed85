// CAVLC symbols of one block for an encoder: TotalCoeff, the trailing ones with
// their signs, the other levels and the zero runs, in coding order (highest
// frequency first). No bits are written; the caller codes the symbols.
#include "core/base.h"
#include "h264/residual/cavlc_decode.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

// Where PrepareSymbols puts its byte-sized results. The first four point to a single byte each,
// while runs is an array that needs room for one entry fewer than the coefficients visited. The
// levels travel separately because their type follows the coefficient type.
struct SymbolOutputs {
    uint8_t* trailingOnes;
    uint8_t* trailingOneSigns;
    uint8_t* totalCoeff;
    uint8_t* totalZeros;
    uint8_t* runs;
};

// One pass in coding order; `coeffAt(k)` gives the k-th coefficient visited.
template <class Level, class CoeffAt>
void PrepareSymbols(int count, CoeffAt coeffAt, Level* levels, const SymbolOutputs& out) {
    // Visiting 1, 0, -1, -1, 1, 0, 3, 0 gives trailingOnes 3, signs 0b011, levels {1, 3},
    // totalCoeff 5, runs {1, 0, 0, 1} and totalZeros 3: the runs add up to 2 and the last zero is
    // still in zeroRun when the loop ends.
    uint32_t trailingOnes = 0, signs = 0, totalCoeff = 0, zeroRun = 0, runSum = 0;
    // True while a coefficient of 1 or -1 may still count as a trailing one. It closes for good at
    // the third one or at the first other non-zero value, so a later 1 is stored as an ordinary
    // level.
    bool open = true;
    for (int k = 0; k < count; ++k) {
        const auto c = coeffAt(k);
        if (c == 0) {
            // Zeros that remain after the last non-zero coefficient get no runs entry and reach
            // the caller only through totalZeros. A block of zeros alone therefore reports
            // totalCoeff 0 and totalZeros equal to count.
            ++zeroRun;
            continue;
        }
        if (open && (c == 1 || c == -1)) {
            ++trailingOnes;
            // The first trailing one visited ends up in the highest used bit, the order in which
            // the decoder reads the signs: 1 then -1 gives 0b01.
            signs = (signs << 1) | (c < 0 ? 1u : 0u);
            open = trailingOnes < 3;
        } else {
            // totalCoeff has not yet counted this coefficient, so the difference is the number of
            // levels already stored and the array fills without gaps. Levels are written while
            // later coefficients are still to be read, so the output must not overlap the source.
            levels[totalCoeff - trailingOnes] = static_cast<Level>(c);
            open = false;
        }
        // A run belongs to the coefficient visited before it, hence the index totalCoeff - 1. The
        // first non-zero coefficient has no predecessor: the zeros ahead of it lie at higher
        // frequencies and are dropped by the reset below.
        if (totalCoeff > 0) {
            out.runs[totalCoeff - 1] = static_cast<uint8_t>(zeroRun);
            runSum += zeroRun;
        }
        ++totalCoeff;
        zeroRun = 0;
    }
    *out.trailingOnes = static_cast<uint8_t>(trailingOnes);
    *out.trailingOneSigns = static_cast<uint8_t>(signs);
    *out.totalCoeff = static_cast<uint8_t>(totalCoeff);
    *out.totalZeros = static_cast<uint8_t>(zeroRun + runSum);
}

// Visits scan positions lastScan down to startScan, both included. With 1 and 15 it covers 15
// coefficients and leaves scan position 0 out of every count.
template <class Coeff>
StatusCode EncodeBlock(const Coeff* pSrc, int32_t startScan, const int32_t* pScanOrder, int32_t lastScan,
                       uint8_t* pTrailingOnes, uint8_t* pTrailingOneSigns, uint8_t* pTotalCoeff,
                       uint8_t* pTotalZeros, Coeff* pLevels, uint8_t* pRuns) {
    // Pointers are checked before the range, and either failure returns with no output written.
    if (!pSrc || !pTrailingOnes || !pTrailingOneSigns || !pTotalCoeff || !pTotalZeros || !pLevels || !pRuns ||
        !pScanOrder)
        return StatusNullPointer;
    // Keeps the scan table index within 0..15 and the number of coefficients visited within 1..16.
    if (lastScan > 15 || lastScan < startScan || startScan < 0) return StatusOutOfRange;
    // Scan-order entries address a 16-coefficient block: only their low four bits count.
    PrepareSymbols<Coeff>(lastScan - startScan + 1,
                          [&](int k) { return pSrc[pScanOrder[lastScan - k] & 15]; }, pLevels,
                          {pTrailingOnes, pTrailingOneSigns, pTotalCoeff, pTotalZeros, pRuns});
    return StatusOk;
}

// Coding order of the chroma DC blocks, as block indices.
constexpr int32_t kChromaDc420CodingOrder[4] = {3, 2, 1, 0};
// The decoder's order read backwards, {7, 5, 3, 6, 4, 1, 2, 0}. Deriving it from the shared table
// keeps both directions in step when that table changes.
constexpr int32_t kChromaDc422CodingOrder[8] = {
    ChromaDc422Order[7], ChromaDc422Order[6], ChromaDc422Order[5], ChromaDc422Order[4],
    ChromaDc422Order[3], ChromaDc422Order[2], ChromaDc422Order[1], ChromaDc422Order[0]};

// The whole block of N coefficients is visited, so there is no scan range to check and a null
// pointer is the only failure.
template <class Coeff, int N>
StatusCode EncodeChromaDc(const Coeff* pSrc, uint8_t* pTrailingOnes, uint8_t* pTrailingOneSigns,
                          uint8_t* pTotalCoeff, uint8_t* pTotalZeros, Coeff* pLevels, uint8_t* pRuns) {
    if (!pSrc || !pTrailingOnes || !pTrailingOneSigns || !pTotalCoeff || !pTotalZeros || !pLevels || !pRuns)
        return StatusNullPointer;
    // N must be 4 or 8: any other value would select the eight-entry table.
    const int32_t* order = N == 4 ? kChromaDc420CodingOrder : kChromaDc422CodingOrder;
    PrepareSymbols<Coeff>(N, [&](int k) { return pSrc[order[k]]; }, pLevels,
                          {pTrailingOnes, pTrailingOneSigns, pTotalCoeff, pTotalZeros, pRuns});
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

// The byte-wide scan bounds widen to int32_t without change, so they cannot be negative here; a
// value such as 200 fails the upper limit.
ZVOPIX_EXPORT StatusCode zvoiEncodeCoeffsCAVLC_H264_16s(const int16_t* pSrc, uint8_t startScan,
                                                        const int32_t* pScanOrder, uint8_t lastScan,
                                                        uint8_t* pTrailingOnes, uint8_t* pTrailingOneSigns,
                                                        uint8_t* pTotalCoeff, uint8_t* pTotalZeros,
                                                        int16_t* pLevels, uint8_t* pRuns) {
    return zvopix::EncodeBlock<int16_t>(pSrc, startScan, pScanOrder, lastScan, pTrailingOnes, pTrailingOneSigns,
                                        pTotalCoeff, pTotalZeros, pLevels, pRuns);
}

// The scan bounds are signed here, so the check for a negative startScan matters for this form.
ZVOPIX_EXPORT StatusCode zvoiEncodeCoeffsCAVLC_H264_32s(const int32_t* pSrc, int32_t startScan,
                                                        const int32_t* pScanOrder, int32_t lastScan,
                                                        uint8_t* pTrailingOnes, uint8_t* pTrailingOneSigns,
                                                        uint8_t* pTotalCoeff, uint8_t* pTotalZeros,
                                                        int32_t* pLevels, uint8_t* pRuns) {
    return zvopix::EncodeBlock<int32_t>(pSrc, startScan, pScanOrder, lastScan, pTrailingOnes, pTrailingOneSigns,
                                        pTotalCoeff, pTotalZeros, pLevels, pRuns);
}

// pLevels needs room for four values and pRuns for three, reached when no coefficient is zero and
// none counts as a trailing one.
ZVOPIX_EXPORT StatusCode zvoiEncodeChromaDcCoeffsCAVLC_H264_16s(const int16_t* pSrc, uint8_t* pTrailingOnes,
                                                                uint8_t* pTrailingOneSigns, uint8_t* pTotalCoeff,
                                                                uint8_t* pTotalZeros, int16_t* pLevels,
                                                                uint8_t* pRuns) {
    return zvopix::EncodeChromaDc<int16_t, 4>(pSrc, pTrailingOnes, pTrailingOneSigns, pTotalCoeff, pTotalZeros,
                                              pLevels, pRuns);
}

ZVOPIX_EXPORT StatusCode zvoiEncodeCoeffsCAVLCChromaDC2x2_H264_32s(const int32_t* pSrc, uint8_t* pTrailingOnes,
                                                                   uint8_t* pTrailingOneSigns, uint8_t* pTotalCoeff,
                                                                   uint8_t* pTotalZeros, int32_t* pLevels,
                                                                   uint8_t* pRuns) {
    return zvopix::EncodeChromaDc<int32_t, 4>(pSrc, pTrailingOnes, pTrailingOneSigns, pTotalCoeff, pTotalZeros,
                                              pLevels, pRuns);
}

// pLevels needs room for eight values and pRuns for seven; entries past those produced keep their
// old contents.
ZVOPIX_EXPORT StatusCode zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_16s(const int16_t* pSrc, uint8_t* pTrailingOnes,
                                                                   uint8_t* pTrailingOneSigns, uint8_t* pTotalCoeff,
                                                                   uint8_t* pTotalZeros, int16_t* pLevels,
                                                                   uint8_t* pRuns) {
    return zvopix::EncodeChromaDc<int16_t, 8>(pSrc, pTrailingOnes, pTrailingOneSigns, pTotalCoeff, pTotalZeros,
                                              pLevels, pRuns);
}

ZVOPIX_EXPORT StatusCode zvoiEncodeCoeffsCAVLCChromaDC2x4_H264_32s(const int32_t* pSrc, uint8_t* pTrailingOnes,
                                                                   uint8_t* pTrailingOneSigns, uint8_t* pTotalCoeff,
                                                                   uint8_t* pTotalZeros, int32_t* pLevels,
                                                                   uint8_t* pRuns) {
    return zvopix::EncodeChromaDc<int32_t, 8>(pSrc, pTrailingOnes, pTrailingOneSigns, pTotalCoeff, pTotalZeros,
                                              pLevels, pRuns);
}
