// H.264 forward 4x4 transform with quantisation: the 32-bit and 16-bit forms
// and the in-place function with its level limit, against the reference
// models, the known values of the standard's formulas, the argument checks and
// the decoder's dequantisation and inverse transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "h264/residual/level_scale.h"
#include "tests/support/h264_scans.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_forward.h"
#include "tests/support/rng.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

template <class T>
Plane<T> Block16(Edge edge, int misalign) {
    return Plane<T>(16, 1, 0, edge, misalign);
}

template <class T>
void Load(Plane<T>& p, const std::vector<T>& v) {
    for (int i = 0; i < 16; ++i) p.at(i, 0) = v[static_cast<size_t>(i)];
}

// Residual kinds: 8-bit differences, the range where no 16-bit sum saturates,
// the whole 16-bit range, and blocks of extreme values.
std::vector<int16_t> RandomResidual(Rng& rng, int kind) {
    std::vector<int16_t> r(16);
    static const int16_t kExtremes[] = {-32768, -32767, -910, -1, 0, 1, 910, 32767};
    for (auto& v : r) {
        if (kind == 0) v = static_cast<int16_t>(rng.Range(-255, 255));
        else if (kind == 1) v = static_cast<int16_t>(rng.Range(-910, 910));
        else if (kind == 2) v = rng.Short();
        else v = kExtremes[rng.Range(0, 7)];
    }
    return r;
}

std::vector<int16_t> RandomScan(Rng& rng, bool permutation) {
    std::vector<int16_t> s(16);
    if (permutation) {
        std::iota(s.begin(), s.end(), 0);
        for (int i = 15; i > 0; --i) std::swap(s[static_cast<size_t>(i)], s[static_cast<size_t>(rng.Range(0, i))]);
    } else {
        for (auto& v : s) v = rng.Short();
    }
    return s;
}

// No table (built-in factors), a table from the builder, or raw 16-bit entries.
std::vector<int16_t> RandomFwdTable(Rng& rng, int kind, int qpRem) {
    std::vector<int16_t> t(16);
    if (kind == 1) {
        uint8_t w[16];
        for (auto& b : w) b = static_cast<uint8_t>(rng.Range(1, 255));
        int16_t inv[16];
        EXPECT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(w, inv, t.data(), qpRem), StatusOk);
    } else {
        for (auto& v : t) v = rng.Short();
    }
    return t;
}

struct ArrayLayout {
    Edge edge;
    int misalign;  // bytes; multiples of 4 keep both element types aligned
};
const ArrayLayout kLayouts[] = {{Edge::High, 0}, {Edge::Low, 0}, {Edge::High, 4}, {Edge::Low, 8}, {Edge::High, 12}};

