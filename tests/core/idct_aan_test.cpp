#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_dct.h"
#include "tests/support/rng.h"
#include "zvopix.h"

namespace {

using zvopix::test::Edge;
using zvopix::test::GuardedMemory;
using zvopix::test::Plane;
using zvopix::test::Rng;
using Block = std::vector<int16_t>;

// The four forms behind one signature: (U, V, dst, pitch, countU, countV); the
// single-block forms ignore V and countV.
struct Form {
    const char* name;
    int rowBytes;
    bool pair;
    std::function<StatusCode(const int16_t*, const int16_t*, void*, int32_t, int32_t, int32_t)> run;
    std::function<void(const int16_t*, const int16_t*, void*, int32_t, int32_t, int32_t)> model;
};

const std::vector<Form>& Forms() {
    static const std::vector<Form> forms = {
        {"16s8u_C1R", 8, false,
         [](const int16_t* u, const int16_t*, void* d, int32_t p, int32_t cu, int32_t) {
             return zvoiDCT8x8Inv_AANTransposed_16s8u_C1R(u, static_cast<uint8_t*>(d), p, cu);
         },
         [](const int16_t* u, const int16_t*, void* d, int32_t p, int32_t cu, int32_t) {
             zvopix::ref::AanInverse_16s8u(u, static_cast<uint8_t*>(d), p, cu);
         }},
        {"16s_C1R", 16, false,
         [](const int16_t* u, const int16_t*, void* d, int32_t p, int32_t cu, int32_t) {
             return zvoiDCT8x8Inv_AANTransposed_16s_C1R(u, static_cast<int16_t*>(d), p, cu);
         },
         [](const int16_t* u, const int16_t*, void* d, int32_t p, int32_t cu, int32_t) {
             zvopix::ref::AanInverse_16s(u, static_cast<int16_t*>(d), p, cu);
         }},
        {"16s8u_P2C2R", 16, true,
         [](const int16_t* u, const int16_t* v, void* d, int32_t p, int32_t cu, int32_t cv) {
             return zvoiDCT8x8Inv_AANTransposed_16s8u_P2C2R(u, v, static_cast<uint8_t*>(d), p, cu, cv);
         },
         [](const int16_t* u, const int16_t* v, void* d, int32_t p, int32_t cu, int32_t cv) {
             zvopix::ref::AanInversePair_16s8u(u, v, static_cast<uint8_t*>(d), p, cu, cv);
         }},
        {"16s_P2C2R", 32, true,
         [](const int16_t* u, const int16_t* v, void* d, int32_t p, int32_t cu, int32_t cv) {
             return zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(u, v, static_cast<int16_t*>(d), p, cu, cv);
         },
         [](const int16_t* u, const int16_t* v, void* d, int32_t p, int32_t cu, int32_t cv) {
             zvopix::ref::AanInversePair_16s(u, v, static_cast<int16_t*>(d), p, cu, cv);
         }},
    };
    return forms;
}

// Output value (x, y) of a packed result: byte or 16-bit value at index 8 * y + x
// of one block; for pairs, block 0 is U and block 1 is V.
int OutputValue(const Form& f, const std::vector<uint8_t>& bytes, int block, int x, int y) {
    const int index = f.pair ? 2 * x + block : x;
    const uint8_t* row = bytes.data() + static_cast<size_t>(y) * f.rowBytes;
    if (f.rowBytes == 8 || (f.pair && f.rowBytes == 16)) return row[index];
    int16_t v;
    std::memcpy(&v, row + 2 * index, 2);
    return v;
}

std::vector<uint8_t> RunPacked(const Form& f, const Block& u, const Block& v, int32_t cu, int32_t cv) {
    std::vector<uint8_t> out(static_cast<size_t>(8 * f.rowBytes), 0xEE);
    EXPECT_EQ(f.run(u.data(), v.data(), out.data(), f.rowBytes, cu, cv), StatusOk);
    return out;
}

std::vector<uint8_t> ModelPacked(const Form& f, const Block& u, const Block& v, int32_t cu, int32_t cv) {
    std::vector<uint8_t> out(static_cast<size_t>(8 * f.rowBytes), 0xEE);
    f.model(u.data(), v.data(), out.data(), f.rowBytes, cu, cv);
    return out;
}

Block DcBlock(int16_t d, int index1 = -1, int16_t value1 = 0) {
    Block b(64, 0);
    b[0] = d;
    if (index1 >= 0) b[index1] = value1;
    return b;
}

// Every output value of one block of one form equals `expect(x, y)`.
void ExpectBlock(const Form& f, const std::vector<uint8_t>& out, int block, const std::function<int(int, int)>& expect,
                 const std::string& what) {
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(OutputValue(f, out, block, x, y), expect(x, y)) << what << " at (" << x << ", " << y << ")";
}

TEST(AanInverse, PrescaleTableOfTheModel) {
    const int16_t* ps = zvopix::ref::AanPrescaleTable();
    const int16_t row0[8] = {16384, 22725, 21407, 19266, 16384, 12873, 8867, 4520};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(ps[c], row0[c]);
    EXPECT_EQ(ps[63], 1247);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) EXPECT_EQ(ps[8 * r + c], ps[8 * c + r]);
}

