// H.263 coefficient decoding: the TCOEF codes (the MPEG-4 inter table) or the
// advanced intra coding codes of Annex I, the 22-bit escape with the extended
// level of modified quantisation, and the block loop that hands each level
// to a store, so that the decoders and the reconstruction share it. The
// INTRADC and the reconstruction rules of H.261 and H.263 live here too.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/byte_bitstream.h"
#include "mpeg4/mpeg4_decode_coeffs.h"
#include "mpeg4/mpeg4_tcoef_tables.h"

namespace zvopix {

// Decodes one code of the TCOEF table (or the Annex I table) with its escape:
// last, run (6), level (8, two's complement; 0 refused, -128 refused or, under
// modified quantisation, followed by the 5 low and the 6 high bits of the
// extended level). r moves on success only matters to the caller.
template <bool kAdvancedIntra>
ZVOPIX_INLINE bool DecodeTcoef_H263(ByteReader& r, RunLevel& c, bool modQuant) {
    const uint32_t* table = kAdvancedIntra ? H263AdvancedIntraTcoefLookup.data() : Mpeg4InterTcoefLookup.data();
    const uint32_t w = PeekWindow(r);
    const uint32_t e = LookupForward(table, w);
    if (e == 0) [[unlikely]] return false;
    if (!EntrySpecial(e)) [[likely]] {
        TakeTableCode(r, w, e, c);
        return true;
    }
    const uint32_t f = w << 7;  // 15 bits of the escape's fields are valid
    int32_t level = static_cast<int32_t>(f << 7) >> 24;
    if (level == 0) return false;
    c.last = static_cast<int32_t>(f >> 31);
    c.run = static_cast<int32_t>((f >> 25) & 63);
    SkipBits(r, 22);
    if (level == -128) {
        if (!modQuant) return false;
        const uint32_t x = ReadBits(r, 11);
        level = (static_cast<int32_t>(x << 26) >> 26) * 32 + static_cast<int32_t>(x >> 6);
    }
    c.level = level;
    return true;
}

// Decodes codes from position pos until one with last = 1 has been stored,
// handing each level to store(rasterIndex, level). A failure leaves in
// *lastIndex the position of the last stored level (the one before an
// overflowing code). The caller stores the reader back on success.
template <bool kAdvancedIntra, class Store>
ZVOPIX_INLINE StatusCode DecodeBlock_H263(ByteReader& r, int32_t* lastIndex, const uint8_t* scan, int32_t pos,
                                          bool modQuant, Store store) {
    RunLevel c;
    for (;;) {
        if (!DecodeTcoef_H263<kAdvancedIntra>(r, c, modQuant)) [[unlikely]]
            break;
        const int32_t next = pos + c.run + 1;
        if (next > 63) [[unlikely]]
            break;
        pos = next;
        store(scan[pos], c.level);
        if (c.last) {
            *lastIndex = pos;
            return StatusOk;
        }
    }
    *lastIndex = pos;
    return StatusBadCoefficientSyntax;
}

// The 8-bit INTRADC at the reader; 0 for the illegal codes 0 and 128.
ZVOPIX_INLINE int32_t PeekIntraDc(const ByteReader& r) {
    const int32_t v = static_cast<int32_t>(PeekBits(r, 8));
    return (v & 127) ? v : 0;
}

// The DC level of an INTRADC code: 128 for 255, the code otherwise.
ZVOPIX_INLINE int32_t IntraDcLevel(int32_t code) { return code == 255 ? 128 : code; }

// Odd rule: sign(L) (2 qp |L| + q'), q' = qp or qp - 1 to make it odd, in 32
// bits, then clamped to lo..hi (-2048..2047, or the 16-bit range where no clip
// applies).
struct OddReconstruction {
    int32_t qp2, qOdd, lo, hi;
    OddReconstruction(int32_t qp, bool clip)
        : qp2(2 * qp), qOdd((qp & 1) ? qp : qp - 1), lo(clip ? -2048 : -32768), hi(clip ? 2047 : 32767) {}
    ZVOPIX_INLINE int16_t operator()(int32_t level) const {
        if (level == 0) return 0;
        const int32_t v = qp2 * (level < 0 ? -level : level) + qOdd;
        return static_cast<int16_t>(level < 0 ? (-v < lo ? lo : -v) : (v > hi ? hi : v));
    }
};

// Even rule of advanced intra coding: 2 qp L in 32 bits, saturated to 16 bits.
struct EvenReconstruction {
    int32_t qp2;
    explicit EvenReconstruction(int32_t qp) : qp2(2 * qp) {}
    ZVOPIX_INLINE int16_t operator()(int32_t level) const { return SatS16(qp2 * level); }
};

// Stores of the block loops: the level itself, or its reconstruction by a rule.
struct LevelStore {
    int16_t* coeffs;
    ZVOPIX_INLINE void operator()(uint32_t i, int32_t level) const { coeffs[i] = static_cast<int16_t>(level); }
};

template <class Rule>
struct ReconstructStore {
    int16_t* coeffs;
    Rule rule;
    ZVOPIX_INLINE void operator()(uint32_t i, int32_t level) const { coeffs[i] = rule(level); }
};
template <class Rule>
ReconstructStore(int16_t*, Rule) -> ReconstructStore<Rule>;

ZVOPIX_INLINE bool QpValid_H26x(int32_t qp) { return static_cast<uint32_t>(qp - 1) < 31u; }

// The checks of the H.261 and H.263 reconstruction: the cursor's, then qp 1..31.
ZVOPIX_INLINE StatusCode CheckReconstructArgs(const uint8_t* const* bitStream, const int32_t* bitOffset,
                                              const int16_t* coeffs, const int32_t* lastIndex, int32_t qp) {
    if (const StatusCode s = CheckDecodeArgs(bitStream, bitOffset, coeffs, lastIndex); s != StatusOk) return s;
    return QpValid_H26x(qp) ? StatusOk : StatusBadQuantiser;
}

}  // namespace zvopix
