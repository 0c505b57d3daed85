/*
 * Runs the byte and region copies between guarded buffers, requiring the exact bytes inside each
 * run and untouched bytes around it. One helper builds a pair of planes for a width, height and
 * pitch, the other a pair of raw buffers. Both take the cache-size query that steers the kernel,
 * so the same inputs can be replayed under different queries. Further tests call the public entry
 * points for their status codes and check how a cache size follows from a vendor string and four
 * descriptor words.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/copy_region.h"
#include "tests/support/plane.h"

namespace {

using zvopix::test::Edge;
using zvopix::test::GuardedMemory;
using zvopix::test::Plane;
using zvopix::test::Rng;

uint32_t NoCache() { return 0; }
uint32_t TinyCache() { return 2; }  // every large copy streams

struct QueryCase {
    const char* name;
    zvopix::CacheSizeQuery query;
};
// Tests loop over this table so that one set of inputs meets a cache size of 0, a size of 2 and
// whatever the processor reports. The last depends on the machine, so the name goes into the
// failure trace.
const QueryCase kQueries[] = {{"ordinary", &NoCache}, {"streaming", &TinyCache}, {"processor", &zvopix::QueryCacheSize}};

// The seed comes from width and height alone, so a shape repeats its seed under each query, pitch
// and alignment. The destination takes the opposite edge and a misalignment of misalign * 5 modulo
// 16: 1 becomes 5 and 3 becomes 15, so the two sides differ, while 0, 4 and 12 stay as they are.
void ExpectRegionCopy(zvopix::CacheSizeQuery query, int width, int height, int32_t srcPitch, int32_t dstPitch,
                      Edge edge, int misalign) {
    Rng rng(static_cast<uint64_t>(width) * 7919 + static_cast<uint64_t>(height));
    Plane<uint8_t> src(width, height, srcPitch, edge, misalign);
    Plane<uint8_t> dst(width, height, dstPitch, edge == Edge::Low ? Edge::High : Edge::Low, (misalign * 5) & 15);
    src.Fill(rng, 0, 255);
    zvopix::CopyRegionKernelWith(query, src.base(), src.pitch(), dst.base(), dst.pitch(), width, height);
    EXPECT_EQ(src.Samples(), dst.Samples());
    EXPECT_TRUE(dst.GuardsIntact());
}

TEST(CopyRegion, EveryPathCopiesExactRows) {
    struct Shape { int width, height, srcExtra, dstExtra; };
    // Widths 63, 64 and 65 straddle 64 bytes. The extras are added to the width before the sign is
    // applied: {3, 5, 1, 9} gives pitches 4 and 12, then -4 and -12.
    const Shape shapes[] = {{1, 1, 0, 0}, {3, 5, 1, 9}, {63, 4, 0, 3}, {64, 3, 16, 0}, {65, 3, 7, 5},
                            {200, 6, 0, 0}, {1000, 3, 24, 40}};
    for (const QueryCase& q : kQueries) {
        for (const Shape& s : shapes) {
            for (int sign : {1, -1}) {
                for (int misalign : {0, 1, 4, 12}) {
                    SCOPED_TRACE(testing::Message() << q.name << " " << s.width << "x" << s.height
                                                    << " sign " << sign << " misalign " << misalign);
                    ExpectRegionCopy(q.query, s.width, s.height, sign * (s.width + s.srcExtra),
                                     sign * (s.width + s.dstExtra), Edge::High, misalign);
                }
            }
        }
    }
}

// 2 MiB and more in rows narrower than 64 bytes: each path copies exactly the
// row bytes and writes nothing between rows.
TEST(CopyRegion, LargeRegionOfNarrowRows) {
    for (const QueryCase& q : kQueries) {
        SCOPED_TRACE(q.name);
        // 32 * 65536 is exactly 2 MiB of row bytes, with gaps of 16 bytes between source rows and
        // 8 between destination rows. The second call swaps the gaps and uses negative pitches.
        ExpectRegionCopy(q.query, 32, 65536, 48, 40, Edge::High, 0);
        ExpectRegionCopy(q.query, 32, 65536, -40, -48, Edge::Low, 3);
    }
}

// Pitches equal to the width make one run, whose whole size picks the path.
TEST(CopyRegion, ContiguousRegionIsOneRun) {
    for (const QueryCase& q : kQueries) {
        SCOPED_TRACE(q.name);
        // 1024 * 2049 is 1024 bytes over 2 MiB; the second region, 2200000 bytes, is also over it
        // but starts misaligned.
        ExpectRegionCopy(q.query, 1024, 2048 + 1, 1024, 1024, Edge::High, 0);
        ExpectRegionCopy(q.query, 1000, 2200, 1000, 1000, Edge::Low, 5);
    }
}

void ExpectByteCopy(zvopix::CacheSizeQuery query, size_t len, size_t srcOffset, size_t dstOffset) {
    // Source flush against an inaccessible page at its end, destination at its start.
    GuardedMemory src(len + srcOffset, Edge::High, 0);
    // The 64 spare bytes keep a short overrun inside accessible memory, where the scan below
    // reports it as a changed guard byte instead of a crash.
    GuardedMemory dst(len + dstOffset + 64, Edge::Low, 0);
    uint8_t* s = src.data() + srcOffset;
    uint8_t* d = dst.data() + dstOffset;
    Rng rng(len);
    for (size_t i = 0; i < len; ++i) s[i] = rng.Byte();
    EXPECT_EQ(zvopix::CopyBytesKernelWith(query, s, d, len), d);
    EXPECT_EQ(std::memcmp(s, d, len), 0);
    // The scan takes in the dstOffset bytes before the run as well as those after it. ASSERT
    // leaves the helper at the first bad byte, so a long overrun gives one failure, not thousands.
    for (uint8_t* p = dst.begin(); p < dst.end(); ++p) {
        if (p < d || p >= d + len) {
            ASSERT_EQ(*p, zvopix::test::kGuardByte) << "byte written outside the run";
        }
    }
}

TEST(CopyBytes, EveryPathEveryAlignment) {
    const size_t lengths[] = {1, 2, 3, 15, 16, 17, 63, 64, 65, 127, 1000, 4096 + 33};
    for (const QueryCase& q : kQueries)
        for (size_t len : lengths)
            for (size_t so : {0, 1, 4, 8, 12, 15})
                for (size_t doff : {0, 3, 8}) {
                    SCOPED_TRACE(testing::Message() << q.name << " len " << len << " src+" << so << " dst+" << doff);
                    ExpectByteCopy(q.query, len, so, doff);
                }
}

TEST(CopyBytes, LargeCountsAroundThresholds) {
    // In bytes: 1048575, 1048576, 1048593, 2097155 and 1310820, that is one below, on and just
    // above 1 MiB, just above 2 MiB, and one size in between.
    const size_t lengths[] = {(1u << 20) - 1, 1u << 20, (1u << 20) + 17, (2u << 20) + 3, (1u << 18) * 5 + 100};
    for (const QueryCase& q : kQueries)
        for (size_t len : lengths)
            for (size_t so : {0, 4, 9}) {
                SCOPED_TRACE(testing::Message() << q.name << " len " << len << " src+" << so);
                ExpectByteCopy(q.query, len, so, so == 9 ? 5 : 0);
            }
}

// Sources 16 to 160 bytes from the destination modulo 4096 exercise both
// directions of the aligned copy.
TEST(CopyBytes, BothDirectionsNearPageAliasing) {
    GuardedMemory src(3 * 4096, Edge::Low, 0);
    GuardedMemory dst(3 * 4096, Edge::Low, 0);
    Rng rng(77);
    for (uint8_t* p = src.begin(); p < src.end(); ++p) *p = rng.Byte();
    // Modulo 4096, -3936 is 160 and -4000 is 96, while 3936 is -160 and 4000 is -96. Distances 0
    // and 176 lie outside the 16 to 160 range.
    for (int dist : {-4000, -3936, -160, -16, 0, 16, 160, 176, 3936, 4000}) {
        // Splitting on the sign keeps a negative int from being converted to size_t. The furthest
        // source byte used ends at 4096 + 4000 + 1000 = 9096, within the 12288 available.
        const size_t so = dist >= 0 ? 4096 + static_cast<size_t>(dist) : 4096 - static_cast<size_t>(-dist);
        for (size_t len : {size_t{64}, size_t{200}, size_t{1000}}) {
            SCOPED_TRACE(testing::Message() << "distance " << dist << " len " << len);
            std::memset(dst.begin(), zvopix::test::kGuardByte, static_cast<size_t>(dst.end() - dst.begin()));
            zvopix::CopyBytesKernelWith(&NoCache, src.begin() + so, dst.begin() + 4096, len);
            EXPECT_EQ(std::memcmp(src.begin() + so, dst.begin() + 4096, len), 0);
            zvopix::CopyRegionKernelWith(&NoCache, src.begin() + so, 0, dst.begin() + 4096, 0, static_cast<int32_t>(len), 1);
            EXPECT_EQ(std::memcmp(src.begin() + so, dst.begin() + 4096, len), 0);
        }
    }
}

TEST(CoreCopies, ArgumentChecks) {
    uint8_t a[4] = {1, 2, 3, 4}, b[4] = {};
    uint16_t w[2] = {7, 8}, v[2] = {};
    struct Case { StatusCode got, want; };
    // The calls run while this array is initialised, before any result is compared. Where a null
    // pointer and a bad size come together, the null pointer decides the status.
    const Case cases[] = {
        {zvopix::CopyRegion_8u(nullptr, 4, b, 4, 0, 1), StatusNullPointer},
        {zvopix::CopyRegion_8u(a, 4, nullptr, 4, 4, 1), StatusNullPointer},
        {zvopix::CopyRegion_8u(a, 4, b, 4, 0, 1), StatusBadSize},
        {zvopix::CopyRegion_8u(a, 4, b, 4, 4, 0), StatusBadSize},
        {zvopix::CopyRegion_8u(a, 4, b, 4, -1, 1), StatusBadSize},
        {zvopix::CopyBytes_8u(nullptr, b, -1), StatusNullPointer},
        {zvopix::CopyBytes_8u(a, nullptr, 4), StatusNullPointer},
        {zvopix::CopyBytes_8u(a, b, 0), StatusBadSize},
        {zvopix::CopyWords_16u(w, nullptr, 0), StatusNullPointer},
        {zvopix::CopyWords_16u(w, v, -3), StatusBadSize},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    // The sources hold nonzero values, so a rejected call that copied from them would leave a bit
    // set here.
    EXPECT_EQ(b[0] | b[1] | b[2] | b[3], 0);
    EXPECT_EQ(v[0] | v[1], 0);

    EXPECT_EQ(zvopix::CopyRegion_8u(a, 4, b, 4, 1, 1), StatusOk);
    EXPECT_EQ(b[0], 1);
    // This must be checked before the four-byte copy below overwrites b.
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(zvopix::CopyWords_16u(w, v, 1), StatusOk);  // one value is two bytes
    EXPECT_EQ(v[0], 7);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(zvopix::CopyBytes_8u(a, b, 4), StatusOk);
    EXPECT_EQ(std::memcmp(a, b, 4), 0);
}

TEST(CacheSize, DescriptorDecision) {
    // Twelve characters with no terminator, so neither array may be passed to code that expects a
    // C string.
    const char vexor[12] = {'G', 'e', 'n', 'u', 'i', 'n', 'e', 'V', 'e', 'x', 'o', 'r'};
    const char other[12] = {'A', 'u', 't', 'h', 'e', 'n', 't', 'i', 'c', 'A', 'M', 'D'};
    struct Case { const char* vendor; uint32_t words[4]; uint32_t size; };
    // Byte 0 is the lowest byte of a word. In the fourth case 0x43, which alone gives 512 KiB in a
    // later case, comes before 0x4C, yet the result is the 12 MiB of 0x4C.
    const Case cases[] = {
        {vexor, {0x00004D01, 0, 0, 0}, 16u << 20},            // byte 1 of the first word
        {other, {0x00004D01, 0, 0, 0}, 0},                    // unknown vendor
        {vexor, {0x00004D02, 0, 0, 0}, 0},                    // descriptors in two rounds
        {vexor, {0x43000001, 0x0000004C, 0, 0}, 12u << 20},   // first table match wins, not first byte
        {vexor, {0x00000001, 0x80000048, 0x00480000, 0}, 3u << 20},  // bit 31 drops a word
        {vexor, {0x00000001, 0x80004D00, 0, 0}, 0},           // only dropped or zero bytes
        {vexor, {0x00000001, 0, 0, 0x43000000}, 512u << 10},
        {vexor, {0x00000001, 0x12345601, 0, 0}, 0},           // nothing listed
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(zvopix::CacheSizeFromIdentification(cases[i].vendor, cases[i].words), cases[i].size) << "case " << i;
}

}  // namespace
