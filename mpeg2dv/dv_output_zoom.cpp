// DV output conversion to packed 4:2:2 at a half, a quarter and an eighth of full size.
#include "mpeg2dv/dv_output_zoom.h"

#include "zvopix/mpeg2dv.h"

namespace zvopix {
namespace {

// In these wrappers A carries the result of FiveAlignedOnce, and what it promises depends on that
// call's last argument: with true it covers sources, destinations and pitch, with false only
// sources and pitch.
template <bool A>
struct Zoom2Mb411 {
    static ZVOPIX_INLINE void Run(const int16_t* s, uint8_t* d, int32_t p) { Zoom2Convert411Mb<A>(s, d, p); }
};
template <bool A>
struct Zoom4Mb411 {
    static ZVOPIX_INLINE void Run(const int16_t* s, uint8_t* d, int32_t p) { Zoom4Convert411Mb<A>(s, d, p); }
};
template <bool A>
struct Zoom2Mb420 {
    static ZVOPIX_INLINE void Run(const int16_t* s, uint8_t* d, int32_t p) { Zoom2Convert420Mb<A>(s, d, p); }
};
// Instantiated with the destination left out of the test, so A = true says nothing about the
// alignment of d. A kernel change that stores to d with aligned instructions would need the call
// in the ZoomOut4 4:2:0 entry changed as well.
template <bool A>
struct Zoom4Mb420 {
    static ZVOPIX_INLINE void Run(const int16_t* s, uint8_t* d, int32_t p) { Zoom4Convert420Mb<A>(s, d, p); }
};

// Two rows of first values: blocks 0, 5, 1, 4 and 2, 5, 3, 4.
ZVOPIX_INLINE StatusCode Zoom8TwoRows(const int16_t* s, uint8_t* d, int32_t pitch) {
    // Both rows use the same chroma blocks, so one Cb and Cr pair serves all four luma values of
    // the macroblock.
    FirstValues4(s, 0, 1, d);
    FirstValues4(s, 2, 3, Row(d, pitch, 1));
    return StatusOk;
}

}  // namespace
}  // namespace zvopix

using zvopix::NullEntry;

ZVOPIX_EXPORT StatusCode zvoiYCrCb411ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R(const int16_t* const* src,
                                                                           uint8_t* const* dst, int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    // One misaligned entry among the ten, or a misaligned pitch, puts all five macroblocks on the
    // unaligned kernel. The result is StatusOk when a null source ends the list early.
    return zvopix::FiveAlignedOnce<NullEntry::EndsList, zvopix::Zoom2Mb411>(src, dst, dstPitch, true);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb411ToYCbCr422_ZoomOut2_EdgeDV_16s8u_P3C2R(const int16_t* src, uint8_t* dst,
                                                                            int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    // A single macroblock is passed by direct pointers, so no list rule applies and the status is
    // the kernel's own.
    return zvopix::Zoom2ConvertEdge411Mb(src, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb411ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R(const int16_t* const* src,
                                                                           uint8_t* const* dst, int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::FiveAlignedOnce<NullEntry::EndsList, zvopix::Zoom4Mb411>(src, dst, dstPitch, true);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb411ToYCbCr422_ZoomOut4_EdgeDV_16s8u_P3C2R(const int16_t* src, uint8_t* dst,
                                                                            int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::Zoom4ConvertEdge411Mb(src, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb411ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R(const int16_t* const* src,
                                                                           uint8_t* const* dst) {
    using namespace zvopix;
    if (!src || !dst) return StatusNullPointer;
    // Unlike the other 4:1:1 lists here, a null destination skips its macroblock and the loop goes
    // on: with dst[1] null, macroblocks 0, 2, 3 and 4 are still converted. The destination is
    // looked at first, so src[1] may then be null too, while a null source that has a destination
    // returns StatusNullPointer.
    return ForEachMacroblock<NullEntry::SkipNullDst>(src, dst, [](const int16_t* s, uint8_t* d) {
        FirstValues4(s, 0, 1, d);
        // The four luma blocks lie side by side in 4:1:1, so the second group continues the same
        // row 4 bytes on. With a single row of 8 bytes per macroblock, no pitch is needed.
        FirstValues4(s, 2, 3, d + 4);
    });
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb411ToYCbCr422_ZoomOut8_EdgeDV_16s8u_P3C2R(const int16_t* src, uint8_t* dst,
                                                                            int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    // The edge macroblock has its luma blocks two by two, so its 8 bytes go to two rows of 4
    // instead of the single row of the five-macroblock form.
    return zvopix::Zoom8TwoRows(src, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb420ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R(const int16_t* const* src,
                                                                           uint8_t* const* dst, int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::FiveAlignedOnce<NullEntry::Refused, zvopix::Zoom2Mb420>(src, dst, dstPitch, true);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb420ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R(const int16_t* const* src,
                                                                           uint8_t* const* dst, int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    // The false leaves the destinations out of the alignment test: a destination at an odd address
    // still gets the A = true kernel as long as the sources and the pitch are multiples of 16.
    return zvopix::FiveAlignedOnce<NullEntry::Refused, zvopix::Zoom4Mb420>(src, dst, dstPitch, false);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb420ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R(const int16_t* const* src,
                                                                           uint8_t* const* dst, int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    // A null source or destination stops the call with StatusNullPointer, and the macroblocks
    // before it keep their two rows.
    return zvopix::ForEachMacroblock<NullEntry::Refused>(
        src, dst, [dstPitch](const int16_t* s, uint8_t* d) { zvopix::Zoom8TwoRows(s, d, dstPitch); });
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb422ToYCbCr422_ZoomOut2_5MBDV_16s8u_P3C2R(const int16_t* const* src,
                                                                           uint8_t* const* dst, int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    // The 4:2:2 kernel takes no alignment parameter, so the list is walked directly without a
    // test.
    return zvopix::ForEachMacroblock<NullEntry::Refused>(
        src, dst, [dstPitch](const int16_t* s, uint8_t* d) { zvopix::Zoom2Convert422Mb(s, d, dstPitch); });
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb422ToYCbCr422_ZoomOut4_5MBDV_16s8u_P3C2R(const int16_t* const* src,
                                                                           uint8_t* const* dst, int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::ForEachMacroblock<NullEntry::Refused>(
        src, dst, [dstPitch](const int16_t* s, uint8_t* d) { zvopix::Zoom4Convert422Mb(s, d, dstPitch); });
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb422ToYCbCr422_ZoomOut8_5MBDV_16s8u_P3C2R(const int16_t* const* src,
                                                                           uint8_t* const* dst) {
    if (!src || !dst) return StatusNullPointer;
    // Block 2 is the right-hand luma block in 4:2:2, as in the full-size conversion, hence 0 and 2
    // rather than 0 and 1. Each macroblock gives one row of 4 bytes, so there is no pitch; a null
    // entry of either kind is refused, not skipped as in the 4:1:1 form.
    return zvopix::ForEachMacroblock<NullEntry::Refused>(
        src, dst, [](const int16_t* s, uint8_t* d) { zvopix::FirstValues4(s, 0, 2, d); });
}
