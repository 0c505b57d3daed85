// The decode table builders: layout word for word on small lists, the marker in
// unreached slots, the refusals, and lists that break the rules.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <spawn.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "core/allocator.h"
#include "core/vlc_table.h"
#include "tests/support/ref_vlc.h"
#include "zvopix.h"

namespace {

using zvopix::test::ListForm;
using zvopix::test::MakeCodeList;
using zvopix::test::VlcEntry;

constexpr uint32_t kMarker = 0x00F0F101u;

constexpr uint32_t Leaf(int32_t value, uint32_t u) { return (static_cast<uint32_t>(value) << 8) | u; }
constexpr uint32_t RunLevelLeaf(int32_t run, int32_t level, uint32_t u) {
    return (static_cast<uint32_t>(level) << 16) | ((static_cast<uint32_t>(run) & 255u) << 8) | u;
}
constexpr uint32_t Link(uint32_t header) { return (header << 8) | 0x80u; }

// A built table owned by the test.
struct Table {
    VlcDecodeTable* t = nullptr;
    StatusCode status = StatusOk;
    ~Table() {
        if (t) zvoiHuffmanTableFree_32s(t);
    }
};

void Build(const std::vector<int32_t>& list, ListForm form, Table& out) {
    out.status = form == ListForm::Value ? zvoiHuffmanTableInitAlloc_32s(list.data(), &out.t)
                                         : zvoiHuffmanRunLevelTableInitAlloc_32s(list.data(), &out.t);
}

void ExpectWords(const VlcDecodeTable* t, const std::vector<uint32_t>& want) {
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(t[i], want[i]) << "word " << i;
}

TEST(VlcTableBuild, OneLevelLayout) {
    // 0 -> 5, 10 -> 7, 110 -> -1, 111 -> 0x7FFFFF (the largest value that survives)
    const auto list = MakeCodeList({3}, {{"0", 5}, {"10", 7}, {"110", -1}, {"111", 0x7FFFFF}}, ListForm::Value);
    Table tb;
    Build(list, ListForm::Value, tb);
    ASSERT_EQ(tb.status, StatusOk);
    ASSERT_NE(tb.t, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(tb.t) % 32, 0u);
    ExpectWords(tb.t, {3, Leaf(5, 2), Leaf(5, 2), Leaf(5, 2), Leaf(5, 2), Leaf(7, 1), Leaf(7, 1), 0xFFFFFF00u,
                       Leaf(0x7FFFFF, 0)});
}

TEST(VlcTableBuild, TwoLevelsLinkAndSubTable) {
    // Widths 2, 2. "1" fills slots 2-3; "010" links slot 1 to a sub-table at
    // word 5 whose slots 0-1 take the leaf; "0111" fills slot 3 of it; slot 0
    // of the first level and slot 2 of the sub-table stay invalid.
    const auto list = MakeCodeList({2, 2}, {{"1", 9}, {"010", 4}, {"0111", -2}}, ListForm::Value);
    Table tb;
    Build(list, ListForm::Value, tb);
    ASSERT_EQ(tb.status, StatusOk);
    ExpectWords(tb.t, {2, kMarker, Link(5), Leaf(9, 1), Leaf(9, 1),
                       2, Leaf(4, 1), Leaf(4, 1), kMarker, Leaf(-2, 0)});
}

TEST(VlcTableBuild, SubTablesInOrderOfFirstPrefix) {
    // Widths 1, 1, 1: the prefixes 1 (first met by "100") and then 11, 0 come
    // in list order by length; a sub-table is created once per prefix.
    const auto list = MakeCodeList({1, 1, 1}, {{"00", 1}, {"01", 2}, {"100", 3}, {"101", 4}, {"110", 5}, {"111", 6}},
                                   ListForm::Value);
    Table tb;
    Build(list, ListForm::Value, tb);
    ASSERT_EQ(tb.status, StatusOk);
    // first level 0..2, "0" sub-table 3..5, "1" sub-table 6..8, "10" 9..11, "11" 12..14
    ExpectWords(tb.t, {1, Link(3), Link(6),
                       1, Leaf(1, 0), Leaf(2, 0),
                       1, Link(9), Link(12),
                       1, Leaf(3, 0), Leaf(4, 0),
                       1, Leaf(5, 0), Leaf(6, 0)});
}

TEST(VlcTableBuild, RunLevelLeaves) {
    const auto list = MakeCodeList({2}, {{"0", 4, -3}, {"10", 255, -1}, {"11", 300, 32767}}, ListForm::RunLevel);
    Table tb;
    Build(list, ListForm::RunLevel, tb);
    ASSERT_EQ(tb.status, StatusOk);
    ExpectWords(tb.t, {2, RunLevelLeaf(4, -3, 1), RunLevelLeaf(4, -3, 1), RunLevelLeaf(255, -1, 0),
                       RunLevelLeaf(300 & 255, 32767, 0)});
    EXPECT_EQ(tb.t[1] >> 16, 0xFFFDu);  // the 16-bit form of -3
    EXPECT_EQ((tb.t[1] >> 8) & 255u, 4u);
}

TEST(VlcTableBuild, LaterDuplicateWins) {
    const auto list = MakeCodeList({2}, {{"01", 1}, {"01", 2}, {"1", 3}}, ListForm::Value);
    Table tb;
    Build(list, ListForm::Value, tb);
    ASSERT_EQ(tb.status, StatusOk);
    ExpectWords(tb.t, {2, kMarker, Leaf(2, 0), Leaf(3, 1), Leaf(3, 1)});
}

TEST(VlcTableBuild, EmptyGroupsAndCodeBitsAboveTheLength) {
    // Lengths 1 and 2 without codes; a code word with stray bits above its
    // 3 bits is placed by its 3 bits alone.
    const std::vector<int32_t> list = {0, 1, 3, 0, 0, 2, static_cast<int32_t>(0xFFFFFFF8u | 5u), 11, 1, 12, -1};
    Table tb;
    Build(list, ListForm::Value, tb);
    ASSERT_EQ(tb.status, StatusOk);
    ExpectWords(tb.t, {3, kMarker, Leaf(12, 0), kMarker, kMarker, kMarker, Leaf(11, 0), kMarker, kMarker});
}

TEST(VlcTableBuild, CodeLongerThanAllLevelsGetsNoLeaf) {
    // Widths 1, 1 hold codes of up to 2 bits: "011" creates the sub-table of
    // prefix 0 but no leaf below it, and no sub-table past the last level.
    const auto list = MakeCodeList({1, 1}, {{"1", 1}, {"011", 2}}, ListForm::Value);
    Table tb;
    Build(list, ListForm::Value, tb);
    ASSERT_EQ(tb.status, StatusOk);
    ExpectWords(tb.t, {1, Link(3), Leaf(1, 0), 1, kMarker, kMarker});
}

TEST(VlcTableBuild, LeafInTheWayIsNotFollowed) {
    // "0" is a prefix of "010": the longer code meets a leaf and is dropped,
    // and the sub-table sized for it stays invalid.
    const auto list = MakeCodeList({1, 2}, {{"0", 1}, {"1", 2}, {"010", 3}}, ListForm::Value);
    Table tb;
    Build(list, ListForm::Value, tb);
    ASSERT_EQ(tb.status, StatusOk);
    ExpectWords(tb.t, {1, Leaf(1, 0), Leaf(2, 0), kMarker, kMarker, kMarker, kMarker, kMarker});
}

TEST(VlcTableBuild, MarkerValuedLeafMayBeReplacedByALink) {
    // The 1-bit code of value 0xF0F1 in a 2-bit level is a leaf equal to the
    // marker word, so it reads as invalid; the longer code through it may take
    // the slot for a link.
    const auto list = MakeCodeList({2, 1}, {{"0", 0xF0F1}, {"001", 4}}, ListForm::Value);
    Table tb;
    Build(list, ListForm::Value, tb);
    ASSERT_EQ(tb.status, StatusOk);
    ExpectWords(tb.t, {2, Link(5), kMarker, kMarker, kMarker, 1, kMarker, Leaf(4, 0)});
}

struct Refusal {
    const char* what;
    std::vector<int32_t> (*list)(ListForm);
    StatusCode status;
};

std::vector<int32_t> WithLevelCount(std::vector<int32_t> list, int32_t n) {
    list[1] = n;
    return list;
}

TEST(VlcTableBuild, Refusals) {
    const std::vector<Refusal> cases = {
        {"no codes", [](ListForm) { return std::vector<int32_t>{0, 1, 3, -1}; }, StatusNoMemory},
        {"only empty groups", [](ListForm) { return std::vector<int32_t>{0, 2, 2, 2, 0, 0, 0, -5}; }, StatusNoMemory},
        {"no levels", [](ListForm f) { return WithLevelCount(MakeCodeList({1}, {{"1", 1}}, f), 0); },
         StatusBadArgument},
        {"negative level count", [](ListForm f) { return WithLevelCount(MakeCodeList({1}, {{"1", 1}}, f), -3); },
         StatusBadArgument},
        {"width 0", [](ListForm f) { return MakeCodeList({2, 0}, {{"1", 1}}, f); }, StatusBadArgument},
        {"negative width", [](ListForm f) { return MakeCodeList({-4}, {{"1", 1}}, f); }, StatusBadArgument},
        {"first level of 2^24 slots", [](ListForm f) { return MakeCodeList({24}, {{"1", 1}}, f); }, StatusNoMemory},
        {"first level of 2^31 slots", [](ListForm f) { return MakeCodeList({31}, {{"1", 1}}, f); }, StatusNoMemory},
        {"width past 31", [](ListForm f) { return MakeCodeList({40}, {{"1", 1}}, f); }, StatusNoMemory},
        {"sub-table of 2^25 slots", [](ListForm f) { return MakeCodeList({1, 25}, {{"10", 7}}, f); },
         StatusNoMemory},
        {"sub-tables passing 2^24 words",
         [](ListForm f) { return MakeCodeList({23, 23}, {{std::string(24, '0'), 1}}, f); }, StatusNoMemory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (ListForm form : {ListForm::Value, ListForm::RunLevel}) {
            VlcDecodeTable* sentinel = reinterpret_cast<VlcDecodeTable*>(uintptr_t{0x1234});
            VlcDecodeTable* t = sentinel;
            const std::vector<int32_t> list = c.list(form);
            const StatusCode s = form == ListForm::Value ? zvoiHuffmanTableInitAlloc_32s(list.data(), &t)
                                                         : zvoiHuffmanRunLevelTableInitAlloc_32s(list.data(), &t);
            EXPECT_EQ(s, c.status);
            EXPECT_EQ(t, sentinel);
        }
    }
}

TEST(VlcTableBuild, LargeTableUnderTheLimit) {
    // Widths 23 and 22: the first level and one sub-table make 2^23 + 2^22 + 2
    // words. The 24-bit code's leaf fills the upper half of the sub-table.
    const auto list = MakeCodeList({23, 22}, {{std::string(23, '0') + "1", 77}}, ListForm::Value);
    Table tb;
    Build(list, ListForm::Value, tb);
    ASSERT_EQ(tb.status, StatusOk);
    const uint32_t sub = (1u << 23) + 1;
    EXPECT_EQ(tb.t[1], Link(sub));
    EXPECT_EQ(tb.t[2], kMarker);
    EXPECT_EQ(tb.t[sub], 22u);
    EXPECT_EQ(tb.t[sub + 1 + (1u << 21) - 1], kMarker);
    EXPECT_EQ(tb.t[sub + 1 + (1u << 21)], Leaf(77, 21));
    EXPECT_EQ(tb.t[sub + (1u << 22)], Leaf(77, 21));
}

TEST(VlcTableBuild, NullPointers) {
    const auto list = MakeCodeList({2}, {{"1", 1}}, ListForm::Value);
    VlcDecodeTable* t = nullptr;
    EXPECT_EQ(zvoiHuffmanTableInitAlloc_32s(nullptr, &t), StatusNullPointer);
    EXPECT_EQ(zvoiHuffmanTableInitAlloc_32s(list.data(), nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiHuffmanRunLevelTableInitAlloc_32s(nullptr, &t), StatusNullPointer);
    EXPECT_EQ(zvoiHuffmanRunLevelTableInitAlloc_32s(list.data(), nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiHuffmanTableFree_32s(nullptr), StatusNullPointer);
    EXPECT_EQ(t, nullptr);
}

// Run in a fresh process by the test below, with the frame's test side
// allocator on the library path: the first table build of the process binds
// the allocator, and the builders and the free function go through it.
TEST(VlcTableBindingChild, DISABLED_TableBuildsBindAndUseTheSideAllocator) {
    if (!getenv("ZVOPIX_VLC_BINDING_CHILD")) GTEST_SKIP() << "runs only in the child process";
    ASSERT_EQ(zvopix::GetAllocatorHooks().bound, 0u);
    const auto list = MakeCodeList({2, 2}, {{"1", 1}, {"010", 2}}, ListForm::Value);
    VlcDecodeTable* t = nullptr;
    ASSERT_EQ(zvoiHuffmanTableInitAlloc_32s(list.data(), &t), StatusOk);
    ASSERT_EQ(zvopix::GetAllocatorHooks().bound, 1u);
    void* side = dlopen("libqzmalloc.dll", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(side, nullptr) << "the side allocator was not bound";
    auto counts = reinterpret_cast<size_t* (*)()>(dlsym(side, "side_call_counts"))();
    // The scratch array (2 codes of 8 bytes) and the table (10 words), with the
    // alignment slack and the back-pointer slot; the scratch released.
    EXPECT_EQ(counts[0], 2u);
    EXPECT_EQ(counts[4], 40u + 32u + sizeof(void*));
    EXPECT_EQ(counts[3], 1u);
    EXPECT_EQ(zvoiHuffmanTableFree_32s(t), StatusOk);
    EXPECT_EQ(counts[3], 2u);
    RunLevelEncodeTable* e = nullptr;
    ASSERT_EQ(zvoiCreateRLEncodeTable(std::vector<int32_t>{0, 1, 2, -1}.data(), &e), StatusOk);
    EXPECT_EQ(counts[0], 3u);
    EXPECT_EQ(counts[4], 12u + 32u + sizeof(void*));
    EXPECT_EQ(zvoiHuffmanTableFree_32s(e), StatusOk);
    EXPECT_EQ(counts[3], 3u);
    dlclose(side);
}

TEST(VlcTableBuild, FirstTableBuildBindsTheSideAllocator) {
    // The side library of the frame's binding tests, built beside this binary.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path sideDir = exe.parent_path().parent_path() / "tests/core/binding/plain";
    if (ec || exe.filename() != "zvopix_core_tests" || !std::filesystem::exists(sideDir / "libqzmalloc.dll"))
        GTEST_SKIP() << "no side allocator beside " << exe;
    const std::string filter = "--gtest_filter=VlcTableBindingChild.*";
    const std::string path = "LD_LIBRARY_PATH=" + sideDir.string();
    std::vector<std::string> env = {path, "ZVOPIX_VLC_BINDING_CHILD=1"};
    for (char** e = environ; *e; ++e)
        if (strncmp(*e, "LD_LIBRARY_PATH=", 16) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string exeName = exe.string(), also = "--gtest_also_run_disabled_tests";
    char* argv[] = {exeName.data(), const_cast<char*>(filter.c_str()), also.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exeName.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child run failed";
}

TEST(VlcTableBuild, DecodeTableLayouts) {
    struct Case {
        const char* what;
        bool runLevel;
        std::vector<int32_t> list;
        std::vector<uint32_t> words;
    };
    const std::vector<Case> cases = {
        // One level of width 3: 0 -> 5, 10 -> 7, 110 -> 9, 111 -> -4.
        {"nine-word table", false,
         {0, 1, 3, 1, 0, 5, 1, 2, 7, 2, 6, 9, 7, -4, -1},
         {3, 0x502, 0x502, 0x502, 0x502, 0x701, 0x701, 0x900, 0xFFFFFC00u}},
        // Widths 2, 2 and the one code 101: first-level slot 2 links to word 5,
        // whose slots 2 and 3 (the last bit 1, shifted left by 1) take the leaf.
        {"3-bit code under widths 2, 2", false,
         {0, 2, 2, 2, 0, 0, 1, 5, 6, -1},
         {2, kMarker, kMarker, 0x580, kMarker, 2, kMarker, kMarker, 0x601, 0x601}},
        // 0 -> (run 4, level -3), 10 -> (255, -1), 11 unassigned.
        {"run-level leaves", true,
         {0, 1, 2, 1, 0, 4, -3, 1, 2, 255, -1, -1},
         {2, 0xFFFD0401u, 0xFFFD0401u, 0xFFFFFF00u, kMarker}},
        // Width 1 then 1: 1 -> -1, 01 -> 2, 00 listed twice (3, then 4).
        {"duplicate in a sub-table", false,
         {0, 2, 1, 1, 1, 1, -1, 3, 1, 2, 0, 3, 0, 4, -1},
         {1, 0x380, 0xFFFFFF00u, 1, 0x400, 0x200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table tb;
        Build(c.list, c.runLevel ? ListForm::RunLevel : ListForm::Value, tb);
        ASSERT_EQ(tb.status, StatusOk);
        for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(tb.t[i], c.words[i]) << "word " << i;
    }
}

}  // namespace