template <class T, class Kernel, class Model>
void Fwd4x4AgainstModel(int32_t maxQp, Kernel kernel, Model model, uint64_t seed) {
    Rng rng(seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    int trial = 0;
    for (int32_t qp = 0; qp <= maxQp; ++qp)
        for (int kind = 0; kind < 4; ++kind)
            for (int table = 0; table < 3; ++table) {
                SCOPED_TRACE(::testing::Message() << "qp " << qp << " kind " << kind << " table " << table
                                                  << " trial " << trial);
                const ArrayLayout& a = kLayouts[trial % std::size(kLayouts)];
                const ArrayLayout& b = kLayouts[(trial / 5) % std::size(kLayouts)];
                const int32_t intra = trial % 3 == 2 ? -5 : trial % 3;
                ++trial;
                const std::vector<int16_t> in = RandomResidual(rng, kind);
                const std::vector<int16_t> scan = RandomScan(rng, trial % 4 != 0);
                const std::vector<int16_t> scale = RandomFwdTable(rng, table, qp % 6);
                const int16_t* scaleRef = table ? scale.data() : nullptr;
                T expected[16];
                int32_t numRef = 0, lastRef = 0;
                model(in.data(), expected, qp, &numRef, intra, scan.data(), &lastRef, scaleRef);

                Plane<int16_t> src = Block16<int16_t>(a.edge, a.misalign), scanP = Block16<int16_t>(b.edge, a.misalign);
                Plane<int16_t> scaleP = Block16<int16_t>(a.edge, b.misalign);
                Plane<T> dst = Block16<T>(b.edge, b.misalign);
                Load(src, in);
                Load(scanP, scan);
                Load(scaleP, scale);
                int32_t num = 99, last = 99;
                ASSERT_EQ(kernel(src.base(), dst.base(), qp, &num, intra, scanP.base(), &last,
                                 table ? scaleP.base() : nullptr),
                          StatusOk);
                ASSERT_EQ(dst.Samples(), std::vector<T>(expected, expected + 16));
                ASSERT_EQ(num, numRef);
                ASSERT_EQ(last, lastRef);
                EXPECT_TRUE(dst.GuardsIntact());
                EXPECT_EQ(src.Samples(), in);
            }
}

TEST(TransformQuantFwd4x4, ThirtyTwoBitAgainstTheModel) {
    Fwd4x4AgainstModel<int32_t>(87, zvoiTransformQuantFwd4x4_H264_16s32s_C1, ref::TransformQuantFwd4x4_32s,
                                kDefaultSeed + 30);
}

TEST(TransformQuantFwd4x4, SixteenBitAgainstTheModel) {
    Fwd4x4AgainstModel<int16_t>(51, zvoiTransformQuantFwd4x4_H264_16s_C1, ref::TransformQuantFwd4x4_16s,
                                kDefaultSeed + 31);
}

TEST(TransformQuantResidual4x4, AgainstTheModel) {
    Rng rng(kDefaultSeed + 32);
    SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 32);
    int overflows = 0;
    for (int32_t qp = 0; qp <= 51; ++qp)
        for (int kind = 0; kind < 4; ++kind)
            for (const uint8_t intra : {uint8_t{0}, uint8_t{1}, uint8_t{200}}) {
                SCOPED_TRACE(::testing::Message() << "qp " << qp << " kind " << kind << " intra " << int(intra));
                const ArrayLayout& a = kLayouts[(qp + kind) % std::size(kLayouts)];
                std::vector<int16_t> in = RandomResidual(rng, kind);
                const std::vector<int16_t> scan = RandomScan(rng, kind != 3);
                std::vector<int16_t> expected = in;
                int8_t numRef = 55;
                uint8_t lastRef = 66;
                const StatusCode status = ref::TransformQuantResidual4x4(expected.data(), qp, &numRef, intra,
                                                                         scan.data(), &lastRef);
                overflows += status == StatusLevelOverflow;

                Plane<int16_t> block = Block16<int16_t>(a.edge, a.misalign);
                Load(block, in);
                int8_t num = 55;
                uint8_t last = 66;
                ASSERT_EQ(zvoiTransformQuantResidual_H264_16s_C1I(block.base(), qp, &num, intra, scan.data(), &last),
                          status);
                ASSERT_EQ(block.Samples(), expected);
                ASSERT_EQ(num, numRef);
                ASSERT_EQ(last, lastRef);
                EXPECT_TRUE(block.GuardsIntact());
            }
    EXPECT_GT(overflows, 20);  // the limit was met on the way
}

TEST(TransformQuantFwd4x4, KnownAnswers) {
    // A residual of 2 at position 0 transforms to (2, 4, 2, 2) / (4, 8, 4, 4) /
    // (2, 4, 2, 2) / (2, 4, 2, 2); at QP 0 the intra and inter roundings give:
    struct Case {
        int32_t intra;
        int32_t levels[16];
        int32_t count, last;
    };
    const Case cases[] = {
        {1, {1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0}, -9, 11},
        {0, {0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 5, 8},
    };
    std::vector<int16_t> residual(16, 0);
    residual[0] = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intra);
        int32_t d32[16], num, last;
        int16_t d16[16];
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(residual.data(), d32, 0, &num, c.intra, kZigzag4x4RasterToScan, &last,
                                                          nullptr),
                  StatusOk);
        EXPECT_EQ(std::vector<int32_t>(d32, d32 + 16), std::vector<int32_t>(c.levels, c.levels + 16));
        EXPECT_EQ(num, c.count);
        EXPECT_EQ(last, c.last);
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s_C1(residual.data(), d16, 0, &num, c.intra, kZigzag4x4RasterToScan, &last,
                                                       nullptr),
                  StatusOk);
        for (int p = 0; p < 16; ++p) EXPECT_EQ(d16[p], c.levels[p]) << p;
        EXPECT_EQ(num, c.count);
        EXPECT_EQ(last, c.last);
        std::vector<int16_t> block = residual;
        int8_t n8;
        uint8_t l8;
        ASSERT_EQ(zvoiTransformQuantResidual_H264_16s_C1I(block.data(), 0, &n8, static_cast<uint8_t>(c.intra),
                                                          kZigzag4x4RasterToScan, &l8),
                  StatusOk);
        for (int p = 0; p < 16; ++p) EXPECT_EQ(block[p], c.levels[p]) << p;
        EXPECT_EQ(n8, c.count);
        EXPECT_EQ(l8, c.last);
    }
    // An all-zero residual: zero levels, count 0, last 0.
    {
        std::vector<int16_t> zero(16, 0);
        int32_t d32[16], num = 5, last = 5;
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(zero.data(), d32, 30, &num, 1, kZigzag4x4RasterToScan, &last, nullptr),
                  StatusOk);
        EXPECT_EQ(std::count(d32, d32 + 16, 0), 16);
        EXPECT_EQ(num, 0);
        EXPECT_EQ(last, 0);
    }
    // A constant residual has only a DC level: count -1, last = the scan entry of position 0.
    {
        std::vector<int16_t> flat(16, 50);
        const int16_t scan[16] = {9, 1, 5, 6, 2, 4, 7, 12, 3, 8, 11, 13, 0, 10, 14, 15};
        int32_t d32[16], num, last;
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(flat.data(), d32, 10, &num, 0, scan, &last, nullptr),
                  StatusOk);
        EXPECT_EQ(num, -1);
        EXPECT_EQ(last, 9);
    }
}

