// DV and DV100 segment decoding against the bit-at-a-time reference model of
// the three passes, on segments laid out by the test writer (whose intended
// coefficients are checked too) and on random bytes, with the segment flush
// against an inaccessible page.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "mpeg2dv/dv_decode_segment.h"
#include "tests/support/plane.h"
#include "tests/support/ref_dv.h"
#include "tests/support/rng.h"

namespace {

using namespace zvopix::test;

enum class Form { Dv, Dv100, OnePass };

int BlocksOf(Form f) { return f == Form::Dv100 ? 40 : 30; }

struct Decoded {
    std::vector<int16_t> coeffs;
    std::vector<uint32_t> info;
};

// Runs the export on the segment placed against an inaccessible page on `edge`,
// into blocks prefilled with `prefill`.
Decoded DecodeSegment(Form f, const uint8_t* segment, uint32_t limit, Edge edge, int16_t prefill = 7) {
    GuardedMemory seg(400, edge, 0);
    memcpy(seg.data(), segment, 400);
    Decoded d{std::vector<int16_t>(static_cast<size_t>(64 * BlocksOf(f)), prefill),
              std::vector<uint32_t>(static_cast<size_t>(BlocksOf(f)), 0xDEADBEEFu)};
    StatusCode s = StatusOk;
    switch (f) {
        case Form::Dv: s = zvoiHuffmanDecodeSegment_DV_8u16s(seg.data(), nullptr, nullptr, d.coeffs.data(), d.info.data()); break;
        case Form::Dv100: s = zvoiHuffmanDecodeSegment_DV100_8u16s(seg.data(), nullptr, nullptr, d.coeffs.data(), d.info.data()); break;
        case Form::OnePass:
            s = zvoiHuffmanDecodeSegmentOnePass_DV_8u16s(seg.data(), nullptr, nullptr, d.coeffs.data(), d.info.data(), limit);
            break;
    }
    EXPECT_EQ(s, StatusOk);
    return d;
}

Decoded Ref(Form f, const uint8_t* segment, uint32_t limit, int16_t prefill = 7) {
    Decoded d{std::vector<int16_t>(static_cast<size_t>(64 * BlocksOf(f)), prefill),
              std::vector<uint32_t>(static_cast<size_t>(BlocksOf(f)), 0)};
    const int32_t l = static_cast<int32_t>(limit & 0xFF) < 64 ? static_cast<int32_t>(limit & 0xFF) : 64;
    RefDecodeDvSegment(segment, f == Form::Dv100, f == Form::OnePass, l, d.coeffs.data(), d.info.data());
    return d;
}

void ExpectSame(Form f, const uint8_t* segment, uint32_t limit = 64) {
    const Decoded want = Ref(f, segment, limit);
    for (const Edge e : {Edge::High, Edge::Low}) {
        const Decoded got = DecodeSegment(f, segment, limit, e);
        EXPECT_EQ(got.coeffs, want.coeffs);
        EXPECT_EQ(got.info, want.info);
    }
}

// A block of random codes ending with end of block, and the coefficients it means.
struct Coded {
    DvBlockCodes codes;
    std::vector<std::pair<int, int16_t>> values;  // scan position, value
};

Coded RandomBlock(Rng& rng, int n, int mode) {
    Coded c{{static_cast<int32_t>(rng.Range(-256, 255)), mode, static_cast<int32_t>(rng.Range(0, 3)), {}}, {}};
    int p = 0;
    for (int i = 0; i < n; ++i) {
        const int run = static_cast<int>(rng.Bit() ? rng.Range(0, 2) : rng.Range(0, 20));
        if (p + run + 1 > 63) break;
        const int amp = static_cast<int>(rng.Range(0, 5) == 0 ? rng.Range(0, 255) : rng.Range(1, 6));
        const bool neg = rng.Bit();
        const Bits b = DvCodeBits(run, amp, neg);
        c.codes.codes.insert(c.codes.codes.end(), b.begin(), b.end());
        // A pair without a code of its own goes as (run - 1, 0) and (0, amp): a 0 stored first.
        bool own = amp == 0 || run == 0;
        for (const auto& k : zvopix::kDvAcCodes) own = own || (k.run == run && k.amplitude == amp);
        if (!own) c.values.push_back({p + run, 0});
        p += run + 1;
        c.values.push_back({p, static_cast<int16_t>(neg ? -64 * amp : 64 * amp)});
    }
    const Bits eob = DvEndOfBlockBits();
    c.codes.codes.insert(c.codes.codes.end(), eob.begin(), eob.end());
    return c;
}

// The coefficients the writer's blocks stand for (blocks prefilled with 7).
void ExpectIntended(Form f, const std::vector<Coded>& blocks, const Decoded& got) {
    for (size_t i = 0; i < blocks.size(); ++i) {
        std::vector<int16_t> want(64, 7);
        const bool z248 = f != Form::Dv100 && blocks[i].codes.mode;
        want[0] = static_cast<int16_t>(blocks[i].codes.dc * 128);
        int last = 0;
        for (const auto& [p, v] : blocks[i].values) {
            want[z248 ? zvopix::kDv248Scan[static_cast<size_t>(p)] : zvopix::kDvZigzagScan[p]] = v;
            last = p;
        }
        EXPECT_EQ(std::vector<int16_t>(got.coeffs.begin() + 64 * static_cast<ptrdiff_t>(i),
                                       got.coeffs.begin() + 64 * static_cast<ptrdiff_t>(i + 1)),
                  want)
            << "block " << i;
        EXPECT_EQ(got.info[i], 1u | static_cast<uint32_t>(blocks[i].codes.cls) << 4 |
                                   static_cast<uint32_t>(blocks[i].codes.mode) << 6 | static_cast<uint32_t>(last) << 8 |
                                   static_cast<uint32_t>(i / (f == Form::Dv100 ? 8 : 6) + 3) << 16)
            << "block " << i;
    }
}

const int32_t kQno[5] = {3, 4, 5, 6, 7};

bool Write(Form f, const std::vector<Coded>& blocks, uint8_t* seg) {
    std::vector<DvBlockCodes> b;
    for (const auto& c : blocks) b.push_back(c.codes);
    return WriteDvSegment(b, kQno, f == Form::Dv100, seg);
}

TEST(DvDecodeSegment, WrittenSegmentsMatchModelAndIntent) {
    const uint64_t seed = kDefaultSeed + 160;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    int written = 0;
    for (int n = 0; n < 400; ++n) {
        const Form f = n % 2 ? Form::Dv100 : Form::Dv;
        std::vector<Coded> blocks;
        // Code counts from all-in-own-area to overflowing the macroblock.
        const int most = static_cast<int>(rng.Range(1, 24));
        for (int i = 0; i < BlocksOf(f); ++i)
            blocks.push_back(RandomBlock(rng, static_cast<int>(rng.Range(0, most)), static_cast<int>(rng.Range(0, 1))));
        uint8_t seg[400];
        if (!Write(f, blocks, seg)) continue;
        ++written;
        SCOPED_TRACE(testing::Message() << "segment " << n);
        ExpectSame(f, seg);
        ExpectIntended(f, blocks, DecodeSegment(f, seg, 64, Edge::High));
        ExpectSame(Form::OnePass, seg, static_cast<uint32_t>(rng.Range(0, 64)));
    }
    EXPECT_GT(written, 150);
}

TEST(DvDecodeSegment, RandomBytesMatchModel) {
    const uint64_t seed = kDefaultSeed + 161;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (int n = 0; n < 300; ++n) {
        uint8_t seg[400];
        // Biased bytes: mostly 1s make long codes and escapes, mostly 0s short ones.
        const int bias = static_cast<int>(rng.Range(0, 2));
        for (auto& b : seg) b = bias == 0 ? rng.Byte() : bias == 1 ? static_cast<uint8_t>(rng.Byte() | rng.Byte()) : static_cast<uint8_t>(rng.Byte() & rng.Byte());
        SCOPED_TRACE(testing::Message() << "segment " << n);
        ExpectSame(n % 2 ? Form::Dv100 : Form::Dv, seg);
        ExpectSame(Form::OnePass, seg, static_cast<uint32_t>(rng.Range(0, 300)));
    }
}

// Segments of chosen shapes: the passes each one exercises, checked against the
// model and against the coefficients written.
TEST(DvDecodeSegment, RedistributionShapes) {
    const uint64_t seed = kDefaultSeed + 162;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    // Code bits per block (header excluded): about `bits` each, by block.
    struct Shape {
        const char* what;
        std::vector<int> bits;  // per block of macroblock 0 (DV); the others get 20
        int otherBits;
    };
    const std::vector<Shape> shapes = {
        {"every block inside its own area", {60, 60, 60, 60, 40, 40}, 20},
        {"first code end of block", {0, 60, 0, 60, 0, 0}, 0},
        {"luma block of 150 bits", {150, 20, 20, 20, 20, 20}, 20},
        {"two unfinished blocks in one macroblock", {130, 10, 130, 10, 10, 10}, 20},
        {"macroblock spare bits run out, pass 3 completes", {260, 200, 40, 40, 30, 30}, 20},
        {"macroblock overflowing into others", {500, 400, 60, 60, 40, 40}, 10},
    };
    for (const auto& s : shapes) {
        SCOPED_TRACE(s.what);
        int made = 0;
        for (int rep = 0; rep < 20; ++rep) {
            std::vector<Coded> blocks;
            for (int i = 0; i < 30; ++i) {
                const int target = i < 6 ? s.bits[static_cast<size_t>(i)] : s.otherBits;
                const int mode = static_cast<int>(rng.Range(0, 1));
                Coded c = RandomBlock(rng, 0, mode);
                for (int n = 1; n < 64 && static_cast<int>(c.codes.codes.size()) < target; ++n)
                    c = RandomBlock(rng, n, mode);
                blocks.push_back(c);
            }
            uint8_t seg[400];
            if (!Write(Form::Dv, blocks, seg)) continue;
            ++made;
            ExpectSame(Form::Dv, seg);
            ExpectIntended(Form::Dv, blocks, DecodeSegment(Form::Dv, seg, 64, Edge::Low));
        }
        EXPECT_GT(made, 10);
    }
}

// One DV macroblock's block 0 area written by hand (the others end at once).
struct HandSegment {
    uint8_t seg[400];
    explicit HandSegment(const Bits& block0, int dc = 1, int mode = 0, int cls = 2) {
        std::vector<DvBlockCodes> b(30, DvBlockCodes{0, 0, 0, DvEndOfBlockBits()});
        b[0] = {dc, mode, cls, block0};
        if (!WriteDvSegment(b, kQno, false, seg)) abort();
    }
};

Bits Cat(std::initializer_list<Bits> parts) {
    Bits out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(DvDecodeSegment, FieldCases) {
    const Bits eob = DvEndOfBlockBits();
    // DC extremes: 100000000 gives -32768, 011111111 gives 32640.
    for (const auto& [dc, value] : {std::pair{-256, -32768}, std::pair{255, 32640}}) {
        const HandSegment h(eob, dc);
        const Decoded d = DecodeSegment(Form::Dv, h.seg, 64, Edge::High);
        EXPECT_EQ(d.coeffs[0], value);
        EXPECT_EQ(d.info[0], 1u | 2u << 4 | 3u << 16);
    }
    // Escape of amplitude 255, negative; escape of amplitude 0 counts as stored.
    {
        const HandSegment h(Cat({DvCodeBits(0, 255, true), Bits{1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, eob}));
        const Decoded d = DecodeSegment(Form::Dv, h.seg, 64, Edge::High);
        EXPECT_EQ(d.coeffs[1], -16320);
        EXPECT_EQ(d.coeffs[8], 0);
        EXPECT_EQ((d.info[0] >> 8) & 0xFF, 2u);
        EXPECT_EQ(d.info[0] & 1, 1u);
    }
    // Run 63 with amplitude 0 ends any block, bit 0 clear, position unchanged.
    {
        const HandSegment h(Cat({DvCodeBits(0, 1, false), DvCodeBits(63, 0, false), eob}));
        const Decoded d = DecodeSegment(Form::Dv, h.seg, 64, Edge::High);
        EXPECT_EQ(d.coeffs[1], 64);
        EXPECT_EQ(d.info[0] & 0xFF01, 1u << 8);
    }
    // A code after position 63: bit 0 clear, bits 8..15 = 63, the code's bits used up.
    {
        const HandSegment h(Cat({DvCodeBits(62, 0, false), DvCodeBits(0, 3, true), DvCodeBits(0, 1, false), eob}));
        const Decoded d = DecodeSegment(Form::Dv, h.seg, 64, Edge::High);
        EXPECT_EQ(d.coeffs[63], 0);  // run 62 with amplitude 0 stored 0 at position 63
        EXPECT_EQ(d.info[0] & 0xFF01, 63u << 8);
        EXPECT_EQ(d.coeffs[1], 7);  // pre-filled values stay
    }
    // Mode bit 1: the 2-4-8 scan in DV, zigzag in DV100.
    {
        const Bits codes = Cat({DvCodeBits(2, 1, false), eob});
        const HandSegment h(codes, 0, 1, 3);
        const Decoded d = DecodeSegment(Form::Dv, h.seg, 64, Edge::High);
        EXPECT_EQ(d.coeffs[33], 64);  // 2-4-8 position 3: column k[1] = 1 of the lower half
        EXPECT_EQ(d.info[0], 1u | 3u << 4 | 1u << 6 | 3u << 8 | 3u << 16);
        std::vector<DvBlockCodes> b(40, DvBlockCodes{0, 0, 0, DvEndOfBlockBits()});
        b[0] = {0, 1, 3, codes};
        uint8_t seg[400];
        ASSERT_TRUE(WriteDvSegment(b, kQno, true, seg));
        const Decoded d100 = DecodeSegment(Form::Dv100, seg, 64, Edge::High);
        EXPECT_EQ(d100.coeffs[16], 64);  // zigzag position 3
        EXPECT_EQ(d100.info[0], 1u | 3u << 4 | 1u << 6 | 3u << 8 | 3u << 16);
    }
}

TEST(DvDecodeSegment, OnePassLimits) {
    Rng rng(kDefaultSeed + 163);
    std::vector<Coded> blocks;
    for (int i = 0; i < 30; ++i) blocks.push_back(RandomBlock(rng, 3, 0));
    blocks[0].codes.codes = DvEndOfBlockBits();
    uint8_t seg[400];
    ASSERT_TRUE(Write(Form::Dv, blocks, seg));
    const Decoded full = DecodeSegment(Form::Dv, seg, 64, Edge::High);
    for (const uint32_t limit : {0u, 1u, 2u, 63u, 64u, 65u, 255u, 0x140u}) {
        SCOPED_TRACE(limit);
        const Decoded d = DecodeSegment(Form::OnePass, seg, limit, Edge::High);
        EXPECT_EQ(d.coeffs, Ref(Form::OnePass, seg, limit).coeffs);
        EXPECT_EQ(d.info, Ref(Form::OnePass, seg, limit).info);
        const uint32_t l = (limit & 0xFF) < 64 ? (limit & 0xFF) : 64;
        for (int i = 0; i < 30; ++i) {
            if (l <= 1) {
                // Only the DC; bit 0 only where the first code is the end of block.
                EXPECT_EQ(d.info[static_cast<size_t>(i)] & 0xFF01, i == 0 ? 1u : 0u) << i;
                for (int k = 1; k < 64; ++k) EXPECT_EQ(d.coeffs[static_cast<size_t>(64 * i + k)], 7);
            }
        }
        if (l == 64) {
            // Pass 1 of the full decoder: the same for every block that ends in its own area.
            for (size_t i = 0; i < 30; ++i) {
                if (d.info[i] & 1) {
                    EXPECT_EQ(d.info[i], full.info[i]);
                }
            }
        }
    }
}

TEST(DvDecodeSegment, NullPointers) {
    uint8_t seg[400] = {};
    std::vector<int16_t> dst(64 * 40, 5);
    std::vector<uint32_t> info(40, 9);
    for (int form = 0; form < 3; ++form)
        for (int nulls = 1; nulls < 8; ++nulls) {
            const uint8_t* s = nulls & 1 ? nullptr : seg;
            int16_t* d = nulls & 2 ? nullptr : dst.data();
            uint32_t* i = nulls & 4 ? nullptr : info.data();
            const StatusCode st = form == 0   ? zvoiHuffmanDecodeSegment_DV_8u16s(s, nullptr, nullptr, d, i)
                                  : form == 1 ? zvoiHuffmanDecodeSegment_DV100_8u16s(s, nullptr, nullptr, d, i)
                                              : zvoiHuffmanDecodeSegmentOnePass_DV_8u16s(s, nullptr, nullptr, d, i, 64);
            EXPECT_EQ(st, StatusNullPointer);
        }
    EXPECT_EQ(dst, std::vector<int16_t>(64 * 40, 5));
    EXPECT_EQ(info, std::vector<uint32_t>(40, 9));
}

}  // namespace
