// The reference-area machinery that the H.264 block forms and the AVS luma
// block form share: the needed area and its frame-overrun flags, the fetch that
// builds an edge-replicated copy of the area, and the plain row copy.
//
// After a fetch, sample (i, j) of the copy equals the frame sample at column
// Clip3(0, frameW - 1, startX + i) and row Clip3(0, frameH - 1, startY + j).
#pragma once

#include <emmintrin.h>
#include <stdint.h>

#include <array>
#include <utility>

#include "core/base.h"
#include "h264/inter/edge_rows.h"
#include "h264/inter/interp_kernel_args.h"

namespace zvopix {

// FrameOverrunFlags: the frame edges that the needed area crosses.
enum : int32_t {
    OverrunLeft = 1,    // startX < 0
    OverrunRight = 2,   // frameW < startX + needW
    OverrunTop = 4,     // startY < 0
    OverrunBottom = 8,  // frameH < startY + needH
};

// One fetch member: reads src, srcStep, dst, dstStep and the area fields,
// writes the needW x needH area at dst and may rewrite startX and startY.
using FetchRefBlockKernel = void (*)(InterpKernelArgs* args);

// Stores the needed area (startX, startY, needW x needH; frame frameW x frameH,
// both at least 1) into the record and returns its FrameOverrunFlags. The start
// and end are taken in 64 bits; a start wholly outside the frame on one side is
// moved to the edge as a fetch would move it, which changes no sample of the
// area, so that every 32-bit field and every later sum stays in range.
ZVOPIX_INLINE int32_t SetNeededArea(InterpKernelArgs& a, int64_t startX, int64_t startY, int32_t needW,
                                    int32_t needH, int32_t frameW, int32_t frameH) {
    if (startX + needW <= 0) startX = 1 - needW;
    else if (startX >= frameW) startX = frameW - 1;
    if (startY + needH <= 0) startY = 1 - needH;
    else if (startY >= frameH) startY = frameH - 1;
    a.startX = static_cast<int32_t>(startX);
    a.startY = static_cast<int32_t>(startY);
    a.needW = needW;
    a.needH = needH;
    a.frameW = frameW;
    a.frameH = frameH;
    return (startX < 0 ? OverrunLeft : 0) | (frameW < startX + needW ? OverrunRight : 0) |
           (startY < 0 ? OverrunTop : 0) | (frameH < startY + needH ? OverrunBottom : 0);
}

// Slot 0 of both fetch tables: nothing to replicate.
inline void FetchRefBlockNone(InterpKernelArgs*) {}

namespace fetch {

// n samples from s to d.
template <class T>
ZVOPIX_INLINE void CopySamples(const T* s, T* d, int32_t n) {
    CopyRun(reinterpret_cast<const uint8_t*>(s), reinterpret_cast<uint8_t*>(d), n * static_cast<int32_t>(sizeof(T)));
}

template <class T>
ZVOPIX_INLINE void FillSamples(T* d, T v, int32_t n) {
    for (int32_t i = 0; i < n; ++i) d[i] = v;
}

}  // namespace fetch

// The member of the edges kEdges (FrameOverrunFlags) for samples of type T:
// a start wholly outside a handled side moves to the edge first (and stays so
// in the record, so that a second fetch builds the same area); each frame row
// inside the area becomes one fill of the columns left of the frame, one copy
// and one fill of those right of it; rows above and below the frame are whole
// copies of the first or last row built. Nothing outside the frame is read and
// nothing but the area is written; an empty area writes nothing.
template <class T, int kEdges>
void FetchRefBlockEdges(InterpKernelArgs* a) {
    constexpr bool kLeft = kEdges & OverrunLeft, kRight = kEdges & OverrunRight;
    constexpr bool kTop = kEdges & OverrunTop, kBottom = kEdges & OverrunBottom;
    const int32_t needW = a->needW, needH = a->needH, frameW = a->frameW, frameH = a->frameH;
    if (needW <= 0 || needH <= 0) return;
    int64_t startX = a->startX, startY = a->startY;
    if (kLeft && startX + needW <= 0) a->startX = static_cast<int32_t>(startX = 1 - needW);
    if (kRight && startX >= frameW) a->startX = static_cast<int32_t>(startX = frameW - 1);
    if (kTop && startY + needH <= 0) a->startY = static_cast<int32_t>(startY = 1 - needH);
    if (kBottom && startY >= frameH) a->startY = static_cast<int32_t>(startY = frameH - 1);
    const int32_t left = kLeft && startX < 0 ? static_cast<int32_t>(-startX) : 0;
    const int32_t right = kRight && startX + needW > frameW ? static_cast<int32_t>(startX + needW - frameW) : 0;
    const int32_t above = kTop && startY < 0 ? static_cast<int32_t>(-startY) : 0;
    const int32_t below = kBottom && startY + needH > frameH ? static_cast<int32_t>(startY + needH - frameH) : 0;
    const int32_t middle = needW - left - right, inside = needH - above - below;

    const T* frame = static_cast<const T*>(a->src);
    T* dst = static_cast<T*>(a->dst);
    const int32_t srcStep = a->srcStep, dstStep = a->dstStep;
    const T* row = SampleRow(frame, srcStep, startY + above) + (startX + left);
    T* out = SampleRow(dst, dstStep, above);
    for (int32_t r = 0; r < inside; ++r, row = SampleRow(row, srcStep, 1), out = SampleRow(out, dstStep, 1)) {
        if (kLeft) fetch::FillSamples(out, row[0], left);
        fetch::CopySamples(row, out + left, middle);
        if (kRight) fetch::FillSamples(out + left + middle, row[middle - 1], right);
    }
    if (kTop) {
        const T* first = SampleRow(dst, dstStep, above);
        for (int32_t r = 0; r < above; ++r) fetch::CopySamples(first, SampleRow(dst, dstStep, r), needW);
    }
    if (kBottom) {
        const T* last = SampleRow(dst, dstStep, above + inside - 1);
        for (int32_t r = above + inside; r < needH; ++r) fetch::CopySamples(last, SampleRow(dst, dstStep, r), needW);
    }
}

namespace fetch {
template <class T, size_t... S>
constexpr std::array<FetchRefBlockKernel, 16> MakeTable(std::index_sequence<S...>) {
    return {(S == 0 ? &FetchRefBlockNone : &FetchRefBlockEdges<T, S>)...};
}
}  // namespace fetch

// Slot = FrameOverrunFlags: 0 none, 1 left, 2 right, 3 left and right, 4 top,
// 5 top-left, 6 top-right, 7 top-left-right, 8 bottom, 9 bottom-left,
// 10 bottom-right, 11 bottom-left-right, 12 top-bottom, 13 top-bottom-left,
// 14 top-bottom-right, 15 all four.
inline constexpr std::array<FetchRefBlockKernel, 16> FetchRefBlockKernels_8u =
    fetch::MakeTable<uint8_t>(std::make_index_sequence<16>());
inline constexpr std::array<FetchRefBlockKernel, 16> FetchRefBlockKernels_16u =
    fetch::MakeTable<uint16_t>(std::make_index_sequence<16>());

// Runs the member of `flags & 15` of the 8-bit or 16-bit table; returns 0.
ZVOPIX_INLINE int32_t FetchRefBlock_8u(int32_t flags, InterpKernelArgs* args) {
    FetchRefBlockKernels_8u[static_cast<size_t>(flags & 15)](args);
    return 0;
}
ZVOPIX_INLINE int32_t FetchRefBlock_16u(int32_t flags, InterpKernelArgs* args) {
    FetchRefBlockKernels_16u[static_cast<size_t>(flags & 15)](args);
    return 0;
}

// Copies height rows of width bytes from src to dst; nothing when height < 1.
inline void CopyBlockRows_8u(const InterpKernelArgs* a) {
    const uint8_t* s = static_cast<const uint8_t*>(a->src);
    uint8_t* d = static_cast<uint8_t*>(a->dst);
    const int32_t ss = a->srcStep, ds = a->dstStep;
    // The block widths of the luma forms as single moves per row.
    if (a->width == 16) {
        for (int32_t r = 0; r < a->height; ++r, s = Row(s, ss, 1), d = Row(d, ds, 1))
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)));
        return;
    }
    if (a->width == 8) {
        for (int32_t r = 0; r < a->height; ++r, s = Row(s, ss, 1), d = Row(d, ds, 1))
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)));
        return;
    }
    for (int32_t r = 0; r < a->height; ++r, s = Row(s, ss, 1), d = Row(d, ds, 1)) CopyRun(s, d, a->width);
}

