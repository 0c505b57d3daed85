// GetSize and Init of the MPEG-4 quantiser records. Init checks the whole
// matrix before it writes, so a refused call leaves the buffer as it was.
#include "mpeg4/mpeg4_quant_records.h"
#include "zvopix/mpeg4.h"

namespace zvopix {
namespace {

// Sizes and fills the records that the quantisers later look up by tag. A caller takes the byte
// count from a GetSize call, provides a buffer of that size and hands it to the matching Init. The
// inter and intra variants share one layout and one fill routine and differ only in the tag.
ZVOPIX_INLINE bool MatrixValid(const uint8_t* matrix) {
    uint8_t lowest = 255;
    // A single zero weight brings the minimum to 0 and fails the matrix, since the forward
    // reciprocals divide by each weight.
    for (int i = 0; i < 64; ++i) lowest = matrix[i] < lowest ? matrix[i] : lowest;
    return lowest != 0;
}

// The checks of both Inits, in their order.
ZVOPIX_INLINE StatusCode CheckInit(const uint8_t* matrix, const uint8_t* buffer, int32_t bitDepth) {
    if (!buffer) return StatusNullPointer;
    if (!BitDepthValid_MPEG4(bitDepth)) return StatusOutOfRange;
    // A null matrix is accepted and gives a record without weights.
    if (matrix && !MatrixValid(matrix)) return StatusBadQuantiser;
    return StatusOk;
}

StatusCode InitForward(const uint8_t* matrix, uint8_t* buffer, int32_t bitDepth, RecordTag tag) {
    if (const StatusCode s = CheckInit(matrix, buffer, bitDepth); s != StatusOk) return s;
    ForwardQuantRecord* r = RecordAt<ForwardQuantRecord>(buffer);
    r->tag = tag;
    r->bitDepth = bitDepth;
    if (matrix) {
        for (int i = 0; i < 64; ++i) {
            const uint32_t w = matrix[i];
            if (bitDepth <= 8) {
                r->weights[i] = static_cast<uint16_t>(w >> 1);
                // The quotient plus one: W = 3 gives 21845 + 1 = 21846. W = 1 would give 65537,
                // which wraps to 1 in 16 bits, so it is held at 65535.
                r->reciprocals.u16[i] = static_cast<uint16_t>(w == 1 ? 65535 : 65536 / w + 1);
            } else {
                r->weights[i] = static_cast<uint16_t>(w);
                r->reciprocals.f32[i] = static_cast<float>(1.0 / w);
            }
        }
    }
    // Without a matrix the weights and reciprocals keep the buffer's old bytes, so readers must
    // test this flag first.
    r->hasMatrix = matrix ? 1 : 0;
    return StatusOk;
}

StatusCode InitInverse(const uint8_t* matrix, uint8_t* buffer, int32_t bitDepth, RecordTag tag) {
    if (const StatusCode s = CheckInit(matrix, buffer, bitDepth); s != StatusOk) return s;
    InverseQuantRecord* r = RecordAt<InverseQuantRecord>(buffer);
    r->tag = tag;
    r->bitDepth = bitDepth;
    // W stays whole at every depth here, while the forward record halves it up to depth 8.
    if (matrix)
        for (int i = 0; i < 64; ++i) r->weights[i] = matrix[i];
    r->hasMatrix = matrix ? 1 : 0;
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiQuantInterGetSize_MPEG4(int32_t* size) {
    if (!size) return StatusNullPointer;
    *size = kForwardQuantRecordSize;
    return StatusOk;
}
// One function under two names, so inter and intra must keep the same record type.
ZVOPIX_EXPORT StatusCode zvoiQuantIntraGetSize_MPEG4(int32_t* size)
    __attribute__((alias("zvoiQuantInterGetSize_MPEG4"), copy(zvoiQuantInterGetSize_MPEG4)));

ZVOPIX_EXPORT StatusCode zvoiQuantInvInterGetSize_MPEG4(int32_t* size) {
    if (!size) return StatusNullPointer;
    *size = kInverseQuantRecordSize;
    return StatusOk;
}
ZVOPIX_EXPORT StatusCode zvoiQuantInvIntraGetSize_MPEG4(int32_t* size)
    __attribute__((alias("zvoiQuantInvInterGetSize_MPEG4"), copy(zvoiQuantInvInterGetSize_MPEG4)));

ZVOPIX_EXPORT StatusCode zvoiQuantInterInit_MPEG4(const uint8_t* matrix, uint8_t* buffer, int32_t bitDepth) {
    return InitForward(matrix, buffer, bitDepth, RecordTagQuantInter);
}
ZVOPIX_EXPORT StatusCode zvoiQuantIntraInit_MPEG4(const uint8_t* matrix, uint8_t* buffer, int32_t bitDepth) {
    return InitForward(matrix, buffer, bitDepth, RecordTagQuantIntra);
}
ZVOPIX_EXPORT StatusCode zvoiQuantInvInterInit_MPEG4(const uint8_t* matrix, uint8_t* buffer, int32_t bitDepth) {
    return InitInverse(matrix, buffer, bitDepth, RecordTagQuantInvInter);
}
ZVOPIX_EXPORT StatusCode zvoiQuantInvIntraInit_MPEG4(const uint8_t* matrix, uint8_t* buffer, int32_t bitDepth) {
    return InitInverse(matrix, buffer, bitDepth, RecordTagQuantInvIntra);
}
