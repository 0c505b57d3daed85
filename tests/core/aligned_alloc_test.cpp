#include <gtest/gtest.h>

#include <cstring>

#include "core/allocator.h"

namespace {

// The user pointer is 32-byte aligned, one pointer slot to 31 bytes beyond it
// into the allocation, whose address sits just below it.
TEST(AlignedAlloc, LayoutForManySizes) {
    for (int32_t size : {1, 2, 31, 32, 33, 100, 4096, 1 << 20}) {
        SCOPED_TRACE(size);
        uint8_t* q = static_cast<uint8_t*>(zvopix::AllocAligned(size));
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % 32, 0u);
        uint8_t* p;
        std::memcpy(&p, q - sizeof(void*), sizeof p);
        EXPECT_GE(q - p, static_cast<ptrdiff_t>(sizeof(void*)));
        EXPECT_LE(q - p, static_cast<ptrdiff_t>(31 + sizeof(void*)));
        std::memset(q, 0x5A, static_cast<size_t>(size));  // the whole user area is usable
        zvopix::FreeAligned(q);
    }
}

TEST(AlignedAlloc, RefusesEmptyAndNegativeSizes) {
    EXPECT_EQ(zvopix::AllocAligned(0), nullptr);
    EXPECT_EQ(zvopix::AllocAligned(-1), nullptr);
    EXPECT_EQ(zvopix::AllocAligned(INT32_MIN), nullptr);
    zvopix::FreeAligned(nullptr);
}

// A load-time notification that arrives after the first allocation (static
// links can run constructors in either order) leaves the bound entries alone.
TEST(AlignedAlloc, LateProcessAttachKeepsTheBinding) {
    zvopix::FreeAligned(zvopix::AllocAligned(8));
    const zvopix::AllocatorHooks before = zvopix::GetAllocatorHooks();
    ASSERT_EQ(before.bound, 1u);
    EXPECT_EQ(zvopix::DllMain(nullptr, zvopix::kReasonProcessAttach, nullptr), 1);
    const zvopix::AllocatorHooks after = zvopix::GetAllocatorHooks();
    EXPECT_EQ(after.mallocEntry, before.mallocEntry);
    EXPECT_EQ(after.freeEntry, before.freeEntry);
    EXPECT_NE(after.mallocEntry, &zvopix::LazyMalloc);
    void* p = zvopix::AllocAligned(64);
    EXPECT_NE(p, nullptr);
    zvopix::FreeAligned(p);
}

}  // namespace
