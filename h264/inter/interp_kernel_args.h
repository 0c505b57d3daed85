// The argument block of the H.264 (and AVS) interpolation kernels, the
// reference-area fetch and the row copy. Each user reads and writes only the
// fields it names; the others may hold anything.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zvopix {

// Sample pointers and steps count bytes for 8-bit samples and 16-bit elements
// for 16-bit samples. On i686 the record is eighteen 32-bit words; on x86-64
// only the pointers widen.
struct InterpKernelArgs {
    const void* src;    // kernel: sample at the block's integer position; fetch: frame sample (0, 0)
    int32_t srcStep;
    void* dst;          // kernel: destination block; fetch: temporary block of the area
    int32_t dstStep;
    int32_t dx;         // fractions: luma 0..3, chroma 0..7
    int32_t dy;
    int32_t width;      // block size in samples
    int32_t height;
    int32_t kernelIndex;
    int32_t startX;     // needed area in frame coordinates, may lie outside the frame
    int32_t startY;
    int32_t needW;
    int32_t needH;
    int32_t frameW;
    int32_t frameH;
    const void* src1;   // second chroma reference plane
    void* dst1;         // second chroma destination
    int32_t bitDepth;   // 16-bit block forms
};

#if defined(__i386__)
static_assert(sizeof(InterpKernelArgs) == 72);
static_assert(offsetof(InterpKernelArgs, height) == 28 && offsetof(InterpKernelArgs, bitDepth) == 68);
#endif

// A kernel of the 8-bit interpolation tables: reads its fields of the block,
// writes the destination block.
using InterpKernel = void (*)(const InterpKernelArgs* args);

}  // namespace zvopix
