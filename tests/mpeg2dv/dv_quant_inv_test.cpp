// DV and DV100 inverse quantisation and weighting: the known answers of the
// formulas and random blocks against the scalar models, aligned and not.
#include <gtest/gtest.h>
#include <string.h>

#include <vector>

#include "tests/support/mpeg_block_fixture.h"
#include "tests/support/ref_dv.h"

namespace {

using namespace zvopix::test;

// Checks three in-place inverse quantisers of 64-value blocks against fixed answers and against
// scalar models. A test hands the same coefficients, tables and scalar quantiser to RunForm, which
// calls the library on guarded copies, and to Ref, which runs the model on its own copy. Both
// return a new block, so the inputs can be used again for the next form or offset. The
// null-pointer test calls the library directly, because RunForm expects success.
enum class Form { QuantInv, WeightBlock, WeightBlock100 };

// Every vector must hold 64 values, since 128 bytes are copied from each. A nonzero misalign gives
// wb another offset than b and qb (2 gives 14, 6 gives 10), so the pointers do not share one
// alignment. guards reports on the coefficient block alone, the one written in place.
std::vector<int16_t> RunForm(Form f, const std::vector<int16_t>& in, const std::vector<int16_t>& q,
                             const std::vector<int16_t>& w, int32_t quant, int misalign, bool* guards) {
    GuardedBlock b(misalign), qb(misalign), wb(misalign ? 16 - misalign : 0);
    memcpy(b.data(), in.data(), 128);
    memcpy(qb.data(), q.data(), 128);
    memcpy(wb.data(), w.data(), 128);
    StatusCode s = StatusOk;
    switch (f) {
        case Form::QuantInv: s = zvoiQuantInv_DV_16s_C1I(b.data(), qb.data()); break;
        case Form::WeightBlock: s = zvoiQuantWeightBlockInv_DV_16s_C1I(b.data(), qb.data(), wb.data()); break;
        case Form::WeightBlock100: s = zvoiQuantWeightBlockInv_DV100_16s_C1I(b.data(), wb.data(), quant); break;
    }
    EXPECT_EQ(s, StatusOk);
    *guards = b.GuardsIntact();
    return b.Values();
}

std::vector<int16_t> Ref(Form f, std::vector<int16_t> c, const std::vector<int16_t>& q, const std::vector<int16_t>& w,
                         int32_t quant) {
    switch (f) {
        case Form::QuantInv: RefQuantInvDv(c.data(), q.data()); break;
        case Form::WeightBlock: RefQuantWeightBlockInvDv(c.data(), q.data(), w.data()); break;
        case Form::WeightBlock100: RefQuantWeightBlockInvDv100(c.data(), w.data(), quant); break;
    }
    return c;
}

TEST(DvQuantInv, KnownAnswers) {
    struct Case {
        Form form;
        // Position 0 is a path of its own in the DV100 form: -384 becomes -12 and -1 stays -1, a
        // floor shift by 5 in which weight 999 and quant 77 play no part.
        int pos;
        int16_t c, q, w;
        // Read by the DV100 form only. Its answers past position 0 fit a coefficient shifted down
        // by 6 first: 16320 gives 255, 255 * 255 = 65025 wraps to -511 in 16 bits, and -511 >> 5
        // is -16.
        int32_t quant;
        int16_t out;
    };
    // QuantInv fits 4 * floor(c * q / 65536) kept in 16 bits: 32767 squared gives 16383, and 65532
    // wraps to -4. WeightBlock fits floor(c * q * w / 2^19) for small q, as 640 * 4 * 20000 gives
    // 97, but q 321 must give 0 where that product would give 137, so a plain wide product cannot
    // replace it.
    const std::vector<Case> cases = {
        {Form::QuantInv, 5, 64, 1024, 0, 0, 4},         {Form::QuantInv, 5, -64, 1024, 0, 0, -4},
        {Form::QuantInv, 5, -1, 1, 0, 0, -4},           {Form::QuantInv, 0, 12800, 512, 0, 0, 400},
        {Form::QuantInv, 9, 32767, 32767, 0, 0, -4},    {Form::WeightBlock, 3, 64, 1, 16384, 0, 2},
        {Form::WeightBlock, 3, -64, 1, 16384, 0, -2},   {Form::WeightBlock, 3, -1, 1, 16384, 0, -1},
        {Form::WeightBlock, 3, 640, 4, 20000, 0, 97},   {Form::WeightBlock, 3, 7, 321, 32000, 0, 0},
        {Form::WeightBlock100, 0, -384, 0, 999, 77, -12}, {Form::WeightBlock100, 0, -1, 0, 999, 77, -1},
        {Form::WeightBlock100, 0, 31, 0, 999, 77, 0},   {Form::WeightBlock100, 1, 64, 0, 32, 2, 2},
        {Form::WeightBlock100, 1, -64, 0, 32, 2, -2},   {Form::WeightBlock100, 1, 6400, 0, 32767, 300, 32767},
        {Form::WeightBlock100, 1, 16320, 0, 1, 255, -16}, {Form::WeightBlock100, 63, 63, 0, 32767, 300, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.form) << " c " << c.c);
        std::vector<int16_t> in(64, 0), q(64, 1), w(64, 1);
        in[static_cast<size_t>(c.pos)] = c.c;
        q[static_cast<size_t>(c.pos)] = c.q;
        w[static_cast<size_t>(c.pos)] = c.w;
        bool guards;
        EXPECT_EQ(RunForm(c.form, in, q, w, c.quant, 0, &guards)[static_cast<size_t>(c.pos)], c.out);
    }
}

