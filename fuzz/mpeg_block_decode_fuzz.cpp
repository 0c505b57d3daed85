// Fuzzes the MPEG-1 and MPEG-2 block reconstruction: arbitrary bits from an
// arbitrary start through the standard's tables, with an arbitrary scan array
// (only entry & 63 counts), weights, qp and DC shift. The stream is followed by
// zero words, which end every block within a few codes (16 zero bits are no
// run-level code), so every read lies in the buffer; outputs are one block.
#include <stdint.h>

#include <vector>

#include "fuzz/fuzz_input.h"
#include "tests/support/ref_mpeg_block.h"
#include "zvopix.h"

namespace {

using zvopix::test::MpegStandard;
using zvopix::test::MpegTables;

constexpr size_t kPadWords = 8;

const MpegTables& Tables(int which) {
    static const MpegTables t0(MpegStandard::Mpeg2, zvopix::test::kMpeg2DcSizeLuma, zvopix::test::kMpeg2TableZero,
                               {5, 5}, {9, 8});
    static const MpegTables t1(MpegStandard::Mpeg2, zvopix::test::kMpeg2DcSizeChroma, zvopix::test::kMpeg2TableOne,
                               {4, 6}, {9, 4, 4});
    static const MpegTables m1(MpegStandard::Mpeg1, zvopix::test::kMpeg2DcSizeLuma, zvopix::test::kMpeg2TableZero,
                               {3, 4}, {4, 5, 8});
    return which == 0 ? t0 : which == 1 ? t1 : m1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zvopix::fuzz::FuzzInput in(data, size);
    const uint8_t mode = in.Take<uint8_t>();
    const int32_t startBit = in.Take<uint8_t>() & 31;
    const int32_t qp = in.Take<int32_t>();
    const int32_t dcShift = in.Take<uint8_t>() & 31;
    int16_t pred = in.Take<int16_t>();
    int32_t scan[64];
    int16_t weights[64];
    for (int i = 0; i < 64; ++i) scan[i] = (mode & 0x10) ? in.Take<int8_t>() * 977 : zvopix::test::kMpeg2Zigzag[i];
    for (int i = 0; i < 64; ++i) weights[i] = (mode & 0x20) ? in.Take<int16_t>() : 16;
    std::vector<uint32_t> words = in.RestAsWords();
    words.insert(words.end(), kPadWords, 0u);
    const uint32_t* word = words.data();
    int32_t bit = startBit, last = 0;
    int16_t coeffs[64];
    const bool intra = mode & 1;
    const bool mpeg1 = mode & 2;
    const MpegTables& t = Tables(mpeg1 ? 2 : (mode >> 2) & 1);
    const RunLevelDecodeTable* first = Tables(mpeg1 ? 2 : (mode >> 6) & 1).acTable;
    if (mpeg1 && intra)
        zvoiReconstructDCTBlockIntra_MPEG1_32s(&word, &bit, t.dcTable, t.acTable, scan, qp, weights, &pred, coeffs,
                                               &last);
    else if (mpeg1)
        zvoiReconstructDCTBlock_MPEG1_32s(&word, &bit, first, t.acTable, scan, qp, weights, coeffs, &last);
    else if (intra)
        zvoiReconstructDCTBlockIntra_MPEG2_32s(&word, &bit, t.dcTable, t.acTable, scan, qp, weights, &pred, dcShift,
                                               coeffs, &last);
    else
        zvoiReconstructDCTBlock_MPEG2_32s(&word, &bit, first, t.acTable, scan, qp, (mode & 0x80) ? nullptr : weights,
                                          coeffs, &last);
    return 0;
}
