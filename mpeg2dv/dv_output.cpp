// DV output conversion to packed 4:2:2 at full size and, from reduced blocks,
// at half size.
#include "mpeg2dv/dv_output.h"

#include "zvopix/mpeg2dv.h"

namespace zvopix {
namespace {

// Five macroblocks, the choice made per macroblock.
template <NullEntry Rule, template <bool> class K>
ZVOPIX_INLINE StatusCode FiveAlignedEach(const int16_t* const* src, uint8_t* const* dst, int32_t pitch) {
    // ForEachMacroblock applies Rule first, so a null entry never reaches the lambda and the
    // alignment test sees real addresses only. Macroblocks before a refused entry stay written.
    return ForEachMacroblock<Rule>(src, dst, [pitch](const int16_t* s, uint8_t* d) {
        // The OR has its low four bits clear only when both addresses and the pitch are multiples
        // of 16. The pitch counts because it places the later rows: with 1448 (1448 & 15 = 8) the
        // second row of an aligned destination is 8 bytes off, so the unaligned kernel runs. The
        // cast keeps the low bits of a negative pitch.
        if (((reinterpret_cast<uintptr_t>(s) | reinterpret_cast<uintptr_t>(d) | static_cast<uint32_t>(pitch)) & 15) == 0)
            K<true>::Run(s, d, pitch);
        else K<false>::Run(s, d, pitch);
    });
}

// A function template cannot be passed as a template template argument, so each kernel sits in a
// struct that FiveAlignedOnce and FiveAlignedEach can take as K and call through Run.
template <bool A>
struct Mb411 {
    static ZVOPIX_INLINE void Run(const int16_t* s, uint8_t* d, int32_t p) { Convert411Mb<A>(s, d, p); }
};
template <bool A>
struct Mb420 {
    static ZVOPIX_INLINE void Run(const int16_t* s, uint8_t* d, int32_t p) { Convert420Mb<A>(s, d, p); }
};
template <bool A>
struct Mb422 {
    // Luma comes from blocks 0 and 2; blocks 1 and 3 of the macroblock are not read.
    static ZVOPIX_INLINE void Run(const int16_t* s, uint8_t* d, int32_t p) { Convert16x8<A>(s, 0, 2, 5, 4, d, p); }
};
template <bool A>
struct Mb411Reduced {
    // A changes only the stores here; the reduced rows are loaded the same way in both forms.
    static ZVOPIX_INLINE void Run(const int16_t* s, uint8_t* d, int32_t p) { Convert411ReducedMb<A>(s, d, p); }
};
template <bool A>
struct Mb422Reduced {
    static ZVOPIX_INLINE void Run(const int16_t* s, uint8_t* d, int32_t p) { Convert422ReducedMb<A>(s, d, p); }
};

}  // namespace
}  // namespace zvopix

using zvopix::NullEntry;

ZVOPIX_EXPORT StatusCode zvoiYCrCb411ToYCbCr422_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst,
                                                                  int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    // A null source at entry i returns StatusOk with entries 0 to i - 1 converted. The alignment
    // test runs before that and reads all five source entries, and the destination entries too if
    // the sources pass, so both arrays need five readable entries even when the list ends early.
    return zvopix::FiveAlignedOnce<NullEntry::EndsList, zvopix::Mb411>(src, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb411ToYCbCr422_EdgeDV_16s8u_P3C2R(const int16_t* src, uint8_t* dst,
                                                                   int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::ConvertEdge411Mb(src, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb420ToYCbCr422_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst,
                                                                  int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::FiveAlignedOnce<NullEntry::Refused, zvopix::Mb420>(src, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb422ToYCbCr422_5MBDV_16s8u_P3C2R(const int16_t* const* src, uint8_t* const* dst,
                                                                  int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    // Choosing per macroblock keeps one misaligned destination from moving the other four to the
    // unaligned kernel.
    return zvopix::FiveAlignedEach<NullEntry::Refused, zvopix::Mb422>(src, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb422ToYCbCr422_10HalvesMB16x8_DV100_16s8u_P3C2R(const int16_t* src,
                                                                                 uint8_t* const* dst,
                                                                                 int32_t dstPitch) {
    using namespace zvopix;
    if (!src || !dst) return StatusNullPointer;
    for (int m = 0; m < 5; ++m) {
        // The source is one contiguous run of 8 blocks of 64 values per macroblock, 1024 bytes, so
        // all five macroblocks share the alignment of src.
        const int16_t* s = src + 8 * 64 * m;
        // One choice serves both halves, so a misaligned half takes its partner with it. A null
        // destination adds no bits and is caught in the inner loop.
        const bool aligned =
            ((reinterpret_cast<uintptr_t>(s) | reinterpret_cast<uintptr_t>(dst[2 * m]) |
              reinterpret_cast<uintptr_t>(dst[2 * m + 1]) | static_cast<uint32_t>(dstPitch)) & 15) == 0;
        for (int h = 0; h < 2; ++h) {
            uint8_t* d = dst[2 * m + h];
            // The test comes just before each half is written: with dst[5] null (m = 2, h = 1),
            // halves 0 to 4 are already converted when the call fails.
            if (!d) return StatusNullPointer;
            // For h = 0 this is luma 0 and 1 with Cb 6 and Cr 4; for h = 1, luma 2 and 3 with Cb 7
            // and Cr 5.
            if (aligned) Convert16x8<true>(s, 2 * h, 2 * h + 1, 6 + h, 4 + h, d, dstPitch);
            else Convert16x8<false>(s, 2 * h, 2 * h + 1, 6 + h, 4 + h, d, dstPitch);
        }
    }
    return StatusOk;
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb411ToYCbCr422_16x4x5MB_DV_16s8u_P3C2R(const int16_t* const* src,
                                                                        uint8_t* const* dst, int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::FiveAlignedEach<NullEntry::EndsList, zvopix::Mb411Reduced>(src, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb411ToYCbCr422_8x8MB_DV_16s8u_P3C2R(const int16_t* src, uint8_t* dst,
                                                                     int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::ConvertEdge411ReducedMb(src, dst, dstPitch);
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb420ToYCbCr422_8x8x5MB_DV_16s8u_P3C2R(const int16_t* const* src,
                                                                       uint8_t* const* dst, int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    // Convert420ReducedMb has only an unaligned form, so there is no alignment to test.
    return zvopix::ForEachMacroblock<NullEntry::Refused>(
        src, dst, [dstPitch](const int16_t* s, uint8_t* d) { zvopix::Convert420ReducedMb(s, d, dstPitch); });
}

ZVOPIX_EXPORT StatusCode zvoiYCrCb422ToYCbCr422_8x4x5MB_DV_16s8u_P3C2R(const int16_t* const* src,
                                                                       uint8_t* const* dst, int32_t dstPitch) {
    if (!src || !dst) return StatusNullPointer;
    return zvopix::FiveAlignedEach<NullEntry::Refused, zvopix::Mb422Reduced>(src, dst, dstPitch);
}