// DC-only block of 100, per form and count: the shortcut truncates, the
// transforms round (except the two-block 8-bit form).
TEST(AanInverse, DcBlockOfHundredByPath) {
    struct Case {
        int form;
        int32_t count;
        int expect;
    };
    const Case cases[] = {
        {0, -1, 12}, {0, 0, 12}, {0, 1, 13}, {0, 9, 13}, {0, 10, 13}, {0, 64, 13},
        {1, -1, 0},  {1, 0, 12}, {1, 1, 13}, {1, 9, 13}, {1, 10, 13},
        {2, -1, 12}, {2, 0, 12}, {2, 5, 12}, {2, 10, 12},
        {3, -1, 0},  {3, 0, 12}, {3, 5, 13}, {3, 10, 13},
    };
    const Block b = DcBlock(100);
    for (const Case& c : cases) {
        const Form& f = Forms()[c.form];
        const auto out = RunPacked(f, b, b, c.count, c.count);
        const std::string what = std::string(f.name) + " count " + std::to_string(c.count);
        ExpectBlock(f, out, 0, [&](int, int) { return c.expect; }, what);
        if (f.pair) ExpectBlock(f, out, 1, [&](int, int) { return c.expect; }, what);
    }
}

// 800 at element 0 with 100 at element 1 varies from row to row; with 100 at
// element 8 the same values run along each row.
TEST(AanInverse, KnownRampBlocks) {
    const int single[8] = {117, 115, 110, 103, 97, 90, 85, 83};
    const int pair8u[8] = {117, 114, 109, 103, 96, 90, 85, 82};
    for (int index : {1, 8}) {
        const Block b = DcBlock(800, index, 100);
        for (const Form& f : Forms()) {
            const int* expect = std::strcmp(f.name, "16s8u_P2C2R") == 0 ? pair8u : single;
            const auto out = RunPacked(f, b, b, 10, 10);
            const auto value = [&](int x, int y) { return expect[index == 1 ? y : x]; };
            ExpectBlock(f, out, 0, value, std::string(f.name) + " element " + std::to_string(index));
            if (f.pair) ExpectBlock(f, out, 1, value, f.name);
        }
    }
}

// DC values at the ends of the coefficient range: 2048 wraps in the
// single-block prescale, not in the two-block one; the shortcut never wraps.
TEST(AanInverse, DcRangeEnds) {
    struct Case {
        int16_t d;
        int32_t count;
        int expect[4];  // per form
    };
    const Case cases[] = {
        {2047, 10, {255, 255, 255, 255}},
        {2048, 10, {0, -256, 255, 255}},
        {-2048, 10, {0, -256, 0, -256}},
        {2048, 0, {255, 255, 255, 255}},
        {-5, 0, {0, 0, 0, 0}},
        {-5, 10, {0, -1, 0, -1}},
        {-32768, 0, {0, -256, 0, -256}},
        {32767, -7, {255, 0, 255, 0}},
    };
    for (const Case& c : cases)
        for (size_t i = 0; i < Forms().size(); ++i) {
            const Form& f = Forms()[i];
            const Block b = DcBlock(c.d);
            const auto out = RunPacked(f, b, b, c.count, c.count);
            const std::string what = std::string(f.name) + " d " + std::to_string(c.d) + " count " + std::to_string(c.count);
            ExpectBlock(f, out, 0, [&](int, int) { return c.expect[i]; }, what);
        }
}

