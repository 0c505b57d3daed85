// The core copies that other families build on: a region between two pitched
// planes, a run of bytes and a run of 16-bit values. Each gives an exact copy;
// sizes and addresses decide only how the bytes travel (short pieces, 16-byte
// moves aligned on the destination, or non-temporal stores for copies of a
// megabyte or more that would otherwise evict half of the largest cache).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "zvopix/status.h"

namespace zvopix {

// Descriptor byte and size code (multiplier << 4 | exponent, m << (e + 18) bytes)
// of the caches the streaming decision knows, largest first; a zero byte ends it.
extern const uint8_t CacheDescriptorSizes[57];

// Size in bytes of the largest listed cache the processor reports, 0 for none.
uint32_t QueryCacheSize();

// The same decision from given identification results (vendor string of function
// 0 and the four result words of function 2).
uint32_t CacheSizeFromIdentification(const char vendor[12], const uint32_t descriptors[4]);

using CacheSizeQuery = uint32_t (*)();

StatusCode CopyRegion_8u(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, int32_t dstStep,
                         int32_t width, int32_t height);
StatusCode CopyBytes_8u(const uint8_t* pSrc, uint8_t* pDst, int32_t len);
StatusCode CopyWords_16u(const uint16_t* pSrc, uint16_t* pDst, int32_t len);

void CopyRegionKernel_8u(const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst, int32_t dstStep,
                         int32_t width, int32_t height);
void* CopyBytesKernel_8u(const void* pSrc, void* pDst, size_t len);

// The kernels with the cache-size query passed in, so that tests can drive every
// path on any processor.
void CopyRegionKernelWith(CacheSizeQuery query, const uint8_t* pSrc, int32_t srcStep, uint8_t* pDst,
                          int32_t dstStep, int32_t width, int32_t height);
void* CopyBytesKernelWith(CacheSizeQuery query, const void* pSrc, void* pDst, size_t len);

}  // namespace zvopix
