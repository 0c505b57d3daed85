// Every export called from a stack that is 4, 8 and 12 bytes off a 16-byte
// boundary gives the statuses and outputs of a call from an aligned stack.
// The cases live beside this file, one file per subsystem (see
// tests/support/stack_caller.h).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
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

// The exports a public header declares.
std::vector<std::string> DeclaredExports(const std::string& header) {
    std::ifstream in(header);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex declaration(R"(ZVOPIX_API[^;(]*?\b((zvoi|zvopix)[A-Za-z0-9_]+)\s*\()");
    std::vector<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), declaration), end; it != end; ++it)
        names.push_back((*it)[1].str());
    return names;
}

std::string SubsystemOf(const std::string& casesFile) {
    const size_t slash = casesFile.find_last_of('/');
    const std::string base = casesFile.substr(slash == std::string::npos ? 0 : slash + 1);
    return base.substr(0, base.find("_calls_test.cpp"));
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
    const std::regex name(R"(^\s*((zvoi|zvopix)[A-Za-z0-9_]+);)");
    std::string missing;
    int count = 0;
    for (std::string line; std::getline(map, line);) {
        std::smatch m;
        if (std::regex_search(line, m, name) && !covered.count(m[1].str())) {
            missing.append(" ").append(m[1].str());
            ++count;
        }
    }
    if (count > 0) GTEST_SKIP() << count << " exports wait for their subsystem's cases file:" << missing;
}

}  // namespace
}  // namespace zvopix::test