// Coefficient blocks of several kinds, each exercising saturation or wrapping
// somewhere in the arithmetic.
Block RandomBlock(Rng& rng, int kind) {
    Block b(64);
    for (int i = 0; i < 64; ++i) {
        switch (kind) {
            case 0: b[i] = static_cast<int16_t>(rng.Range(-256, 255)); break;              // typical residual
            case 1: b[i] = static_cast<int16_t>(rng.Range(-2048, 2047)); break;            // whole nominal range
            case 2: b[i] = rng.Short(); break;                                              // wrapping prescale
            case 3: b[i] = static_cast<int16_t>(rng.Bit() ? 32767 - rng.Range(0, 3) : -32768 + rng.Range(0, 3)); break;
            case 4: b[i] = static_cast<int16_t>(rng.Bit() ? 4095 : -4096); break;           // pair range ends
            default: b[i] = static_cast<int16_t>(rng.Range(0, 7) == 0 ? rng.Range(-1024, 1023) : 0); break;  // sparse
        }
    }
    return b;
}

const int32_t kCounts[] = {-64, -1, 0, 1, 4, 9, 10, 11, 63, 64, 1000, INT32_MIN, INT32_MAX};

TEST(AanInverse, MatchesModelOnEveryPathAndLayout) {
    const uint64_t seed = zvopix::test::kDefaultSeed;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Rng rng(seed);
    for (const Form& f : Forms()) {
        SCOPED_TRACE(f.name);
        const int width = f.rowBytes / (f.rowBytes == 8 || (f.pair && f.rowBytes == 16) ? 1 : 2);
        for (const auto& layout : zvopix::test::StandardLayouts()) {
            if (layout.pitchSign < 0) continue;  // pitches below 1 are refused
            const bool bytes = width == f.rowBytes;
            // 16-bit operands stay on 16-bit boundaries; the misalignment is to 16 bytes.
            const int misalign = bytes ? layout.misalign : (layout.misalign + 1) & ~1;
            const int32_t pitch = f.rowBytes + (bytes ? layout.extraPitch : (layout.extraPitch + 1) & ~1);
            for (int trial = 0; trial < 40; ++trial) {
                const Block u = RandomBlock(rng, trial % 6), v = RandomBlock(rng, (trial / 6) % 6);
                const int32_t cu = kCounts[rng.Range(0, 12)], cv = kCounts[rng.Range(0, 12)];
                SCOPED_TRACE("trial " + std::to_string(trial) + " counts " + std::to_string(cu) + ", " + std::to_string(cv));
                // Sources flush against an inaccessible page, misaligned with the layout.
                Plane<int16_t> su(64, 1, 0, layout.edge, (layout.misalign + 1) & ~1), sv(64, 1, 0, layout.edge, 0);
                for (int i = 0; i < 64; ++i) {
                    su.at(i, 0) = u[i];
                    sv.at(i, 0) = v[i];
                }
                std::vector<uint8_t> expect(static_cast<size_t>(8 * f.rowBytes));
                f.model(u.data(), v.data(), expect.data(), f.rowBytes, cu, cv);
                std::vector<uint8_t> got(expect.size());
                if (bytes) {
                    Plane<uint8_t> dst(width, 8, pitch, layout.edge, misalign);
                    ASSERT_EQ(f.run(su.base(), sv.base(), dst.base(), pitch, cu, cv), StatusOk);
                    ASSERT_TRUE(dst.GuardsIntact());
                    for (int y = 0; y < 8; ++y) std::memcpy(&got[static_cast<size_t>(y) * f.rowBytes], &dst.at(0, y), f.rowBytes);
                } else {
                    Plane<int16_t> dst(width, 8, pitch, layout.edge, misalign);
                    ASSERT_EQ(f.run(su.base(), sv.base(), dst.base(), pitch, cu, cv), StatusOk);
                    ASSERT_TRUE(dst.GuardsIntact());
                    for (int y = 0; y < 8; ++y) std::memcpy(&got[static_cast<size_t>(y) * f.rowBytes], &dst.at(0, y), f.rowBytes);
                }
                ASSERT_EQ(got, expect);
            }
        }
    }
}

