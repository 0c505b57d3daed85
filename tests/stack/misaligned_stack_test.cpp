// Every export called from a stack that is 4, 8 and 12 bytes off a 16-byte
// boundary gives the statuses and outputs of a call from an aligned stack.
// The cases live beside this file, one file per subsystem (see
// tests/support/stack_caller.h).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "tests/support/stack_caller.h"

namespace zvopix::test {
namespace {

StackPool& Pool() {
    alignas(64) static StackPool pool;  // one address for every run, so recorded pointers compare equal
    return pool;
}

std::vector<uint8_t> RunCase(const StackCase& c, StackCaller& call) {
    StackPool& pool = Pool();
    pool.Fill();
    c.run(call, pool);
    std::vector<uint8_t> outcome = call.outcome();
    if (call.recordPool) {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&pool);
        outcome.insert(outcome.end(), b, b + sizeof pool);
    }
    return outcome;
}

TEST(MisalignedStack, EveryExportGivesTheSameResults) {
    for (const StackCase& c : StackCases()) {
        SCOPED_TRACE(c.name);
        StackCaller aligned(0);
        const std::vector<uint8_t> expected = RunCase(c, aligned);
        ASSERT_FALSE(aligned.called().empty());
        bool callsItsExport = false;
        for (const void* f : aligned.called()) callsItsExport |= f == c.function;
        EXPECT_TRUE(callsItsExport) << "the case never calls " << c.name;
        for (int32_t misalign : {4, 8, 12}) {
            SCOPED_TRACE(testing::Message() << "misaligned by " << misalign);
            StackCaller call(misalign);
            EXPECT_EQ(RunCase(c, call), expected);
#if defined(__i386__)
            // The proof that the calls were made on the misaligned stack.
            ASSERT_EQ(call.stackOffsets().size(), call.called().size());
            for (int32_t offset : call.stackOffsets()) EXPECT_EQ(offset, 16 - misalign);
#endif
        }
    }
}

// Each name of the linker map has its case, so a new export cannot skip this test.
TEST(MisalignedStack, EveryMapNameHasACase) {
    std::ifstream map(ZVOPIX_MAP_FILE);
    ASSERT_TRUE(map.good()) << ZVOPIX_MAP_FILE;
    std::set<std::string> covered;
    for (const StackCase& c : StackCases()) EXPECT_TRUE(covered.insert(c.name).second) << "two cases for " << c.name;
    int names = 0;
    for (std::string line; std::getline(map, line);) {
        // A name line: indentation, the name, a semicolon.
        const size_t first = line.find_first_not_of(" \t");
        const size_t semicolon = line.find(';');
        if (first == std::string::npos || semicolon == std::string::npos) continue;
        const std::string name = line.substr(first, semicolon - first);
        if (name.rfind("zvoi", 0) != 0 && name.rfind("zvopix", 0) != 0) continue;
        ++names;
        EXPECT_TRUE(covered.count(name)) << "no stack case for " << name;
    }
    EXPECT_GT(names, 0);
}

}  // namespace
}  // namespace zvopix::test
