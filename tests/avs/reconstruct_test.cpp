// AVS macroblock reconstruction against the model built from the plain
// dequantisation, transform and predictors: every export over random coded
// blocks, counts, modes and flags in every picture layout with guard bytes
// around the macroblock and its neighbours; the cursor rules; the argument
// checks; and blocks coded by the test encoder, decoded and reconstructed.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "tests/support/plane.h"
#include "tests/support/ref_avs_recon.h"
#include "tests/support/ref_avs_vlc.h"
#include "zvopix/avs.h"

namespace zvopix::test {
namespace {

// Each enumerator stands for one export. Failure messages print it as an integer, so 0 to 3 follow
// this order.
enum class Kind { LumaInter, LumaIntra, ChromaInter, ChromaIntra };
constexpr Kind kKinds[] = {Kind::LumaInter, Kind::LumaIntra, Kind::ChromaInter, Kind::ChromaIntra};

bool IsLuma(Kind k) { return k == Kind::LumaInter || k == Kind::LumaIntra; }

// The planes of one call: the luma macroblock with the row above (to column 23,
// for the samples above-right of block 1) and the column left of it, or the two
// chroma blocks of 16 rows with their neighbours.
struct Picture {
    // One extra row and column hold the neighbours: luma is 1 + 24 columns by 1 + 16 rows, chroma
    // 1 + 16 by 1 + 16. Both planes share one width and so one pitch, because the chroma exports
    // take a single step for the two of them. The second plane gets the opposite edge from the
    // first.
    Picture(Kind k, const Layout& l)
        : width(IsLuma(k) ? 25 : 17),
          first(width, 17, LayoutPitch<uint8_t>(l, width), l.edge, l.misalign),
          second(width, 17, LayoutPitch<uint8_t>(l, width), l.edge == Edge::Low ? Edge::High : Edge::Low, l.misalign) {}
    int width;
    Plane<uint8_t> first, second;
    uint8_t* a() { return &first.at(1, 1); }
    uint8_t* b() { return &second.at(1, 1); }
};

// The same samples in plain memory, for the model.
struct ModelPicture {
    // Copies the samples as they are now, so it has to be built before the export writes into the
    // picture.
    explicit ModelPicture(const Picture& p) : width(p.width), first(p.first.Samples()), second(p.second.Samples()) {}
    int width;
    std::vector<uint8_t> first, second;
    // Rows are packed without padding, so the block starts one row and one column in: offset 26
    // for luma and 18 for chroma.
    uint8_t* a() { return first.data() + width + 1; }
    uint8_t* b() { return second.data() + width + 1; }
};

// The operands of a call of whichever kind. Only ChromaIntra takes mode, only LumaIntra takes
// modes, and flags goes to the two intra kinds; RunExport and RunModel pass over what a kind does
// not take.
struct Call {
    Kind kind;
    int32_t cbp, qp, mode, flags;
    int32_t counts[4];
    int32_t modes[4];
};

// For the luma kinds b is not passed on, so the second plane must come out unchanged there.
StatusCode RunExport(const Call& c, int16_t** cursor, uint8_t* a, uint8_t* b, int32_t step) {
    switch (c.kind) {
        case Kind::LumaInter: return zvoiReconstructLumaInter_AVS_16s8u_C1R(cursor, a, step, c.counts, c.cbp, c.qp);
        case Kind::LumaIntra:
            return zvoiReconstructLumaIntra_AVS_16s8u_C1R(cursor, a, step, c.modes, c.counts, c.cbp, c.qp, c.flags);
        case Kind::ChromaInter:
            return zvoiReconstructChromaInter_AVS_16s8u_C1R(cursor, a, b, step, c.counts, c.cbp, c.qp);
        case Kind::ChromaIntra:
            return zvoiReconstructChromaIntra_AVS_16s8u_C1R(cursor, a, b, step, c.mode, c.counts, c.cbp, c.qp, c.flags);
    }
    return StatusOk;
}

void RunModel(const Call& c, int16_t** cursor, uint8_t* a, uint8_t* b, int32_t step) {
    switch (c.kind) {
        case Kind::LumaInter: return ref::AvsReconstructLumaInter(cursor, a, step, c.counts, c.cbp, c.qp);
        case Kind::LumaIntra: return ref::AvsReconstructLumaIntra(cursor, a, step, c.modes, c.counts, c.cbp, c.qp, c.flags);
        case Kind::ChromaInter: return ref::AvsReconstructChromaInter(cursor, a, b, step, c.counts, c.cbp, c.qp);
        case Kind::ChromaIntra:
            return ref::AvsReconstructChromaIntra(cursor, a, b, step, c.mode, c.counts, c.cbp, c.qp, c.flags);
    }
}

// Runs the export and the model on the same operands and compares pictures,
// coefficient buffers and cursors.
void ExpectAsModel(const Call& c, Picture& p, const std::vector<int16_t>& coeffs) {
    ModelPicture m(p);
    // The coefficient buffers are separate because they are compared afterwards: whatever a call
    // leaves in them, cleared or kept, has to match the model as well.
    std::vector<int16_t> kc = coeffs, mc = coeffs;
    // Starting 8 values in leaves room before the first block, so a write ahead of the cursor
    // shows up in the comparison.
    int16_t* kCur = kc.data() + 8;
    int16_t* mCur = mc.data() + 8;
    ASSERT_EQ(RunExport(c, &kCur, p.a(), p.b(), p.first.pitch()), StatusOk);
    // The model works on packed rows, so its step is the width, while the export uses the plane's
    // own pitch.
    RunModel(c, &mCur, m.a(), m.b(), m.width);
    EXPECT_EQ(p.first.Samples(), m.first);
    EXPECT_EQ(p.second.Samples(), m.second);
    EXPECT_EQ(kc, mc);
    EXPECT_EQ(kCur - kc.data(), mCur - mc.data());
    EXPECT_TRUE(p.first.GuardsIntact());
    EXPECT_TRUE(p.second.GuardsIntact());
}

// The value 1 stands twice and is therefore drawn about two times in ten. RandomCall indexes with
// 0 to 9, so the list must keep ten entries.
constexpr int32_t kCountChoices[] = {-3, 0, 1, 1, 4, 10, 11, 30, 63, 64};

Call RandomCall(Kind kind, Rng& rng) {
    // cbp, mode, modes and flags take arbitrary values, so high bits and odd modes are exercised
    // too. Braces evaluate their entries left to right, which keeps the draws in the same order
    // for a given seed.
    Call c{kind, static_cast<int32_t>(rng.Next()), 0, static_cast<int32_t>(rng.Next()), static_cast<int32_t>(rng.Next()), {}, {}};
    // 63 and 51 are the last accepted values; ArgumentChecks expects 64 and 52 to be refused.
    c.qp = static_cast<int32_t>(rng.Range(0, IsLuma(kind) ? 63 : 51));
    for (int i = 0; i < 4; ++i) {
        c.counts[i] = kCountChoices[rng.Range(0, 9)];
        c.modes[i] = static_cast<int32_t>(rng.Next());
    }
    return c;
}

// Five blocks of coefficients (the cursor starts 8 values in): mostly small
// levels, at times extreme ones that saturate and clip.
std::vector<int16_t> RandomCoeffs(Rng& rng) {
    // That is 8 + 320 = 328 values. Four blocks end at index 264 at most, so a full block remains
    // behind the last one consumed.
    std::vector<int16_t> c(8 + 5 * 64);
    const bool extreme = rng.Range(0, 4) == 0;
    // In an ordinary buffer Range(0, 2) is nonzero two times in three and gives 0, so about a
    // third of the values get a level from -40 to 40.
    for (int16_t& v : c)
        v = extreme ? rng.Short() : static_cast<int16_t>(rng.Range(0, 2) ? 0 : rng.Range(-40, 40));
    return c;
}

TEST(ReconstructAvs, AgainstModel) {
    Rng rng(0x9104);
    SCOPED_TRACE("seed 0x9104");
    for (Kind kind : kKinds)
        for (const Layout& l : StandardLayouts())
            for (int round = 0; round < 40; ++round) {
                const Call c = RandomCall(kind, rng);
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " cbp " << c.cbp << " qp " << c.qp
                                                << " flags " << c.flags << " round " << round);
                Picture p(kind, l);
                p.first.Fill(rng, 0, 255);
                p.second.Fill(rng, 0, 255);
                ExpectAsModel(c, p, RandomCoeffs(rng));
            }
}

// Checks that each selected block moves the cursor by 64 coefficients. The low four bits of cbp
// count, or two for ChromaIntra: 10 is binary 1010, two blocks and 128; 0x30 sets no counted bit
// and gives 0; 0x1F gives 256; ChromaIntra with 4 gives 0.
TEST(ReconstructAvs, CursorAdvance) {
    struct Case {
        Kind kind;
        int32_t cbp;
        ptrdiff_t advance;  // coefficients
    };
    const Case cases[] = {{Kind::LumaInter, 0, 0},      {Kind::LumaInter, 10, 128},    {Kind::LumaInter, 0x30, 0},
                          {Kind::LumaInter, 0x1F, 256}, {Kind::LumaIntra, 0, 0},       {Kind::LumaIntra, 8, 64},
                          {Kind::ChromaInter, 4, 64},   {Kind::ChromaInter, 0xF, 256}, {Kind::ChromaIntra, 4, 0},
                          {Kind::ChromaIntra, 3, 128}};
    Rng rng(0x9105);
    for (const Case& k : cases) {
        Call c = RandomCall(k.kind, rng);
        c.cbp = k.cbp;
        Picture p(k.kind, StandardLayouts()[0]);
        p.first.Fill(rng, 0, 255);
        p.second.Fill(rng, 0, 255);
        const std::vector<uint8_t> before = p.first.Samples();
        std::vector<int16_t> coeffs = RandomCoeffs(rng);
        int16_t* cur = coeffs.data() + 8;
        ASSERT_EQ(RunExport(c, &cur, p.a(), p.b(), p.first.pitch()), StatusOk);
        EXPECT_EQ(cur - (coeffs.data() + 8), k.advance) << int(k.kind) << " cbp " << k.cbp;
        // With no residual an inter block has nothing to add, so the prediction already in the
        // picture must stay as it was.
        if (k.kind == Kind::LumaInter && k.cbp == 0) {
            EXPECT_EQ(p.first.Samples(), before);
        }
        // A second run starts from the picture and coefficients the first call left behind, so the
        // model is compared on those and not on the original fill.
        ExpectAsModel(c, p, coeffs);
    }
}

TEST(ReconstructAvs, ArgumentChecks) {
    // Bits that choose which argument is null. Held leaves the cursor argument valid but makes the
    // pointer it refers to null.
    enum Null { None = 0, Cursor = 1, First = 2, Second = 4, Held = 8, Counts = 16, Modes = 32 };
    struct Case {
        Kind kind;
        int nulls;
        int32_t cbp, qp;
        StatusCode status;
    };
    // Some cases break two rules to pin the order of the checks: a null first plane with qp 99
    // reports StatusNullPointer, not StatusOutOfRange. With cbp 0 the checks still apply, so a
    // null held pointer or qp -1 is refused although no coefficients are needed.
    const Case cases[] = {
        {Kind::LumaInter, Cursor, 15, 10, StatusNullPointer},   {Kind::LumaInter, First, 15, 99, StatusNullPointer},
        {Kind::LumaInter, Held, 15, 10, StatusNullPointer},     {Kind::LumaInter, Held, 0, 10, StatusNullPointer},
        {Kind::LumaInter, Counts, 0, 64, StatusNullPointer},    {Kind::LumaInter, None, 15, 64, StatusOutOfRange},
        {Kind::LumaInter, None, 0, -1, StatusOutOfRange},       {Kind::LumaIntra, Modes, 0, 70, StatusNullPointer},
        {Kind::LumaIntra, Counts, 15, 10, StatusNullPointer},   {Kind::LumaIntra, Held, 0, 10, StatusNullPointer},
        {Kind::LumaIntra, None, 15, 64, StatusOutOfRange},      {Kind::LumaIntra, None, 0, -1, StatusOutOfRange},
        {Kind::ChromaInter, Second, 15, 52, StatusNullPointer}, {Kind::ChromaInter, Counts, 0, 10, StatusNullPointer},
        {Kind::ChromaInter, None, 15, 52, StatusOutOfRange},    {Kind::ChromaInter, None, 0, -1, StatusOutOfRange},
        {Kind::ChromaIntra, First, 3, 10, StatusNullPointer},   {Kind::ChromaIntra, Second, 3, -5, StatusNullPointer},
        {Kind::ChromaIntra, Counts, 0, 10, StatusNullPointer},  {Kind::ChromaIntra, None, 3, 52, StatusOutOfRange},
    };
    Rng rng(0x9106);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(k.kind) << " nulls " << k.nulls << " qp " << k.qp);
        Call c = RandomCall(k.kind, rng);
        c.cbp = k.cbp, c.qp = k.qp;
        Picture p(k.kind, StandardLayouts()[0]);
        p.first.Fill(rng, 0, 255);
        p.second.Fill(rng, 0, 255);
        const std::vector<uint8_t> a = p.first.Samples(), b = p.second.Samples();
        const std::vector<int16_t> coeffs = RandomCoeffs(rng);
        std::vector<int16_t> work = coeffs;
        int16_t* cur = k.nulls & Held ? nullptr : work.data();
        int16_t* const held = cur;
        StatusCode s;
        // RunExport cannot be used here because it passes the arrays inside Call, which are never
        // null.
        if (k.kind == Kind::LumaInter)
            s = zvoiReconstructLumaInter_AVS_16s8u_C1R(k.nulls & Cursor ? nullptr : &cur, k.nulls & First ? nullptr : p.a(),
                                                       p.first.pitch(), k.nulls & Counts ? nullptr : c.counts, c.cbp, c.qp);
        else if (k.kind == Kind::LumaIntra)
            s = zvoiReconstructLumaIntra_AVS_16s8u_C1R(k.nulls & Cursor ? nullptr : &cur, k.nulls & First ? nullptr : p.a(),
                                                       p.first.pitch(), k.nulls & Modes ? nullptr : c.modes,
                                                       k.nulls & Counts ? nullptr : c.counts, c.cbp, c.qp, c.flags);
        else if (k.kind == Kind::ChromaInter)
            s = zvoiReconstructChromaInter_AVS_16s8u_C1R(k.nulls & Cursor ? nullptr : &cur, k.nulls & First ? nullptr : p.a(),
                                                         k.nulls & Second ? nullptr : p.b(), p.first.pitch(),
                                                         k.nulls & Counts ? nullptr : c.counts, c.cbp, c.qp);
        else
            s = zvoiReconstructChromaIntra_AVS_16s8u_C1R(k.nulls & Cursor ? nullptr : &cur, k.nulls & First ? nullptr : p.a(),
                                                         k.nulls & Second ? nullptr : p.b(), p.first.pitch(), c.mode,
                                                         k.nulls & Counts ? nullptr : c.counts, c.cbp, c.qp, c.flags);
        EXPECT_EQ(s, k.status);
        // A refused call must leave planes, coefficients and cursor as they were.
        EXPECT_EQ(p.first.Samples(), a);
        EXPECT_EQ(p.second.Samples(), b);
        EXPECT_EQ(work, coeffs);
        EXPECT_EQ(cur, held);
    }
}

