/*
 * Decodes and writes run-level coefficient codes bit by bit, for use as a slow but direct model.
 * CodesOf turns each table into one list of code words, Tree arranges that list for walking from
 * either end, and TreeOf keeps the built trees for later calls. The block decoders repeat a tree
 * walk, read the sign or escape fields, and advance a scan position until a last flag or end of
 * block. The RefPut functions search the same lists and write the layouts that the decoders read.
 * Bit reads have no bounds check, so the data must be readable wherever a walk may go.
 */
#include "tests/support/ref_mpeg4_coeffs.h"

#include <stdlib.h>

#include <vector>

#include "mpeg4/mpeg4_coef_code_lists.h"

namespace zvopix::test {
namespace {

// One code word without its sign bit. The bits are right-aligned, so the first transmitted bit is
// bit length - 1. Level -1 marks the end of block, which has no sign bit.
struct Code {
    uint32_t bits;
    int length;
    int last, run, level;  // level 0: the escape
};

// Flattens a table into one list and appends its escape, plus the end of block for H.261. The two
// reversible tables share their code words and differ in the last, run and level assigned to them.
std::vector<Code> CodesOf(RefMpeg4Table t) {
    std::vector<Code> out;
    if (t == RefMpeg4Table::IntraTcoef || t == RefMpeg4Table::InterTcoef) {
        const bool intra = t == RefMpeg4Table::IntraTcoef;
        const auto& list = intra ? Mpeg4IntraTcoefCodes : Mpeg4InterTcoefCodes;
        for (const auto& c : list) out.push_back({c.bits, c.length, c.last, c.run, c.level});
        out.push_back({0b0000011, 7, 0, 0, 0});
    } else if (t == RefMpeg4Table::H263AdvancedIntra) {
        for (const auto& c : H263AdvancedIntraTcoefCodes) out.push_back({c.bits, c.length, c.last, c.run, c.level});
        out.push_back({0b0000011, 7, 0, 0, 0});
    } else if (t == RefMpeg4Table::H261Tcoef) {
        for (const auto& c : H261TcoefCodes) out.push_back({c.bits, c.length, 0, c.run, c.level});
        out.push_back({0b000001, 6, 0, 0, 0});
        out.push_back({0b10, 2, 0, 0, -1});  // end of block
    } else {
        const bool intra = t == RefMpeg4Table::IntraReversible;
        for (const auto& c : Mpeg4ReversibleTcoefCodes)
            out.push_back({c.bits, c.length, intra ? c.intraLast : c.interLast, intra ? c.intraRun : c.interRun,
                           intra ? c.intraLevel : c.interLevel});
        out.push_back({0b0000, 4, 0, 0, 0});
    }
    return out;
}

// The code words as a binary tree, walked one bit at a time (forwards from
// the first bit, or backwards from the last).
struct Tree {
    // Children are indices into nodes and code is an index into codes; -1 means absent in both.
    // Node 0 is the root.
    struct Node {
        int child[2] = {-1, -1};
        int code = -1;
    };
    std::vector<Code> codes;
    std::vector<Node> nodes{1};
    Tree(RefMpeg4Table t, bool backward) : codes(CodesOf(t)) {
        for (size_t i = 0; i < codes.size(); ++i) {
            int n = 0;
            for (int k = 0; k < codes[i].length; ++k) {
                // For 0000011 the forward tree starts with bit 6, a 0, and the backward tree with
                // bit 0, a 1.
                const int shift = backward ? k : codes[i].length - 1 - k;
                const int b = (codes[i].bits >> shift) & 1;
                if (nodes[static_cast<size_t>(n)].child[b] < 0) {
                    // The size before the append is the new node's index. Links are indices
                    // because emplace_back may move the nodes.
                    nodes[static_cast<size_t>(n)].child[b] = static_cast<int>(nodes.size());
                    nodes.emplace_back();
                }
                n = nodes[static_cast<size_t>(n)].child[b];
            }
            // A walk stops at the first node holding a code, so no code may be the start of
            // another in walking order. For backward walks this means no code may be the end of
            // another.
            nodes[static_cast<size_t>(n)].code = static_cast<int>(i);
        }
    }
};

const Tree& TreeOf(RefMpeg4Table t, bool backward) {
    // Built once, on the first call. The order within each row must match the enumerators of
    // RefMpeg4Table, whose values index it.
    static const Tree trees[2][6] = {
        {Tree(RefMpeg4Table::IntraTcoef, false), Tree(RefMpeg4Table::InterTcoef, false),
         Tree(RefMpeg4Table::IntraReversible, false), Tree(RefMpeg4Table::InterReversible, false),
         Tree(RefMpeg4Table::H263AdvancedIntra, false), Tree(RefMpeg4Table::H261Tcoef, false)},
        {Tree(RefMpeg4Table::IntraTcoef, true), Tree(RefMpeg4Table::InterTcoef, true),
         Tree(RefMpeg4Table::IntraReversible, true), Tree(RefMpeg4Table::InterReversible, true),
         Tree(RefMpeg4Table::H263AdvancedIntra, true), Tree(RefMpeg4Table::H261Tcoef, true)}};
    return trees[backward][static_cast<int>(t)];
}

int Bit(const uint8_t* data, int64_t pos) {
    // Position 0 is the top bit of data[0], and position -1 is the lowest bit of data[-1].
    return (data[pos >> 3] >> (7 - (pos & 7))) & 1;  // pos may be negative: >> and & are arithmetic
}

uint32_t Bits(const uint8_t* data, int64_t& pos, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | static_cast<uint32_t>(Bit(data, pos++));
    return v;
}

// One code walked forwards; -1 when the bits leave the tree.
int WalkForward(const Tree& t, const uint8_t* data, int64_t& pos) {
    // On success pos is just past the code word, at its sign bit or first escape field. A failed
    // walk has moved pos too.
    int n = 0;
    while (t.nodes[static_cast<size_t>(n)].code < 0) {
        n = t.nodes[static_cast<size_t>(n)].child[Bit(data, pos++)];
        if (n < 0) return -1;
    }
    return t.nodes[static_cast<size_t>(n)].code;
}

// The mirror walk takes the code's last bit first and leaves pos on the bit before its first one.
int WalkBackward(const Tree& t, const uint8_t* data, int64_t& pos) {
    int n = 0;
    while (t.nodes[static_cast<size_t>(n)].code < 0) {
        n = t.nodes[static_cast<size_t>(n)].child[Bit(data, pos--)];
        if (n < 0) return -1;
    }
    return t.nodes[static_cast<size_t>(n)].code;
}

bool IsTcoef(RefMpeg4Table t) { return t == RefMpeg4Table::IntraTcoef || t == RefMpeg4Table::InterTcoef; }

// One coefficient forwards; false for a syntax error.
bool DecodeOne(RefMpeg4Table table, const uint8_t* data, int64_t& pos, int& last, int& run, int& level) {
    const Tree& t = TreeOf(table, false);
    const int i = WalkForward(t, data, pos);
    if (i < 0) return false;
    const Code& c = t.codes[static_cast<size_t>(i)];
    // A table code is complete after its sign bit; level 0 leads on to the escape layouts.
    if (c.level != 0) {
        last = c.last;
        run = c.run;
        level = Bit(data, pos++) ? -c.level : c.level;
        return true;
    }
    if (IsTcoef(table)) {
        // The prefix after the escape is 0 for form 1, 10 for form 2 and 11 for form 3.
        int form = Bit(data, pos++) ? (Bit(data, pos++) ? 3 : 2) : 1;
        if (form == 3) {
            last = static_cast<int>(Bits(data, pos, 1));
            run = static_cast<int>(Bits(data, pos, 6));
            if (!Bit(data, pos++)) return false;
            // The level is 12-bit two's complement, so 0xFFF is -1. Marker bits of 1 must stand
            // before and after it, and 0 and -2048 are rejected.
            level = static_cast<int>(Bits(data, pos, 12));
            if (level >= 2048) level -= 4096;
            if (!Bit(data, pos++)) return false;
            return level != 0 && level != -2048;
        }
        const int j = WalkForward(t, data, pos);
        // Forms 1 and 2 carry a second table code, which may not be another escape.
        if (j < 0 || t.codes[static_cast<size_t>(j)].level == 0) return false;
        const Code& d = t.codes[static_cast<size_t>(j)];
        last = d.last;
        run = d.run;
        int mag = d.level;
        // With LMAX 5 a coded level of 2 means 7; with RMAX 3 a coded run of 0 means 4. Each
        // lookup uses the field that the form leaves unchanged.
        if (form == 1) mag += RefLmax(table, d.last, d.run);
        else run += RefRmax(table, d.last, d.level) + 1;
        level = Bit(data, pos++) ? -mag : mag;
        return true;
    }
    if (!Bit(data, pos++)) return false;  // "00001"
    last = static_cast<int>(Bits(data, pos, 1));
    run = static_cast<int>(Bits(data, pos, 6));
    if (!Bit(data, pos++)) return false;
    const int mag = static_cast<int>(Bits(data, pos, 11));
    if (!Bit(data, pos++) || mag == 0) return false;
    // The four zeros before the sign repeat the escape code at the other end, so a backward walk
    // meets the same 0000 first.
    if (Bits(data, pos, 4) != 0) return false;
    level = Bit(data, pos++) ? -mag : mag;
    return true;
}

bool DecodeOneBack(RefMpeg4Table table, const uint8_t* data, int64_t& pos, int& last, int& run, int& level) {
    const Tree& t = TreeOf(table, true);
    // The sign is the last bit of a coefficient, so backwards it comes first.
    const int negative = Bit(data, pos--);
    const int i = WalkBackward(t, data, pos);
    if (i < 0) return false;
    const Code& c = t.codes[static_cast<size_t>(i)];
    int mag = c.level;
    last = c.last;
    run = c.run;
    if (mag == 0) {
        if (!Bit(data, pos--)) return false;
        // Bits arrive lowest first when read backwards, so the k-th one has weight 2^k.
        for (int k = 0; k < 11; ++k) mag |= Bit(data, pos--) << k;
        if (!Bit(data, pos--) || mag == 0) return false;
        run = 0;
        for (int k = 0; k < 6; ++k) run |= Bit(data, pos--) << k;
        last = Bit(data, pos--);
        // These are the opening 1 and 0000 of the escape. After them pos is on the preceding
        // coefficient's sign bit.
        if (!Bit(data, pos--)) return false;
        for (int k = 0; k < 4; ++k)
            if (Bit(data, pos--)) return false;
    }
    level = negative ? -mag : mag;
    return true;
}

}  // namespace

// Rebuilds the code list and scans it on each call. A result of 0 means no code has this last and
// run, so form 1 then changes nothing.
int RefLmax(RefMpeg4Table table, int last, int run) {
    int m = 0;
    for (const Code& c : CodesOf(table))
        if (c.level && c.last == last && c.run == run && c.level > m) m = c.level;
    return m;
}

// A result of 0 can mean either that the longest run is 0 or that no code matches.
int RefRmax(RefMpeg4Table table, int last, int level) {
    int m = 0;
    for (const Code& c : CodesOf(table))
        if (c.level == level && c.last == last && c.run > m) m = c.run;
    return m;
}

// Requiring a positive level keeps the escape and end-of-block entries from matching. The outputs
// stay untouched when nothing is found.
bool RefFindCode(RefMpeg4Table table, int last, int run, int absLevel, uint32_t* bits, int* length) {
    for (const Code& c : TreeOf(table, false).codes)
        if (c.level > 0 && c.last == last && c.run == run && c.level == absLevel) {
            *bits = c.bits;
            *length = c.length;
            return true;
        }
    return false;
}

void RefPutMpeg4Coeff(WordBitWriter& w, RefMpeg4Table table, int last, int run, int level, int form) {
    const int mag = level < 0 ? -level : level;
    uint32_t bits = 0;
    int length = 0;
    switch (form) {
    case 0:
        // A missing code ends the program, so a caller cannot go on with a malformed stream.
        if (!RefFindCode(table, last, run, mag, &bits, &length)) abort();
        w.Put(bits, length);
        w.PutBit(level < 0);
        return;
    case 1:
    case 2: {
        w.Put(0b0000011, 7);
        // The form number doubles as the prefix length: one bit 0 or two bits 10.
        w.Put(form == 1 ? 0b0 : 0b10, form);
        // Undoes what DecodeOne adds back. RMAX is looked up with the full level and LMAX with the
        // full run, the values the decoder has at that point; with LMAX 5, level 7 is written as
        // the code for 2.
        const int r = form == 1 ? run : run - RefRmax(table, last, mag) - 1;
        const int m = form == 1 ? mag - RefLmax(table, last, run) : mag;
        if (!RefFindCode(table, last, r, m, &bits, &length)) abort();
        w.Put(bits, length);
        w.PutBit(level < 0);
        return;
    }
    case 3:
        // The seven-bit escape and the form 3 prefix 11 in one write.
        w.Put(0b000001111, 9);
        w.Put(static_cast<uint32_t>(last), 1);
        w.Put(static_cast<uint32_t>(run), 6);
        w.PutBit(1);
        // Masking gives the 12-bit two's complement field, so -1 is written as 0xFFF. DecodeOne
        // accepts levels from -2047 to 2047 except 0.
        w.Put(static_cast<uint32_t>(level) & 0xFFF, 12);
        w.PutBit(1);
        return;
    default:
        // The escape 0000 and its following 1. Unlike form 3, this layout stores the magnitude and
        // puts the sign at the very end.
        w.Put(0b00001, 5);
        w.Put(static_cast<uint32_t>(last), 1);
        w.Put(static_cast<uint32_t>(run), 6);
        w.PutBit(1);
        w.Put(static_cast<uint32_t>(mag), 11);
        w.PutBit(1);
        w.Put(0, 4);
        w.PutBit(level < 0);
        return;
    }
}

RefBlockResult RefDecodeMpeg4Block(const uint8_t* data, int64_t pos, RefMpeg4Table table, int32_t start,
                                   const uint8_t* scan, int16_t* coeffs) {
    // p is the last position filled, so with start -1 a run of 2 puts the first level at position
    // 2.
    int32_t p = start;
    for (;;) {
        int last = 0, run = 0, level = 0;
        if (!DecodeOne(table, data, pos, last, run, level)) return {StatusBadCoefficientSyntax, p, -1};
        p += run + 1;
        // p has already moved here, so the reported index is the one beyond the block.
        if (p >= 64) return {StatusBadCoefficientSyntax, p, -1};
        coeffs[scan ? scan[p] : p] = static_cast<int16_t>(level);
        if (last) return {StatusOk, p, pos};
    }
}

RefBlockResult RefDecodeMpeg4BlockBack(const uint8_t* data, int64_t pos, RefMpeg4Table table, int32_t start,
                                       int16_t* coeffs) {
    int last = 0, run = 0, level = 0;
    int32_t q = 63;
    // Backwards, the first code met is the block's final coefficient and must carry the last flag.
    if (!DecodeOneBack(table, data, pos, last, run, level) || !last) return {StatusBadCoefficientSyntax, q, -1};
    for (;;) {
        if (q <= start) return {StatusBadCoefficientSyntax, q, -1};
        // The final position is unknown until all runs are summed, so levels are stored downwards
        // from 63 and moved into place at the end.
        coeffs[q] = static_cast<int16_t>(level);
        q -= run + 1;
        if (q < start) return {StatusBadCoefficientSyntax, q, -1};
        // The block's start shows only when the next code back has its last flag set, as that code
        // ends the preceding block. Reading through a copy leaves pos on that code's sign bit,
        // which becomes the end position.
        int64_t next = pos;
        if (!DecodeOneBack(table, data, next, last, run, level)) return {StatusBadCoefficientSyntax, q, -1};
        if (last) break;
        pos = next;
    }
    // d counts the unused positions. For start -1 and a single level with run 2, the level sits at
    // 63, q ends at 60 and d is 61, so the level moves to position 2.
    const int d = q - start;
    // Copying upwards matters because the ranges can overlap and the target lies below the source.
    // The next loop then clears what the move left behind at the top.
    for (int i = q + 1; i <= 63; ++i) coeffs[i - d] = coeffs[i];
    for (int i = 64 - d; i <= 63; ++i) coeffs[i] = 0;
    return {StatusOk, 63 - d, pos};
}

// Uses one escape layout for both tables: last, 6-bit run and 8-bit level, without marker bits.
RefBlockResult RefDecodeH263Block(const uint8_t* data, int64_t pos, bool advancedIntra, bool modQuant, int32_t start,
                                  const uint8_t* scan, int32_t* levels) {
    const Tree& t = TreeOf(advancedIntra ? RefMpeg4Table::H263AdvancedIntra : RefMpeg4Table::InterTcoef, false);
    int32_t p = start;
    for (;;) {
        const int i = WalkForward(t, data, pos);
        if (i < 0) return {StatusBadCoefficientSyntax, p, -1};
        const Code& c = t.codes[static_cast<size_t>(i)];
        int last = c.last, run = c.run, level = c.level;
        if (level != 0) {
            if (Bit(data, pos++)) level = -level;
        } else {
            last = static_cast<int>(Bits(data, pos, 1));
            run = static_cast<int>(Bits(data, pos, 6));
            level = static_cast<int>(Bits(data, pos, 8));
            if (level >= 128) level -= 256;
            if (level == 0) return {StatusBadCoefficientSyntax, p, -1};
            // The value -128 is not a level but announces the extended field, which exists under
            // modified quantisation alone.
            if (level == -128) {
                if (!modQuant) return {StatusBadCoefficientSyntax, p, -1};
                // The low five bits come first, then the signed upper six: -200 arrives as 24 and
                // -7, since -7 * 32 + 24 = -200.
                const int low = static_cast<int>(Bits(data, pos, 5));
                int high = static_cast<int>(Bits(data, pos, 6));
                if (high >= 32) high -= 64;
                level = high * 32 + low;
            }
        }
        // Tested before p moves, so an error reports the last position filled, unlike
        // RefDecodeMpeg4Block.
        if (p + run + 1 > 63) return {StatusBadCoefficientSyntax, p, -1};
        p += run + 1;
        levels[scan[p]] = level;
        if (last) return {StatusOk, p, pos};
    }
}

RefBlockResult RefDecodeH261Block(const uint8_t* data, int64_t pos, bool inter, int32_t start, const uint8_t* scan,
                                  int32_t* levels) {
    const Tree& t = TreeOf(RefMpeg4Table::H261Tcoef, false);
    int32_t p = start;
    // At the start of an inter block a leading 1 is the short code for level +-1 at position 0,
    // whatever start is. It must be tested before the tree walk, which would read 10 as the end of
    // block.
    if (inter && Bit(data, pos)) {
        ++pos;
        p = 0;
        levels[scan[0]] = Bit(data, pos++) ? -1 : 1;
    }
    for (;;) {
        const int i = WalkForward(t, data, pos);
        if (i < 0) return {StatusBadCoefficientSyntax, p, -1};
        const Code& c = t.codes[static_cast<size_t>(i)];
        int run = c.run, level = c.level;
        // H.261 codes have no last flag, so this is the one successful exit. An intra block
        // without further codes returns start as its last index.
        if (level < 0) {
            if (inter && p < 0) return {StatusBadCoefficientSyntax, -1, -1};
            return {StatusOk, p, pos};
        }
        if (level > 0) {
            if (Bit(data, pos++)) level = -level;
        } else {
            run = static_cast<int>(Bits(data, pos, 6));
            level = static_cast<int>(Bits(data, pos, 8));
            if (level >= 128) level -= 256;
            // The 8-bit escape level has no extension here, so -128 is an error just as 0 is.
            if (level == 0 || level == -128) return {StatusBadCoefficientSyntax, p, -1};
        }
        if (p + run + 1 > 63) return {StatusBadCoefficientSyntax, p, -1};
        p += run + 1;
        levels[scan[p]] = level;
    }
}

// Falls back to the escape without a warning when the table has no code for the coefficient.
void RefPutH263Coeff(WordBitWriter& w, bool advancedIntra, int last, int run, int level, bool escape) {
    const RefMpeg4Table table = advancedIntra ? RefMpeg4Table::H263AdvancedIntra : RefMpeg4Table::InterTcoef;
    const int mag = level < 0 ? -level : level;
    uint32_t bits = 0;
    int length = 0;
    if (!escape && RefFindCode(table, last, run, mag, &bits, &length)) {
        w.Put(bits, length);
        w.PutBit(level < 0);
        return;
    }
    w.Put(0b0000011, 7);
    w.Put(static_cast<uint32_t>(last), 1);
    w.Put(static_cast<uint32_t>(run), 6);
    if (level >= -127 && level <= 127) {
        w.Put(static_cast<uint32_t>(level) & 0xFF, 8);
        return;
    }
    // 0x80 is the -128 that the decoder takes as the extension mark, so the result decodes only
    // with modQuant set.
    w.Put(0x80, 8);
    w.Put(static_cast<uint32_t>(level) & 31, 5);
    // The shift keeps the sign: -200 >> 5 is -7, sent as 57, and the decoder subtracts 64 again.
    w.Put(static_cast<uint32_t>(level >> 5) & 63, 6);
}

void RefPutH261Coeff(WordBitWriter& w, int run, int level, bool escape, bool firstInter) {
    const int mag = level < 0 ? -level : level;
    // The short code takes precedence even when escape is set. Pass firstInter for a block's first
    // coefficient only, since later on the decoder reads a leading 1 through the tree.
    if (firstInter && run == 0 && mag == 1) {
        w.PutBit(1);
        w.PutBit(level < 0);
        return;
    }
    uint32_t bits = 0;
    int length = 0;
    if (!escape && RefFindCode(RefMpeg4Table::H261Tcoef, 0, run, mag, &bits, &length)) {
        w.Put(bits, length);
        w.PutBit(level < 0);
        return;
    }
    w.Put(0b000001, 6);
    w.Put(static_cast<uint32_t>(run), 6);
    // Levels -127 to 127 except 0 survive the 8-bit field. The end of block is not written here
    // and is left to the caller.
    w.Put(static_cast<uint32_t>(level) & 0xFF, 8);
}

}  // namespace zvopix::test
