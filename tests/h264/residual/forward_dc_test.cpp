// H.264 forward DC transforms with quantisation: the built-in-factor chroma and
// luma functions with the level limit, and the six members with a caller
// scale, against the reference models, the known values of their arithmetic
// and the argument checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "tests/support/forward_dc_rows.h"
#include "tests/support/h264_scans.h"
#include "tests/support/plane.h"
#include "tests/support/ref_h264_forward.h"
#include "tests/support/rng.h"
#include "zvopix/h264_residual.h"

namespace zvopix::test {
namespace {

// DC input kinds: sums of 8-bit residuals (|DC| <= 4080), the type's whole
// range, and extreme values only.
template <class T>
std::vector<T> RandomDc(Rng& rng, int n, int kind) {
    const int64_t lo = sizeof(T) == 2 ? INT16_MIN : INT32_MIN, hi = sizeof(T) == 2 ? INT16_MAX : INT32_MAX;
    const int64_t extremes[] = {lo, lo + 1, -1, 0, 1, hi};
    std::vector<T> v(static_cast<size_t>(n));
    for (auto& x : v) {
        if (kind == 0) x = static_cast<T>(rng.Range(-4080, 4080));
        else if (kind == 1) x = static_cast<T>(rng.Range(lo, hi));
        else x = static_cast<T>(extremes[rng.Range(0, 5)]);
    }
    return v;
}

// The DC block and the transformed block of one call, each against an
// inaccessible page, filled with the given values.
template <class T>
struct DcOperands {
    Plane<T> src, tb;
    DcOperands(const std::vector<T>& c, const std::vector<T>& t, Edge edge)
        : src(static_cast<int>(c.size()), 1, 0, edge), tb(static_cast<int>(t.size()), 1, 0, edge) {
        for (int i = 0; i < src.width(); ++i) {
            src.at(i, 0) = c[static_cast<size_t>(i)];
            tb.at(i, 0) = t[static_cast<size_t>(i)];
        }
    }
    // Both hold what the model wrote, and nothing around them changed.
    void Expect(const std::vector<T>& cRef, const std::vector<T>& tRef) const {
        EXPECT_EQ(src.Samples(), cRef);
        EXPECT_EQ(tb.Samples(), tRef);
        EXPECT_TRUE(src.GuardsIntact());
        EXPECT_TRUE(tb.GuardsIntact());
    }
};

std::vector<int16_t> RandomScan(Rng& rng) {
    std::vector<int16_t> s(16);
    std::iota(s.begin(), s.end(), 0);
    for (int i = 15; i > 0; --i) std::swap(s[static_cast<size_t>(i)], s[static_cast<size_t>(rng.Range(0, i))]);
    return s;
}

TEST(TransformQuantChromaDC, AgainstTheModel) {
    for (const TransformQuantChromaDCRow& row : TransformQuantChromaDCRows()) {
        SCOPED_TRACE(row.name);
        const int values = row.shape.width * row.shape.height;
        Rng rng(kDefaultSeed + 40);
        SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 40);
        int overflows = 0;
        for (int32_t qp = 0; qp <= row.param; ++qp)
            for (int kind = 0; kind < 3; ++kind)
                for (const uint8_t intra : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{255}})
                    for (const uint8_t needTransform : {uint8_t{0}, uint8_t{1}, uint8_t{9}}) {
                        SCOPED_TRACE(::testing::Message() << "qp " << qp << " kind " << kind << " intra " << int(intra)
                                                          << " transform " << int(needTransform));
                        const std::vector<int16_t> c = RandomDc<int16_t>(rng, values, kind),
                                                   t = RandomDc<int16_t>(rng, values, kind);
                        std::vector<int16_t> cRef = c, tRef = t;
                        int8_t nRef = 33;
                        const StatusCode st = row.ref(cRef.data(), tRef.data(), qp, &nRef, intra, needTransform);
                        overflows += st == StatusLevelOverflow;
                        const Edge edge = (qp + kind) % 2 ? Edge::High : Edge::Low;
                        DcOperands<int16_t> op(c, t, edge);
                        int8_t n = 33;
                        ASSERT_EQ(row.fn(op.src.base(), op.tb.base(), qp, &n, intra, needTransform), st);
                        op.Expect(cRef, tRef);
                        ASSERT_EQ(n, nRef);
                    }
        EXPECT_GT(overflows, 20);
    }
}

TEST(TransformQuantLumaDC, AgainstTheModel) {
    for (const TransformQuantLumaDCRow& row : TransformQuantLumaDCRows()) {
        SCOPED_TRACE(row.name);
        const int values = row.shape.width * row.shape.height;
        Rng rng(kDefaultSeed + 41);
        SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 41);
        int overflows = 0;
        for (int32_t qp = 0; qp <= row.param; ++qp)
            for (int kind = 0; kind < 3; ++kind)
                for (const uint8_t needTransform : {uint8_t{0}, uint8_t{1}, uint8_t{128}}) {
                    SCOPED_TRACE(::testing::Message() << "qp " << qp << " kind " << kind << " transform "
                                                      << int(needTransform));
                    const std::vector<int16_t> c = RandomDc<int16_t>(rng, values, kind),
                                               t = RandomDc<int16_t>(rng, values, kind);
                    const std::vector<int16_t> scan = RandomScan(rng);
                    std::vector<int16_t> cRef = c, tRef = t;
                    int8_t nRef = 33;
                    uint8_t lRef = 44;
                    const StatusCode st = row.ref(cRef.data(), tRef.data(), qp, &nRef, needTransform, scan.data(), &lRef);
                    overflows += st == StatusLevelOverflow;
                    const Edge edge = (qp + kind) % 2 ? Edge::High : Edge::Low;
                    DcOperands<int16_t> op(c, t, edge);
                    int8_t n = 33;
                    uint8_t l = 44;
                    ASSERT_EQ(row.fn(op.src.base(), op.tb.base(), qp, &n, needTransform, scan.data(), &l), st);
                    op.Expect(cRef, tRef);
                    ASSERT_EQ(n, nRef);
                    ASSERT_EQ(l, lRef);
                }
        EXPECT_GT(overflows, 20);
    }
}

