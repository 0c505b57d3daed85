// Every export called from a stack that is 4, 8 and 12 bytes off a 16-byte
// boundary gives the statuses and outputs of a call from an aligned stack.
// The cases live beside this file, one file per subsystem (see
// tests/support/stack_caller.h).
#include <gtest/gtest.h>

#include <algorithm>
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

// The export name of a map line: indentation, the name, a semicolon.
std::string MapName(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    const size_t semicolon = line.find(';');
    if (first == std::string::npos || semicolon == std::string::npos || semicolon < first) return {};
    const std::string name = line.substr(first, semicolon - first);
    return name.rfind("zvoi", 0) == 0 || name.rfind("zvopix", 0) == 0 ? name : std::string();
}

// The map's names by section: each /* comment */ line starts one (a family
// group, whose author adds the group's stack cases together).
struct MapSection {
    std::string title;
    std::vector<std::string> names;
};

std::vector<MapSection> MapSections() {
    std::ifstream map(ZVOPIX_MAP_FILE);
    std::vector<MapSection> sections(1);
    for (std::string line; std::getline(map, line);) {
        if (line.find("/*") != std::string::npos) sections.push_back({line.substr(line.find("/*")), {}});
        else if (const std::string name = MapName(line); !name.empty()) sections.back().names.push_back(name);
    }
    return sections;
}

std::set<std::string> CoveredNames() {
    std::set<std::string> covered;
    for (const StackCase& c : StackCases()) EXPECT_TRUE(covered.insert(c.name).second) << "two cases for " << c.name;
    return covered;
}

// Once a map section has stack cases, every export of the section has one, so
// a new export of a family cannot skip this test.
TEST(MisalignedStack, EveryExportOfACoveredSectionHasACase) {
    const std::set<std::string> covered = CoveredNames();
    int names = 0;
    for (const MapSection& section : MapSections()) {
        names += static_cast<int>(section.names.size());
        const bool started = std::any_of(section.names.begin(), section.names.end(),
                                         [&](const std::string& n) { return covered.count(n) != 0; });
        if (!started) continue;
        for (const std::string& name : section.names)
            EXPECT_TRUE(covered.count(name)) << "no stack case for " << name << " (" << section.title << ")";
    }
    EXPECT_GT(names, 0) << ZVOPIX_MAP_FILE;
}

// Every map section has stack cases: a new family's exports cannot skip this test.
TEST(MisalignedStack, EveryMapSectionHasCases) {
    const std::set<std::string> covered = CoveredNames();
    std::string missing;
    int count = 0;
    for (const MapSection& section : MapSections()) {
        if (section.names.empty()) continue;
        const bool started = std::any_of(section.names.begin(), section.names.end(),
                                         [&](const std::string& n) { return covered.count(n) != 0; });
        if (!started) {
            missing.append("\n  ").append(section.title);
            count += static_cast<int>(section.names.size());
        }
    }
    EXPECT_EQ(count, 0) << count << " exports of sections without stack cases:" << missing;
}

}  // namespace
}  // namespace zvopix::test