// Within -910..910 nothing saturates: the two Fwd4x4 forms agree at QP 0..51,
// and the in-place function too while no level exceeds the limit.
TEST(TransformQuantFwd4x4, FormsAgreeWithinTheResidualRange) {
    Rng rng(kDefaultSeed + 33);
    SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 33);
    for (int32_t qp = 0; qp <= 51; ++qp)
        for (int trial = 0; trial < 20; ++trial) {
            const std::vector<int16_t> in = RandomResidual(rng, 1);
            int32_t d32[16], n32, l32, n16, l16;
            int16_t d16[16];
            ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(in.data(), d32, qp, &n32, trial & 1, kZigzag4x4RasterToScan, &l32,
                                                              nullptr),
                      StatusOk);
            ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s_C1(in.data(), d16, qp, &n16, trial & 1, kZigzag4x4RasterToScan, &l16,
                                                           nullptr),
                      StatusOk);
            for (int p = 0; p < 16; ++p) ASSERT_EQ(d32[p], d16[p]) << qp << " " << p;
            ASSERT_EQ(n32, n16);
            ASSERT_EQ(l32, l16);
            std::vector<int16_t> block = in;
            int8_t n8;
            uint8_t l8;
            const StatusCode st = zvoiTransformQuantResidual_H264_16s_C1I(
                block.data(), qp, &n8, static_cast<uint8_t>(trial & 1), kZigzag4x4RasterToScan, &l8);
            if (st != StatusOk) continue;
            for (int p = 0; p < 16; ++p) ASSERT_EQ(block[p], d16[p]) << qp << " " << p;
            ASSERT_EQ(n8, n16);
            ASSERT_EQ(l8, l16);
        }
}

TEST(TransformQuantResidual4x4, OverflowKeepsLaterRowsTransformed) {
    // Row 0 quantises within the limit at QP 0; row 1 holds a level above 2063.
    std::vector<int16_t> block(16, 0);
    block[0] = 1803;
    block[12] = -1800;
    int32_t w[16];
    ref::CoreTransform4x4(block.data(), w);
    int32_t levels[16], n32, l32;
    ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(block.data(), levels, 0, &n32, 1, kZigzag4x4RasterToScan, &l32, nullptr),
              StatusOk);
    ASSERT_LE(*std::max_element(levels, levels + 4, [](int a, int b) { return std::abs(a) < std::abs(b); }), 2063);
    ASSERT_GT(std::abs(levels[5]), 2063);
    int8_t num = 42;
    uint8_t last = 43;
    ASSERT_EQ(zvoiTransformQuantResidual_H264_16s_C1I(block.data(), 0, &num, 1, kZigzag4x4RasterToScan, &last),
              StatusLevelOverflow);
    EXPECT_EQ(num, 42);
    EXPECT_EQ(last, 43);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(block[static_cast<size_t>(p)], levels[p]) << p;
    for (int p = 4; p < 16; ++p) EXPECT_EQ(block[static_cast<size_t>(p)], w[p]) << p;
}