// One member of the scaled family (a row of forward_dc_rows.h), with the chroma
// and luma argument lists brought to one shape for the tests.
template <class T>
struct ScaledMember {
    std::string name;
    int n;
    int32_t maxQp;
    TransformQuantFwdChromaDCFn<T> chroma;
    TransformQuantFwdLumaDCFn<T> lumaFn;
    TransformQuantFwdChromaDCRef<T> chromaRef;
    TransformQuantFwdLumaDCRef<T> lumaRef;

    StatusCode Call(T* c, T* t, int32_t qp, int32_t* num, int32_t intra, int32_t needTransform, const int16_t* scan,
                    int32_t* last, const int16_t* scale) const {
        return lumaFn ? lumaFn(c, t, qp, num, needTransform, scan, last, scale)
                      : chroma(c, t, qp, num, intra, needTransform, scale);
    }
    void Model(T* c, T* t, int32_t qp, int32_t* num, int32_t intra, int32_t needTransform, const int16_t* scan,
               int32_t* last, const int16_t* scale) const {
        if (lumaFn) lumaRef(c, t, qp, num, needTransform, scan, last, scale);
        else chromaRef(c, t, qp, num, intra, needTransform, scale);
    }
};

// Every row of the scaled family with values of type T: the chroma rows, then luma.
template <class T>
std::vector<ScaledMember<T>> ScaledMembers() {
    std::vector<ScaledMember<T>> members;
    for (const auto& row : TransformQuantFwdChromaDCRows<T>())
        members.push_back({row.name, row.shape.width * row.shape.height, row.param, row.fn, nullptr, row.ref, nullptr});
    for (const auto& row : TransformQuantFwdLumaDCRows<T>())
        members.push_back({row.name, row.shape.width * row.shape.height, row.param, nullptr, row.fn, nullptr, row.ref});
    return members;
}

template <class T>
void ScaledAgainstModel(uint64_t seed) {
    Rng rng(seed);
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    for (const ScaledMember<T>& m : ScaledMembers<T>())
        for (int32_t qp = 0; qp <= m.maxQp; ++qp)
            for (int kind = 0; kind < 3; ++kind)
                for (int scaleKind = 0; scaleKind < 3; ++scaleKind) {
                    const int32_t intra = (qp + scaleKind) % 3 == 0 ? 0 : (qp % 2 ? 1 : -3);
                    const int32_t needTransform = (qp + kind) % 3 == 0 ? 0 : (qp % 2 ? 1 : 1000);
                    SCOPED_TRACE(::testing::Message() << m.name << " qp " << qp << " kind " << kind << " scale "
                                                      << scaleKind << " intra " << intra << " transform "
                                                      << needTransform);
                    // No scale, an entry a FwdLevelScale table can hold, or any 16-bit value.
                    const int16_t scaleValue =
                        scaleKind == 1 ? static_cast<int16_t>(rng.Range(1, 13107)) : rng.Short();
                    const int16_t* scale = scaleKind ? &scaleValue : nullptr;
                    const std::vector<T> c = RandomDc<T>(rng, m.n, kind), t = RandomDc<T>(rng, m.n, kind);
                    const std::vector<int16_t> scan = RandomScan(rng);
                    std::vector<T> cRef = c, tRef = t;
                    int32_t nRef = 33, lRef = 44;
                    m.Model(cRef.data(), tRef.data(), qp, &nRef, intra, needTransform, scan.data(), &lRef, scale);
                    const Edge edge = (qp + kind) % 2 ? Edge::High : Edge::Low;
                    DcOperands<T> op(c, t, edge);
                    int32_t n = 33, l = 44;
                    ASSERT_EQ(m.Call(op.src.base(), op.tb.base(), qp, &n, intra, needTransform, scan.data(), &l, scale),
                              StatusOk);
                    op.Expect(cRef, tRef);
                    ASSERT_EQ(n, nRef);
                    ASSERT_EQ(l, lRef);
                }
}

TEST(TransformQuantFwdDC, SixteenBitMembersAgainstTheModel) { ScaledAgainstModel<int16_t>(kDefaultSeed + 42); }

TEST(TransformQuantFwdDC, ThirtyTwoBitMembersAgainstTheModel) { ScaledAgainstModel<int32_t>(kDefaultSeed + 43); }

