/*
 * Decodes and builds 400-byte DV segments made of five 80-byte units, and models three inverse
 * quantizers. Codes are looked up in a binary tree built once from the code table.
 * RefDecodeDvSegment reads each block from its own area, continues unfinished ones in the spare
 * bits of their unit, and then in those of the whole segment; RefBlock carries position and
 * leftover bits between these passes. WriteDvSegment places overflowing codes in the same order,
 * so the decoder meets the bits as they were laid down.
 */
#include "tests/support/ref_dv.h"

#include <string.h>

#include "mpeg2dv/dv_code_table.h"

namespace zvopix::test {
namespace {

// What one code does to a block. run1 is the step from the last position to the new one, so a run
// of 2 zeros is held as 3; value is the signed amplitude times 64. For escape, the amplitude still
// has to be read from the bits that follow.
struct CodeInfo {
    int32_t run1 = 0;
    int32_t value = 0;
    bool eob = false;
    bool escape = false;
};

// The code as a binary tree walked one bit at a time.
class DvTree {
public:
    // nodes_ starts with the root at index 0. A code with a nonzero amplitude is entered twice,
    // because its sign is one more bit after the table code: 0 for positive, 1 for negative.
    DvTree() : nodes_(1) {
        for (const DvAcCode& c : kDvAcCodes) {
            const Bits b = Of(c.code, c.length);
            if (c.amplitude == 0) {
                Add(b, {c.run + 1, 0});
            } else {
                Bits p = b, n = b;
                p.push_back(0);
                n.push_back(1);
                Add(p, {c.run + 1, 64 * c.amplitude});
                Add(n, {c.run + 1, -64 * c.amplitude});
            }
        }
        // A 7-bit prefix and a 6-bit run r, without an amplitude: it moves r + 1 positions on and
        // stores 0 there.
        for (uint32_t r = 0; r < 64; ++r) Add(Of((0b1111110u << 6) | r, 13), {static_cast<int32_t>(r) + 1, 0});
        Add(Of(0b0110, 4), {0, 0, true});
        CodeInfo esc;
        esc.escape = true;
        Add(Of(0b1111111, 7), esc);
    }
    // Decodes at bits[pos..]; returns the length, or 0 when the bits end inside the code.
    int Decode(const Bits& bits, size_t pos, CodeInfo& out) const {
        int n = 0;
        for (size_t i = pos;; ++i) {
            if (i >= bits.size()) return 0;
            n = nodes_[static_cast<size_t>(n)].child[bits[i]];
            if (nodes_[static_cast<size_t>(n)].leaf) {
                out = nodes_[static_cast<size_t>(n)].info;
                int len = static_cast<int>(i - pos + 1);
                if (!out.escape) return len;
                // out is already overwritten here, so callers must ignore it when the result is 0.
                // An escape takes 7 bits of prefix, 8 of amplitude and 1 of sign; an amplitude of
                // 5 gives 320 or -320.
                if (bits.size() - pos < 16) return 0;
                int32_t a = 0;
                for (int k = 0; k < 8; ++k) a = 2 * a + bits[pos + 7 + static_cast<size_t>(k)];
                out.run1 = 1;
                out.value = bits[pos + 15] ? -64 * a : 64 * a;
                return 16;
            }
        }
    }
    static Bits Of(uint32_t code, int len) {
        Bits b;
        for (int i = len - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>((code >> i) & 1));
        return b;
    }

private:
    struct Node {
        // 0 can mean "no child" because no node points back to the root.
        int32_t child[2] = {0, 0};
        bool leaf = false;
        CodeInfo info;
    };
    void Add(const Bits& b, CodeInfo info) {
        int n = 0;
        for (uint8_t bit : b) {
            if (nodes_[static_cast<size_t>(n)].child[bit] == 0) {
                // Stored before push_back, while size() is still the new node's index. Nodes are
                // reached by index because growing the vector may move them.
                nodes_[static_cast<size_t>(n)].child[bit] = static_cast<int32_t>(nodes_.size());
                nodes_.push_back(Node{});
            }
            n = nodes_[static_cast<size_t>(n)].child[bit];
        }
        nodes_[static_cast<size_t>(n)].leaf = true;
        nodes_[static_cast<size_t>(n)].info = info;
    }
    std::vector<Node> nodes_;
};

const DvTree& Tree() {
    static const DvTree t;
    return t;
}

const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                         41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                         30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
const int kColumns248[32] = {0,  1,  8,  2,  9,  16, 24, 17, 10, 3,  4,  11, 18, 25, 26, 19,
                             12, 5,  6,  13, 20, 27, 28, 21, 14, 7,  15, 22, 29, 30, 23, 31};

// Byte offsets and sizes of the block areas in a unit. The first area follows 4 header bytes, and
// the areas run without gaps to byte 80, as 70 + 10 or 72 + 8.
struct Layout {
    int blocks;
    int start[8];
    int bytes[8];
};
const Layout kDvLayout = {6, {4, 18, 32, 46, 60, 70}, {14, 14, 14, 14, 10, 10}};
const Layout kDv100Layout = {8, {4, 14, 24, 34, 44, 54, 64, 72}, {10, 10, 10, 10, 10, 10, 8, 8}};

// p is the last position reached, with 0 for the DC coefficient, and limit is the first one not
// allowed. eob needs an end-of-block code, while finished also covers a step that reaches limit.
struct RefBlock {
    int16_t* coeffs;
    bool z248;
    int32_t p = 0;
    int32_t limit = 64;
    bool eob = false;
    bool finished = false;
    Bits left;   // unfinished: leftover bits
    Bits spare;  // finished: spare bits
};

// Applies one decoded code; true when the block finished.
bool Apply(RefBlock& b, const CodeInfo& c) {
    if (c.eob) {
        b.eob = true;
        return b.finished = true;
    }
    const int32_t np = b.p + c.run1;
    // Such a step stores nothing and leaves p and eob alone, but callers still count its bits as
    // used. limit must not exceed 64, or the scan tables would be overrun.
    if (np >= b.limit) return b.finished = true;
    // From p = 0, a step of 3 gives np = 3: index 16 by zigzag, or 32 + kColumns248[1] = 33 with
    // z248, where odd positions go to the lower half.
    const int k = b.z248 ? (np % 2 ? 32 : 0) + kColumns248[np / 2] : kZigzag[np];
    b.coeffs[k] = static_cast<int16_t>(c.value);
    b.p = np;
    return false;
}

// Continues the unfinished blocks in `stream` from `spos` on; returns the new spos.
size_t Continue(std::vector<RefBlock*>& unfinished, const Bits& stream, size_t spos) {
    for (RefBlock* u : unfinished) {
        // A code can begin in the leftover bits and end in the stream, so both are joined before
        // decoding.
        Bits src = u->left;
        src.insert(src.end(), stream.begin() + static_cast<ptrdiff_t>(spos), stream.end());
        size_t cur = 0;
        for (;;) {
            CodeInfo c;
            const int len = Tree().Decode(src, cur, c);
            if (len == 0) {
                // The stream ended inside a code. The block keeps the tail for a later pass, and
                // the whole stream is reported as used so that those bits are not handed out
                // again.
                u->left.assign(src.begin() + static_cast<ptrdiff_t>(cur), src.end());
                return stream.size();
            }
            cur += static_cast<size_t>(len);
            if (Apply(*u, c)) break;
        }
        // cur includes the leftover bits, so they are taken off: 3 leftover bits and cur = 20 mean
        // 17 stream bits. This cannot go below zero, because the leftover alone was too short for
        // a code.
        spos += cur - u->left.size();
        u->left.clear();
    }
    return spos;
}

Bits BytesToBits(const uint8_t* p, int n) {
    Bits b;
    for (int i = 0; i < n; ++i)
        for (int k = 7; k >= 0; --k) b.push_back(static_cast<uint8_t>((p[i] >> k) & 1));
    return b;
}

}  // namespace

Bits DvEndOfBlockBits() { return DvTree::Of(0b0110, 4); }

// amplitude is a magnitude. For pairs not in the table, run must fit 6 bits and amplitude 8 bits.
Bits DvCodeBits(int32_t run, int32_t amplitude, bool negative) {
    for (const DvAcCode& c : kDvAcCodes)
        if (c.run == run && c.amplitude == amplitude) {
            Bits b = DvTree::Of(c.code, c.length);
            if (amplitude) b.push_back(negative);
            return b;
        }
    if (amplitude == 0) return DvTree::Of((0b1111110u << 6) | static_cast<uint32_t>(run), 13);
    if (run == 0) {
        Bits b = DvTree::Of(0b1111111, 7);
        const Bits a = DvTree::Of(static_cast<uint32_t>(amplitude), 8);
        b.insert(b.end(), a.begin(), a.end());
        b.push_back(negative);
        return b;
    }
    // Zeros first, then the value: run 5 with amplitude 200, if not in the table, becomes (4, 0)
    // and (0, 200), which move 5 + 1 = 6 positions, the same as one code of run 5.
    Bits b = DvCodeBits(run - 1, 0, false);
    const Bits a = DvCodeBits(0, amplitude, negative);
    b.insert(b.end(), a.begin(), a.end());
    return b;
}

// dst is not cleared: only DC and decoded positions are written, so the caller must zero it first.
// It holds 64 values for each of 30 blocks, or 40 with dv100. limit has an effect only with
// onePass.
void RefDecodeDvSegment(const uint8_t* segment, bool dv100, bool onePass, int32_t limit, int16_t* dst,
                        uint32_t* blockInfo) {
    const Layout& l = dv100 ? kDv100Layout : kDvLayout;
    // Sized once and never grown, because the lists of unfinished blocks point into it.
    std::vector<RefBlock> blocks(static_cast<size_t>(5 * l.blocks));
    std::vector<RefBlock*> unfinishedAll;
    Bits segmentStream;
    for (int m = 0; m < 5; ++m) {
        const uint8_t* mb = segment + 80 * m;
        std::vector<RefBlock*> unfinished;
        Bits stream;
        for (int k = 0; k < l.blocks; ++k) {
            const int i = l.blocks * m + k;
            const uint8_t* area = mb + l.start[k];
            RefBlock& b = blocks[static_cast<size_t>(i)];
            b.coeffs = dst + 64 * i;
            // The 9-bit DC value stays in the top bits and so comes out times 128. One mode bit
            // and two class bits follow, which is why the codes start at bit 12.
            b.coeffs[0] = static_cast<int16_t>(static_cast<uint16_t>((area[0] << 8 | area[1]) & 0xFF80));
            b.z248 = !dv100 && ((area[1] >> 6) & 1);
            b.limit = onePass ? limit : 64;
            blockInfo[i] = static_cast<uint32_t>((area[1] >> 4) & 7) << 4 | static_cast<uint32_t>(mb[3] & 15) << 16;
            const Bits own = BytesToBits(area, l.bytes[k]);
            size_t cur = 12;
            for (;;) {
                CodeInfo c;
                const int len = Tree().Decode(own, cur, c);
                if (len == 0) {
                    b.left.assign(own.begin() + static_cast<ptrdiff_t>(cur), own.end());
                    unfinished.push_back(&b);
                    break;
                }
                cur += static_cast<size_t>(len);
                if (Apply(b, c)) {
                    stream.insert(stream.end(), own.begin() + static_cast<ptrdiff_t>(cur), own.end());
                    break;
                }
            }
        }
        if (onePass) continue;
        size_t spos = 0;
        if (!unfinished.empty() && !stream.empty()) spos = Continue(unfinished, stream, spos);
        // Bits this unit did not need go to the segment. If a block ran out, spos is at the end of
        // the stream and nothing is added.
        segmentStream.insert(segmentStream.end(), stream.begin() + static_cast<ptrdiff_t>(spos), stream.end());
        for (RefBlock* u : unfinished)
            if (!u->finished) unfinishedAll.push_back(u);
    }
    if (!onePass && !unfinishedAll.empty() && !segmentStream.empty()) Continue(unfinishedAll, segmentStream, 0);
    // Merged last because the later passes still change both: eob in bit 0 and p from bit 8,
    // beside mode and class in bits 4 to 6 and the low half of the unit's byte 3 from bit 16.
    for (size_t i = 0; i < blocks.size(); ++i)
        blockInfo[i] |= static_cast<uint32_t>(blocks[i].eob) | static_cast<uint32_t>(blocks[i].p) << 8;
}

bool WriteDvSegment(const std::vector<DvBlockCodes>& blocks, const int32_t qno[5], bool dv100, uint8_t* segment,
                    int fill, uint8_t header) {
    const Layout& l = dv100 ? kDv100Layout : kDvLayout;
    // Bit positions of each area's code part, and what each block still has to place.
    struct Slot {
        int first, end;  // bit positions in the segment
        size_t used;     // code bits of the block placed so far
        int spareFrom;   // first spare bit (finished blocks), else end
    };
    // One int per bit. fill remains wherever no code is placed, so it must be 0 or 1. blocks must
    // hold 30 entries, or 40 with dv100, since the loops below index that many.
    std::vector<int> bits(3200, fill);
    std::vector<Slot> slots(blocks.size());
    for (int m = 0; m < 5; ++m) {
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 8; ++k) bits[static_cast<size_t>(8 * (80 * m + i) + k)] = (header >> (7 - k)) & 1;
        for (int k = 0; k < 4; ++k) bits[static_cast<size_t>(8 * (80 * m + 3) + k)] = (header >> (7 - k)) & 1;
        for (int k = 0; k < 4; ++k) bits[static_cast<size_t>(8 * (80 * m + 3) + 4 + k)] = (qno[m] >> (3 - k)) & 1;
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const int m = static_cast<int>(i) / l.blocks, k = static_cast<int>(i) % l.blocks;
        const int first = 8 * (80 * m + l.start[k]);
        const DvBlockCodes& b = blocks[i];
        // dc is cut to 9 bits in two's complement: -1 is stored as 0x1FF, which the decoder turns
        // into -128.
        const uint32_t h = (static_cast<uint32_t>(b.dc) & 0x1FF) << 3 | static_cast<uint32_t>(b.mode & 1) << 2 |
                           static_cast<uint32_t>(b.cls & 3);
        for (int j = 0; j < 12; ++j) bits[static_cast<size_t>(first + j)] = (h >> (11 - j)) & 1;
        Slot& s = slots[i];
        s.first = first + 12;
        s.end = first + 8 * l.bytes[k];
        s.used = 0;
        while (s.used < b.codes.size() && s.first + static_cast<int>(s.used) < s.end) {
            bits[static_cast<size_t>(s.first + static_cast<int>(s.used))] = b.codes[s.used];
            ++s.used;
        }
        s.spareFrom = s.used == b.codes.size() ? s.first + static_cast<int>(s.used) : s.end;
    }
    // Places the rest of `pending` blocks into the spare bits of `donors`, in order.
    auto place = [&](const std::vector<size_t>& pending, const std::vector<size_t>& donors) {
        // d only moves forward and spareFrom advances with each bit, so a block goes on where the
        // previous one stopped, and the segment-wide call finds just what the unit calls left
        // free.
        size_t d = 0;
        for (size_t i : pending) {
            while (slots[i].used < blocks[i].codes.size()) {
                while (d < donors.size() && slots[donors[d]].spareFrom >= slots[donors[d]].end) ++d;
                if (d == donors.size()) return;
                bits[static_cast<size_t>(slots[donors[d]].spareFrom++)] = blocks[i].codes[slots[i].used++];
            }
        }
    };
    std::vector<size_t> pendingAll, donorsAll;
    for (int m = 0; m < 5; ++m) {
        std::vector<size_t> pending, donors;
        for (int k = 0; k < l.blocks; ++k) {
            const size_t i = static_cast<size_t>(l.blocks * m + k);
            (slots[i].used < blocks[i].codes.size() ? pending : donors).push_back(i);
        }
        if (!pending.empty()) place(pending, donors);
        for (size_t i : pending)
            if (slots[i].used < blocks[i].codes.size()) pendingAll.push_back(i);
        donorsAll.insert(donorsAll.end(), donors.begin(), donors.end());
    }
    place(pendingAll, donorsAll);
    // Checked before the first write to segment, so a failure leaves it unchanged.
    for (size_t i = 0; i < blocks.size(); ++i)
        if (slots[i].used < blocks[i].codes.size()) return false;
    for (int b = 0; b < 400; ++b) {
        uint8_t v = 0;
        for (int k = 0; k < 8; ++k) v = static_cast<uint8_t>(v << 1 | bits[static_cast<size_t>(8 * b + k)]);
        segment[b] = v;
    }
    return true;
}

