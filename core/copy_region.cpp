#include "core/copy_region.h"

#include <string.h>

#include "core/platform/cpu_id.h"
#include "core/simd.h"

namespace zvopix {

const uint8_t CacheDescriptorSizes[57] = {
    0x4D, 0x16, 0x4C, 0x34, 0x4B, 0x15, 0x47, 0x15, 0x4E, 0x33, 0x4A, 0x33, 0x49, 0x14,
    0x29, 0x14, 0x46, 0x14, 0x48, 0x32, 0x25, 0x13, 0x7D, 0x13, 0x85, 0x13, 0x45, 0x13,
    0x23, 0x12, 0x87, 0x12, 0x7C, 0x12, 0x78, 0x12, 0x84, 0x12, 0x44, 0x12, 0x22, 0x11,
    0x7B, 0x11, 0x80, 0x11, 0x86, 0x11, 0x3E, 0x11, 0x7F, 0x11, 0x83, 0x11, 0x43, 0x11,
    0x00,
};

uint32_t CacheSizeFromIdentification(const char vendor[12], const uint32_t descriptors[4]) {
    if (memcmp(vendor, "GenuineVexor", 12) != 0) return 0;
    if ((descriptors[0] & 0xFF) != 1) return 0;  // descriptors reported in one round only
    uint8_t bytes[15];
    int count = 0;
    for (int w = 0; w < 4; ++w) {
        if (descriptors[w] & 0x80000000u) continue;  // a word without descriptors
        for (int b = (w == 0 ? 1 : 0); b < 4; ++b) bytes[count++] = static_cast<uint8_t>(descriptors[w] >> (8 * b));
    }
    for (int i = 0; CacheDescriptorSizes[i] != 0; i += 2) {
        for (int k = 0; k < count; ++k) {
            if (bytes[k] == CacheDescriptorSizes[i]) {
                const uint32_t code = CacheDescriptorSizes[i + 1];
                return (code >> 4) << ((code & 15) + 18);
            }
        }
    }
    return 0;
}

uint32_t QueryCacheSize() {
    const platform::CpuIdRegisters id = platform::CpuIdentify(0);
    char vendor[12];
    memcpy(vendor, &id.ebx, 4);
    memcpy(vendor + 4, &id.edx, 4);
    memcpy(vendor + 8, &id.ecx, 4);
    if (memcmp(vendor, "GenuineVexor", 12) != 0) return 0;
    const platform::CpuIdRegisters c = platform::CpuIdentify(2);
    const uint32_t words[4] = {c.eax, c.ebx, c.ecx, c.edx};
    return CacheSizeFromIdentification(vendor, words);
}

namespace {

using simd::Load16;
using simd::Load16Aligned;
using simd::Store16;
using simd::Store16Aligned;

constexpr size_t kChunk = 256 * 1024;
ZVOPIX_INLINE uintptr_t Misalignment(const void* p) { return reinterpret_cast<uintptr_t>(p) & 15; }


// Below 64 bytes: two possibly overlapping moves of the largest power of two
// that fits, one from the front and one ending at the last byte (operands never
// overlap, so bytes written twice get the same value).
ZVOPIX_INLINE void SmallCopy(uint8_t* d, const uint8_t* s, size_t c) {
    if (c >= 32) {
        const __m128i a = Load16(s), b = Load16(s + 16), e = Load16(s + c - 32), f = Load16(s + c - 16);
        Store16(d, a); Store16(d + 16, b); Store16(d + c - 32, e); Store16(d + c - 16, f);
    } else if (c >= 16) {
        const __m128i a = Load16(s), b = Load16(s + c - 16);
        Store16(d, a); Store16(d + c - 16, b);
    } else if (c >= 8) {
        const uint64_t a = LoadUnaligned<uint64_t>(s), b = LoadUnaligned<uint64_t>(s + c - 8);
        StoreUnaligned(d, a); StoreUnaligned(d + c - 8, b);
    } else if (c >= 4) {
        const uint32_t a = LoadUnaligned<uint32_t>(s), b = LoadUnaligned<uint32_t>(s + c - 4);
        StoreUnaligned(d, a); StoreUnaligned(d + c - 4, b);
    } else if (c > 0) {
        const uint8_t first = s[0];
        if (c > 1) StoreUnaligned(d + c - 2, LoadUnaligned<uint16_t>(s + c - 2));
        d[0] = first;
    }
}

// Destination 16-byte aligned; the source aligned too (AlignedLoads) or read
// unaligned, which touches exactly the source bytes of the run.
template <bool AlignedLoads>
ZVOPIX_INLINE __m128i LoadSource(const uint8_t* p) {
    return AlignedLoads ? Load16Aligned(p) : Load16(p);
}

template <bool AlignedLoads>
void CopyForward(uint8_t* d, const uint8_t* s, size_t n) {
    for (; n >= 64; n -= 64, s += 64, d += 64) {
        const __m128i a = LoadSource<AlignedLoads>(s), b = LoadSource<AlignedLoads>(s + 16);
        const __m128i c = LoadSource<AlignedLoads>(s + 32), e = LoadSource<AlignedLoads>(s + 48);
        Store16Aligned(d, a); Store16Aligned(d + 16, b); Store16Aligned(d + 32, c); Store16Aligned(d + 48, e);
    }
    SmallCopy(d, s, n);
}

template <bool AlignedLoads>
void CopyBackward(uint8_t* d, const uint8_t* s, size_t n) {
    const size_t blocks = n & ~size_t{63};
    SmallCopy(d + blocks, s + blocks, n - blocks);
    for (size_t off = blocks; off > 0; off -= 64) {
        const uint8_t* p = s + off - 64;
        uint8_t* q = d + off - 64;
        const __m128i e = LoadSource<AlignedLoads>(p + 48), c = LoadSource<AlignedLoads>(p + 32);
        const __m128i b = LoadSource<AlignedLoads>(p + 16), a = LoadSource<AlignedLoads>(p);
        Store16Aligned(q + 48, e); Store16Aligned(q + 32, c); Store16Aligned(q + 16, b); Store16Aligned(q, a);
    }
}

// The low 12 bits of the two addresses decide the direction of a copy, so that a
// load never waits on a recent store to an address that matches it modulo 4096.
ZVOPIX_INLINE int32_t PageDistance(const void* s, const void* d) {
    return static_cast<int32_t>(reinterpret_cast<uintptr_t>(s) & 4095) -
           static_cast<int32_t>(reinterpret_cast<uintptr_t>(d) & 4095);
}
ZVOPIX_INLINE bool RegionBackward(int32_t dist) { return dist >= 3936 || (dist >= -160 && dist < 0); }
ZVOPIX_INLINE bool BytesForward(int32_t dist) { return (dist > 0 && dist <= 160) || dist < -3936; }

// Head step for an unaligned destination: copy 16 bytes and return the advance
// to the next boundary (the bytes in between are written twice with the same
// values). The pointers stay in registers with the caller.
ZVOPIX_INLINE size_t HeadStep(uint8_t* d, const uint8_t* s) {
    Store16(d, Load16(s));
    return 16 - Misalignment(d);
}

// The 64-byte loop onto an aligned destination in the given direction, with
// aligned source loads when the source is aligned too.
ZVOPIX_INLINE void CopyToAlignedDestination(uint8_t* d, const uint8_t* s, size_t n, bool forward) {
    if (Misalignment(s)) {
        if (forward) CopyForward<false>(d, s, n);
        else CopyBackward<false>(d, s, n);
    } else {
        if (forward) CopyForward<true>(d, s, n);
        else CopyBackward<true>(d, s, n);
    }
}

// One row of 64 bytes or more on the ordinary path of the region copy.
void RegionWideRow(uint8_t* d, const uint8_t* s, size_t n) {
    if (Misalignment(d)) {
        const size_t adv = HeadStep(d, s);
        d += adv;
        s += adv;
        n -= adv;
        if (n < 64) { SmallCopy(d, s, n); return; }
    }
    CopyToAlignedDestination(d, s, n, !RegionBackward(PageDistance(s, d)));
}

// The run copy with the destination aligned; each branch ends in a tail call.
ZVOPIX_INLINE void BytesWide(uint8_t* d, const uint8_t* s, size_t n) {
    CopyToAlignedDestination(d, s, n, BytesForward(PageDistance(s, d)));
}

// Reads one byte every 64 bytes, so that the source lines are on their way into
// the cache before the non-temporal stores go out.
void TouchForward(const uint8_t* s, size_t n) {
    uint32_t acc = 0;
    for (size_t off = 0; off < n; off += 64) acc += *reinterpret_cast<const volatile uint8_t*>(s + off);
    asm volatile("" ::"r"(acc));
}

void TouchBackward(const uint8_t* s, size_t n) {
    uint32_t acc = 0;
    for (size_t off = n; off >= 64; off -= 64) acc += *reinterpret_cast<const volatile uint8_t*>(s + off - 64);
    asm volatile("" ::"r"(acc));
}

// Destination aligned: 256 KiB chunks then the rest in 16-byte pieces, all with
// non-temporal stores; returns the count left below 16 bytes.
size_t StreamAligned(uint8_t*& d, const uint8_t*& s, size_t n) {
    for (; n >= kChunk; n -= kChunk) {
        TouchForward(s, kChunk);
        for (size_t off = 0; off < kChunk; off += 16)
            _mm_stream_si128(reinterpret_cast<__m128i*>(d + off), Load16(s + off));
        s += kChunk;
        d += kChunk;
    }
    TouchBackward(s, n);
    for (; n >= 16; n -= 16, s += 16, d += 16) _mm_stream_si128(reinterpret_cast<__m128i*>(d), Load16(s));
    return n;
}

void StreamRow(uint8_t* d, const uint8_t* s, size_t n) {
    while (n > 0 && Misalignment(d)) {
        *d++ = *s++;
        --n;
    }
    if (n == 0) return;
    n = StreamAligned(d, s, n);
    for (size_t i = 0; i < n; ++i) d[i] = s[i];
}

// The ordinary path of the region copy: the row width alone picks the row copy.
ZVOPIX_INLINE void OrdinaryRows(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, int32_t dstStep,
                                size_t rowBytes, int32_t height) {
    if (rowBytes < 64) {
        for (int32_t y = 0; y < height; ++y) SmallCopy(Row(pDst, dstStep, y), Row(pSrc, srcStep, y), rowBytes);
    } else {
        for (int32_t y = 0; y < height; ++y) RegionWideRow(Row(pDst, dstStep, y), Row(pSrc, srcStep, y), rowBytes);
    }
}

// Regions of 2 MiB and more, kept out of line so that the short copies need no
// stack frame: one run when both pitches equal the width, then the query
// decides between the streaming and the ordinary path.
[[gnu::noinline]] void CopyRegionLarge(CacheSizeQuery query, const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst,
                                       int32_t dstStep, int32_t width, int32_t height) {
    const int64_t total = static_cast<int64_t>(width) * height;
    bool stream = true;  // beyond INT32_MAX: too large to be anything but a streaming copy
    if (total <= INT32_MAX) {
        if (srcStep == width && dstStep == width) {
            width = static_cast<int32_t>(total);  // one run
            height = 1;
        }
        const uint32_t size = query();
        stream = size != 0 && static_cast<uint64_t>(total) >= (size >> 1);
    }
    const size_t rowBytes = static_cast<size_t>(width);
    if (!stream) {
        OrdinaryRows(pSrc, srcStep, pDst, dstStep, rowBytes, height);
        return;
    }
    for (int32_t y = 0; y < height; ++y) StreamRow(Row(pDst, dstStep, y), Row(pSrc, srcStep, y), rowBytes);
    _mm_sfence();
}

// The same with the processor's own query, whose address the short copies then
// never need (on i686 that saves setting up the position-independent base).
[[gnu::noinline]] void CopyRegionLargeProcessor(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, int32_t dstStep,
                                                int32_t width, int32_t height) {
    CopyRegionLarge(&QueryCacheSize, pSrc, srcStep, pDst, dstStep, width, height);
}

// `large(...)` takes the regions of 2 MiB and more, with the region's arguments.
template <class LargeCopy>
ZVOPIX_INLINE void CopyRegionRows(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, int32_t dstStep,
                                  int32_t width, int32_t height, LargeCopy large) {
    const int64_t total = static_cast<int64_t>(width) * height;
    if (total >= 2 * 1024 * 1024) [[unlikely]] {
        large(pSrc, srcStep, pDst, dstStep, width, height);
        return;
    }
    if (srcStep == width && dstStep == width) {
        width = static_cast<int32_t>(total);  // one run
        height = 1;
    }
    OrdinaryRows(pSrc, srcStep, pDst, dstStep, static_cast<size_t>(width), height);
}

// Runs of 1 MiB and more on an aligned destination, out of line: the query
// decides between the streaming path and the ordinary aligned copy.
[[gnu::noinline]] void CopyBytesLarge(CacheSizeQuery query, uint8_t* d, const uint8_t* s, size_t n) {
    const uint32_t size = query();
    if (size != 0 && n >= (size >> 1)) {
        n = StreamAligned(d, s, n);
        _mm_sfence();
        SmallCopy(d, s, n);
        return;
    }
    BytesWide(d, s, n);
}

[[gnu::noinline]] void CopyBytesLargeProcessor(uint8_t* d, const uint8_t* s, size_t n) {
    CopyBytesLarge(&QueryCacheSize, d, s, n);
}

// `large(d, s, n)` takes the runs of 1 MiB and more on an aligned destination.
template <class LargeCopy>
ZVOPIX_INLINE void CopyBytesRun(const void* pSrc, void* pDst, size_t n, LargeCopy large) {
    const uint8_t* s = static_cast<const uint8_t*>(pSrc);
    uint8_t* d = static_cast<uint8_t*>(pDst);
    if (n < 64) {
        SmallCopy(d, s, n);
        return;
    }
    if (Misalignment(d)) {
        const size_t adv = HeadStep(d, s);
        d += adv;
        s += adv;
        n -= adv;
        if (n < 64) { SmallCopy(d, s, n); return; }
        if (!Misalignment(s)) { BytesWide(d, s, n); return; }
    }
    if (n >= 1024 * 1024) [[unlikely]] {
        large(d, s, n);
        return;
    }
    BytesWide(d, s, n);
}

}  // namespace

void CopyRegionKernelWith(CacheSizeQuery query, const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst,
                          int32_t dstStep, int32_t width, int32_t height) {
    CopyRegionRows(pSrc, srcStep, pDst, dstStep, width, height,
                   [query](const uint8_t* s, int32_t ss, uint8_t* d, int32_t ds, int32_t w, int32_t h) {
                       CopyRegionLarge(query, s, ss, d, ds, w, h);
                   });
}

void* CopyBytesKernelWith(CacheSizeQuery query, const void* pSrc, void* pDst, size_t len) {
    CopyBytesRun(pSrc, pDst, len, [query](uint8_t* d, const uint8_t* s, size_t n) { CopyBytesLarge(query, d, s, n); });
    return pDst;
}

void CopyRegionKernel_8u(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, int32_t dstStep,
                         int32_t width, int32_t height) {
    CopyRegionRows(pSrc, srcStep, pDst, dstStep, width, height, &CopyRegionLargeProcessor);
}

void* CopyBytesKernel_8u(const void* pSrc, void* pDst, size_t len) {
    CopyBytesRun(pSrc, pDst, len, &CopyBytesLargeProcessor);
    return pDst;
}

// The checked entry points carry the kernels inline: a short copy costs the
// checks and the moves, without a call.
StatusCode CopyRegion_8u(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, int32_t dstStep,
                         int32_t width, int32_t height) {
    if (!pSrc || !pDst) return StatusNullPointer;
    if (width < 1 || height < 1) return StatusBadSize;
    CopyRegionRows(pSrc, srcStep, pDst, dstStep, width, height, &CopyRegionLargeProcessor);
    return StatusOk;
}

StatusCode CopyBytes_8u(const uint8_t* pSrc, uint8_t* pDst, int32_t len) {
    if (!pSrc || !pDst) return StatusNullPointer;
    if (len < 1) return StatusBadSize;
    CopyBytesRun(pSrc, pDst, static_cast<size_t>(len), &CopyBytesLargeProcessor);
    return StatusOk;
}

StatusCode CopyWords_16u(const uint16_t* pSrc, uint16_t* pDst, int32_t len) {
    if (!pSrc || !pDst) return StatusNullPointer;
    if (len < 1) return StatusBadSize;
    // Doubled in size_t: every count up to INT32_MAX values stays exact.
    CopyBytesRun(pSrc, pDst, 2 * static_cast<size_t>(len), &CopyBytesLargeProcessor);
    return StatusOk;
}

}  // namespace zvopix
