// MPEG-4 part 2 coefficient encoding of one block, TCOEF codes with the three
// escape forms chosen in their order, or reversible codes with their escape.
// Levels outside -2047..2047 and counts past the block's non-zero levels are
// refused before anything is written.
#include "mpeg4/mpeg4_decode_coeffs.h"
#include "mpeg4/mpeg4_encode_coeffs.h"
#include "mpeg4/mpeg4_tcoef_tables.h"
#include "zvopix/mpeg4.h"

namespace zvopix {
namespace {

// Writes a block's non-zero levels as run-level codes into a bit stream. Both exports check their
// arguments, pick a scan and call EncodeBlock_MPEG4, which validates the levels and then walks the
// scan, handing last, run and level to one of the two Put functions. The intra or inter tables are
// fixed at compile time by kIntra. One BitAccumulator takes the codes, and its Finish closes the
// block, so it must follow the last Put.
template <bool kIntra>
ZVOPIX_INLINE void PutTcoef(BitAccumulator& w, int32_t last, int32_t run, int32_t level) {
    const RunLevelEncodeTable& t = kIntra ? Mpeg4IntraTcoefEncode : Mpeg4InterTcoefEncode;
    const EscapeLimits& lim = kIntra ? Mpeg4IntraEscapeLimits : Mpeg4InterEscapeLimits;
    const int32_t a = level < 0 ? -level : level;
    const int32_t lmax = lim.lmax[last][run];
    if (a <= lmax) {
        w.PutCode(t.code[last][run][a], level);
        return;
    }
    // The reduced level stays within 1..LMAX and so finds a code: with an LMAX of 12, level 15
    // goes out as 3, while 25 is past 24 and moves on.
    if (lmax && a <= 2 * lmax) {  // "0000011" "0", the level less LMAX
        w.Put(0b00000110, 8);
        w.PutCode(t.code[last][run][a - lmax], level);
        return;
    }
    // RMAX is indexed by level, so this test has to come first: it holds the level to those that
    // have a code at run 0.
    if (a <= lim.lmax[last][0]) {
        // With an RMAX of 6, run 9 is sent as run 2; the upper bound below keeps the reduced run
        // within the table.
        const int32_t r = run - lim.rmax[last][a] - 1;
        if (r >= 0 && r <= lim.rmax[last][a]) {  // "0000011" "10", the run less RMAX + 1
            w.Put(0b000001110, 9);
            w.PutCode(t.code[last][r][a], level);
            return;
        }
    }
    // "0000011" "11", last, run, marker, level (12 bits), marker.
    w.Put((uint64_t{0b000001111} << 21) | (static_cast<uint64_t>(last) << 20) | (static_cast<uint64_t>(run) << 14) |
              (uint64_t{1} << 13) | ((static_cast<uint64_t>(static_cast<uint32_t>(level)) & 0xFFF) << 1) | 1u,
          30);
}

template <bool kIntra>
ZVOPIX_INLINE void PutReversible(BitAccumulator& w, int32_t last, int32_t run, int32_t level) {
    const RunLevelEncodeTable& t = kIntra ? Mpeg4IntraReversibleEncode : Mpeg4InterReversibleEncode;
    const int32_t a = level < 0 ? -level : level;
    // A pair without a code has maxLevel 0, and as levels here are at least 1 in magnitude it
    // falls through to the escape.
    if (a <= t.maxLevel[last][run]) {
        w.PutCode(t.code[last][run][a], level);
        return;
    }
    // "0000" "1", last, run, marker, magnitude (11 bits), marker, "0000", sign.
    w.Put((uint64_t{0b00001} << 25) | (static_cast<uint64_t>(last) << 24) | (static_cast<uint64_t>(run) << 18) |
              (uint64_t{1} << 17) | (static_cast<uint64_t>(a) << 6) | (uint64_t{1} << 5) | (level < 0 ? 1u : 0u),
          30);
}

template <bool kIntra>
StatusCode EncodeBlock_MPEG4(const int16_t* coeffs, uint8_t** bitStream, int32_t* bitOffset, int32_t count,
                             bool rvlc, const uint8_t* scan, int32_t first) {
    // The walk below has no end test of its own, so the block must be known to hold `count`
    // levels. The limit of 2047 is also the largest magnitude that the 11 bits of the reversible
    // escape can carry.
    if (!CodedLevelsValid(coeffs, scan, first, count, -2047, 2047)) return StatusOutOfRange;
    BitAccumulator w(bitStream, bitOffset);
    if (rvlc)
        WalkCodedLevels(coeffs, scan, first, count,
                        [&](int32_t last, int32_t run, int32_t v) { PutReversible<kIntra>(w, last, run, v); });
    else
        WalkCodedLevels(coeffs, scan, first, count,
                        [&](int32_t last, int32_t run, int32_t v) { PutTcoef<kIntra>(w, last, run, v); });
    w.Finish(bitStream, bitOffset);
    return StatusOk;
}

// Encoder scans: 1 alternate-vertical, 2 alternate-horizontal (intra), -1
// transmission order, any other value zigzag.
template <bool kIntra>
ZVOPIX_INLINE const uint8_t* Mpeg4EncodeScan(int32_t scan) {
    // An inter block asked for scan 2 gets zigzag.
    return scan == 1 ? AlternateVerticalScanTable
           : (kIntra && scan == 2) ? AlternateHorizontalScanTable
           : scan == -1 ? TransmissionOrderTable : ZigzagScanTable;
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiEncodeCoeffsInter_MPEG4_16s1u(const int16_t* coeffs, uint8_t** bitStream,
                                                           int32_t* bitOffset, int32_t count, int32_t rvlc,
                                                           int32_t scan) {
    if (const StatusCode s = CheckEncodeArgs(coeffs, bitStream, bitOffset); s != StatusOk) return s;
    // Zero is refused because the walk stops only at a level marked last.
    if (count < 1 || count > 64) return StatusOutOfRange;
    return EncodeBlock_MPEG4<false>(coeffs, bitStream, bitOffset, count, rvlc != 0, Mpeg4EncodeScan<false>(scan), 0);
}

ZVOPIX_EXPORT StatusCode zvoiEncodeCoeffsIntra_MPEG4_16s1u(const int16_t* coeffs, uint8_t** bitStream,
                                                           int32_t* bitOffset, int32_t count, int32_t rvlc,
                                                           int32_t dcCodedApart, int32_t scan) {
    if (const StatusCode s = CheckEncodeArgs(coeffs, bitStream, bitOffset); s != StatusOk) return s;
    // The run is counted from this position too: with the DC apart, a first level at scan position
    // 3 has run 2, and at most 63 levels remain.
    const int32_t first = dcCodedApart ? 1 : 0;
    if (count < 1 || count > 64 - first) return StatusOutOfRange;
    return EncodeBlock_MPEG4<true>(coeffs, bitStream, bitOffset, count, rvlc != 0, Mpeg4EncodeScan<true>(scan), first);
}
