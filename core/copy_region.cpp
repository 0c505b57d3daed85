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

// Head step for an unaligned destination: copy 16 bytes, advance to the next
// boundary (the bytes in between are written twice with the same values).
ZVOPIX_INLINE void HeadStep(uint8_t*& d, const uint8_t*& s, size_t& n) {
    Store16(d, Load16(s));
    const size_t adv = 16 - Misalignment(d);
    d += adv;
    s += adv;
    n -= adv;
}

// One row of 64 bytes or more on the ordinary path of the region copy.
void RegionWideRow(uint8_t* d, const uint8_t* s, size_t n) {
    if (Misalignment(d)) {
        HeadStep(d, s, n);
        if (n < 64) { SmallCopy(d, s, n); return; }
    }
    const bool backward = RegionBackward(PageDistance(s, d));
    if (Misalignment(s)) {
        if (backward) CopyBackward<false>(d, s, n);
        else CopyForward<false>(d, s, n);
    } else {
        if (backward) CopyBackward<true>(d, s, n);
        else CopyForward<true>(d, s, n);
    }
}

// The run copy with the destination aligned.
void BytesWide(uint8_t* d, const uint8_t* s, size_t n) {
    const bool forward = BytesForward(PageDistance(s, d));
    if (Misalignment(s)) {
        if (forward) CopyForward<false>(d, s, n);
        else CopyBackward<false>(d, s, n);
    } else {
        if (forward) CopyForward<true>(d, s, n);
        else CopyBackward<true>(d, s, n);
    }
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

}  // namespace

void CopyRegionKernelWith(CacheSizeQuery query, const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst,
                          int32_t dstStep, int32_t width, int32_t height) {
    const int64_t total = static_cast<int64_t>(width) * height;
    bool stream = false;
    if (total > INT32_MAX) {
        stream = true;  // too large to be anything but a streaming copy
    } else {
        if (srcStep == width && dstStep == width) {
            width = static_cast<int32_t>(total);  // one run
            height = 1;
        }
        if (total >= 2 * 1024 * 1024) {
            const uint32_t size = query();
            stream = size != 0 && static_cast<uint64_t>(total) >= (size >> 1);
        }
    }
    const size_t rowBytes = static_cast<size_t>(width);
    if (stream) {
        for (int32_t y = 0; y < height; ++y) StreamRow(Row(pDst, dstStep, y), Row(pSrc, srcStep, y), rowBytes);
        _mm_sfence();
        return;
    }
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* d = Row(pDst, dstStep, y);
        const uint8_t* s = Row(pSrc, srcStep, y);
        if (rowBytes < 64) SmallCopy(d, s, rowBytes);
        else RegionWideRow(d, s, rowBytes);
    }
}

void* CopyBytesKernelWith(CacheSizeQuery query, const void* pSrc, void* pDst, size_t len) {
    const uint8_t* s = static_cast<const uint8_t*>(pSrc);
    uint8_t* d = static_cast<uint8_t*>(pDst);
    if (len < 64) {
        SmallCopy(d, s, len);
        return pDst;
    }
    size_t n = len;
    if (Misalignment(d)) {
        HeadStep(d, s, n);
        if (n < 64) { SmallCopy(d, s, n); return pDst; }
        if (!Misalignment(s)) { BytesWide(d, s, n); return pDst; }
    }
    if (n >= 1024 * 1024) {
        const uint32_t size = query();
        if (size != 0 && n >= (size >> 1)) {
            n = StreamAligned(d, s, n);
            _mm_sfence();
            SmallCopy(d, s, n);
            return pDst;
        }
    }
    BytesWide(d, s, n);
    return pDst;
}

void CopyRegionKernel_8u(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, int32_t dstStep,
                         int32_t width, int32_t height) {
    CopyRegionKernelWith(&QueryCacheSize, pSrc, srcStep, pDst, dstStep, width, height);
}

void* CopyBytesKernel_8u(const void* pSrc, void* pDst, size_t len) {
    return CopyBytesKernelWith(&QueryCacheSize, pSrc, pDst, len);
}

StatusCode CopyRegion_8u(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, int32_t dstStep,
                         int32_t width, int32_t height) {
    if (!pSrc || !pDst) return StatusNullPointer;
    if (width < 1 || height < 1) return StatusBadSize;
    CopyRegionKernel_8u(pSrc, srcStep, pDst, dstStep, width, height);
    return StatusOk;
}

StatusCode CopyBytes_8u(const uint8_t* pSrc, uint8_t* pDst, int32_t len) {
    if (!pSrc || !pDst) return StatusNullPointer;
    if (len < 1) return StatusBadSize;
    CopyBytesKernel_8u(pSrc, pDst, static_cast<size_t>(len));
    return StatusOk;
}

StatusCode CopyWords_16u(const uint16_t* pSrc, uint16_t* pDst, int32_t len) {
    if (!pSrc || !pDst) return StatusNullPointer;
    if (len < 1) return StatusBadSize;
    // Doubled in size_t: every count up to INT32_MAX values stays exact.
    CopyBytesKernel_8u(pSrc, pDst, 2 * static_cast<size_t>(len));
    return StatusOk;
}

}  // namespace zvopix
