// The VC-1 overlap-smoothing exports: the pointer checks, the luma vertical
// edge's flags and layout, then the passes.
#include "vc1/overlap_smooth.h"

#include "zvopix/vc1.h"

namespace zvopix {
namespace {

// Smooths the four samples that straddle a VC-1 block edge, two on either side, and writes them
// clipped to 8 bits. Each export rejects null pointers and hands over to a helper here, which
// splits the edge into runs of eight lines and picks row steps and rounding for the pass
// templates. Horizontal edges only read their sources, while vertical edges also store the
// unclipped results back into both. A horizontal pass run later over the same blocks therefore
// starts from the vertically smoothed values, not from the clipped picture.
StatusCode SmoothChromaHorEdge(const int16_t* src1, int32_t src1Pitch, const int16_t* src2, int32_t src2Pitch,
                               uint8_t* dst, int32_t dstPitch) {
    vc1::SmoothHorEdge8(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
    return StatusOk;
}

// The two halves of a luma edge, each where its flag enables it.
StatusCode SmoothLumaHorEdge(const int16_t* src1, int32_t src1Pitch, const int16_t* src2, int32_t src2Pitch,
                             uint8_t* dst, int32_t dstPitch, int32_t flags) {
    // The two tests are independent, so both bits give sixteen columns and neither gives a success
    // that writes nothing. The offset of 8 counts elements: 16 bytes in the sources, 8 in the
    // picture. Column 8 is even, so the second call restarts the 4, 3 rounding in phase with the
    // first.
    if (flags & HalfEnableFirst_VC1) vc1::SmoothHorEdge8(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
    if (flags & HalfEnableSecond_VC1) vc1::SmoothHorEdge8(src1 + 8, src1Pitch, src2 + 8, src2Pitch, dst + 8, dstPitch);
    return StatusOk;
}

StatusCode SmoothChromaVerEdge(int16_t* src1, int32_t src1Pitch, int16_t* src2, int32_t src2Pitch, uint8_t* dst,
                               int32_t dstPitch) {
    // The three template arguments are row steps for src1, src2 and dst, here all one pitch.
    // Rounding alternates by row: samples 0, 0 | 4, 4 become 1, 1 | 3, 3 on an even row and 0, 1 |
    // 3, 4 on an odd one.
    vc1::SmoothVerPass8<1, 1, 1>(src1, src1Pitch, src2, src2Pitch, dst, dstPitch, vc1::AlternatingR0());
    return StatusOk;
}

// A luma edge in the layout fieldNeighbourFlag names (already checked), flags
// not zero.
StatusCode SmoothLumaVerEdge(int16_t* src1, int32_t src1Pitch, int16_t* src2, int32_t src2Pitch, uint8_t* dst,
                             int32_t dstPitch, int32_t fieldNeighbourFlag, int32_t flags) {
    using vc1::SmoothVerPass8;
    // A field pass writes picture rows of one parity only, so its rounding is flat: 4 for rows 0,
    // 2 .. 14 and 3 for rows 1, 3 .. 15. The alternating vector fits only passes that write
    // consecutive rows.
    const __m128i r0 = vc1::AlternatingR0(), first = _mm_set1_epi16(4), second = _mm_set1_epi16(3);
    // Field by field: the picture rows of a field two rows apart, the second
    // field one row down; an interleaved source read as fields from its even
    // pitch, the other in field order (rows 0-7, then 8-15).
    const int32_t p1 = vc1::FieldPitch(src1Pitch), p2 = vc1::FieldPitch(src2Pitch);
    uint8_t* dst2 = Row(dst, dstPitch, 1);
    // Only the frame layout looks at the individual flag bits. The three field layouts smooth all
    // sixteen rows whenever flags is not zero.
    switch (fieldNeighbourFlag) {
    case FieldNeighbourFrame_VC1:
        if (flags & HalfEnableFirst_VC1) SmoothVerPass8<1, 1, 1>(src1, src1Pitch, src2, src2Pitch, dst, dstPitch, r0);
        if (flags & HalfEnableSecond_VC1)
            SmoothVerPass8<1, 1, 1>(Row(src1, src1Pitch, 8), src1Pitch, Row(src2, src2Pitch, 8), src2Pitch,
                                    Row(dst, dstPitch, 8), dstPitch, r0);
        break;
    case FieldNeighbourLeftInterleaved_VC1:
        SmoothVerPass8<2, 1, 2>(src1, p1, src2, src2Pitch, dst, dstPitch, first);
        SmoothVerPass8<2, 1, 2>(ByteOffset(src1, p1), p1, Row(src2, src2Pitch, 8), src2Pitch, dst2, dstPitch, second);
        break;
    case FieldNeighbourRightInterleaved_VC1:
        // Mirror of the case above: the right block is interleaved and the left one is stored
        // field after field.
        SmoothVerPass8<1, 2, 2>(src1, src1Pitch, src2, p2, dst, dstPitch, first);
        SmoothVerPass8<1, 2, 2>(Row(src1, src1Pitch, 8), src1Pitch, ByteOffset(src2, p2), p2, dst2, dstPitch, second);
        break;
    // Takes the one layout left over by the range check in the export: both blocks hold rows 0-7
    // for the first field and 8-15 for the second, and only the picture is interleaved.
    default:
        SmoothVerPass8<1, 1, 2>(src1, src1Pitch, src2, src2Pitch, dst, dstPitch, first);
        SmoothVerPass8<1, 1, 2>(Row(src1, src1Pitch, 8), src1Pitch, Row(src2, src2Pitch, 8), src2Pitch, dst2, dstPitch,
                                second);
        break;
    }
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiSmoothingChroma_HorEdge_VC1_16s8u_C1R(const int16_t* src1, int32_t src1Pitch,
                                                                   const int16_t* src2, int32_t src2Pitch, uint8_t* dst,
                                                                   int32_t dstPitch) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    return SmoothChromaHorEdge(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiSmoothingLuma_HorEdge_VC1_16s8u_C1R(const int16_t* src1, int32_t src1Pitch,
                                                                 const int16_t* src2, int32_t src2Pitch, uint8_t* dst,
                                                                 int32_t dstPitch, int32_t flags) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    return SmoothLumaHorEdge(src1, src1Pitch, src2, src2Pitch, dst, dstPitch, flags);
}

ZVOPIX_EXPORT StatusCode zvoiSmoothingChroma_VerEdge_VC1_16s8u_C1R(int16_t* src1, int32_t src1Pitch, int16_t* src2,
                                                                   int32_t src2Pitch, uint8_t* dst, int32_t dstPitch) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    return SmoothChromaVerEdge(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiSmoothingLuma_VerEdge_VC1_16s8u_C1R(int16_t* src1, int32_t src1Pitch, int16_t* src2,
                                                                 int32_t src2Pitch, uint8_t* dst, int32_t dstPitch,
                                                                 int32_t fieldNeighbourFlag, int32_t flags) {
    if (!src1 || !src2 || !dst) return StatusNullPointer;
    // Tested before the layout, so a call with no half enabled succeeds whatever
    // fieldNeighbourFlag holds.
    if (flags == 0) return StatusOk;
    // The switch sends every unlisted value to its default layout, so out-of-range values have to
    // be stopped here.
    if (fieldNeighbourFlag < FieldNeighbourFrame_VC1 || fieldNeighbourFlag > FieldNeighbourBothFields_VC1)
        return StatusBadArgument;
    return SmoothLumaVerEdge(src1, src1Pitch, src2, src2Pitch, dst, dstPitch, fieldNeighbourFlag, flags);
}
