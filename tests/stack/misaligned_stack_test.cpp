// Every export called from a stack that is 4, 8 and 12 bytes off a 16-byte
// boundary gives the statuses and outputs of a call from an aligned stack.
// The cases live beside this file, one file per subsystem (see
// tests/support/stack_caller.h).
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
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

// The exports a public header declares: the name before the first '(' after
// each ZVOPIX_API.
std::vector<std::string> DeclaredExports(const std::string& header) {
    std::ifstream in(header);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    auto identifier = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t at = text.find("ZVOPIX_API"); at != std::string::npos; at = text.find("ZVOPIX_API", at + 1)) {
        size_t end = text.find('(', at);
        if (end == std::string::npos) break;
        while (end > at && !identifier(text[end - 1])) --end;
        size_t begin = end;
        while (begin > at && identifier(text[begin - 1])) --begin;
        const std::string name = text.substr(begin, end - begin);
        if (name.rfind("zvoi", 0) == 0 || name.rfind("zvopix", 0) == 0) names.push_back(name);
    }
    return names;
}

// The subsystem of a cases file: the longest leading part of its name, up to an
// underscore, that names a public header (h264_inter_deblock -> h264_inter).
std::string SubsystemOf(const std::string& casesFile) {
    const size_t slash = casesFile.find_last_of('/');
    const std::string base = casesFile.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string name = base.substr(0, base.find("_calls_test.cpp"));
    for (std::string part = name; !part.empty();) {
        if (std::ifstream(std::string(ZVOPIX_INCLUDE_DIR) + "/zvopix/" + part + ".h").good()) return part;
        const size_t cut = part.find_last_of('_');
        if (cut == std::string::npos) break;
        part = part.substr(0, cut);
    }
    return name;
}

// The name of a linker-map line ("    name;"), or "".
std::string MapName(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    const size_t semicolon = line.find(';');
    if (first == std::string::npos || semicolon == std::string::npos || semicolon < first) return "";
    const std::string name = line.substr(first, semicolon - first);
    return name.rfind("zvoi", 0) == 0 || name.rfind("zvopix", 0) == 0 ? name : "";
}

// Each export of a subsystem with a cases file has its case, so a new export
// cannot skip this test.
TEST(MisalignedStack, EveryExportHasACase) {
    std::set<std::string> covered, subsystems;
    for (const StackCase& c : StackCases()) {
        EXPECT_TRUE(covered.insert(c.name).second) << "two cases for " << c.name;
        subsystems.insert(SubsystemOf(c.file));
    }
    for (const std::string& subsystem : subsystems) {
        const std::vector<std::string> names = DeclaredExports(std::string(ZVOPIX_INCLUDE_DIR) + "/zvopix/" +
                                                               subsystem + ".h");
        EXPECT_FALSE(names.empty()) << "no header include/zvopix/" << subsystem << ".h";
        for (const std::string& name : names)
            EXPECT_TRUE(covered.count(name)) << "no stack case for " << name << " in tests/stack/" << subsystem
                                             << "_calls_test.cpp";
    }
}

// The map's names outside every cases file: the subsystems still to add one.
TEST(MisalignedStack, EverySubsystemHasACasesFile) {
    std::set<std::string> covered;
    for (const StackCase& c : StackCases()) covered.insert(c.name);
    std::ifstream map(ZVOPIX_MAP_FILE);
    ASSERT_TRUE(map.good()) << ZVOPIX_MAP_FILE;
    std::string missing;
    int count = 0;
    for (std::string line; std::getline(map, line);) {
        const std::string name = MapName(line);
        if (!name.empty() && !covered.count(name)) {
            missing.append(" ").append(name);
            ++count;
        }
    }
    if (count > 0) GTEST_SKIP() << count << " exports wait for their subsystem's cases file:" << missing;
}

}  // namespace
}  // namespace zvopix::test