// The 6-tap (H.264) and 4-tap (AVS) luma block forms need the same area: the
// block, and two columns left and three right of it when dx is not 0, two rows
// above and three below when dy is not 0.
//
// Fills the record's kernel fields and the needed area; returns the flags.
template <class Record>
ZVOPIX_INLINE int32_t PrepareLumaBlock(const Record* r, InterpKernelArgs& a) {
    a.dx = r->mvX & 3;
    a.dy = r->mvY & 3;
    a.width = r->blockWidth;
    a.height = r->blockHeight;
    const int64_t startX = int64_t{r->blockX} + (r->mvX >> 2) - (a.dx ? 2 : 0);
    const int64_t startY = int64_t{r->blockY} + (r->mvY >> 2) - (a.dy ? 2 : 0);
    return SetNeededArea(a, startX, startY, a.dx ? a.width + 5 : a.width, a.dy ? a.height + 5 : a.height,
                         r->frameWidth, r->frameHeight);
}

// Points the record at the block's integer sample: in the frame when no flag
// is set, otherwise in the fetched copy of the area at `area` (rows of
// (needW + 15) & ~15 samples).
template <class T, class Record>
ZVOPIX_INLINE void PlaceSource(const Record* r, InterpKernelArgs& a, int32_t flags, T* area) {
    const int32_t margin = (a.dx ? 2 : 0);
    const int32_t marginRows = (a.dy ? 2 : 0);
    if (flags == 0) {
        a.src = SampleRow(r->src0, r->srcPitch, int64_t{a.startY} + marginRows) + (a.startX + margin);
        a.srcStep = r->srcPitch;
    } else {
        const int32_t pitch = (a.needW + 15) & ~15;
        a.src = r->src0;
        a.srcStep = r->srcPitch;
        a.dst = area;
        a.dstStep = pitch;
        if constexpr (sizeof(T) == 1) FetchRefBlock_8u(flags, &a);
        else FetchRefBlock_16u(flags, &a);
        a.src = SampleRow(area, pitch, marginRows) + margin;
        a.srcStep = pitch;
    }
    a.dst = r->dst0;
    a.dstStep = r->dstPitch;
}

}  // namespace zvopix