TEST(DvQuantInv, RandomBlocksMatchScalarModels) {
    const uint64_t seed = kDefaultSeed + 151;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Rng rng(seed);
    for (int n = 0; n < 600; ++n) {
        std::vector<int16_t> c(64), q(64), w(64);
        for (auto& v : c) v = rng.Short();
        for (auto& v : q) v = rng.Short();
        for (auto& v : w) v = rng.Short();
        const int32_t quant = static_cast<int32_t>(rng.Next());
        for (const Form f : {Form::QuantInv, Form::WeightBlock, Form::WeightBlock100}) {
            SCOPED_TRACE(testing::Message() << "block " << n << " form " << static_cast<int>(f));
            const auto want = Ref(f, c, q, w, quant);
            // The expected block is computed once per form, so the offset of the operands must not
            // alter a single value.
            for (const int misalign : {0, 2, 6}) {
                bool guards;
                EXPECT_EQ(RunForm(f, c, q, w, quant, misalign, &guards), want);
                EXPECT_TRUE(guards);
            }
        }
    }
}

TEST(DvQuantInv, NullPointers) {
    std::vector<int16_t> c(64, 3), t(64, 1);
    EXPECT_EQ(zvoiQuantInv_DV_16s_C1I(nullptr, t.data()), StatusNullPointer);
    EXPECT_EQ(zvoiQuantInv_DV_16s_C1I(c.data(), nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiQuantWeightBlockInv_DV_16s_C1I(nullptr, t.data(), t.data()), StatusNullPointer);
    EXPECT_EQ(zvoiQuantWeightBlockInv_DV_16s_C1I(c.data(), nullptr, t.data()), StatusNullPointer);
    EXPECT_EQ(zvoiQuantWeightBlockInv_DV_16s_C1I(c.data(), t.data(), nullptr), StatusNullPointer);
    EXPECT_EQ(zvoiQuantWeightBlockInv_DV100_16s_C1I(nullptr, t.data(), 1), StatusNullPointer);
    EXPECT_EQ(zvoiQuantWeightBlockInv_DV100_16s_C1I(c.data(), nullptr, 1), StatusNullPointer);
    // The calls that had a valid block and a null table must have refused before writing to it.
    EXPECT_EQ(c, std::vector<int16_t>(64, 3));
}

}  // namespace