// The reduced transform is the full transform of the 4x4 corner alone, also
// where intermediate values saturate; values outside the corner have no effect.
TEST(AanInverse, ReducedPathIsFullTransformOfCorner) {
    Rng rng(7);
    for (const Form& f : Forms())
        for (int trial = 0; trial < 60; ++trial) {
            Block b = RandomBlock(rng, trial % 6), corner(64, 0);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) corner[8 * r + c] = b[8 * r + c];
            for (int32_t count : {1, 9}) {
                ASSERT_EQ(RunPacked(f, b, b, count, count), RunPacked(f, corner, corner, 10, 10)) << f.name;
            }
        }
}

// The reduced path reads the 4x4 corner (nothing past element 27) and the
// DC-only path element 0 alone; both are placed against an inaccessible page.
TEST(AanInverse, PathsReadOnlyTheirCoefficients) {
    for (const Form& f : Forms()) {
        GuardedMemory corner(28 * sizeof(int16_t), Edge::High), dc(sizeof(int16_t), Edge::High);
        auto* c = reinterpret_cast<int16_t*>(corner.data());
        Block full(64, 0);
        for (int i = 0; i < 28; ++i) c[i] = full[i] = static_cast<int16_t>(i % 8 < 4 ? 40 * (i + 1) : 0);
        auto* d = reinterpret_cast<int16_t*>(dc.data());
        *d = 333;
        std::vector<uint8_t> out(static_cast<size_t>(8 * f.rowBytes));
        ASSERT_EQ(f.run(c, c, out.data(), f.rowBytes, 5, 5), StatusOk);
        EXPECT_EQ(out, ModelPacked(f, full, full, 5, 5)) << f.name;
        for (int32_t count : {0, -1}) {
            ASSERT_EQ(f.run(d, d, out.data(), f.rowBytes, count, count), StatusOk);
            EXPECT_EQ(out, ModelPacked(f, DcBlock(333), DcBlock(333), count, count)) << f.name;
        }
    }
}

// 16-bit two-block form: a block with a negative count contributes zeros; the
// other block is the same whatever the sign of the first count.
TEST(AanInverse, PairNegativeCountsGiveZeros) {
    const Form& f = Forms()[3];
    Rng rng(11);
    const Block u = RandomBlock(rng, 1), v = RandomBlock(rng, 1);
    const auto both = RunPacked(f, u, v, 3, 5);
    const auto onlyV = RunPacked(f, u, v, -1, 5);
    const auto onlyU = RunPacked(f, u, v, 3, -1);
    const auto none = RunPacked(f, u, v, -1, -1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(OutputValue(f, onlyV, 0, x, y), 0);
            EXPECT_EQ(OutputValue(f, onlyV, 1, x, y), OutputValue(f, both, 1, x, y));
            EXPECT_EQ(OutputValue(f, onlyU, 0, x, y), OutputValue(f, both, 0, x, y));
            EXPECT_EQ(OutputValue(f, onlyU, 1, x, y), 0);
            EXPECT_EQ(OutputValue(f, none, 0, x, y), 0);
            EXPECT_EQ(OutputValue(f, none, 1, x, y), 0);
        }
    // The 8-bit two-block form takes the DC-only path for a negative count.
    const auto out8 = RunPacked(Forms()[2], DcBlock(100), DcBlock(-300), -1, -1);
    ExpectBlock(Forms()[2], out8, 0, [](int, int) { return 12; }, "U");
    ExpectBlock(Forms()[2], out8, 1, [](int, int) { return 0; }, "V");
}

