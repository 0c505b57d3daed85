// Stack cases of the MPEG-4, H.263 and H.261 coefficient coding and
// quantisation exports (see tests/support/stack_caller.h).
#include <stddef.h>

#include "tests/support/stack_caller.h"
#include "zvopix.h"

namespace {

using zvopix::test::StackCaller;
using zvopix::test::StackPool;

// Runs one byte-cursor call at the start of pool.u8[0] and records the cursor.
template <class F, class... A>
void CursorCall(StackCaller& call, StackPool& pool, int32_t offset, F fn, A... args) {
    // p and bitOffset are locals that the export updates through their addresses. They are not
    // part of the pool, so without the two Record calls a wrong final position would go unnoticed.
    const uint8_t* p = pool.u8[0];
    int32_t bitOffset = offset;
    call(fn, &p, &bitOffset, args...);
    const ptrdiff_t moved = p - pool.u8[0];
    call.Record(&moved, sizeof moved);
    call.Record(&bitOffset, sizeof bitOffset);
}

// A matrix of entries 1..255 in pool.bytes.
const uint8_t* Matrix(StackPool& pool) {
    // The remainder is 0 to 254, so adding 1 keeps zero out of the matrix: i = 1 gives 38 and i =
    // 7 gives 1 + 259 % 255 = 5. Each call writes the same values again, so calling it inside a
    // loop changes nothing.
    for (int i = 0; i < 64; ++i) pool.bytes[i] = static_cast<uint8_t>(1 + (i * 37) % 255);
    return pool.bytes;
}

}  // namespace

// scan is both the starting bit and the scan argument, so the three scans also begin at bits 0, 1
// and 2. All six calls decode into the same block, so for the earlier ones it is mainly the
// recorded status and cursor that get compared.
ZVOPIX_STACK_CASE(zvoiDecodeCoeffsInter_MPEG4_1u16s) {
    for (int32_t rvlc : {0, 1})
        for (int32_t scan : {0, 1, 2})
            CursorCall(call, pool, scan, zvoiDecodeCoeffsInter_MPEG4_1u16s, pool.s16[0], pool.out, rvlc, scan);
}
// apart sets the last two arguments together, as 0, 0 and then 1, 2. Each call starts again at bit
// 3 of the first byte, because CursorCall makes a new cursor.
ZVOPIX_STACK_CASE(zvoiDecodeCoeffsIntra_MPEG4_1u16s) {
    for (int32_t rvlc : {0, 1})
        for (int32_t apart : {0, 1})
            CursorCall(call, pool, 3, zvoiDecodeCoeffsIntra_MPEG4_1u16s, pool.s16[1], pool.out, rvlc, apart, 2 * apart);
}
ZVOPIX_STACK_CASE(zvoiDecodeCoeffsInterRVLCBack_MPEG4_1u16s) {
    // The reverse decoder starts 200 bytes in, which leaves that much of the plane in front of it
    // to read.
    const uint8_t* p = pool.u8[0] + 200;
    int32_t bitOffset = 5;
    call(zvoiDecodeCoeffsInterRVLCBack_MPEG4_1u16s, &p, &bitOffset, pool.s16[0], pool.out);
    // The distance is taken from the start of the plane, not from the starting point, so a cursor
    // that moved back gives less than 200.
    const ptrdiff_t moved = p - pool.u8[0];
    call.Record(&moved, sizeof moved);
}
ZVOPIX_STACK_CASE(zvoiDecodeCoeffsIntraRVLCBack_MPEG4_1u16s) {
    for (int32_t apart : {0, 1}) {
        // The cursor is set up inside the loop, so the second call starts from byte 200 too and
        // not from where the first one stopped.
        const uint8_t* p = pool.u8[0] + 200;
        int32_t bitOffset = 2;
        call(zvoiDecodeCoeffsIntraRVLCBack_MPEG4_1u16s, &p, &bitOffset, pool.s16[1], pool.out, apart);
        const ptrdiff_t moved = p - pool.u8[0];
        call.Record(&moved, sizeof moved);
    }
}