TEST(TransformQuantChromaDC, KnownAnswers) {
    struct Case {
        int16_t c[4];
        uint8_t intra;
        int16_t levels[4];
        int8_t count;
        StatusCode status;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, 1, {1, 0, 0, 0}, -1, StatusOk},
        {{1, 1, 1, 1}, 0, {0, 0, 0, 0}, 0, StatusOk},
        {{3000, 3000, 3000, 3000}, 1, {2400, 0, 0, 0}, -1, StatusLevelOverflow},  // written in full all the same
    };
    for (const Case& k : cases) {
        int16_t c[4], t[4];
        std::copy(k.c, k.c + 4, c);
        int8_t n = 99;
        ASSERT_EQ(zvoiTransformQuantChromaDC_H264_16s_C1I(c, t, 0, &n, k.intra, 1), k.status);
        EXPECT_EQ(std::vector<int16_t>(c, c + 4), std::vector<int16_t>(k.levels, k.levels + 4));
        EXPECT_EQ(n, k.count);
    }
    // Any non-zero intra flag selects the intra offset: F = 4 quantises to 1 as
    // intra and to 0 as inter at QP 0.
    for (const auto& [intra, level] : {std::pair{uint8_t{1}, 1}, std::pair{uint8_t{2}, 1}, std::pair{uint8_t{200}, 1},
                                       std::pair{uint8_t{0}, 0}}) {
        int16_t c[4] = {0, 0, 0, 0}, t[4] = {4, 0, 0, 0};
        int8_t n;
        ASSERT_EQ(zvoiTransformQuantChromaDC_H264_16s_C1I(c, t, 0, &n, intra, 0), StatusOk);
        EXPECT_EQ(c[0], level) << int(intra);
    }
    // Without the transform, pTBlock is the input and stays as it was; the
    // values in pSrcDst are replaced by the levels.
    int16_t c[4] = {1000, 1000, 1000, 1000}, t[4] = {20, -20, 0, 40};
    int8_t n;
    ASSERT_EQ(zvoiTransformQuantChromaDC_H264_16s_C1I(c, t, 0, &n, 1, 0), StatusOk);
    EXPECT_EQ(std::vector<int16_t>(t, t + 4), (std::vector<int16_t>{20, -20, 0, 40}));
    EXPECT_EQ(std::vector<int16_t>(c, c + 4), (std::vector<int16_t>{4, -4, 0, 8}));
    EXPECT_EQ(n, -3);
}

TEST(TransformQuantLumaDC, KnownAnswers) {
    // A single -1 transforms to -1 everywhere (the halving takes the floor), a single +1 to zeros.
    for (const auto& [dc, value] : {std::pair{-1, -1}, std::pair{1, 0}}) {
        std::vector<int16_t> c(16, 0), t(16, 5);
        c[0] = static_cast<int16_t>(dc);
        int8_t n = 9;
        uint8_t l = 9;
        ASSERT_EQ(zvoiTransformQuantLumaDC_H264_16s_C1I(c.data(), t.data(), 0, &n, 1, kZigzag4x4RasterToScan, &l), StatusOk);
        EXPECT_EQ(t, std::vector<int16_t>(16, static_cast<int16_t>(value)));
        EXPECT_EQ(c, std::vector<int16_t>(16, 0));  // |-1| quantises to 0 at QP 0
        EXPECT_EQ(n, 0);
        EXPECT_EQ(l, 0);
    }
    // An overflow in row 2: rows 0-1 hold levels, rows 2-3 keep their input,
    // pTBlock is complete, the byte outputs are not written.
    std::vector<int16_t> c(16, 0), t(16, 0);
    t[1] = 100;
    t[9] = 20000;
    int8_t n = 9;
    uint8_t l = 9;
    for (int p = 0; p < 16; ++p) c[static_cast<size_t>(p)] = static_cast<int16_t>(1000 + p);
    ASSERT_EQ(zvoiTransformQuantLumaDC_H264_16s_C1I(c.data(), t.data(), 0, &n, 0, kZigzag4x4RasterToScan, &l), StatusLevelOverflow);
    // Position 1: (100 x 13107 + 21845) >> 16.
    for (int p = 0; p < 8; ++p) EXPECT_EQ(c[static_cast<size_t>(p)], p == 1 ? 20 : 0) << p;
    for (int p = 8; p < 16; ++p) EXPECT_EQ(c[static_cast<size_t>(p)], 1000 + p) << p;
    EXPECT_EQ(n, 9);
    EXPECT_EQ(l, 9);
}

TEST(TransformQuantFwdDC, KnownAnswers) {
    // 2x4 at QP 0 takes the constants of Q = 3: s = 16, m = 9362; 5 gives 1 as intra, 0 as inter.
    for (const auto& [intra, level] : {std::pair{1, 1}, std::pair{0, 0}}) {
        int16_t c[8] = {}, t[8] = {5, 0, 0, 0, 0, 0, 0, 0};
        int32_t c32[8] = {}, t32[8] = {5, 0, 0, 0, 0, 0, 0, 0}, n;
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I(c, t, 0, &n, intra, 0, nullptr), StatusOk);
        EXPECT_EQ(c[0], level);
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(c32, t32, 0, &n, intra, 0, nullptr), StatusOk);
        EXPECT_EQ(c32[0], level);
    }
    // Luma with pTBlock (1, 10, 0, ..): levels (0, 2, 0, ..), count -1 from the
    // transformed value at position 0, last = scan index of position 1.
    {
        int16_t c[16] = {}, t[16] = {1, 10};
        int32_t n, l;
        ASSERT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I(c, t, 0, &n, 0, kZigzag4x4RasterToScan, &l, nullptr), StatusOk);
        EXPECT_EQ(c[0], 0);
        EXPECT_EQ(c[1], 2);
        EXPECT_EQ(n, -1);
        EXPECT_EQ(l, kZigzag4x4RasterToScan[1]);
    }
    // Luma 16-bit with DC 2: every transformed value 1, every level 0; the count stays 0.
    {
        int16_t c[16] = {2}, t[16];
        int32_t n = 9, l = 9;
        ASSERT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I(c, t, 0, &n, 1, kZigzag4x4RasterToScan, &l, nullptr), StatusOk);
        EXPECT_EQ(std::vector<int16_t>(t, t + 16), std::vector<int16_t>(16, 1));
        EXPECT_EQ(std::vector<int16_t>(c, c + 16), std::vector<int16_t>(16, 0));
        EXPECT_EQ(n, 0);
        EXPECT_EQ(l, 0);
    }
    // A caller scale shifts by 4 less than the built-in factor: scale 13107 / 16
    // gives about the built-in levels, scale 13107 about 16 times them.
    {
        int16_t t[4] = {1000, 0, 0, 0}, c[4];
        int32_t n;
        const int16_t scale = 13107;
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(c, t, 0, &n, 1, 0, nullptr), StatusOk);
        EXPECT_EQ(c[0], 200);  // (1000 x 13107 + 21845) >> 16
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(c, t, 0, &n, 1, 0, &scale), StatusOk);
        EXPECT_EQ(c[0], 3200);  // (1000 x 13107 + 1365) >> 12
    }
}

