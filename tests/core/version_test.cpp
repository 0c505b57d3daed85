/*
 * Pins the library's version record field by field, and checks that repeated calls return one
 * pointer and leave the allocator's bound state as it was.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/allocator.h"
#include "zvopix.h"

namespace {

TEST(Version, RecordFieldByField) {
    const VersionRecord* v = zvopixGetLibVersion();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->versionMajor, 5);
    EXPECT_EQ(v->versionMinor, 3);
    EXPECT_EQ(v->buildSeries, 85);
    EXPECT_EQ(v->buildNumber, 473);
    const char cpu[4] = {'g', '6', 0, 0};
    EXPECT_EQ(std::memcmp(v->cpuCode, cpu, 4), 0);
    EXPECT_STREQ(v->fileName, "zvopixg6-5.3.dll");
    EXPECT_STREQ(v->versionText, "5.3 Update 4 build 85.38");
    EXPECT_STREQ(v->buildDateText, "Aug 12 2008");
}

TEST(Version, SamePointerAndNeverBinds) {
    // The state is compared with itself and not with false, since an earlier test in the same
    // process may have bound the hooks.
    const bool boundBefore = zvopix::GetAllocatorHooks().bound != 0;
    const VersionRecord* a = zvopixGetLibVersion();
    EXPECT_EQ(zvopix::GetAllocatorHooks().bound != 0, boundBefore);
    void* block = zvopix::AllocAligned(16);
    zvopix::FreeAligned(block);
    EXPECT_EQ(zvopixGetLibVersion(), a);
}

}  // namespace
