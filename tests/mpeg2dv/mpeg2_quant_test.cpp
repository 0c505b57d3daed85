// MPEG-2 quantisers and inverse quantisers against their scalar models, the
// known answers of the arithmetic, and the argument checks.
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>

#include <vector>

#include "mpeg2dv/mpeg2_quant.h"
#include "tests/support/mpeg_block_fixture.h"

namespace {

using namespace zvopix::test;

// Runs two forward and two inverse MPEG-2 quantisers in place on 64-value blocks and compares them
// with scalar models and hand-worked results. RunForm hides their different signatures behind one
// call: it copies the input into a guarded block, gives the table its proper type and returns
// status, values and level count together. The forward forms take float reciprocals of the weights
// and the inverse forms take integer weights, so a table must match the form it is passed with.
// The argument test makes its own calls, as it needs null blocks and null counters.
enum class Form { QuantIntra, Quant, QuantInvIntra, QuantInv };

// Runs one export on a guarded copy of `in`; returns the block and the count.
struct Result {
    StatusCode status;
    std::vector<int16_t> out;
    // Stays at -1 after an inverse form, which has no counter to fill.
    int32_t count;
    bool guards;
};

// The table is untyped so that one signature fits every form; a table of the wrong kind would be
// reinterpreted without any diagnostic. Null is passed on as it is and selects the built-in
// behaviour where a form has one.
Result RunForm(Form form, const std::vector<int16_t>& in, int32_t qp, const void* table, int misalign = 0) {
    GuardedBlock b(misalign);
    memcpy(b.data(), in.data(), 128);
    int32_t count = -1;
    StatusCode s = StatusOk;
    switch (form) {
        case Form::QuantIntra: s = zvoiQuantIntra_MPEG2_16s_C1I(b.data(), qp, static_cast<const float*>(table), &count); break;
        case Form::Quant: s = zvoiQuant_MPEG2_16s_C1I(b.data(), qp, static_cast<const float*>(table), &count); break;
        case Form::QuantInvIntra: s = zvoiQuantInvIntra_MPEG2_16s_C1I(b.data(), qp, static_cast<const int16_t*>(table)); break;
        case Form::QuantInv: s = zvoiQuantInv_MPEG2_16s_C1I(b.data(), qp, static_cast<const int16_t*>(table)); break;
    }
    return {s, b.Values(), count, b.GuardsIntact()};
}

// Indices are raster positions and positions not named are 0. If an index is repeated, the later
// value wins.
std::vector<int16_t> Block(std::initializer_list<std::pair<int, int16_t>> values) {
    std::vector<int16_t> b(64, 0);
    for (const auto& [i, v] : values) b[static_cast<size_t>(i)] = v;
    return b;
}

TEST(Mpeg2Quant, RandomBlocksMatchScalarModels) {
    const uint64_t seed = kDefaultSeed + 120;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    // The list must keep 16 entries to match the draw from 0 to 15 below. It adds quantisers far
    // beyond the usual range, including values on both sides of 16-bit limits.
    const int32_t qps[] = {1, 2, 3, 7, 31, 112, 128, 129, 255, 4095, 4096, 32768, 65535, 65536, 70001, 0x7FFFFFFF};
    for (int n = 0; n < 4000; ++n) {
        // Two blocks out of three use a quantiser from 1 to 112, the rest one from the list.
        const int32_t qp = n % 3 ? static_cast<int32_t>(rng.Range(1, 112)) : qps[rng.Range(0, 15)];
        std::vector<int16_t> c(64), w(64);
        const int range = n % 4 == 0 ? 32767 : n % 4 == 1 ? 2047 : 300;
        // About half the values are 0, so counts vary. The comparison adds one to the lower bound
        // for the full range only, giving -32768 there and symmetric limits such as -300 to 300
        // otherwise.
        for (auto& v : c) v = static_cast<int16_t>(rng.Bit() ? 0 : rng.Range(-range - (range == 32767), range));
        // Every fifth block takes arbitrary 16-bit weights, zero and negative ones included, to
        // compare the arithmetic outside the 1 to 255 range.
        for (auto& v : w) v = static_cast<int16_t>(n % 5 == 0 ? rng.Word() : rng.Range(1, 255));
        std::vector<float> f(64);
        for (auto& v : f) v = 1.0f / static_cast<float>(rng.Range(1, 255));
        // Infinite, NaN and huge reciprocals must give the same levels as the scalar model, so a
        // vector version has to convert and clamp them alike. The draws may hit the same index, in
        // which case the later value stays.
        if (n % 7 == 0) {
            f[static_cast<size_t>(rng.Range(0, 63))] = INFINITY;
            f[static_cast<size_t>(rng.Range(0, 63))] = -INFINITY;
            f[static_cast<size_t>(rng.Range(0, 63))] = NAN;
            f[static_cast<size_t>(rng.Range(0, 63))] = 1e30f;
        }
        const int misalign = 2 * (n % 4);
        SCOPED_TRACE(testing::Message() << "block " << n << " qp " << qp);
        for (const bool withTable : {true, false}) {
            {
                auto ref = c;
                // Without a table the library receives null while the model gets the default
                // reciprocals explicitly, which proves that null means exactly that table.
                const int32_t count = RefQuantFloatMpeg2(ref.data(), qp, withTable ? f.data() : zvopix::DefaultIntraReciprocals, true);
                const Result got = RunForm(Form::QuantIntra, c, qp, withTable ? f.data() : nullptr, misalign);
                EXPECT_EQ(got.out, ref);
                EXPECT_EQ(got.count, count);
                EXPECT_TRUE(got.guards);
            }
            {
                auto ref = c;
                // Here null selects flat quantisation, which has a model of its own and not a
                // default table.
                const int32_t count = withTable ? RefQuantFloatMpeg2(ref.data(), qp, f.data(), false) : RefQuantFlatMpeg2(ref.data(), qp);
                const Result got = RunForm(Form::Quant, c, qp, withTable ? f.data() : nullptr, misalign);
                EXPECT_EQ(got.out, ref);
                EXPECT_EQ(got.count, count);
            }
            {
                auto ref = c;
                // This form refuses a null table, so both passes of the loop use the weights.
                RefQuantInvMpeg2(ref.data(), qp, w.data(), true);
                const Result got = RunForm(Form::QuantInvIntra, c, qp, w.data(), misalign);
                EXPECT_EQ(got.out, ref);
                EXPECT_TRUE(got.guards);
            }
            {
                auto ref = c;
                RefQuantInvMpeg2(ref.data(), qp, withTable ? w.data() : nullptr, false);
                const Result got = RunForm(Form::QuantInv, c, qp, withTable ? w.data() : nullptr, misalign);
                EXPECT_EQ(got.out, ref);
            }
        }
    }
}

TEST(Mpeg2Quant, DefaultIntraReciprocalsAreSixDecimalRoundings) {
    for (int i = 0; i < 64; ++i) {
        const double exact = 1.0 / kMpeg2DefaultIntraMatrix[i];
        // Full-precision reciprocals would fail here and would change levels: 1/37 is stored as
        // 0.027027, so 37 times it is 0.999999, which truncates to 0 and not 1.
        EXPECT_EQ(zvopix::DefaultIntraReciprocals[i], static_cast<float>(round(exact * 1e6) / 1e6)) << i;
    }
    EXPECT_EQ(zvopix::DefaultIntraReciprocals[2], 0.052632f);
    EXPECT_EQ(zvopix::DefaultIntraReciprocals[63], 0.012048f);
}

TEST(Mpeg2Quant, KnownAnswers) {
    const std::vector<int16_t> w16(64, 16);
    struct Case {
        const char* what;
        Form form;
        std::vector<int16_t> in;
        int32_t qp;
        const void* table;
        std::vector<int16_t> out;
        int32_t count;  // forward forms
    };
    // Forward levels truncate towards zero and clamp to 2047 either way, so -32768 at qp 1 gives
    // -2047. Intra scales by 16 / W and leaves the DC untouched and uncounted: 100 at W 16, qp 2
    // gives 50. Inverse non-intra is (2 * level + sign) * qp * W / 32: 1 at W 16, qp 2 gives 3. If
    // the sum of all 64 results is even, the last value changes by one: 3 + 3 = 6 turns an odd 3
    // at index 63 into 2.
    const std::vector<Case> cases = {
        {"intra qp 2: 100 at W 16 gives 50, DC kept", Form::QuantIntra, Block({{0, 999}, {1, 100}}), 2, nullptr,
         Block({{0, 999}, {1, 50}}), 1},
        {"intra: no AC level counts 0 whatever the DC", Form::QuantIntra, Block({{0, 999}}), 2, nullptr,
         Block({{0, 999}}), 0},
        {"intra qp 16: 37 at W 37 gives 0 (0.999999)", Form::QuantIntra, Block({{15, 37}}), 16, nullptr, Block({}), 0},
        {"intra qp 8: 37 at W 37 gives 1", Form::QuantIntra, Block({{15, 37}}), 8, nullptr, Block({{15, 1}}), 1},
        {"flat qp 2: 100, 3, -3", Form::Quant, Block({{0, 100}, {1, 3}, {2, -3}}), 2, nullptr,
         Block({{0, 50}, {1, 1}, {2, -1}}), 3},
        {"flat qp 3: 100 gives 33", Form::Quant, Block({{5, 100}}), 3, nullptr, Block({{5, 33}}), 1},
        {"flat qp 1: 100 and 3000", Form::Quant, Block({{0, 100}, {9, 3000}, {10, -32768}}), 1, nullptr,
         Block({{0, 100}, {9, 2047}, {10, -2047}}), 3},
        {"inverse intra qp 2 W 16: 50, -3", Form::QuantInvIntra, Block({{0, 7}, {1, 50}, {2, -3}}), 2, w16.data(),
         Block({{0, 7}, {1, 100}, {2, -6}}), -1},
        {"inverse flat qp 2: 1, -1", Form::QuantInv, Block({{1, 1}, {2, -1}}), 2, nullptr,
         Block({{1, 3}, {2, -3}, {63, 1}}), -1},
        {"inverse W 16 qp 2: 1, -1", Form::QuantInv, Block({{1, 1}, {2, -1}}), 2, w16.data(),
         Block({{1, 3}, {2, -3}, {63, 1}}), -1},
        {"mismatch: flat qp 4, 1 at 0 gives 6, S even", Form::QuantInv, Block({{0, 1}}), 4, nullptr,
         Block({{0, 6}, {63, 1}}), -1},
        {"mismatch: flat qp 2, 1 at 0 gives 3, S odd", Form::QuantInv, Block({{0, 1}}), 2, nullptr, Block({{0, 3}}), -1},
        {"mismatch: intra 1024 alone", Form::QuantInvIntra, Block({{0, 1024}}), 5, w16.data(),
         Block({{0, 1024}, {63, 1}}), -1},
        {"mismatch: odd 63 decreased", Form::QuantInv, Block({{0, 1}, {63, 1}}), 2, nullptr,
         Block({{0, 3}, {63, 2}}), -1},
        {"inverse qp 0: all 0, then mismatch", Form::QuantInv, Block({{0, 5}, {7, -9}}), 0, nullptr,
         Block({{63, 1}}), -1},
        {"inverse intra qp 0 keeps the DC", Form::QuantInvIntra, Block({{0, 3}, {7, -9}}), 0, w16.data(),
         Block({{0, 3}}), -1},
        {"inverse intra qp 112 W 16 2047 saturates", Form::QuantInvIntra, Block({{1, 2047}, {2, -2047}}), 112,
         w16.data(), Block({{1, 2047}, {2, -2048}}), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Result got = RunForm(c.form, c.in, c.qp, c.table);
        EXPECT_EQ(got.status, StatusOk);
        EXPECT_EQ(got.out, c.out);
        // A count of -1 in the table marks an inverse case, where there is nothing to check.
        if (c.count >= 0) {
            EXPECT_EQ(got.count, c.count);
        }
    }
}

TEST(Mpeg2Quant, ArgumentChecks) {
    const std::vector<int16_t> w16(64, 16);
    const std::vector<int16_t> in = Block({{0, 40}, {1, 50}});
    struct Case {
        Form form;
        bool nullBlock, nullTable, nullCount;
        int32_t qp;
        StatusCode expect;
    };
    // Cases with two faults fix the order of the checks: a null pointer wins over a bad quantiser.
    // A quantiser of 0 is a division by zero for the forward forms, and a negative one is out of
    // range for all four. Null tables in Quant and QuantInv are legal, so those cases must go on
    // to report the block, the counter or the quantiser.
    const std::vector<Case> cases = {
        {Form::QuantIntra, true, false, false, 0, StatusNullPointer},
        {Form::QuantIntra, false, false, true, 0, StatusNullPointer},
        {Form::QuantIntra, false, false, false, 0, StatusDivisionByZero},
        {Form::QuantIntra, false, false, false, -3, StatusOutOfRange},
        {Form::Quant, true, true, false, 2, StatusNullPointer},
        {Form::Quant, false, true, true, 2, StatusNullPointer},
        {Form::Quant, false, true, false, 0, StatusDivisionByZero},
        {Form::Quant, false, true, false, -1, StatusOutOfRange},
        {Form::QuantInvIntra, true, false, false, -1, StatusNullPointer},
        {Form::QuantInvIntra, false, true, false, -1, StatusNullPointer},
        {Form::QuantInvIntra, false, false, false, -1, StatusOutOfRange},
        {Form::QuantInv, true, false, false, -1, StatusNullPointer},
        {Form::QuantInv, false, true, false, -7, StatusOutOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.form) << " qp " << c.qp);
        GuardedBlock b;
        memcpy(b.data(), in.data(), 128);
        int32_t count = -5;
        int16_t* block = c.nullBlock ? nullptr : b.data();
        int32_t* pc = c.nullCount ? nullptr : &count;
        // Both table kinds are prepared for each case and the switch picks the one its form needs.
        const float* f = c.nullTable ? nullptr : zvopix::DefaultIntraReciprocals;
        const int16_t* w = c.nullTable ? nullptr : w16.data();
        StatusCode s = StatusOk;
        switch (c.form) {
            case Form::QuantIntra: s = zvoiQuantIntra_MPEG2_16s_C1I(block, c.qp, f, pc); break;
            case Form::Quant: s = zvoiQuant_MPEG2_16s_C1I(block, c.qp, f, pc); break;
            case Form::QuantInvIntra: s = zvoiQuantInvIntra_MPEG2_16s_C1I(block, c.qp, w); break;
            case Form::QuantInv: s = zvoiQuantInv_MPEG2_16s_C1I(block, c.qp, w); break;
        }
        EXPECT_EQ(s, c.expect);
        // A refusal must come before the first write, so the block and the counter's starting
        // value of -5 survive.
        EXPECT_EQ(b.Values(), in);
        EXPECT_EQ(count, -5);
    }
}

}  // namespace
