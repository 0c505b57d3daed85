// MPEG-4 part 2 reversible coefficient decoding: the forward block decoder
// behind the coefficient decoders and the inter reconstruction, and the
// backward decoders, which read a block from its last bit towards its first.
#include "mpeg4/mpeg4_decode_coeffs.h"

#include "zvopix/mpeg4.h"

namespace zvopix {

template <bool kIntra>
StatusCode DecodeReversibleBlock_MPEG4(const uint8_t** bitStream, int32_t* bitOffset, int16_t* coeffs,
                                       int32_t* lastIndex, const uint8_t* scan) {
    return DecodeRunLevelBlock(
        bitStream, bitOffset, lastIndex, scan ? scan : TransmissionOrderTable, *lastIndex,
        [](ByteReader& r, RunLevel& c) { return DecodeReversible_MPEG4<kIntra>(r, c); },
        [coeffs](uint32_t i, int32_t level) { coeffs[i] = static_cast<int16_t>(level); });
}

template StatusCode DecodeReversibleBlock_MPEG4<true>(const uint8_t**, int32_t*, int16_t*, int32_t*,
                                                      const uint8_t*);
template StatusCode DecodeReversibleBlock_MPEG4<false>(const uint8_t**, int32_t*, int16_t*, int32_t*,
                                                       const uint8_t*);

namespace {

// Decodes the reversible code whose sign bit is the next bit of r, reading
// towards earlier bits; on failure returns false with r where it was.
template <bool kIntra>
ZVOPIX_INLINE bool DecodeReversibleBack_MPEG4(BackByteReader& r, RunLevel& c) {
    const uint32_t* table = kIntra ? Mpeg4IntraReversibleBackLookup.data() : Mpeg4InterReversibleBackLookup.data();
    uint32_t w = PeekBackWindow(r);
    const int32_t negative = static_cast<int32_t>(w & 1);
    const uint32_t e = LookupBackward(table, w >> 1);
    if (e == 0) [[unlikely]] return false;
    if (!EntrySpecial(e)) [[likely]] {
        c.last = EntryLast(e);
        c.run = EntryRun(e);
        c.level = negative ? -EntryLevel(e) : EntryLevel(e);
        SkipBackBits(r, EntryLength(e) + 1);
        return true;
    }
    // Backwards after the sign and "0000": marker, magnitude (11), marker,
    // run (6), last, then "00001".
    const int32_t level = static_cast<int32_t>((w >> 6) & 0x7FF);
    if (!((w >> 5) & 1) || !((w >> 17) & 1) || level == 0) return false;
    // The first 12 bits, "00001", last and run, read forwards from the
    // escape's first bit, so that no byte before it is loaded.
    const uint32_t head = PeekBits(ByteReader{r.base, r.pos - 29}, 12);
    if ((head >> 7) != 1) return false;
    c.run = static_cast<int32_t>(head & 63);
    c.last = static_cast<int32_t>((head >> 6) & 1);
    c.level = negative ? -level : level;
    SkipBackBits(r, 30);
    return true;
}

// The stored coefficients end at index 63; `start` is the start position.
template <bool kIntra>
StatusCode DecodeReversibleBackBlock(const uint8_t** bitStream, int32_t* bitOffset, int16_t* coeffs,
                                     int32_t* lastIndex, int32_t start) {
    BackByteReader r = LoadBackByteReader(bitStream, bitOffset);
    RunLevel c;
    int32_t q = 63;
    if (!DecodeReversibleBack_MPEG4<kIntra>(r, c) || !c.last) {
        *lastIndex = q;
        return StatusBadCoefficientSyntax;
    }
    for (;;) {
        if (q <= start) {
            *lastIndex = q;
            return StatusBadCoefficientSyntax;
        }
        coeffs[q] = static_cast<int16_t>(c.level);
        q -= c.run + 1;
        // The first code's run must not carry the block below its start.
        if (q < start) {
            *lastIndex = q;
            return StatusBadCoefficientSyntax;
        }
        BackByteReader next = r;
        if (!DecodeReversibleBack_MPEG4<kIntra>(next, c)) {
            *lastIndex = q;
            return StatusBadCoefficientSyntax;
        }
        if (c.last) break;  // the previous block's last code
        r = next;
    }
    // Move the coefficients from q + 1 .. 63 down to start + 1 ...
    const int32_t d = q - start;
    if (d > 0) {
        for (int32_t i = q + 1; i <= 63; ++i) coeffs[i - d] = coeffs[i];
        for (int32_t i = 64 - d; i <= 63; ++i) coeffs[i] = 0;
    }
    *lastIndex = 63 - d;
    StoreBackByteReader(r, bitStream, bitOffset);
    return StatusOk;
}

ZVOPIX_INLINE StatusCode CheckBackArgs(const uint8_t* const* bitStream, const int32_t* bitOffset,
                                       const int16_t* coeffs, const int32_t* lastIndex) {
    if (!bitStream || !bitOffset || !coeffs || !lastIndex || !*bitStream) return StatusNullPointer;
    if (!ByteBitOffsetValid(*bitOffset)) return StatusBadBitOffset;
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiDecodeCoeffsInterRVLCBack_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                                   int16_t* coeffs, int32_t* lastIndex) {
    using namespace zvopix;
    const StatusCode s = CheckBackArgs(bitStream, bitOffset, coeffs, lastIndex);
    if (s != StatusOk) return s;
    *lastIndex = -1;
    ZeroCoeffBlock(coeffs);
    return DecodeReversibleBackBlock<false>(bitStream, bitOffset, coeffs, lastIndex, -1);
}

ZVOPIX_EXPORT StatusCode zvoiDecodeCoeffsIntraRVLCBack_MPEG4_1u16s(const uint8_t** bitStream, int32_t* bitOffset,
                                                                   int16_t* coeffs, int32_t* lastIndex,
                                                                   int32_t dcCodedApart) {
    using namespace zvopix;
    const StatusCode s = CheckBackArgs(bitStream, bitOffset, coeffs, lastIndex);
    if (s != StatusOk) return s;
    const int16_t dc = coeffs[0];
    const int32_t start = dcCodedApart ? 0 : -1;
    *lastIndex = start;
    ZeroCoeffBlock(coeffs);
    if (dcCodedApart) coeffs[0] = dc;
    return DecodeReversibleBackBlock<true>(bitStream, bitOffset, coeffs, lastIndex, start);
}
