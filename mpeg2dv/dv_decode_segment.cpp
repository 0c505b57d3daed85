// DV and DV100 segment decoders.
#include "mpeg2dv/dv_decode_segment.h"

#include "zvopix/mpeg2dv.h"

namespace zvopix {
namespace {

// The 32 bits of the segment from bit `pos` on, first bit most significant;
// bits past the segment's end read as 0.
ZVOPIX_INLINE uint32_t SegmentBits(const uint8_t* seg, uint32_t pos) {
    const uint32_t byte = pos >> 3;
    uint64_t w = 0;
    if (__builtin_expect(byte <= kDvSegmentBytes - 8, 1)) {
        memcpy(&w, seg + byte, 8);
        w = __builtin_bswap64(w);
    } else {
        for (uint32_t i = 0; byte + i < kDvSegmentBytes; ++i) w |= uint64_t{seg[byte + i]} << (56 - 8 * i);
    }
    return static_cast<uint32_t>((w << (pos & 7)) >> 32);
}

// The top n bits (0..32) of a word.
ZVOPIX_INLINE uint32_t TopBits(uint32_t v, int32_t n) { return n ? v & ~(0xFFFFFFFFu >> (n - 1) >> 1) : 0; }

struct DvCode {
    int32_t length;  // with the sign bit
    int32_t run1;    // run + 1
    int32_t value;   // signed amplitude times 64
};

// The code at the top of v (its 16 top bits are enough).
ZVOPIX_INLINE DvCode LookupDvCode(uint32_t v) {
    const uint32_t top = v >> 16;
    const DvCodeTable* e;
    if ((top >> 12) != 0xF) e = &kDvBuiltInCodeTable[top >> 7];
    else if ((top >> 9) != kDvEscapePrefix) e = &kDvBuiltInCodeTable[512 + ((top >> 3) & 0x1FF)];
    else {
        const int32_t amp = static_cast<int32_t>((top >> 1) & 0xFF) * 64;
        return {kDvEscapeLength, 1, top & 1 ? -amp : amp};
    }
    return {e->length, e->run, e->level};
}

// The block decoding rule for one complete code: true when the block finished.
ZVOPIX_INLINE bool ApplyCode(DvBlockState& b, const DvCode& c) {
    const int32_t np = b.p + c.run1;
    if (np >= b.limit) {
        b.eob = c.length == kDvEndOfBlockLength && c.run1 == 64;
        return true;
    }
    b.coeffs[b.scan[np]] = static_cast<int16_t>(c.value);
    b.p = np;
    return false;
}

// Per-format layout: the first byte of each block area in a macroblock, and its length.
struct DvFormat {
    int32_t blocks;
    uint8_t start[8];
    uint8_t bytes[8];
    bool alwaysZigzag;
};
constexpr DvFormat kDv = {6, {4, 18, 32, 46, 60, 70}, {14, 14, 14, 14, 10, 10}, false};
constexpr DvFormat kDv100 = {8, {4, 14, 24, 34, 44, 54, 64, 72}, {10, 10, 10, 10, 10, 10, 8, 8}, true};

// A list of blocks being built: its head and the `next` field to fill.
struct BlockList {
    DvBlockState* head = nullptr;
    DvBlockState** tail = &head;
    void Append(DvBlockState* b) {
        *tail = b;
        tail = &b->next;
    }
    // Appends a list that runs from `first` to the end of its chain.
    void AppendChain(DvBlockState* first) {
        if (!first) return;
        *tail = first;
        while (first->next) first = first->next;
        tail = &first->next;
    }
};

// Pass 1 over every block (with the provisional words); passes 2 and 3 when asked.
template <bool kRedistribute>
StatusCode DecodeSegment(const uint8_t* seg, int16_t* dst, DvBlockInfo* info, const DvFormat& f, int32_t limit) {
    DvBlockState blocks[40];
    BlockList unfinishedAll, spareAll;
    for (int32_t m = 0; m < 5; ++m) {
        const uint8_t* mb = seg + kDvMacroblockBytes * m;
        const uint32_t qno = mb[3] & 0x0Fu;
        BlockList unfinished, spare;
        for (int32_t k = 0; k < f.blocks; ++k) {
            const int32_t i = f.blocks * m + k;
            const uint8_t* area = mb + f.start[k];
            DvBlockState& b = blocks[i];
            info[i] = (area[1] & 0x70u) | (qno << 16);
            b.coeffs = dst + 64 * i;
            b.coeffs[0] = static_cast<int16_t>(((area[0] << 8) | area[1]) & 0xFF80);
            b.scan = !f.alwaysZigzag && (area[1] & 0x40) ? kDv248Scan.data() : kDvZigzagScan;
            b.p = 0;
            b.limit = limit;
            b.eob = false;
            b.next = nullptr;
            const uint32_t first = 8u * static_cast<uint32_t>(area - seg);
            b.pos = static_cast<uint16_t>(first + 12);
            b.end = static_cast<uint16_t>(first + 8u * f.bytes[k]);
            const int32_t r = DecodeBlockFirstPass_DV_8u16s(b, seg);
            if (r < 0) unfinished.Append(&b);
            else if (r > 0) spare.Append(&b);
        }
        if (!kRedistribute) continue;
        // Pass 2: the macroblock's unfinished blocks in its spare bits.
        DvBlockState* rest = spare.head;
        DvBlockState* still = unfinished.head;
        if (still && rest) {
            const int32_t r = DecodeFromSpareBits_DV_8u16s(&still, &rest, seg);
            if (r == 0) rest = rest->next;
            if (r >= 0) still = nullptr;
            else rest = nullptr;
        }
        unfinishedAll.AppendChain(still);
        spareAll.AppendChain(rest);
    }
    // Pass 3: what is still unfinished in the spare bits left in the segment.
    if (kRedistribute && unfinishedAll.head && spareAll.head) {
        DvBlockState* still = unfinishedAll.head;
        DvBlockState* rest = spareAll.head;
        DecodeFromSpareBits_DV_8u16s(&still, &rest, seg);
    }
    for (int32_t i = 0; i < 5 * f.blocks; ++i)
        info[i] |= static_cast<uint32_t>(blocks[i].eob) | (static_cast<uint32_t>(blocks[i].p) << 8);
    return StatusOk;
}

}  // namespace

int32_t DecodeBlockFirstPass_DV_8u16s(DvBlockState& b, const uint8_t* segment) {
    for (;;) {
        const int32_t avail = b.end - b.pos;
        const uint32_t v = SegmentBits(segment, b.pos);
        const DvCode c = LookupDvCode(v);
        if (c.length > avail) {
            b.left = TopBits(v, avail);
            b.leftCount = avail;
            return -1;
        }
        b.pos = static_cast<uint16_t>(b.pos + c.length);
        if (ApplyCode(b, c)) return b.pos < b.end ? 1 : 0;
    }
}

int32_t DecodeFromSpareBits_DV_8u16s(DvBlockState** unfinishedHead, DvBlockState** spareHead,
                                     const uint8_t* segment) {
    DvBlockState* u = *unfinishedHead;
    DvBlockState* s = *spareHead;
    while (u) {
        // The leftover bits, then the stream from the spare block being read on.
        uint32_t v = u->left;
        int32_t have = u->leftCount;
        for (DvBlockState* t = s; t && have < 16; t = t->next) {
            int32_t n = t->end - t->pos;
            if (n > 32 - have) n = 32 - have;
            v |= TopBits(SegmentBits(segment, t->pos), n) >> have;
            have += n;
        }
        const DvCode c = LookupDvCode(v);
        if (c.length > have) {
            // The stream ran out: the block keeps every bit it read.
            u->left = v;
            u->leftCount = have;
            for (DvBlockState* t = s; t; t = t->next) t->pos = t->end;
            *unfinishedHead = u;
            return -1;
        }
        int32_t n = c.length;
        if (n <= u->leftCount) {
            u->left <<= n;
            u->leftCount -= n;
        } else {
            n -= u->leftCount;
            u->left = 0;
            u->leftCount = 0;
            while (n > 0) {
                const int32_t r = s->end - s->pos;
                if (r == 0) {
                    s = s->next;
                    continue;
                }
                const int32_t take = n < r ? n : r;
                s->pos = static_cast<uint16_t>(s->pos + take);
                n -= take;
            }
        }
        if (ApplyCode(*u, c)) u = u->next;
    }
    *spareHead = s;
    return s->pos < s->end ? 1 : 0;
}

}  // namespace zvopix

