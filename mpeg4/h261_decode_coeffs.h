// H.261 coefficient decoding: the TCOEFF table with its end-of-block code
// "10", the 20-bit escape and the first-coefficient code "1s" of inter
// blocks, in one block loop that hands each level to a store.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/byte_bitstream.h"
#include "core/scan.h"
#include "mpeg4/mpeg4_decode_coeffs.h"
#include "mpeg4/mpeg4_tcoef_tables.h"

namespace zvopix {

// H.261 scan: -1 transmission order, any other value zigzag.
ZVOPIX_INLINE const uint8_t* H261Scan(int32_t scan) { return scan == -1 ? TransmissionOrderTable : ZigzagScanTable; }

// Decodes codes from position pos up to the end-of-block code, handing each
// level to store(rasterIndex, level). A failure leaves in *lastIndex the
// position of the last stored level (the one before an overflowing code, -1
// for an inter block that ends before its first level). The caller stores
// the reader back on success.
template <bool kInter, class Store>
ZVOPIX_INLINE StatusCode DecodeBlock_H261(ByteReader& r, int32_t* lastIndex, const uint8_t* scan, int32_t pos,
                                          Store store) {
    if (kInter) {
        const uint32_t w = PeekWindow(r);
        if (w >> 31) {  // "1s": run 0, level 1 at position 0
            SkipBits(r, 2);
            pos = 0;
            store(scan[0], (w >> 30) & 1 ? -1 : 1);
        }
    }
    for (;;) {
        const uint32_t w = PeekWindow(r);
        const uint32_t e = LookupForward(H261TcoefLookup.data(), w);
        if (e == 0) [[unlikely]]
            break;
        RunLevel c;
        if (!EntrySpecial(e)) [[likely]] {
            TakeTableCode(r, w, e, c);
        } else if (EntryLevel(e) == (kPayloadEndOfBlock & 0xFF)) {
            if (kInter && pos < 0) break;
            SkipBits(r, 2);
            *lastIndex = pos;
            return StatusOk;
        } else {
            // "000001", run (6), level (8, two's complement; 0 and -128 refused).
            const uint32_t f = w << 6;
            c.run = static_cast<int32_t>(f >> 26);
            c.level = static_cast<int32_t>(f << 6) >> 24;
            if (c.level == 0 || c.level == -128) break;
            SkipBits(r, 20);
        }
        const int32_t next = pos + c.run + 1;
        if (next > 63) [[unlikely]]
            break;
        pos = next;
        store(scan[pos], c.level);
    }
    *lastIndex = pos;
    return StatusBadCoefficientSyntax;
}

}  // namespace zvopix
