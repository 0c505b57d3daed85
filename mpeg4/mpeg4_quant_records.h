// The caller-held MPEG-4 quantiser records: their layout, their tags, the
// lookup every user makes (the buffer rounded up to 16 bytes, the tag
// checked) and the per-depth bounds that a record's bit depth selects.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "core/base.h"

namespace zvopix {

// The four letters of a record kind in memory order, lowest address first.
enum RecordTag : uint32_t {
    RecordTagQuantInter = 0x434D4155,     // "UAMC"
    RecordTagQuantIntra = 0x434D4154,     // "TAMC"
    RecordTagQuantInvInter = 0x434D4153,  // "SAMC"
    RecordTagQuantInvIntra = 0x434D4152,  // "RAMC"
};

// Bit depths up to 8 keep halved weights and 16-bit reciprocals, deeper ones
// single-precision reciprocals.
struct ForwardQuantRecord {
    uint16_t weights[64];  // W >> 1 (depth <= 8) or W
    union {
        uint16_t u16[64];  // 65535 for W = 1, else floor(65536 / W) + 1
        float f32[64];     // 1 / W rounded to the nearest float
    } reciprocals;
    int32_t bitDepth;
    int32_t hasMatrix;
    uint32_t tag;
};

struct InverseQuantRecord {
    uint16_t weights[64];  // W, 1..255
    int32_t bitDepth;
    int32_t hasMatrix;
    uint32_t tag;
};

// No pointer inside: one layout on both targets, plus 15 bytes of slack for
// the placement at the buffer's first 16-byte boundary.
static_assert(sizeof(ForwardQuantRecord) == 396 && offsetof(ForwardQuantRecord, reciprocals) == 128 &&
              offsetof(ForwardQuantRecord, tag) == 392);
static_assert(sizeof(InverseQuantRecord) == 140 && offsetof(InverseQuantRecord, tag) == 136);
inline constexpr int32_t kForwardQuantRecordSize = 412;
inline constexpr int32_t kInverseQuantRecordSize = 156;

// The record inside a caller's buffer: at its first 16-byte boundary.
template <class Record, class Byte>
ZVOPIX_INLINE Record* RecordAt(Byte* buffer) {
    const uintptr_t a = (reinterpret_cast<uintptr_t>(buffer) + 15) & ~static_cast<uintptr_t>(15);
    return reinterpret_cast<Record*>(a);
}

// The record of the buffer when it carries `tag`, else null.
template <class Record>
ZVOPIX_INLINE const Record* FindRecord(const uint8_t* buffer, RecordTag tag) {
    const Record* r = RecordAt<const Record>(buffer);
    return r->tag == tag ? r : nullptr;
}

// Bit depths 4..12 carry a record; any other depth accepts no qp.
ZVOPIX_INLINE bool BitDepthValid_MPEG4(int32_t bitDepth) { return static_cast<uint32_t>(bitDepth - 4) <= 8u; }

// 2^(d-3) - 1 per bit depth d; 0 for depths without a record.
inline constexpr int16_t QpBound_MPEG4[16] = {0, 0, 0, 0, 1, 3, 7, 15, 31, 63, 127, 255, 511, 0, 0, 0};

// The accepted qp of a record of depth bitDepth: 1..2^(d-3) - 1.
ZVOPIX_INLINE bool QpInRange_MPEG4(int32_t qp, int32_t bitDepth) {
    const int32_t bound = static_cast<uint32_t>(bitDepth) < 16u ? QpBound_MPEG4[bitDepth] : 0;
    return qp <= bound;
}

// Reconstruction range -2^(d+3)..2^(d+3) - 1 per bit depth (4..12).
inline constexpr int16_t ReconstructLo_MPEG4[16] = {0, 0, 0, 0, -128, -256, -512, -1024, -2048, -4096, -8192, -16384, -32768, 0, 0, 0};
inline constexpr int16_t ReconstructHi_MPEG4[16] = {0, 0, 0, 0, 127, 255, 511, 1023, 2047, 4095, 8191, 16383, 32767, 0, 0, 0};

}  // namespace zvopix