// The 2x2 member without a scale agrees with the built-in-factor function for
// inputs below 2^13 whose levels stay within the limit.
TEST(TransformQuantFwdDC, ChromaMemberMatchesTheBuiltInFunction) {
    Rng rng(kDefaultSeed + 44);
    SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 44);
    for (int32_t qp = 0; qp <= 39; ++qp)
        for (int trial = 0; trial < 30; ++trial) {
            int16_t a[4], b[4], ta[4], tb[4];
            for (int i = 0; i < 4; ++i) a[i] = b[i] = static_cast<int16_t>(rng.Range(-8191, 8191));
            int8_t na;
            int32_t nb;
            const uint8_t intra = static_cast<uint8_t>(trial & 1);
            if (zvoiTransformQuantChromaDC_H264_16s_C1I(a, ta, qp, &na, intra, 1) != StatusOk) continue;
            ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(b, tb, qp, &nb, intra, 1, nullptr), StatusOk);
            for (int i = 0; i < 4; ++i) {
                ASSERT_EQ(a[i], b[i]) << qp << " " << i;
                ASSERT_EQ(ta[i], tb[i]) << qp << " " << i;
            }
            ASSERT_EQ(na, nb);
        }
}

// What a DC round trip sends through the encoder and decoder: the DC values of
// the blocks in, the dequantised DC values out.
using DcCodec = std::function<void(std::vector<int32_t>& dc, int32_t qp)>;

// Residual of bw x bh 4x4 blocks (block b at column b % bw, row b / bw) through
// encoder and decoder: the DC values of the exact 4x4 transforms go through
// `codec`, the AC levels through the 16-bit forward 4x4 quantiser, and the
// library's flat 4x4 dequantisation with the decoded DC gives the residual back.
void DcRoundTrip(Rng& rng, int bw, int bh, int32_t qp, const DcCodec& codec, ref::RoundTripError& error) {
    const int n = bw * bh;
    std::vector<std::vector<int16_t>> blocks(static_cast<size_t>(n), std::vector<int16_t>(16));
    std::vector<int32_t> dc(static_cast<size_t>(n));
    for (int b = 0; b < n; ++b) {
        const int64_t offset = rng.Range(-150, 150);  // a DC of its own for every block
        for (auto& v : blocks[static_cast<size_t>(b)]) v = static_cast<int16_t>(offset + rng.Range(-100, 100));
        int32_t w[16];
        ref::CoreTransform4x4(blocks[static_cast<size_t>(b)].data(), w);
        dc[static_cast<size_t>(b)] = w[0];
    }
    codec(dc, qp);
    for (int b = 0; b < n; ++b) {
        const std::vector<int16_t>& in = blocks[static_cast<size_t>(b)];
        int16_t levels[16];
        int32_t num, last;
        ASSERT_EQ(zvoiTransformQuantFwd4x4_H264_16s_C1(in.data(), levels, qp, &num, 1, kZigzag4x4RasterToScan, &last, nullptr),
                  StatusOk);
        const int16_t d = SatS16(dc[static_cast<size_t>(b)]);
        ASSERT_EQ(zvoiDequantTransformResidual_H264_16s_C1I(levels, 8, &d, 1, qp), StatusOk);
        for (int p = 0; p < 16; ++p) error.Add(levels[p] - in[static_cast<size_t>(p)]);
    }
}

template <class T>
std::vector<T> Narrow(const std::vector<int32_t>& v) {
    return std::vector<T>(v.begin(), v.end());
}

// The flat scaling matrix's DC entries of the forward and inverse 4x4 level
// scales for QP % 6.
std::pair<int16_t, int16_t> FlatDcScales(int32_t qpRem) {
    uint8_t flat[16];
    std::fill(flat, flat + 16, uint8_t{16});
    int16_t inv[16], fwd[16];
    EXPECT_EQ(zvoiGenScaleLevel4x4_H264_8u16s_C1(flat, inv, fwd, qpRem), StatusOk);
    return {fwd[0], inv[0]};
}

// A forward DC member with a caller scale and its inverse twin, with the flat
// scales of Q = QP + qOffset (or no scale at all).
template <class T>
DcCodec ScaledCodec(int n, int qOffset, bool scaled, bool luma,
                    StatusCode (*chromaFwd)(T*, T*, int32_t, int32_t*, int32_t, int32_t, const int16_t*),
                    StatusCode (*lumaFwd)(T*, T*, int32_t, int32_t*, int32_t, const int16_t*, int32_t*, const int16_t*),
                    StatusCode (*inverse)(T*, int32_t, const int16_t*)) {
    return [=](std::vector<int32_t>& dc, int32_t qp) {
        const auto [fwdScale, invScale] = FlatDcScales((qp + qOffset) % 6);
        std::vector<T> v = Narrow<T>(dc), t(static_cast<size_t>(n));
        int32_t num, last;
        if (luma) {
            ASSERT_EQ(lumaFwd(v.data(), t.data(), qp, &num, 1, kZigzag4x4RasterToScan, &last, scaled ? &fwdScale : nullptr),
                      StatusOk);
        } else {
            ASSERT_EQ(chromaFwd(v.data(), t.data(), qp, &num, 1, 1, scaled ? &fwdScale : nullptr), StatusOk);
        }
        ASSERT_EQ(inverse(v.data(), qp, scaled ? &invScale : nullptr), StatusOk);
        dc.assign(v.begin(), v.end());
    };
}