// Every coefficient is read before the first output is written: the 16-bit
// single-block form transforms a block in place with pitch 16, and the pair
// forms give the transform of the original blocks when a source lies in the
// destination rows.
TEST(AanInverse, SourcesOverlappingTheDestination) {
    Rng rng(13);
    {
        Block b = RandomBlock(rng, 1);
        const Form& f = Forms()[1];
        const auto expect = ModelPacked(f, b, b, 64, 64);
        Block inPlace = b;
        ASSERT_EQ(zvoiDCT8x8Inv_AANTransposed_16s_C1R(inPlace.data(), inPlace.data(), 16, 64), StatusOk);
        EXPECT_EQ(std::memcmp(inPlace.data(), expect.data(), 128), 0);
    }
    for (int fi : {2, 3}) {
        const Form& f = Forms()[fi];
        for (int offset : {0, 64, 128}) {  // bytes into the destination where U starts
            const Block u = RandomBlock(rng, 1), v = RandomBlock(rng, 0);
            const auto expect = ModelPacked(f, u, v, 64, 9);
            std::vector<uint8_t> buf(384);
            std::memcpy(buf.data() + offset, u.data(), 128);
            std::memcpy(buf.data() + offset + 128, v.data(), 128);
            const auto* su = reinterpret_cast<const int16_t*>(buf.data() + offset);
            const auto* sv = reinterpret_cast<const int16_t*>(buf.data() + offset + 128);
            ASSERT_EQ(f.run(su, sv, buf.data(), f.rowBytes, 64, 9), StatusOk);
            EXPECT_TRUE(std::equal(expect.begin(), expect.end(), buf.begin())) << f.name << " offset " << offset;
        }
    }
}

// A pitch below the row width is accepted; the overlapping rows hold the
// values of the rows written last (the 8-bit two-block form writes bottom to
// top, the others top to bottom), never values staged in the destination.
TEST(AanInverse, PitchBelowRowWidth) {
    Rng rng(17);
    for (const Form& f : Forms())
        for (int32_t pitch : {1, 2, 5}) {
            const Block u = RandomBlock(rng, 1), v = RandomBlock(rng, 1);
            const auto packed = ModelPacked(f, u, v, 64, 64);
            const bool bottomUp = std::strcmp(f.name, "16s8u_P2C2R") == 0;
            std::vector<uint8_t> expect(static_cast<size_t>(7 * pitch + f.rowBytes), 0x5A), got = expect;
            for (int k = 0; k < 8; ++k) {
                const int y = bottomUp ? 7 - k : k;
                std::memcpy(&expect[static_cast<size_t>(y * pitch)], &packed[static_cast<size_t>(y * f.rowBytes)], f.rowBytes);
            }
            ASSERT_EQ(f.run(u.data(), v.data(), got.data(), pitch, 64, 64), StatusOk);
            EXPECT_EQ(got, expect) << f.name << " pitch " << pitch;
        }
}

TEST(AanInverse, ArgumentChecks) {
    const Block b = DcBlock(100);
    struct Case {
        bool nullU, nullV, nullDst;
        int32_t pitch;
        StatusCode expect;
    };
    const Case cases[] = {
        {true, false, false, 16, StatusNullPointer},  {false, false, true, 16, StatusNullPointer},
        {true, false, false, 0, StatusNullPointer},   {false, false, false, 0, StatusBadPitch},
        {false, false, false, -32, StatusBadPitch},   {false, false, false, INT32_MIN, StatusBadPitch},
        {false, true, false, 16, StatusNullPointer},  {false, true, false, -1, StatusNullPointer},
    };
    for (const Form& f : Forms())
        for (const Case& c : cases) {
            if (c.nullV && !f.pair) continue;
            std::vector<uint8_t> dst(256, 0x77);
            const StatusCode s = f.run(c.nullU ? nullptr : b.data(), c.nullV ? nullptr : b.data(),
                                       c.nullDst ? nullptr : dst.data(), c.pitch, -1, -1);
            EXPECT_EQ(s, c.expect) << f.name << " pitch " << c.pitch;
            EXPECT_EQ(dst, std::vector<uint8_t>(256, 0x77)) << f.name;
        }
}

