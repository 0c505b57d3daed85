// Exp-Golomb codes of H.264, ue(v) and se(v).
#include "core/base.h"
#include "core/vlc_table.h"
#include "core/word_bitstream.h"
#include "h264/residual/cavlc_decode.h"
#include "zvopix/h264_residual.h"

namespace zvopix {
namespace {

// Reads one Exp-Golomb code at a word pointer and bit index, and stores it as a signed or unsigned
// value. The exported functions validate the pointers and bit index, then run a shared template
// that differs only in destination width. The position advances through the cursor after a
// successful decode, so successive calls read successive codes.
ZVOPIX_INLINE int64_t SignedValue(uint32_t k) {
    // Maps 0, 1, 2, 3, 4 to 0, 1, -1, 2, -2; the 64-bit sum keeps k + 1 from wrapping at the
    // largest k.
    return (k & 1) ? static_cast<int64_t>((static_cast<uint64_t>(k) + 1) >> 1) : -static_cast<int64_t>(k >> 1);
}

template <class Dst>
StatusCode DecodeExpGolomb(const uint32_t** ppWord, int32_t* pBitIndex, Dst* pDst, bool isSigned) {
    const WordReadCursor cursor = MakeWordReadCursor(ppWord, pBitIndex);
    BitWindow r(cursor);
    uint32_t codeNum;
    // Returning here comes before the write to pDst and before r.Store, so a bad code reaches
    // neither.
    if (!ReadExpGolomb(r, 0, codeNum)) return StatusBadCode;  // 32 or more leading zeros
    // Values beyond the destination keep their low bits, two's complement.
    *pDst = static_cast<Dst>(isSigned ? SignedValue(codeNum) : static_cast<int64_t>(codeNum));
    r.Store(cursor);
    return StatusOk;
}

template <class Dst>
StatusCode CheckExpGolombArgs(const uint32_t** ppWord, const int32_t* pBitIndex, const Dst* pDst) {
    if (!ppWord || !pBitIndex || !pDst) return StatusNullPointer;
    if (!*ppWord) return StatusNullPointer;
    // One mask rejects negative indexes as well as 32 and above, leaving 0..31.
    if ((*pBitIndex & ~31) != 0) return StatusBadArgument;
    return StatusOk;
}

}  // namespace

StatusCode DecodeExpGolomb_H264_1u16s(const uint32_t** ppWord, int32_t* pBitIndex, int16_t* pDst, uint8_t isSigned) {
    return DecodeExpGolomb(ppWord, pBitIndex, pDst, isSigned != 0);
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiDecodeExpGolombOne_H264_1u16s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                           int16_t* pDst, uint8_t isSigned) {
    const StatusCode s = zvopix::CheckExpGolombArgs(ppWord, pBitIndex, pDst);
    if (s != StatusOk) return s;
    return zvopix::DecodeExpGolomb_H264_1u16s(ppWord, pBitIndex, pDst, isSigned);
}

ZVOPIX_EXPORT StatusCode zvoiDecodeExpGolombOne_H264_1u32s(const uint32_t** ppWord, int32_t* pBitIndex,
                                                           int32_t* pDst, int32_t isSigned) {
    const StatusCode s = zvopix::CheckExpGolombArgs(ppWord, pBitIndex, pDst);
    if (s != StatusOk) return s;
    return zvopix::DecodeExpGolomb(ppWord, pBitIndex, pDst, isSigned != 0);
}