// Chroma and Intra16x16 luma residuals through every forward DC function and
// the library's matching inverse: the reconstruction stays within the step.
TEST(TransformQuantDC, RoundTripThroughTheDecoder) {
    Rng rng(kDefaultSeed + 45);
    SCOPED_TRACE(::testing::Message() << "seed " << kDefaultSeed + 45);
    const DcCodec chroma = [](std::vector<int32_t>& dc, int32_t qp) {
        std::vector<int16_t> v = Narrow<int16_t>(dc), t(4);
        int8_t num;
        zvoiTransformQuantChromaDC_H264_16s_C1I(v.data(), t.data(), qp, &num, 1, 1);  // the limit may be met
        ASSERT_EQ(zvoiTransformDequantChromaDC_H264_16s_C1I(v.data(), qp), StatusOk);
        dc.assign(v.begin(), v.end());
    };
    const DcCodec luma = [](std::vector<int32_t>& dc, int32_t qp) {
        std::vector<int16_t> v = Narrow<int16_t>(dc), t(16);
        int8_t num;
        uint8_t last;
        ASSERT_EQ(zvoiTransformQuantLumaDC_H264_16s_C1I(v.data(), t.data(), qp, &num, 1, kZigzag4x4RasterToScan, &last),
                  StatusOk);
        ASSERT_EQ(zvoiTransformDequantLumaDC_H264_16s_C1I(v.data(), qp), StatusOk);
        dc.assign(v.begin(), v.end());
    };
    struct Road {
        const char* name;
        int bw, bh;
        int32_t minQp, maxQp;  // luma at QP below 6 can meet the level limit
        DcCodec codec;
    };
    std::vector<Road> roads = {{"chroma 4:2:0", 2, 2, 0, 39, chroma}, {"luma", 4, 4, 6, 51, luma}};
    for (const bool scaled : {false, true}) {
        roads.push_back({"2x2 16s", 2, 2, 0, 39,
                         ScaledCodec<int16_t>(4, 0, scaled, false, zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I, nullptr,
                                              zvoiTransformQuantInvChromaDC2x2_H264_16s_C1I)});
        roads.push_back({"2x2 32s", 2, 2, 0, 39,
                         ScaledCodec<int32_t>(4, 0, scaled, false, zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I, nullptr,
                                              zvoiTransformQuantInvChromaDC2x2_H264_32s_C1I)});
        roads.push_back({"2x4 16s", 2, 4, 0, 39,
                         ScaledCodec<int16_t>(8, 3, scaled, false, zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I, nullptr,
                                              zvoiTransformQuantInvChromaDC2x4_H264_16s_C1I)});
        roads.push_back({"2x4 32s", 2, 4, 0, 39,
                         ScaledCodec<int32_t>(8, 3, scaled, false, zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I, nullptr,
                                              zvoiTransformQuantInvChromaDC2x4_H264_32s_C1I)});
        roads.push_back({"4x4 16s", 4, 4, 0, 51,
                         ScaledCodec<int16_t>(16, 0, scaled, true, nullptr, zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I,
                                              zvoiTransformQuantInvLumaDC4x4_H264_16s_C1I)});
        roads.push_back({"4x4 32s", 4, 4, 0, 51,
                         ScaledCodec<int32_t>(16, 0, scaled, true, nullptr, zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I,
                                              zvoiTransformQuantInvLumaDC4x4_H264_32s_C1I)});
    }
    for (const Road& road : roads)
        for (int32_t qp = road.minQp; qp <= road.maxQp; qp += 3) {
            SCOPED_TRACE(::testing::Message() << road.name << " qp " << qp);
            ref::RoundTripError error;
            for (int trial = 0; trial < 8; ++trial) DcRoundTrip(rng, road.bw, road.bh, qp, road.codec, error);
            EXPECT_TRUE(error.WithinStep(qp)) << "rms " << error.Rms() << " worst " << error.worst;
        }
}

