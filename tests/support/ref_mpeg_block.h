// Reference models of the MPEG-1 and MPEG-2 block reconstruction and of the
// MPEG-2 quantisers: a bit-at-a-time block decoder over the code lists
// themselves, a writer of block streams from (run, level) pairs, and the
// quantiser formulas value by value.
#pragma once

#include <stdint.h>
#include <stdlib.h>

#include <utility>
#include <vector>

#include "tests/support/ref_vlc.h"
#include "tests/support/ref_vlc_mpeg2.h"
#include "zvopix.h"

namespace zvopix::test {

enum class MpegStandard { Mpeg1, Mpeg2 };

// The code lists of one block decoder: DC sizes (intra) and run-level codes
// with the sign bit inside, end of block as run 254 and escape as run 255.
struct RefMpegCodes {
    std::vector<VlcEntry> dcSize;
    std::vector<VlcEntry> runLevel;
    RefVlcTree dcTree;
    RefVlcTree acTree;
    RefMpegCodes(std::vector<VlcEntry> dc, std::vector<VlcEntry> ac)
        : dcSize(std::move(dc)), runLevel(std::move(ac)), dcTree(dcSize), acTree(runLevel) {}
};

struct RefMpegBlockArgs {
    MpegStandard standard;
    bool intra;
    const int32_t* scan;
    int32_t qp;
    const int16_t* weights;  // MPEG-2 non-intra: null means W = 16
    int32_t dcShift;         // MPEG-2 intra
};

// Decodes one block at stream position pos (valid codes only: the streams the
// tests write). On StatusOk pos stands after the end-of-block code.
StatusCode RefReconstructBlock(const RefMpegCodes& codes, const uint32_t* words, int64_t& pos,
                               const RefMpegBlockArgs& a, int16_t& predictor, int16_t* coeffs, int32_t& lastIndex);

// One coded coefficient: the run of zeros before it and its level; `escape`
// forces the escape form.
struct RunLevel {
    int32_t run;
    int32_t level;
    bool escape;
};

// Writes a block: intra the DC size code and differential of `dcDiff`
// (MPEG-1: the differential counts in steps of 8 in the predictor), then the
// pairs, each by its code or by the escape of the standard, then end of block.
// A non-intra first pair of run 0 and level +-1 takes the two-bit first code.
void RefPutMpegBlock(WordBitWriter& w, const RefMpegCodes& codes, MpegStandard standard, bool intra, int32_t dcDiff,
                     const std::vector<RunLevel>& pairs);

// One decoder's tables (built by the library's builders): the DC size table (intra) and the run-level table, as
// decode tables and as the reference model's code lists.
class MpegTables {
public:
    MpegTables(MpegStandard standard, const Mpeg2DcSizeCode* dc, const Mpeg2AcTable& ac,
               const std::vector<int32_t>& dcWidths, const std::vector<int32_t>& acWidths)
        : codes(DcEntries(standard, dc), Mpeg2RunLevelEntries(ac)) {
        const auto dcList = MakeCodeList(dcWidths, codes.dcSize, ListForm::Value);
        const auto acList = MakeCodeList(acWidths, codes.runLevel, ListForm::RunLevel);
        if (zvoiHuffmanTableInitAlloc_32s(dcList.data(), &dcTable) != StatusOk ||
            zvoiHuffmanRunLevelTableInitAlloc_32s(acList.data(), &acTable) != StatusOk)
            abort();
    }
    ~MpegTables() {
        zvoiHuffmanTableFree_32s(dcTable);
        zvoiHuffmanTableFree_32s(acTable);
    }
    MpegTables(const MpegTables&) = delete;
    MpegTables& operator=(const MpegTables&) = delete;

    RefMpegCodes codes;
    VlcDecodeTable* dcTable = nullptr;
    RunLevelDecodeTable* acTable = nullptr;

private:
    // MPEG-1 codes DC sizes 0..8 only.
    static std::vector<VlcEntry> DcEntries(MpegStandard standard, const Mpeg2DcSizeCode* dc) {
        auto e = Mpeg2DcSizeEntries(dc);
        if (standard == MpegStandard::Mpeg1) e.resize(9);
        return e;
    }
};

// MPEG-2 quantisers, value by value.
int32_t RefQuantFloatMpeg2(int16_t* c, int32_t qp, const float* f, bool intra);
int32_t RefQuantFlatMpeg2(int16_t* c, int32_t qp);
void RefQuantInvMpeg2(int16_t* c, int32_t qp, const int16_t* weights, bool intra);

// The default intra matrix of MPEG-2 in raster order.
extern const int16_t kMpeg2DefaultIntraMatrix[64];
// The alternate scan as raster indices.
extern const int32_t kMpeg2AlternateScan[64];

}  // namespace zvopix::test