// Blocks coded by the test encoder (counts of every kind: empty, DC alone, low
// frequencies, full, field scan), decoded by the library's decoders, packed in
// decoding order and reconstructed.
TEST(ReconstructAvs, EndToEndFromCodedBlocks) {
    Rng rng(0x9107);
    SCOPED_TRACE("seed 0x9107");
    for (Kind kind : kKinds)
        for (int round = 0; round < 30; ++round) {
            // Counts of uncoded blocks keep their random values; the decoder overwrites those of
            // coded blocks.
            Call c = RandomCall(kind, rng);
            const AvsBlockClass cls = kind == Kind::LumaInter   ? AvsBlockClass::InterLuma
                                      : kind == Kind::LumaIntra ? AvsBlockClass::IntraLuma
                                                                : AvsBlockClass::Chroma;
            const int blocks = kind == Kind::ChromaIntra ? 2 : 4;
            WordBitWriter w;
            std::vector<int> coded;
            std::vector<int32_t> scans;
            std::vector<std::vector<int16_t>> originals;
            for (int i = 0; i < blocks; ++i) {
                if (!(c.cbp & (1 << i))) continue;
                std::vector<int16_t> block(64, 0);
                const int shape = static_cast<int>(rng.Range(0, 3));
                const int span = shape == 0 ? 1 : shape == 1 ? 10 : 64;
                static const int kZigzag[10] = {0, 1, 8, 16, 9, 2, 3, 10, 17, 24};
                // A position gets a level one time in three, and that level may be 0, so a block
                // whose cbp bit is set can still be empty.
                for (int s = 0; s < span; ++s)
                    if (rng.Range(0, 2) == 0)
                        block[span == 64 ? s : kZigzag[s]] = static_cast<int16_t>(rng.Range(-30, 30));
                const int32_t scan = rng.Range(0, 5) == 0 ? 1 : 0;
                RefEncodeBlockAvs(w, cls, block.data(), scan);
                coded.push_back(i);
                scans.push_back(scan);
                originals.push_back(block);
            }
            const std::vector<uint32_t> words = w.Words();
            // The decoders advance wp and bit, so the blocks must be decoded in the order they
            // were coded. words has to stay alive meanwhile.
            const uint32_t* wp = words.data();
            int32_t bit = 31;
            // Holds 8 values ahead, the coded blocks and one spare block; the spare keeps a block
            // behind the cursor even when cbp selects nothing.
            std::vector<int16_t> packed(8 + 64 * coded.size() + 64);
            for (size_t j = 0; j < coded.size(); ++j) {
                // Blocks are packed in coding order but counts are indexed by block number: with
                // cbp 10, blocks 1 and 3 fill slots 0 and 1 while their counts go to counts[1] and
                // counts[3].
                int16_t* dst = packed.data() + 8 + 64 * j;
                const StatusCode s = kind == Kind::LumaInter ? zvoiDecodeLumaBlockInter_AVS_1u16s(&wp, &bit, &c.counts[coded[j]], dst, scans[j])
                                     : kind == Kind::LumaIntra ? zvoiDecodeLumaBlockIntra_AVS_1u16s(&wp, &bit, &c.counts[coded[j]], dst, scans[j])
                                                               : zvoiDecodeChromaBlock_AVS_1u16s(&wp, &bit, &c.counts[coded[j]], dst, scans[j]);
                ASSERT_EQ(s, StatusOk);
                ASSERT_EQ(std::vector<int16_t>(dst, dst + 64), originals[j]);
            }
            Picture p(kind, StandardLayouts()[static_cast<size_t>(round) % StandardLayouts().size()]);
            p.first.Fill(rng, 0, 255);
            p.second.Fill(rng, 0, 255);
            ExpectAsModel(c, p, packed);
        }
}

}  // namespace
}  // namespace zvopix::test
