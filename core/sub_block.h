// Plain subtraction of two blocks into signed 16-bit differences: exact for
// 8-bit samples (-255..255), modulo 2^16 for 16-bit samples.
//
// The kernels check nothing, read exactly the two source blocks and write
// exactly the difference block; pitches are signed byte counts of any value,
// no pointer or pitch needs any alignment, and the results never depend on
// which path a kernel takes.
#pragma once

#include <stdint.h>

#include "core/base.h"
#include "core/simd.h"

namespace zvopix {

// (src1, src1Pitch, src2, src2Pitch, dst, dstPitch): dst = src1 - src2 over
// one block of T samples; pitches in bytes.
template <class T>
using SubBlockKernel = StatusCode (*)(const T* src1, int32_t src1Pitch, const T* src2, int32_t src2Pitch,
                                      int16_t* dst, int32_t dstPitch);

namespace subblock {

// One row of W samples as 16-bit lanes (8-bit samples widened); reads exactly
// W samples.
template <class T, int W, bool Aligned>
ZVOPIX_INLINE __m128i LoadLanes(const T* p, int part) {
    if constexpr (sizeof(T) == 1) {
        if constexpr (W == 4) return simd::WidenLo8(simd::Load4(p));
        else if constexpr (W == 8) return simd::WidenLo8(simd::Load8(p));
        else return part == 0 ? simd::WidenLo8(simd::Load16(p)) : simd::WidenHi8(simd::Load16(p));
    } else {
        if constexpr (W == 4) return simd::Load8(p);
        else if constexpr (Aligned) return simd::Load16Aligned(p + 8 * part);
        else return simd::Load16(p + 8 * part);
    }
}

template <bool Aligned, class T, int W, int H>
ZVOPIX_INLINE void SubRows(const T* src1, int32_t src1Pitch, const T* src2, int32_t src2Pitch, int16_t* dst,
                           int32_t dstPitch) {
    for (int32_t y = 0; y < H; ++y) {
        const T* a = Row(src1, src1Pitch, y);
        const T* b = Row(src2, src2Pitch, y);
        int16_t* d = Row(dst, dstPitch, y);
        if constexpr (W == 4) {
            simd::Store8(d, _mm_sub_epi16(LoadLanes<T, W, false>(a, 0), LoadLanes<T, W, false>(b, 0)));
        } else {
            for (int part = 0; part < W / 8; ++part) {
                const __m128i v = _mm_sub_epi16(LoadLanes<T, W, Aligned>(a, part), LoadLanes<T, W, Aligned>(b, part));
                if constexpr (Aligned) simd::Store16Aligned(d + 8 * part, v);
                else simd::Store16(d + 8 * part, v);
            }
        }
    }
}

ZVOPIX_INLINE uint32_t AlignmentBits(const void* p, int32_t pitch) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p) | static_cast<uint32_t>(pitch)) & 15u;
}

}  // namespace subblock

// d(x, y) = s1(x, y) - s2(x, y) over a W x H block. The aligned path is taken
// when the destination allows aligned 16-byte stores and, for 16-bit samples
// (read in whole 16-byte rows), both sources allow aligned loads; 4-wide rows
// have no 16-byte accesses.
template <class T, int W, int H>
StatusCode SubBlock(const T* src1, int32_t src1Pitch, const T* src2, int32_t src2Pitch, int16_t* dst,
                    int32_t dstPitch) {
    using namespace subblock;
    if constexpr (W != 4) {
        uint32_t bits = AlignmentBits(dst, dstPitch);
        if constexpr (sizeof(T) == 2) bits |= AlignmentBits(src1, src1Pitch) | AlignmentBits(src2, src2Pitch);
        if (bits == 0) {
            SubRows<true, T, W, H>(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
            return StatusOk;
        }
    }
    SubRows<false, T, W, H>(src1, src1Pitch, src2, src2Pitch, dst, dstPitch);
    return StatusOk;
}

// One kernel per export, no slot to pick.
inline constexpr SubBlockKernel<uint8_t> SubBlock16x16_8u16s = &SubBlock<uint8_t, 16, 16>;
inline constexpr SubBlockKernel<uint8_t> SubBlock8x8_8u16s = &SubBlock<uint8_t, 8, 8>;
inline constexpr SubBlockKernel<uint8_t> SubBlock4x4_8u16s = &SubBlock<uint8_t, 4, 4>;
inline constexpr SubBlockKernel<uint16_t> SubBlock8x8_16u16s = &SubBlock<uint16_t, 8, 8>;
inline constexpr SubBlockKernel<uint16_t> SubBlock4x4_16u16s = &SubBlock<uint16_t, 4, 4>;

}  // namespace zvopix