// qp also moves the block by 1, 5 or 31 elements, that is 2, 10 or 62 bytes, so the calls work on
// overlapping windows with different alignment.
ZVOPIX_STACK_CASE(zvoiQuantInter_H263_16s_C1I) {
    for (int32_t qp : {1, 5, 31}) call(zvoiQuantInter_H263_16s_C1I, pool.s16[0] + qp, qp, pool.out, qp & 1);
}
ZVOPIX_STACK_CASE(zvoiQuantIntra_H263_16s_C1I) {
    for (int32_t adv : {0, 1}) call(zvoiQuantIntra_H263_16s_C1I, pool.s16[0] + adv, 7, pool.out + adv, adv, 0);
}
// The last argument follows the lowest bit of last: 0 and 20 pass 0, 63 passes 1.
ZVOPIX_STACK_CASE(zvoiQuantInvInter_H263_16s_C1I) {
    for (int32_t last : {0, 20, 63}) call(zvoiQuantInvInter_H263_16s_C1I, pool.s16[0], last, 9, last & 1);
}
// The two calls work on neighbouring blocks, 64 coefficients apart, so neither disturbs the
// other's result.
ZVOPIX_STACK_CASE(zvoiQuantInvIntra_H263_16s_C1I) {
    for (int32_t adv : {0, 1}) call(zvoiQuantInvIntra_H263_16s_C1I, pool.s16[0] + 64 * adv, 63, 9, adv, 0);
}

ZVOPIX_STACK_CASE(zvoiQuantInterGetSize_MPEG4) { call(zvoiQuantInterGetSize_MPEG4, pool.out); }
ZVOPIX_STACK_CASE(zvoiQuantIntraGetSize_MPEG4) { call(zvoiQuantIntraGetSize_MPEG4, pool.out); }
ZVOPIX_STACK_CASE(zvoiQuantInvInterGetSize_MPEG4) { call(zvoiQuantInvInterGetSize_MPEG4, pool.out); }
ZVOPIX_STACK_CASE(zvoiQuantInvIntraGetSize_MPEG4) { call(zvoiQuantInvIntraGetSize_MPEG4, pool.out); }
// The buffer starts one byte into the plane, an address with no alignment to rely on. Both depths
// write to the same place, so the second table replaces the first.
ZVOPIX_STACK_CASE(zvoiQuantInterInit_MPEG4) {
    for (int32_t depth : {8, 9}) call(zvoiQuantInterInit_MPEG4, Matrix(pool), pool.u8[3] + 1, depth);
}
ZVOPIX_STACK_CASE(zvoiQuantIntraInit_MPEG4) {
    for (int32_t depth : {8, 12}) call(zvoiQuantIntraInit_MPEG4, Matrix(pool), pool.u8[3] + 3, depth);
}
ZVOPIX_STACK_CASE(zvoiQuantInvInterInit_MPEG4) { call(zvoiQuantInvInterInit_MPEG4, Matrix(pool), pool.u8[3] + 5, 8); }
ZVOPIX_STACK_CASE(zvoiQuantInvIntraInit_MPEG4) { call(zvoiQuantInvIntraInit_MPEG4, nullptr, pool.u8[3] + 7, 12); }

// Every form: uniform and weighted, integer (8 bits) and float (12 bits).
ZVOPIX_STACK_CASE(zvoiQuantInter_MPEG4_16s_C1I) {
    // Bit 0 of form picks 12 bits over 8 and bit 1 picks the matrix, so form 2 is weighted at 8
    // bits. The init is a plain call that rebuilds the buffer and has to come before each
    // quantiser call.
    uint8_t* buffer = pool.u8[3] + 1;
    for (int32_t form = 0; form < 4; ++form) {
        zvoiQuantInterInit_MPEG4(form & 2 ? Matrix(pool) : nullptr, buffer, form & 1 ? 12 : 8);
        call(zvoiQuantInter_MPEG4_16s_C1I, pool.s16[form], buffer, 5, pool.out + form);
    }
}
ZVOPIX_STACK_CASE(zvoiQuantIntra_MPEG4_16s_C1I) {
    uint8_t* buffer = pool.u8[3] + 2;
    for (int32_t form = 0; form < 4; ++form) {
        // The buffer must come from the intra init, the partner of the export under test. form & 1
        // goes in once more as the last argument, so that argument is 1 just in the 12-bit forms.
        zvoiQuantIntraInit_MPEG4(form & 2 ? Matrix(pool) : nullptr, buffer, form & 1 ? 12 : 8);
        call(zvoiQuantIntra_MPEG4_16s_C1I, pool.s16[form], buffer, 9, pool.out + form, form & 1);
    }
}
ZVOPIX_STACK_CASE(zvoiQuantInvInter_MPEG4_16s_C1I) {
    uint8_t* buffer = pool.u8[3] + 3;
    for (int32_t form = 0; form < 4; ++form) {  // the weighted form with qp above 128 too
        // The depth stays at 12 here, and bit 0 of form switches qp between 5 and 300 instead.
        // Form 3 is therefore the matrix with qp 300.
        zvoiQuantInvInterInit_MPEG4(form & 2 ? Matrix(pool) : nullptr, buffer, 12);
        call(zvoiQuantInvInter_MPEG4_16s_C1I, pool.s16[form], 63, buffer, form & 1 ? 300 : 5);
    }
}
ZVOPIX_STACK_CASE(zvoiQuantInvIntra_MPEG4_16s_C1I) {
    uint8_t* buffer = pool.u8[3] + 4;
    for (int32_t form = 0; form < 4; ++form) {
        zvoiQuantInvIntraInit_MPEG4(form & 2 ? Matrix(pool) : nullptr, buffer, 12);
        call(zvoiQuantInvIntra_MPEG4_16s_C1I, pool.s16[form], 63, buffer, form & 1 ? 300 : 5, form & 1);
    }
}