TEST(TransformQuantDC, ArgumentChecks) {
    int16_t c[16], t[16];
    int32_t c32[16], t32[16];
    int8_t n8 = 5;
    uint8_t l8 = 5;
    int32_t n = 5, l = 5;
    const int16_t scale = 100;
    struct Case {
        const char* what;
        StatusCode expected;
        std::function<StatusCode()> call;
    };
    const Case cases[] = {
        {"chroma null src", StatusNullPointer, [&] { return zvoiTransformQuantChromaDC_H264_16s_C1I(nullptr, t, 0, &n8, 1, 1); }},
        {"chroma null tblock", StatusNullPointer, [&] { return zvoiTransformQuantChromaDC_H264_16s_C1I(c, nullptr, 0, &n8, 1, 1); }},
        {"chroma null count before qp", StatusNullPointer,
         [&] { return zvoiTransformQuantChromaDC_H264_16s_C1I(c, t, 40, nullptr, 1, 1); }},
        {"chroma qp 40", StatusOutOfRange, [&] { return zvoiTransformQuantChromaDC_H264_16s_C1I(c, t, 40, &n8, 1, 1); }},
        {"chroma qp -1", StatusOutOfRange, [&] { return zvoiTransformQuantChromaDC_H264_16s_C1I(c, t, -1, &n8, 1, 1); }},
        {"luma null src", StatusNullPointer,
         [&] { return zvoiTransformQuantLumaDC_H264_16s_C1I(nullptr, t, 0, &n8, 1, kZigzag4x4RasterToScan, &l8); }},
        {"luma null scan", StatusNullPointer, [&] { return zvoiTransformQuantLumaDC_H264_16s_C1I(c, t, 0, &n8, 1, nullptr, &l8); }},
        {"luma null last", StatusNullPointer,
         [&] { return zvoiTransformQuantLumaDC_H264_16s_C1I(c, t, 0, &n8, 1, kZigzag4x4RasterToScan, nullptr); }},
        {"luma qp 52", StatusOutOfRange, [&] { return zvoiTransformQuantLumaDC_H264_16s_C1I(c, t, 52, &n8, 1, kZigzag4x4RasterToScan, &l8); }},
        {"2x2 16s null tblock", StatusNullPointer,
         [&] { return zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(c, nullptr, 0, &n, 1, 1, &scale); }},
        {"2x2 16s qp 40", StatusOutOfRange, [&] { return zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(c, t, 40, &n, 1, 1, &scale); }},
        {"2x2 32s null count", StatusNullPointer,
         [&] { return zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I(c32, t32, 0, nullptr, 1, 1, &scale); }},
        {"2x2 32s qp 76", StatusOutOfRange,
         [&] { return zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I(c32, t32, 76, &n, 1, 1, &scale); }},
        {"2x4 16s null src", StatusNullPointer,
         [&] { return zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I(nullptr, t, 0, &n, 1, 1, &scale); }},
        {"2x4 16s qp 40", StatusOutOfRange, [&] { return zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I(c, t, 40, &n, 1, 1, &scale); }},
        {"2x4 32s qp -1", StatusOutOfRange,
         [&] { return zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(c32, t32, -1, &n, 1, 1, &scale); }},
        {"2x4 32s qp 76", StatusOutOfRange,
         [&] { return zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(c32, t32, 76, &n, 1, 1, &scale); }},
        {"4x4 16s null scan", StatusNullPointer,
         [&] { return zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I(c, t, 0, &n, 1, nullptr, &l, &scale); }},
        {"4x4 16s qp 52", StatusOutOfRange,
         [&] { return zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I(c, t, 52, &n, 1, kZigzag4x4RasterToScan, &l, &scale); }},
        {"4x4 32s null last", StatusNullPointer,
         [&] { return zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I(c32, t32, 0, &n, 1, kZigzag4x4RasterToScan, nullptr, &scale); }},
        {"4x4 32s null tblock before qp", StatusNullPointer,
         [&] { return zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I(c32, nullptr, 99, &n, 1, kZigzag4x4RasterToScan, &l, &scale); }},
        {"4x4 32s qp 88", StatusOutOfRange,
         [&] { return zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I(c32, t32, 88, &n, 1, kZigzag4x4RasterToScan, &l, &scale); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::fill(c, c + 16, int16_t{7});
        std::fill(t, t + 16, int16_t{8});
        std::fill(c32, c32 + 16, 7);
        std::fill(t32, t32 + 16, 8);
        EXPECT_EQ(k.call(), k.expected);
        EXPECT_EQ(std::count(c, c + 16, 7), 16);
        EXPECT_EQ(std::count(t, t + 16, 8), 16);
        EXPECT_EQ(std::count(c32, c32 + 16, 7), 16);
        EXPECT_EQ(std::count(t32, t32 + 16, 8), 16);
        EXPECT_EQ(n8, 5);
        EXPECT_EQ(l8, 5);
        EXPECT_EQ(n, 5);
        EXPECT_EQ(l, 5);
    }
    // The highest QPs of each member are accepted; a null scale is no error.
    EXPECT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I(c, t, 39, &n, 1, 1, nullptr), StatusOk);
    EXPECT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(c32, t32, 75, &n, 1, 1, nullptr), StatusOk);
    EXPECT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I(c32, t32, 87, &n, 1, kZigzag4x4RasterToScan, &l, nullptr), StatusOk);
}

template <class T>
std::vector<T> Vec(const T* p, int n) {
    return std::vector<T>(p, p + n);
}

// The two 2x2 transforms: wrapping (built-in function) against saturating
// (caller-scale family, 16-bit) and exact (32-bit). QP 0, intra: s = 16,
// m = 13107, f = 21845.
TEST(TransformQuantDC, ChromaDC2x2WrapAgainstSaturation) {
    struct Case {
        int16_t c[4];
        int16_t wrapF[4], wrapLevels[4];
        int8_t wrapCount;
        StatusCode wrapStatus;
        int16_t satF[4], satLevels[4];
        int32_t satCount;
        int32_t exactF[4], exactLevels[4];
        int32_t exactCount;
    };
    const Case cases[] = {
        // 80000 wraps to 14464 (level 2893, over the limit) and saturates to 32767 (level 6553).
        {{20000, 20000, 20000, 20000},
         {14464, 0, 0, 0}, {2893, 0, 0, 0}, -1, StatusLevelOverflow,
         {32767, 0, 0, 0}, {6553, 0, 0, 0}, -1,
         {80000, 0, 0, 0}, {16000, 0, 0, 0}, -1},
        // c0 - c1 = 60000 and c2 - c3 = -60000: the saturated differences 32767
        // and -32768 sum to -1 and differ by 32767 (saturated from 65535).
        {{30000, -30000, -30000, 30000},
         {0, 0, 0, -11072}, {0, 0, 0, -2214}, 1, StatusLevelOverflow,
         {0, -1, 0, 32767}, {0, 0, 0, 6553}, 1,
         {0, 0, 0, 120000}, {0, 0, 0, 23999}, 1},
        {{100, -20, 7, 1}, {88, 126, 72, 114}, {17, 25, 14, 23}, -4, StatusOk,
         {88, 126, 72, 114}, {17, 25, 14, 23}, -4,
         {88, 126, 72, 114}, {17, 25, 14, 23}, -4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.c[0] << " " << k.c[1] << " " << k.c[2] << " " << k.c[3]);
        int16_t c[4], t[4];
        std::copy(k.c, k.c + 4, c);
        int8_t n8 = 0;
        EXPECT_EQ(zvoiTransformQuantChromaDC_H264_16s_C1I(c, t, 0, &n8, 1, 1), k.wrapStatus);
        EXPECT_EQ(Vec(t, 4), Vec(k.wrapF, 4));
        EXPECT_EQ(Vec(c, 4), Vec(k.wrapLevels, 4));
        EXPECT_EQ(n8, k.wrapCount);

        std::copy(k.c, k.c + 4, c);
        int32_t n = 0;
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(c, t, 0, &n, 1, 1, nullptr), StatusOk);
        EXPECT_EQ(Vec(t, 4), Vec(k.satF, 4));
        EXPECT_EQ(Vec(c, 4), Vec(k.satLevels, 4));
        EXPECT_EQ(n, k.satCount);

        int32_t c32[4], t32[4];
        std::copy(k.c, k.c + 4, c32);
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I(c32, t32, 0, &n, 1, 1, nullptr), StatusOk);
        EXPECT_EQ(Vec(t32, 4), Vec(k.exactF, 4));
        EXPECT_EQ(Vec(c32, 4), Vec(k.exactLevels, 4));
        EXPECT_EQ(n, k.exactCount);
    }
}

