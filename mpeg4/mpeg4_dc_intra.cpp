// The separately coded intra DC: the 8-bit INTRADC of H.263 and H.261 and the
// MPEG-4 DC differential (size code, the differential's bits, a marker after
// sizes above 8), read and written at a byte cursor.
#include "core/byte_bitstream.h"
#include "mpeg4/h263_decode_coeffs.h"
#include "mpeg4/mpeg4_byte_writer.h"
#include "mpeg4/mpeg4_coef_code_lists.h"
#include "zvopix/mpeg4.h"

namespace zvopix {
namespace {

ZVOPIX_INLINE StatusCode CheckDcReader(const uint8_t* const* bitStream, const int32_t* bitOffset, const int16_t* dc) {
    if (!bitStream || !bitOffset || !*bitStream || !dc) return StatusNullPointer;
    return ByteBitOffsetValid(*bitOffset) ? StatusOk : StatusBadBitOffset;
}

ZVOPIX_INLINE StatusCode CheckDcWriter(uint8_t* const* bitStream, const int32_t* bitOffset) {
    if (!bitStream || !bitOffset || !*bitStream) return StatusNullPointer;
    return ByteBitOffsetValid(*bitOffset) ? StatusOk : StatusBadBitOffset;
}

// The size of a DC size code at the top of w and the code's length; false for
// a code with too many zeros. Luminance: "11" 1, "10" 2, "011" 0, "010" 3,
// then k >= 2 zeros and a 1 give size k + 2. Chrominance: "11" 0, "10" 1,
// then k >= 1 zeros and a 1 give size k + 1.
ZVOPIX_INLINE bool DecodeDcSize(uint32_t w, bool chroma, int32_t& size, int32_t& length) {
    const int32_t zeros = w ? __builtin_clz(w) : 32;
    if (zeros == 0) {
        length = 2;
        size = ((w >> 30) & 1) ? (chroma ? 0 : 1) : (chroma ? 1 : 2);
        return true;
    }
    if (!chroma && zeros == 1) {
        length = 3;
        size = ((w >> 29) & 1) ? 0 : 3;
        return true;
    }
    size = chroma ? zeros + 1 : zeros + 2;
    length = zeros + 1;
    return size <= 12;
}

// Number of significant bits of |d|.
ZVOPIX_INLINE int32_t DcSize(int32_t d) {
    const uint32_t a = static_cast<uint32_t>(d < 0 ? -d : d);
    return a ? 32 - __builtin_clz(a) : 0;
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiDecodeDCIntra_H263_1u16s(const uint8_t** bitStream, int32_t* bitOffset, int16_t* dc) {
    if (const StatusCode s = CheckDcReader(bitStream, bitOffset, dc); s != StatusOk) return s;
    const ByteReader r = LoadByteReader(bitStream, bitOffset);
    const int32_t code = PeekIntraDc(r);
    if (!code) return StatusBadCoefficientSyntax;
    *dc = static_cast<int16_t>(IntraDcLevel(code));
    ++*bitStream;
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiDecodeDCIntra_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset, int16_t* dc,
                                                       int32_t blockType) {
    if (const StatusCode s = CheckDcReader(bitStream, bitOffset, dc); s != StatusOk) return s;
    ByteReader r = LoadByteReader(bitStream, bitOffset);
    int32_t size, length;
    if (!DecodeDcSize(PeekWindow(r), blockType != 0, size, length)) return StatusBadCoefficientSyntax;
    SkipBits(r, length);
    if (size == 0) {
        *dc = 0;
    } else {
        const int32_t v = static_cast<int32_t>(ReadBits(r, size));
        *dc = static_cast<int16_t>((v >> (size - 1)) ? v : v - (1 << size) + 1);
        if (size > 8 && !ReadBits(r, 1)) return StatusBadCoefficientSyntax;
    }
    StoreByteReader(r, bitStream, bitOffset);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiEncodeDCIntra_H263_16s1u(int16_t dc, uint8_t** bitStream, int32_t* bitOffset) {
    if (const StatusCode s = CheckDcWriter(bitStream, bitOffset); s != StatusOk) return s;
    if (dc < 1 || dc > 254) return StatusOutOfRange;
    BitAccumulator w(bitStream, bitOffset);
    w.Put(dc == 128 ? 255u : static_cast<uint32_t>(dc), 8);
    w.Finish(bitStream, bitOffset);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiEncodeDCIntra_MPEG4_16s1u(int16_t dcDiff, uint8_t** bitStream, int32_t* bitOffset,
                                                       int32_t blockType) {
    if (const StatusCode s = CheckDcWriter(bitStream, bitOffset); s != StatusOk) return s;
    if (dcDiff < -4095 || dcDiff > 4095) return StatusOutOfRange;
    const int32_t size = DcSize(dcDiff);
    const DcSizeCode& code = (blockType == 1 ? Mpeg4DcSizeChromaCodes : Mpeg4DcSizeLumaCodes)[size];
    BitAccumulator w(bitStream, bitOffset);
    w.Put(code.bits, code.length);
    if (size > 0) w.Put(static_cast<uint32_t>(dcDiff < 0 ? dcDiff - 1 : dcDiff), size);
    if (size > 8) w.Put(1, 1);
    w.Finish(bitStream, bitOffset);
    return StatusOk;
}
