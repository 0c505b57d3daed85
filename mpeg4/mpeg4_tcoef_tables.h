// Lookup tables of the run-level codes of MPEG-4 part 2, H.263 and H.261,
// built at compile time from the code lists of mpeg4_coef_code_lists.h, and the
// LMAX and RMAX tables of the MPEG-4 escapes.
//
// A lookup table has a root of 2^8 entries indexed by the next 8 bits of the
// stream; codes longer than 8 bits go through a sub-table indexed by the bits
// after those. A forward table is indexed by the bits that begin a code, a
// backward table by the bits that end one (the stream's bits in their order,
// the last bit before the sign least significant).
//
// Entry: 0 for a pattern that begins (or ends) no code; a leaf holds the code
// length in bits 0..4 and a payload in bits 16..31; a link has bit 5 set, the
// sub-table width in bits 8..11 and its offset from the table start in bits
// 16..31.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <array>

#include "core/base.h"
#include "mpeg4/mpeg4_coef_code_lists.h"

namespace zvopix {

inline constexpr int kLookupRootBits = 8;
inline constexpr uint32_t kLookupLink = 0x20;

// A code to place in a lookup table: right-aligned bits, their count, payload.
struct LookupCode {
    uint32_t bits;
    int32_t length;
    uint32_t value;  // 16 bits
};

enum class CodeOrder { Forward, Backward };

// Payload of a run-level leaf: level in bits 0..7, run in bits 8..13, last in
// bit 14; bit 15 marks the escape (level field 0) and the end of block (1).
inline constexpr uint32_t kPayloadSpecial = 0x8000;
inline constexpr uint32_t kPayloadEscape = kPayloadSpecial;
inline constexpr uint32_t kPayloadEndOfBlock = kPayloadSpecial | 1;

constexpr uint32_t RunLevelPayload(uint32_t last, uint32_t run, uint32_t level) {
    return level | (run << 8) | (last << 14);
}

// Field access on a leaf entry.
ZVOPIX_INLINE int32_t EntryLength(uint32_t e) { return static_cast<int32_t>(e & 31); }
ZVOPIX_INLINE int32_t EntryLevel(uint32_t e) { return static_cast<int32_t>((e >> 16) & 0xFF); }
ZVOPIX_INLINE int32_t EntryRun(uint32_t e) { return static_cast<int32_t>((e >> 24) & 0x3F); }
ZVOPIX_INLINE int32_t EntryLast(uint32_t e) { return static_cast<int32_t>((e >> 30) & 1); }
ZVOPIX_INLINE bool EntrySpecial(uint32_t e) { return (e >> 31) != 0; }

namespace lookup_detail {

constexpr uint32_t Mask(int32_t n) { return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1; }

// The root index a code falls under (codes longer than the root).
template <CodeOrder kOrder>
constexpr uint32_t RootOf(const LookupCode& c) {
    return kOrder == CodeOrder::Forward ? c.bits >> (c.length - kLookupRootBits) : c.bits & Mask(kLookupRootBits);
}

// The bits of a long code after its root part, right-aligned.
template <CodeOrder kOrder>
constexpr uint32_t RestOf(const LookupCode& c) {
    return kOrder == CodeOrder::Forward ? c.bits & Mask(c.length - kLookupRootBits) : c.bits >> kLookupRootBits;
}

// True when the index of `width` bits starts (forward) or ends (backward) with
// the `length` bits of `bits`.
template <CodeOrder kOrder>
constexpr bool IndexHolds(uint32_t index, int32_t width, uint32_t bits, int32_t length) {
    return kOrder == CodeOrder::Forward ? (index >> (width - length)) == bits : (index & Mask(length)) == bits;
}

template <CodeOrder kOrder, size_t N>
constexpr int32_t SubWidth(const std::array<LookupCode, N>& codes, uint32_t root) {
    int32_t width = 0;
    for (const LookupCode& c : codes)
        if (c.length > kLookupRootBits && RootOf<kOrder>(c) == root && c.length - kLookupRootBits > width)
            width = c.length - kLookupRootBits;
    return width;
}

}  // namespace lookup_detail

template <CodeOrder kOrder, size_t N>
constexpr size_t LookupTableSize(const std::array<LookupCode, N>& codes) {
    size_t size = size_t{1} << kLookupRootBits;
    for (uint32_t i = 0; i < (1u << kLookupRootBits); ++i) {
        const int32_t w = lookup_detail::SubWidth<kOrder>(codes, i);
        if (w > 0) size += size_t{1} << w;
    }
    return size;
}

template <CodeOrder kOrder, size_t kSize, size_t N>
constexpr std::array<uint32_t, kSize> BuildLookupTable(const std::array<LookupCode, N>& codes) {
    using namespace lookup_detail;
    std::array<uint32_t, kSize> t{};
    size_t next = size_t{1} << kLookupRootBits;
    for (uint32_t i = 0; i < (1u << kLookupRootBits); ++i) {
        for (const LookupCode& c : codes)
            if (c.length <= kLookupRootBits && IndexHolds<kOrder>(i, kLookupRootBits, c.bits, c.length))
                t[i] = (c.value << 16) | static_cast<uint32_t>(c.length);
        const int32_t w = SubWidth<kOrder>(codes, i);
        if (w == 0) continue;
        t[i] = (static_cast<uint32_t>(next) << 16) | (static_cast<uint32_t>(w) << 8) | kLookupLink;
        for (uint32_t j = 0; j < (1u << w); ++j)
            for (const LookupCode& c : codes)
                if (c.length > kLookupRootBits && RootOf<kOrder>(c) == i &&
                    IndexHolds<kOrder>(j, w, RestOf<kOrder>(c), c.length - kLookupRootBits))
                    t[next + j] = (c.value << 16) | static_cast<uint32_t>(c.length);
        next += size_t{1} << w;
    }
    return t;
}

// The entry for the code at the top of a forward window (most significant bit first).
ZVOPIX_INLINE uint32_t LookupForward(const uint32_t* table, uint32_t window) {
    uint32_t e = table[window >> (32 - kLookupRootBits)];
    if (e & kLookupLink) [[unlikely]]
        e = table[(e >> 16) + ((window << kLookupRootBits) >> (32 - ((e >> 8) & 15)))];
    return e;
}

// The entry for the code that ends at bit 0 of `bits` (the bits before it above).
ZVOPIX_INLINE uint32_t LookupBackward(const uint32_t* table, uint32_t bits) {
    uint32_t e = table[bits & 0xFF];
    if (e & kLookupLink) [[unlikely]]
        e = table[(e >> 16) + ((bits >> kLookupRootBits) & ((1u << ((e >> 8) & 15)) - 1))];
    return e;
}

// ---- code lists in lookup form ----

template <size_t N>
constexpr std::array<LookupCode, N + 1> TcoefLookupCodes(const RunLevelCode (&codes)[N]) {
    std::array<LookupCode, N + 1> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = LookupCode{codes[i].bits, codes[i].length,
                            RunLevelPayload(codes[i].last, codes[i].run, codes[i].level)};
    out[N] = LookupCode{kTcoefEscapeCode, 7, kPayloadEscape};
    return out;
}

// H.261: the table codes, the escape "000001" and the end of block "10".
template <size_t N>
constexpr std::array<LookupCode, N + 2> H261LookupCodes(const RunLevelCode (&codes)[N]) {
    std::array<LookupCode, N + 2> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = LookupCode{codes[i].bits, codes[i].length, RunLevelPayload(0, codes[i].run, codes[i].level)};
    out[N] = LookupCode{0b000001, 6, kPayloadEscape};
    out[N + 1] = LookupCode{0b10, 2, kPayloadEndOfBlock};
    return out;
}

// Reversible codes of one column; the escape is "0000" (followed by a 1
// forwards, preceded by a 1 backwards). Backward codes are the same words,
// matched from their last bit.
template <bool kIntra, size_t N>
constexpr std::array<LookupCode, N + 1> ReversibleLookupCodes(const ReversibleCode (&codes)[N]) {
    std::array<LookupCode, N + 1> out{};
    for (size_t i = 0; i < N; ++i) {
        const ReversibleCode& c = codes[i];
        out[i] = LookupCode{c.bits, c.length,
                            kIntra ? RunLevelPayload(c.intraLast, c.intraRun, c.intraLevel)
                                   : RunLevelPayload(c.interLast, c.interRun, c.interLevel)};
    }
    out[N] = LookupCode{0b0000, 4, kPayloadEscape};
    return out;
}

#define ZVOPIX_LOOKUP_TABLE(name, order, codes)                                                   \
    inline constexpr auto name##Codes_ = codes;                                                   \
    inline constexpr auto name = BuildLookupTable<order, LookupTableSize<order>(name##Codes_)>(name##Codes_)

ZVOPIX_LOOKUP_TABLE(Mpeg4IntraTcoefLookup, CodeOrder::Forward, TcoefLookupCodes(Mpeg4IntraTcoefCodes));
// Also the TCOEF table of H.263.
ZVOPIX_LOOKUP_TABLE(Mpeg4InterTcoefLookup, CodeOrder::Forward, TcoefLookupCodes(Mpeg4InterTcoefCodes));
ZVOPIX_LOOKUP_TABLE(H263AdvancedIntraTcoefLookup, CodeOrder::Forward, TcoefLookupCodes(H263AdvancedIntraTcoefCodes));
ZVOPIX_LOOKUP_TABLE(H261TcoefLookup, CodeOrder::Forward, H261LookupCodes(H261TcoefCodes));
ZVOPIX_LOOKUP_TABLE(Mpeg4IntraReversibleLookup, CodeOrder::Forward,
                    ReversibleLookupCodes<true>(Mpeg4ReversibleTcoefCodes));
ZVOPIX_LOOKUP_TABLE(Mpeg4InterReversibleLookup, CodeOrder::Forward,
                    ReversibleLookupCodes<false>(Mpeg4ReversibleTcoefCodes));
ZVOPIX_LOOKUP_TABLE(Mpeg4IntraReversibleBackLookup, CodeOrder::Backward,
                    ReversibleLookupCodes<true>(Mpeg4ReversibleTcoefCodes));
ZVOPIX_LOOKUP_TABLE(Mpeg4InterReversibleBackLookup, CodeOrder::Backward,
                    ReversibleLookupCodes<false>(Mpeg4ReversibleTcoefCodes));

#undef ZVOPIX_LOOKUP_TABLE

// ---- LMAX and RMAX of the MPEG-4 escapes ----

// LMAX[last][run]: the largest level the table codes for (last, run), 0 where
// none; RMAX[last][level]: the largest run it codes for (last, level), 0 where
// none (level 0..63 covered, a looked-up level is at most 27).
struct EscapeLimits {
    uint8_t lmax[2][64];
    uint8_t rmax[2][64];
};

template <size_t N>
constexpr EscapeLimits MakeEscapeLimits(const RunLevelCode (&codes)[N]) {
    EscapeLimits t{};
    for (const RunLevelCode& c : codes) {
        if (c.level > t.lmax[c.last][c.run]) t.lmax[c.last][c.run] = c.level;
        if (c.run > t.rmax[c.last][c.level]) t.rmax[c.last][c.level] = c.run;
    }
    return t;
}

inline constexpr EscapeLimits Mpeg4IntraEscapeLimits = MakeEscapeLimits(Mpeg4IntraTcoefCodes);
inline constexpr EscapeLimits Mpeg4InterEscapeLimits = MakeEscapeLimits(Mpeg4InterTcoefCodes);

static_assert(Mpeg4IntraEscapeLimits.lmax[0][0] == 27 && Mpeg4IntraEscapeLimits.lmax[1][1] == 3);
static_assert(Mpeg4InterEscapeLimits.lmax[0][0] == 12 && Mpeg4InterEscapeLimits.rmax[0][1] == 26);
static_assert(Mpeg4InterEscapeLimits.rmax[1][1] == 40 && Mpeg4IntraEscapeLimits.rmax[1][1] == 20);

}  // namespace zvopix