// The 4:2:2 chroma DC transform, 2 wide and 4 tall: row sums R and differences
// D, then the 4-point Hadamard down each column. In the 16-bit member R, D and
// their negations are formed exactly and saturated, the four-term sums wrap.
TEST(TransformQuantFwdDC, ChromaDC2x4Transform) {
    struct Case {
        int16_t c[8];
        int16_t F16[8];
        int32_t F32[8];
    };
    const Case cases[] = {
        // R = 3, 7, 11, 15; D = -1 four times.
        {{1, 2, 3, 4, 5, 6, 7, 8}, {36, -4, -16, 0, 0, 0, -8, 0}, {36, -4, -16, 0, 0, 0, -8, 0}},
        // R2 = D3 = 40000: saturated 32767, negated -40000 saturated -32768.
        {{0, 0, 0, 0, 20000, 20000, 20000, -20000},
         {32767, 32767, -32768, -32768, -32768, 32767, 32767, -32768},
         {40000, 40000, -40000, -40000, -40000, 40000, 40000, -40000}},
        // R0 = R1 = 40000: 32767 + 32767 wraps to -2; 32767 - 40000 gives
        // 32767 + (-32768) = -1.
        {{20000, 20000, 20000, 20000, 0, 0, 0, 0}, {-2, 0, -2, 0, -1, 0, -1, 0}, {80000, 0, 80000, 0, 0, 0, 0, 0}},
        // R0 = D3 = -40000: saturated -32768, negated 32767.
        {{-20000, -20000, 0, 0, 0, 0, -20000, 20000},
         {-32768, -32768, -32768, 32767, -32768, -32768, -32768, 32767},
         {-40000, -40000, -40000, 40000, -40000, -40000, -40000, 40000}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.c[0] << " " << k.c[4] << " " << k.c[6] << " " << k.c[7]);
        int16_t c[8], t[8];
        std::copy(k.c, k.c + 8, c);
        int32_t n;
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I(c, t, 0, &n, 1, 1, nullptr), StatusOk);
        EXPECT_EQ(Vec(t, 8), Vec(k.F16, 8));
        int32_t c32[8], t32[8];
        std::copy(k.c, k.c + 8, c32);
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(c32, t32, 0, &n, 1, 1, nullptr), StatusOk);
        EXPECT_EQ(Vec(t32, 8), Vec(k.F32, 8));
    }
}

// The constants of the caller-scale family, checked through one transformed
// value at position 0 (needTransform 0) whose level tells the offset apart.
TEST(TransformQuantFwdDC, ShiftsAndOffsetsByShape) {
    enum Shape { k2x2, k2x4, k4x4 };
    struct Case {
        Shape shape;
        int32_t qp, intra;
        int16_t scale;  // 0: none
        int32_t F, level;
    };
    const Case cases[] = {
        // Scale 1 at QP 0: s = 12. 2731 + 1365 (floor(2^12 / 3), the 2x2 form)
        // reaches 4096; 2731 + 1364 (682 x 2, the 2x4 and 4x4 forms) does not.
        {k2x2, 0, 1, 1, 2731, 1},
        {k2x4, 0, 1, 1, 2731, 0},
        {k4x4, 0, 0, 1, 2731, 0},
        // Inter: 3413 + 682 (floor(2^12 / 6)) against 3413 + 684 (342 x 2).
        {k2x2, 0, 0, 1, 3413, 0},
        {k2x4, 0, 0, 1, 3413, 1},
        // No scale, Q % 6 = 5, s = 16, m = 7282: 6 x 7282 = 43692; with 21845
        // (floor(2^16 / 3), the 4x4 form) it reaches 65536, with 21824
        // (682 x 32, the 2x4 form at QP 2, Q = 5) it does not.
        {k4x4, 5, 0, 0, 6, 1},
        {k2x4, 2, 1, 0, 6, 0},
        {k2x2, 5, 1, 0, 6, 1},
        // 2x4 at QP 39 takes Q = 42: s = 23, m = 13107; 500 x 13107 = 6553500
        // with 682 << 12 gives 1, with 342 << 12 gives 0.
        {k2x4, 39, 1, 0, 500, 1},
        {k2x4, 39, 0, 0, 500, 0},
        {k2x4, 39, 1, 0, 30000, 47},
        // |-32768| is 32768: (32768 x 13107 + 2793472) >> 23 = 51.
        {k2x4, 39, 1, 0, -32768, -51},
        // 2x4 at QP 0 takes Q = 3: m = 9362; 10855 x 9362 + 21824 >> 16 = 1550.
        {k2x4, 0, 1, 0, 10855, 1550},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "shape " << k.shape << " qp " << k.qp << " intra " << k.intra << " scale "
                                          << k.scale << " F " << k.F);
        const int16_t* scale = k.scale ? &k.scale : nullptr;
        int16_t c[16] = {}, t[16] = {static_cast<int16_t>(k.F)};
        int32_t c32[16] = {}, t32[16] = {k.F};
        int32_t n = 0, last = 0;
        switch (k.shape) {
        case k2x2:
            ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(c, t, k.qp, &n, k.intra, 0, scale), StatusOk);
            ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I(c32, t32, k.qp, &n, k.intra, 0, scale), StatusOk);
            break;
        case k2x4:
            ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I(c, t, k.qp, &n, k.intra, 0, scale), StatusOk);
            ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(c32, t32, k.qp, &n, k.intra, 0, scale), StatusOk);
            break;
        case k4x4:
            ASSERT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I(c, t, k.qp, &n, 0, kZigzag4x4RasterToScan, &last, scale),
                      StatusOk);
            ASSERT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I(c32, t32, k.qp, &n, 0, kZigzag4x4RasterToScan, &last, scale),
                      StatusOk);
            break;
        }
        EXPECT_EQ(c[0], k.level);
        EXPECT_EQ(c32[0], k.level);
    }
    // The 32-bit 2x4 member at QP 75: Q = 78, s = 29, m = 13107, the products in 64 bits.
    for (const auto& [F, level] : {std::pair{1 << 20, 25}, std::pair{-(1 << 20), -25}, std::pair{2000000000, 48827}}) {
        int32_t c32[8] = {}, t32[8] = {F}, n;
        ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(c32, t32, 75, &n, 1, 0, nullptr), StatusOk);
        EXPECT_EQ(c32[0], level) << F;
        EXPECT_EQ(n, -1);
    }
}

