// H.261 and H.263 coefficient encoding of one block: the run-level codes of
// the decoding tables in encode form, the escapes (the extended level of
// modified quantisation included), the H.261 end-of-block code and INTRADC.
// Levels that no code carries and counts past the block's non-zero levels
// are refused before anything is written.
#include "mpeg4/h261_decode_coeffs.h"
#include "mpeg4/mpeg4_decode_coeffs.h"
#include "mpeg4/mpeg4_encode_coeffs.h"
#include "zvopix/mpeg4.h"

namespace zvopix {
namespace {

// H.261: the table code where the selection takes it, else the escape.
ZVOPIX_INLINE void PutH261(BitAccumulator& w, int32_t run, int32_t level) {
    const int32_t a = level < 0 ? -level : level;
    const bool table = (a == 1 && run <= 26) || (a == 2 && run <= 10) || (a >= 3 && a <= 5 && run + 2 * a < 12) ||
                       (run == 0 && a < 16);
    if (table) {
        w.PutCode(H261TcoefEncode.code[0][run][a], level);
        return;
    }
    w.Put((0b000001u << 14) | (static_cast<uint32_t>(run) << 8) | (static_cast<uint32_t>(level) & 0xFF), 20);
}

// Walks positions 1..63 after coefficient 0 with `run` zeros pending, codes
// `remaining` non-zero levels (or up to position 63) and the end of block.
ZVOPIX_INLINE void PutH261Ac(BitAccumulator& w, const int16_t* coeffs, const uint8_t* scan, int32_t run,
                             int32_t remaining) {
    for (int32_t p = 1; p < 64 && remaining > 0; ++p) {
        const int32_t v = coeffs[scan[p]];
        if (!v) {
            ++run;
            continue;
        }
        PutH261(w, run, v);
        run = 0;
        --remaining;
    }
    w.Put(0b10, 2);
}

// The visited levels of an H.261 block: up to the count-th non-zero one from
// position `first`, or up to position 63.
ZVOPIX_INLINE bool H261LevelsValid(const int16_t* coeffs, const uint8_t* scan, int32_t first, int32_t count,
                                   bool& any) {
    any = false;
    for (int32_t p = first; p < 64 && count > 0; ++p) {
        const int32_t v = coeffs[scan[p]];
        if (!v) continue;
        if (v < -127 || v > 127) return false;
        any = true;
        --count;
    }
    return true;
}

// H.263: the table code of (last, run, |level|), else the escape; under
// modified quantisation |level| of 128 and above takes the extended level.
template <bool kAdvancedIntra>
ZVOPIX_INLINE void PutH263(BitAccumulator& w, int32_t last, int32_t run, int32_t level, bool modQuant) {
    const RunLevelEncodeTable& t = kAdvancedIntra ? H263AdvancedIntraTcoefEncode : Mpeg4InterTcoefEncode;
    const int32_t a = level < 0 ? -level : level;
    if (a <= t.maxLevel[last][run]) {
        w.PutCode(t.code[last][run][a], level);
        return;
    }
    const uint32_t head = (0b0000011u << 7) | (static_cast<uint32_t>(last) << 6) | static_cast<uint32_t>(run);
    if (modQuant && a >= 128) {
        const uint64_t ext = (static_cast<uint64_t>(static_cast<uint32_t>(level) & 31) << 6) |
                             ((static_cast<uint32_t>(level) >> 5) & 63);
        w.Put((static_cast<uint64_t>(head) << 19) | (uint64_t{0x80} << 11) | ext, 33);
        return;
    }
    w.Put((head << 8) | (static_cast<uint32_t>(level) & 0xFF), 22);
}

template <bool kAdvancedIntra>
StatusCode EncodeBlock_H263(const int16_t* coeffs, uint8_t** bitStream, int32_t* bitOffset, int32_t count,
                            bool modQuant, const uint8_t* scan, int32_t first) {
    const int32_t limit = modQuant ? 1023 : 127;
    if (!CodedLevelsValid(coeffs, scan, first, count, modQuant ? -1024 : -127, limit)) return StatusOutOfRange;
    BitAccumulator w(bitStream, bitOffset);
    WalkCodedLevels(coeffs, scan, first, count,
                    [&](int32_t last, int32_t run, int32_t v) { PutH263<kAdvancedIntra>(w, last, run, v, modQuant); });
    w.Finish(bitStream, bitOffset);
    return StatusOk;
}

ZVOPIX_INLINE StatusCode CheckCount(int32_t count) { return count < 1 || count > 64 ? StatusOutOfRange : StatusOk; }

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiEncodeCoeffsInter_H261_16s1u(const int16_t* coeffs, uint8_t** bitStream,
                                                          int32_t* bitOffset, int32_t count, int32_t scan) {
    if (const StatusCode s = CheckEncodeArgs(coeffs, bitStream, bitOffset); s != StatusOk) return s;
    if (const StatusCode s = CheckCount(count); s != StatusOk) return s;
    const uint8_t* table = H261Scan(scan);
    bool any;
    if (!H261LevelsValid(coeffs, table, 0, count, any) || !any) return StatusOutOfRange;
    BitAccumulator w(bitStream, bitOffset);
    const int32_t dc = coeffs[table[0]];
    int32_t remaining = count;
    if (dc) {
        const int32_t a = dc < 0 ? -dc : dc;
        if (a == 1) w.Put(dc < 0 ? 0b11u : 0b10u, 2);
        else PutH261(w, 0, dc);
        --remaining;
    }
    if (dc && remaining == 0) w.Put(0b10, 2);
    else PutH261Ac(w, coeffs, table, dc ? 0 : 1, remaining);
    w.Finish(bitStream, bitOffset);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiEncodeCoeffsIntra_H261_16s1u(const int16_t* coeffs, uint8_t** bitStream,
                                                          int32_t* bitOffset, int32_t count, int32_t scan) {
    if (const StatusCode s = CheckEncodeArgs(coeffs, bitStream, bitOffset); s != StatusOk) return s;
    if (const StatusCode s = CheckCount(count); s != StatusOk) return s;
    const uint8_t* table = H261Scan(scan);
    const int32_t dc = coeffs[table[0]];
    bool any;
    if (dc < 1 || dc > 254 || !H261LevelsValid(coeffs, table, 1, count - 1, any)) return StatusOutOfRange;
    BitAccumulator w(bitStream, bitOffset);
    w.Put(dc == 128 ? 255u : static_cast<uint32_t>(dc), 8);
    PutH261Ac(w, coeffs, table, 0, count - 1);
    w.Finish(bitStream, bitOffset);
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiEncodeCoeffsInter_H263_16s1u(const int16_t* coeffs, uint8_t** bitStream,
                                                          int32_t* bitOffset, int32_t count, int32_t modQuant,
                                                          int32_t scan) {
    if (const StatusCode s = CheckEncodeArgs(coeffs, bitStream, bitOffset); s != StatusOk) return s;
    if (const StatusCode s = CheckCount(count); s != StatusOk) return s;
    return EncodeBlock_H263<false>(coeffs, bitStream, bitOffset, count, modQuant != 0, Mpeg4DecodeScan<true>(scan), 0);
}

ZVOPIX_EXPORT StatusCode zvoiEncodeCoeffsIntra_H263_16s1u(const int16_t* coeffs, uint8_t** bitStream,
                                                          int32_t* bitOffset, int32_t count, int32_t advIntra,
                                                          int32_t modQuant, int32_t scan) {
    if (const StatusCode s = CheckEncodeArgs(coeffs, bitStream, bitOffset); s != StatusOk) return s;
    if (const StatusCode s = CheckCount(count); s != StatusOk) return s;
    const uint8_t* table = Mpeg4DecodeScan<true>(scan);
    return advIntra ? EncodeBlock_H263<true>(coeffs, bitStream, bitOffset, count, modQuant != 0, table, 0)
                    : EncodeBlock_H263<false>(coeffs, bitStream, bitOffset, count, modQuant != 0, table, 1);
}