// scan feeds three things: the starting bit, the flag scan & 1 and the scan argument. For scan 3
// the call starts at bit 3 with arguments 1 and 3.
ZVOPIX_STACK_CASE(zvoiDecodeCoeffsInter_H263_1u16s) {
    for (int32_t scan : {0, 1, 2, 3}) CursorCall(call, pool, scan, zvoiDecodeCoeffsInter_H263_1u16s, pool.s16[0], pool.out, scan & 1, scan);
}
ZVOPIX_STACK_CASE(zvoiDecodeCoeffsIntra_H263_1u16s) {
    for (int32_t adv : {0, 1}) CursorCall(call, pool, 2, zvoiDecodeCoeffsIntra_H263_1u16s, pool.s16[adv], pool.out, adv, 1, 2 * adv);
}
// -1 is passed as a scan value in its own right, next to 0, in the H.261 cases.
ZVOPIX_STACK_CASE(zvoiDecodeCoeffsInter_H261_1u16s) {
    for (int32_t scan : {-1, 0}) CursorCall(call, pool, 1, zvoiDecodeCoeffsInter_H261_1u16s, pool.s16[0], pool.out, scan);
}
ZVOPIX_STACK_CASE(zvoiDecodeCoeffsIntra_H261_1u16s) {
    for (int32_t scan : {-1, 0}) CursorCall(call, pool, 4, zvoiDecodeCoeffsIntra_H261_1u16s, pool.s16[1], pool.out, scan);
}
ZVOPIX_STACK_CASE(zvoiReconstructCoeffsInter_H261_1u16s) {
    CursorCall(call, pool, 0, zvoiReconstructCoeffsInter_H261_1u16s, pool.s16[0], pool.out, 7);
}
ZVOPIX_STACK_CASE(zvoiReconstructCoeffsIntra_H261_1u16s) {
    CursorCall(call, pool, 3, zvoiReconstructCoeffsIntra_H261_1u16s, pool.s16[0], pool.out, 12);
}
ZVOPIX_STACK_CASE(zvoiReconstructCoeffsInter_H263_1u16s) {
    for (int32_t mq : {0, 1}) CursorCall(call, pool, 5, zvoiReconstructCoeffsInter_H263_1u16s, pool.s16[mq], pool.out, 9, mq);
}
ZVOPIX_STACK_CASE(zvoiReconstructCoeffsIntra_H263_1u16s) {
    // The three arguments after pool.out are 0, 9, 1 for form 0, then 1, 9, 0 for form 1 and 0, 9,
    // 0 for form 2.
    for (int32_t form = 0; form < 3; ++form)  // advanced intra, AC coded, DC alone
        CursorCall(call, pool, 6, zvoiReconstructCoeffsIntra_H263_1u16s, pool.s16[form], pool.out, form == 1 ? 1 : 0, 9,
                   form == 0 ? 1 : 0, 1, 0);
}
ZVOPIX_STACK_CASE(zvoiReconstructCoeffsInter_MPEG4_1u16s) {
    uint8_t* buffer = pool.u8[3] + 9;
    for (int32_t form = 0; form < 4; ++form) {  // rvlc x matrix
        // The decoder takes its dequantisation data from this buffer, so it is rebuilt for each
        // form before the call. form is the starting bit as well, giving bits 0 to 3.
        zvoiQuantInvInterInit_MPEG4(form & 2 ? Matrix(pool) : nullptr, buffer, 8);
        CursorCall(call, pool, form, zvoiReconstructCoeffsInter_MPEG4_1u16s, pool.s16[form], pool.out, form & 1, 1,
                   static_cast<const uint8_t*>(buffer), 6);
    }
}