// The chroma members test the level at position 0 for the sign of the count,
// the luma members the transformed value there.
TEST(TransformQuantFwdDC, CountSignByMember) {
    // QP 0, intra, no scale: 1 quantises to 0 and 10 to 2 (2x2, luma) or 1 (2x4, m = 9362).
    int16_t c[16] = {}, t[16] = {1, 10};
    int32_t c32[16] = {}, t32[16] = {1, 10}, n = 0, last = 0;
    ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_16s_C1I(c, t, 0, &n, 1, 0, nullptr), StatusOk);
    EXPECT_EQ(c[1], 2);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x2_H264_32s_C1I(c32, t32, 0, &n, 1, 0, nullptr), StatusOk);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_16s_C1I(c, t, 0, &n, 1, 0, nullptr), StatusOk);
    EXPECT_EQ(c[1], 1);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(zvoiTransformQuantFwdChromaDC2x4_H264_32s_C1I(c32, t32, 0, &n, 1, 0, nullptr), StatusOk);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I(c32, t32, 0, &n, 0, kZigzag4x4RasterToScan, &last, nullptr), StatusOk);
    EXPECT_EQ(c32[1], 2);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(last, 1);
}

// A constant luma DC block of 4080 (sixteen 8-bit residual blocks of 255):
// the built-in function halves without forming the full sums, F0 = 32640; the
// caller-scale family saturates 65280 to 32767 before its shift, F0 = 16383;
// its 32-bit member is exact, F0 = 32640.
TEST(TransformQuantDC, LumaDCConstantBlockThroughBothTransforms) {
    int16_t scan[16];
    for (int p = 0; p < 16; ++p) scan[p] = kZigzag4x4RasterToScan[p];
    scan[0] = 1000;
    const std::vector<int16_t> input(16, 4080);
    std::vector<int16_t> expectedF(16, 0);
    expectedF[0] = 32640;
    struct Case {
        int32_t qp;
        StatusCode status;
        int16_t level;  // (32640 x m + floor(2^s / 3)) >> s
    };
    // QP 0: 6528 is over the limit in row 0, nothing of pSrcDst is written;
    // QP 36 (s = 22): 102.
    for (const Case& k : {Case{0, StatusLevelOverflow, 0}, Case{36, StatusOk, 102}}) {
        SCOPED_TRACE(k.qp);
        std::vector<int16_t> c = input, t(16, 9);
        int8_t n8 = 55;
        uint8_t l8 = 66;
        ASSERT_EQ(zvoiTransformQuantLumaDC_H264_16s_C1I(c.data(), t.data(), k.qp, &n8, 1, scan, &l8), k.status);
        EXPECT_EQ(t, expectedF);
        if (k.status == StatusOk) {
            std::vector<int16_t> levels(16, 0);
            levels[0] = k.level;
            EXPECT_EQ(c, levels);
            EXPECT_EQ(n8, -1);
            EXPECT_EQ(l8, 1000 & 0x7F);
        } else {
            EXPECT_EQ(c, input);
            EXPECT_EQ(n8, 55);
            EXPECT_EQ(l8, 66);
        }
    }
    // QP 0 without a limit: (16383 x 13107 + 21845) >> 16 = 3276; 32640 gives 6528.
    std::vector<int16_t> c = input, t(16, 9);
    int32_t n = 0, last = 0;
    ASSERT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_16s_C1I(c.data(), t.data(), 0, &n, 1, scan, &last, nullptr), StatusOk);
    EXPECT_EQ(t[0], 16383);
    EXPECT_EQ(c[0], 3276);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(last, 1000);
    std::vector<int32_t> c32(16, 4080), t32(16, 9);
    ASSERT_EQ(zvoiTransformQuantFwdLumaDC4x4_H264_32s_C1I(c32.data(), t32.data(), 0, &n, 1, scan, &last, nullptr),
              StatusOk);
    EXPECT_EQ(t32[0], 32640);
    EXPECT_EQ(c32[0], 6528);
    for (int p = 1; p < 16; ++p) {
        EXPECT_EQ(t[static_cast<size_t>(p)], 0) << p;
        EXPECT_EQ(t32[static_cast<size_t>(p)], 0) << p;
    }
}

}  // namespace
}  // namespace zvopix::test