Block AllOf(int16_t v) { return Block(64, v); }

// 1000 in the 4x4 low-frequency corner (stored rows and columns 0..3), 0 elsewhere.
Block Corner1000() {
    Block b(64, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) b[8 * r + c] = 1000;
    return b;
}

// Output rows 0 and 7 of one block, packed: out[8 * (y / 7) + x].
using TwoRows = std::vector<int>;

TwoRows Rows07(const std::vector<int>& all) {
    TwoRows r;
    for (int y : {0, 7})
        for (int x = 0; x < 8; ++x) r.push_back(all[static_cast<size_t>(8 * y + x)]);
    return r;
}

// Every form on the same block (and the same block as V): values of U, and of
// V for the pair forms, as out[8 * y + x].
struct FormOutputs {
    std::vector<int> single8u, single16s, pair8uU, pair8uV, pair16sU, pair16sV;
};

FormOutputs RunAll(const Block& b, int32_t count) {
    FormOutputs o;
    uint8_t d8[64];
    int16_t d16[64];
    uint8_t p8[128];
    int16_t p16[128];
    EXPECT_EQ(zvoiDCT8x8Inv_AANTransposed_16s8u_C1R(b.data(), d8, 8, count), StatusOk);
    EXPECT_EQ(zvoiDCT8x8Inv_AANTransposed_16s_C1R(b.data(), d16, 16, count), StatusOk);
    EXPECT_EQ(zvoiDCT8x8Inv_AANTransposed_16s8u_P2C2R(b.data(), b.data(), p8, 16, count, count), StatusOk);
    EXPECT_EQ(zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(b.data(), b.data(), p16, 32, count, count), StatusOk);
    for (int i = 0; i < 64; ++i) {
        o.single8u.push_back(d8[i]);
        o.single16s.push_back(d16[i]);
        o.pair8uU.push_back(p8[2 * i]);
        o.pair8uV.push_back(p8[2 * i + 1]);
        o.pair16sU.push_back(p16[2 * i]);
        o.pair16sV.push_back(p16[2 * i + 1]);
    }
    return o;
}