ZVOPIX_STACK_CASE(zvoiDecodeDCIntra_H263_1u16s) {
    // offset is the destination index too, so the two results land in entries 0 and 5 and both
    // survive to the comparison.
    for (int32_t offset : {0, 5}) CursorCall(call, pool, offset, zvoiDecodeDCIntra_H263_1u16s, pool.s16[0] + offset);
}
ZVOPIX_STACK_CASE(zvoiDecodeDCIntra_MPEG4_1u16s) {
    for (int32_t blockType : {0, 1}) CursorCall(call, pool, 3, zvoiDecodeDCIntra_MPEG4_1u16s, pool.s16[0] + blockType, blockType);
}
ZVOPIX_STACK_CASE(zvoiEncodeDCIntra_H263_16s1u) {
    for (int32_t offset : {0, 3}) {
        uint8_t* p = pool.u8[2];
        int32_t bitOffset = offset;
        // Writes 100 from bit 0, then 103 from bit 3, both from the start of the same plane, so
        // the second lies over the first.
        call(zvoiEncodeDCIntra_H263_16s1u, static_cast<int16_t>(100 + offset), &p, &bitOffset);
        call.Record(&bitOffset, sizeof bitOffset);
    }
}
ZVOPIX_STACK_CASE(zvoiEncodeDCIntra_MPEG4_16s1u) {
    for (int32_t blockType : {0, 1}) {
        uint8_t* p = pool.u8[2] + 8 * blockType;
        int32_t bitOffset = 6;
        // Block type 0 encodes 257 and block type 1 encodes -43. The second starts 8 bytes further
        // on, and those 8 bytes are part of the recorded distance.
        call(zvoiEncodeDCIntra_MPEG4_16s1u, static_cast<int16_t>(-300 * blockType + 257), &p, &bitOffset, blockType);
        const ptrdiff_t moved = p - pool.u8[2];
        call.Record(&moved, sizeof moved);
        call.Record(&bitOffset, sizeof bitOffset);
    }
}

// Encoders write into pool.u8[2]; the blocks hold small levels.
template <class F, class... A>
void EncodeCall(StackCaller& call, StackPool& pool, int32_t offset, F fn, const int16_t* coeffs, A... args) {
    // Each call starts again at the beginning of the plane, over the output of the call before.
    // With a non-zero offset the first byte has bits ahead of the output; they are compared with
    // the rest of the pool.
    uint8_t* p = pool.u8[2];
    int32_t bitOffset = offset;
    call(fn, coeffs, &p, &bitOffset, args...);
    const ptrdiff_t moved = p - pool.u8[2];
    call.Record(&moved, sizeof moved);
    call.Record(&bitOffset, sizeof bitOffset);
}

ZVOPIX_STACK_CASE(zvoiEncodeCoeffsInter_H261_16s1u) {
    for (int32_t scan : {-1, 0}) EncodeCall(call, pool, 2, zvoiEncodeCoeffsInter_H261_16s1u, pool.s16[0], 20, scan);
}
ZVOPIX_STACK_CASE(zvoiEncodeCoeffsIntra_H261_16s1u) {
    // Replaces the filled value of the first coefficient with 100. It has to come before the call,
    // which reads this block.
    pool.s16[1][0] = 100;
    EncodeCall(call, pool, 3, zvoiEncodeCoeffsIntra_H261_16s1u, pool.s16[1], 20, 0);
}
ZVOPIX_STACK_CASE(zvoiEncodeCoeffsInter_H263_16s1u) {
    for (int32_t mq : {0, 1}) EncodeCall(call, pool, 4, zvoiEncodeCoeffsInter_H263_16s1u, pool.s16[mq], 20, mq, 2);
}
ZVOPIX_STACK_CASE(zvoiEncodeCoeffsIntra_H263_16s1u) {
    for (int32_t adv : {0, 1}) EncodeCall(call, pool, 5, zvoiEncodeCoeffsIntra_H263_16s1u, pool.s16[adv], 20, adv, 0, 1);
}
ZVOPIX_STACK_CASE(zvoiEncodeCoeffsInter_MPEG4_16s1u) {
    for (int32_t rvlc : {0, 1}) EncodeCall(call, pool, 6, zvoiEncodeCoeffsInter_MPEG4_16s1u, pool.s16[rvlc], 20, rvlc, 0);
}
// Bit offset 7 leaves a single bit in the first byte, so a longer code has to cross into the next
// one.
ZVOPIX_STACK_CASE(zvoiEncodeCoeffsIntra_MPEG4_16s1u) {
    for (int32_t rvlc : {0, 1}) EncodeCall(call, pool, 7, zvoiEncodeCoeffsIntra_MPEG4_16s1u, pool.s16[rvlc], 20, rvlc, 1, 2);
}