// Residual -> forward transform and quantisation -> the library's decoder
// (flat dequantisation and inverse transform): the reconstruction stays within
// the quantiser step.
TEST(TransformQuantFwd4x4, RoundTripThroughTheDecoder) {
    Rng rng(kDefaultSeed + 34);
    SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 34);
    for (int32_t qp = 0; qp <= 51; qp += 3) {
        SCOPED_TRACE(qp);
        ref::RoundTripError error;
        for (int trial = 0; trial < 60; ++trial) {
            const std::vector<int16_t> in = RandomResidual(rng, 0);
            int16_t levels[16];
            int32_t num, last;
            ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s_C1(in.data(), levels, qp, &num, trial & 1, kZigzag4x4RasterToScan, &last,
                                                           nullptr),
                      StatusOk);
            ASSERT_EQ(zvoiDequantTransformResidual_H264_16s_C1I(levels, 8, nullptr, 1, qp), StatusOk);
            for (int p = 0; p < 16; ++p) error.Add(levels[p] - in[static_cast<size_t>(p)]);
        }
        EXPECT_TRUE(error.WithinStep(qp)) << "rms " << error.Rms() << " worst " << error.worst;
    }
}

TEST(TransformQuantFwd4x4, ArgumentChecks) {
    std::vector<int16_t> src(16, 100), d16(16, 0x5A5A), scale(16, 400);
    std::vector<int32_t> d32(16, 0x5A5A5A5A);
    int32_t num = 77, last = 77;
    struct Case {
        int nullArg;  // 0 none; 1 pSrc, 2 pDst, 3 pNumLevels, 4 pScanMatrix, 5 pLastCoeff
        int32_t qp;
        StatusCode status32, status16;
    };
    const Case cases[] = {
        {1, 0, StatusNullPointer, StatusNullPointer},   {2, 0, StatusNullPointer, StatusNullPointer},
        {3, 0, StatusNullPointer, StatusNullPointer},   {4, 0, StatusNullPointer, StatusNullPointer},
        {5, 0, StatusNullPointer, StatusNullPointer},   {5, 100, StatusNullPointer, StatusNullPointer},
        {0, -1, StatusOutOfRange, StatusOutOfRange},    {0, 52, StatusOk, StatusOutOfRange},
        {0, 87, StatusOk, StatusOutOfRange},            {0, 88, StatusOutOfRange, StatusOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.nullArg << " " << c.qp);
        const auto p = [&](int i, auto* ptr) { return c.nullArg == i ? nullptr : ptr; };
        for (const int16_t* table : {static_cast<const int16_t*>(nullptr), static_cast<const int16_t*>(scale.data())}) {
            if (c.status32 != StatusOk) {
                EXPECT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(p(1, src.data()), p(2, d32.data()), c.qp, p(3, &num),
                                                                  1, p(4, kZigzag4x4RasterToScan), p(5, &last), table),
                          c.status32);
            }
            EXPECT_EQ(zvoiTransformQuantFwd4x4_H264_16s_C1(p(1, src.data()), p(2, d16.data()), c.qp, p(3, &num), 1,
                                                           p(4, kZigzag4x4RasterToScan), p(5, &last), table),
                      c.status16);
            EXPECT_EQ(d32, std::vector<int32_t>(16, 0x5A5A5A5A));
            EXPECT_EQ(d16, std::vector<int16_t>(16, 0x5A5A));
            EXPECT_EQ(num, 77);
            EXPECT_EQ(last, 77);
        }
    }
    // In-place: 1 pSrcDst, 3 pNumLevels, 4 pScanMatrix, 5 pLastCoeff.
    for (const Case& c : cases) {
        if (c.nullArg == 2 || c.status16 == StatusOk) continue;
        std::vector<int16_t> block = src;
        int8_t n8 = 7;
        uint8_t l8 = 7;
        const auto p = [&](int i, auto* ptr) { return c.nullArg == i ? nullptr : ptr; };
        EXPECT_EQ(zvoiTransformQuantResidual_H264_16s_C1I(p(1, block.data()), c.qp, p(3, &n8), 1, p(4, kZigzag4x4RasterToScan),
                                                          p(5, &l8)),
                  c.status16);
        EXPECT_EQ(block, src);
        EXPECT_EQ(n8, 7);
        EXPECT_EQ(l8, 7);
    }
    // A null pScaleLevels selects the built-in factors and is no error.
    EXPECT_EQ(zvoiTransformQuantFwd4x4_H264_16s32s_C1(src.data(), d32.data(), 87, &num, 1, kZigzag4x4RasterToScan, &last, nullptr),
              StatusOk);
}

}  // namespace
}  // namespace zvopix::test