// Blocks whose stages saturate in both passes: rows 0 and 7 of each form.
TEST(AanInverse, SaturatingBlocksKnownAnswers) {
    struct Case {
        const char* what;
        Block block;
        int32_t count;
        TwoRows single8u, single16s, pair8u, pair16s;
    };
    const Case cases[] = {
        {"all 2047", AllOf(2047), 10,
         {255, 0, 255, 255, 0, 255, 0, 206, 0, 0, 0, 114, 0, 0, 255, 85},
         {255, -256, 255, 255, -256, 255, -256, 206, 0, 0, 0, 114, -256, -256, 255, 85},
         {255, 0, 255, 0, 255, 0, 255, 255, 0, 0, 92, 0, 50, 0, 29, 12},
         {255, -256, 255, -256, 255, -162, 255, 255, 0, -116, 92, -33, 50, -5, 29, 13}},
        {"all -2048", AllOf(-2048), 64,
         {0, 255, 0, 0, 150, 0, 0, 0, 0, 0, 0, 0, 255, 35, 0, 0},
         {-256, 255, -256, -256, 150, -245, -256, -206, 0, 0, 0, -256, 255, 35, -60, -85},
         {0, 255, 0, 255, 0, 162, 0, 0, 0, 116, 0, 32, 0, 4, 0, 0},
         {-256, 255, -256, 255, -256, 163, -256, -256, 0, 117, -92, 33, -50, 5, -29, -13}},
        // 16 * 4095 wraps in the single-block prescale, 8 * 4095 does not.
        {"all 4095", AllOf(4095), 10,
         {0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {-8, 2, -2, 1, -1, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {255, 0, 255, 255, 0, 0, 255, 255, 0, 0, 0, 255, 0, 0, 255, 169},
         {255, -256, 255, 255, -256, -256, 255, 255, 0, 0, 0, 255, -256, -256, 255, 169}},
        {"corner of 1000, full", Corner1000(), 10,
         {255, 255, 0, 0, 124, 255, 255, 0, 0, 0, 5, 26, 0, 0, 0, 8},
         {255, 255, -87, -256, 124, 255, 255, -156, 0, -78, 5, 26, -7, -34, -21, 8},
         {255, 255, 0, 0, 123, 255, 255, 0, 0, 0, 4, 26, 0, 0, 0, 8},
         {255, 255, -86, -256, 124, 255, 255, -156, -156, -78, 5, 26, -6, -34, -20, 8}},
        {"corner of 1000, reduced", Corner1000(), 9,
         {255, 255, 0, 0, 124, 255, 255, 0, 0, 0, 5, 26, 0, 0, 0, 8},
         {255, 255, -87, -256, 124, 255, 255, -156, 0, -78, 5, 26, -7, -34, -21, 8},
         {255, 255, 0, 0, 123, 255, 255, 0, 0, 0, 4, 26, 0, 0, 0, 8},
         {255, 255, -86, -256, 124, 255, 255, -156, -156, -78, 5, 26, -6, -34, -20, 8}},
    };
    for (const Case& c : cases) {
        const FormOutputs o = RunAll(c.block, c.count);
        EXPECT_EQ(Rows07(o.single8u), c.single8u) << c.what;
        EXPECT_EQ(Rows07(o.single16s), c.single16s) << c.what;
        EXPECT_EQ(Rows07(o.pair8uU), c.pair8u) << c.what;
        EXPECT_EQ(Rows07(o.pair8uV), c.pair8u) << c.what;
        EXPECT_EQ(Rows07(o.pair16sU), c.pair16s) << c.what;
        EXPECT_EQ(Rows07(o.pair16sV), c.pair16s) << c.what;
    }
}

// A block that gives zeros because of its negative count is not read: both
// sources of the 16-bit two-block form point into an inaccessible page.
TEST(AanInverse, NegativeCountBlocksOfThePairFormAreNotRead) {
    GuardedMemory none(0, Edge::High, 0);
    const auto* unreadable = reinterpret_cast<const int16_t*>(none.data());
    Block u(64, 0);
    u[0] = 100;
    struct Case {
        bool uReadable;
        int32_t countU, countV;
        int expectU;
    };
    const Case cases[] = {{false, -1, -1, 0}, {false, INT32_MIN, -5, 0}, {true, 0, -1, 12}, {true, 5, INT32_MIN, 13}};
    for (const Case& c : cases) {
        int16_t out[128];
        std::memset(out, 0x7F, sizeof out);
        ASSERT_EQ(zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(c.uReadable ? u.data() : unreadable, unreadable, out, 32,
                                                         c.countU, c.countV),
                  StatusOk);
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(out[2 * i], c.expectU) << "countU " << c.countU << " countV " << c.countV;
            ASSERT_EQ(out[2 * i + 1], 0) << "countU " << c.countU << " countV " << c.countV;
        }
    }
}

// The U values of the 16-bit two-block form do not depend on the sign of
// countV, on the DC-only path as on the reduced one.
TEST(AanInverse, PairUValuesIndependentOfCountV) {
    Rng rng(31);
    Block u(64), v(64);
    for (auto& x : u) x = static_cast<int16_t>(rng.Range(-2048, 2047));
    for (auto& x : v) x = static_cast<int16_t>(rng.Range(-2048, 2047));
    for (int32_t countU : {0, 1, 9, 10}) {
        int16_t both[128], onlyU[128];
        ASSERT_EQ(zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(u.data(), v.data(), both, 32, countU, 7), StatusOk);
        ASSERT_EQ(zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(u.data(), v.data(), onlyU, 32, countU, -1), StatusOk);
        for (int i = 0; i < 64; ++i) {
            ASSERT_EQ(onlyU[2 * i], both[2 * i]) << "countU " << countU;
            ASSERT_EQ(onlyU[2 * i + 1], 0) << "countU " << countU;
        }
    }
}

}  // namespace