void RefQuantInvDv(int16_t* c, const int16_t* q) {
    for (int i = 0; i < 64; ++i) {
        // Floors the product to its high half, then multiplies by 4: c = 320, q = 1024 gives 5,
        // then 20.
        const int32_t hi = (int32_t{c[i]} * q[i]) >> 16;
        c[i] = static_cast<int16_t>(static_cast<uint16_t>(hi * 4));
    }
}

void RefQuantWeightBlockInvDv(int16_t* c, const int16_t* q, const int16_t* w) {
    for (int i = 0; i < 64; ++i) {
        // Decoded values are multiples of 64, so the shift by 3 loses nothing. The product wraps
        // to 16 bits before weighting: c = 320, q = 100, w = 16384 gives 4000, then 1000.
        const int16_t t = static_cast<int16_t>(static_cast<uint16_t>((c[i] >> 3) * q[i]));
        c[i] = static_cast<int16_t>((int32_t{t} * w[i]) >> 16);
    }
}

void RefQuantWeightBlockInvDv100(int16_t* c, const int16_t* w, int32_t quant) {
    const int16_t q = static_cast<int16_t>(static_cast<uint16_t>(quant));
    for (int i = 1; i < 64; ++i) {
        // The shift by 6 recovers the signed amplitude. This product wraps, while the weighted one
        // saturates: c = -320, q = 8, w = 64 gives -40, then -2560 >> 5 = -80.
        const int16_t t = static_cast<int16_t>(static_cast<uint16_t>((c[i] >> 6) * q));
        const int32_t v = (int32_t{t} * w[i]) >> 5;
        c[i] = static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
    }
    // DC takes neither quant nor weight: 128 times the value becomes 4 times.
    c[0] = static_cast<int16_t>(c[0] >> 5);
}

}  // namespace zvopix::test
