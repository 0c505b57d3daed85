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

}  // namespace