ZVOPIX_EXPORT StatusCode zvoiHuffmanDecodeSegment_DV_8u16s(const DvSegment* segment, const DvCodeTable*,
                                                           const DvCodeTable*, DvMacroblockBlocks* dst,
                                                           DvBlockInfo* blockInfo) {
    using namespace zvopix;
    if (!segment || !dst || !blockInfo) return StatusNullPointer;
    return DecodeSegment<true>(segment, dst, blockInfo, kDv, 64);
}

ZVOPIX_EXPORT StatusCode zvoiHuffmanDecodeSegment_DV100_8u16s(const DvSegment* segment, const DvCodeTable*,
                                                              const DvCodeTable*, DvMacroblockBlocks* dst,
                                                              DvBlockInfo* blockInfo) {
    using namespace zvopix;
    if (!segment || !dst || !blockInfo) return StatusNullPointer;
    return DecodeSegment<true>(segment, dst, blockInfo, kDv100, 64);
}

ZVOPIX_EXPORT StatusCode zvoiHuffmanDecodeSegmentOnePass_DV_8u16s(const DvSegment* segment, const DvCodeTable*,
                                                                  const DvCodeTable*, DvMacroblockBlocks* dst,
                                                                  DvBlockInfo* blockInfo, uint32_t positionLimit) {
    using namespace zvopix;
    if (!segment || !dst || !blockInfo) return StatusNullPointer;
    const int32_t limit = static_cast<int32_t>(positionLimit & 0xFF);
    return DecodeSegment<false>(segment, dst, blockInfo, kDv, limit < 64 ? limit : 64);
}
