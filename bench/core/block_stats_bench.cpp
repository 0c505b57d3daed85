// Squared differences, sums of differences and block statistics: the
// representative rows of tests/support/sqr_diff_rows.h, sums_diff_rows.h and
// block_stats_rows.h, each kernel against its scalar model.
#include <stdint.h>

#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/register_rows.h"
#include "bench/support/time_calls.h"
#include "tests/support/block_stats_rows.h"
#include "tests/support/sqr_diff_rows.h"
#include "tests/support/sums_diff_rows.h"

namespace zvopix::bench {
namespace {

constexpr int32_t kPitch = 64;  // bytes, for 8-bit and 16-bit operands alike

struct Operands {
    std::vector<uint8_t> a = RandomBytes(kPitch * 32, 1);
    std::vector<uint8_t> b = RandomBytes(kPitch * 32, 2);
    std::vector<uint8_t> c = RandomBytes(kPitch * 32, 3);
    std::vector<uint16_t> wa = RandomValues<uint16_t>(kPitch * 16, 0, 65535, 4);
    std::vector<uint16_t> wb = RandomValues<uint16_t>(kPitch * 16, 0, 65535, 5);
    std::vector<int16_t> sa = RandomValues<int16_t>(kPitch * 16, -32768, 32767, 6);
    int16_t diff[256];
    int16_t sums16[16];
    int32_t sums32[16];
    int32_t srcSum[4] = {8000, 8100, 8200, 8300};
    int32_t var[4], mean[4], out;
};

Operands& Data() {
    static Operands d;
    return d;
}

void RunSqrDiff(benchmark::State& state, const test::SqrDiffRow& row, bool useRef) {
    Operands& d = Data();
    if (useRef) TimeCalls(state, row.ref, d.a.data(), kPitch, d.b.data(), kPitch, row.param.halfCode, &d.out);
    else TimeCalls(state, row.fn, d.a.data(), kPitch, d.b.data(), kPitch, &d.out);
}

void RunSqrDiffB(benchmark::State& state, const test::SqrDiffBRow& row, bool useRef) {
    Operands& d = Data();
    TimeRow(state, row, useRef, d.a.data(), kPitch, d.b.data(), kPitch, row.param.code1, d.c.data(), kPitch,
            row.param.code2, &d.out);
}

void RunSubSad(benchmark::State& state, const test::SubSadRow& row, bool useRef) {
    Operands& d = Data();
    TimeRow(state, row, useRef, d.a.data(), kPitch, d.b.data(), kPitch, d.diff, 16, &d.out);
}

void RunSumsDiff8u(benchmark::State& state, const test::SumsDiffRow<uint8_t, int16_t>& row, bool useRef) {
    Operands& d = Data();
    int16_t* diff = row.param.withDiff ? d.diff : nullptr;
    if (useRef) TimeCalls(state, row.ref, row.shape.width, d.a.data(), kPitch, d.b.data(), kPitch, d.sums16, diff);
    else TimeCalls(state, row.fn, d.a.data(), kPitch, d.b.data(), kPitch, d.sums16, diff);
}

void RunSumsDiff16u(benchmark::State& state, const test::SumsDiffRow<uint16_t, int32_t>& row, bool useRef) {
    Operands& d = Data();
    int16_t* diff = row.param.withDiff ? d.diff : nullptr;
    if (useRef) TimeCalls(state, row.ref, row.shape.width, d.wa.data(), kPitch, d.wb.data(), kPitch, d.sums32, diff);
    else TimeCalls(state, row.fn, d.wa.data(), kPitch, d.wb.data(), kPitch, d.sums32, diff);
}

void RunSingleBlock(benchmark::State& state, const test::SingleBlockRow& row, bool useRef) {
    Operands& d = Data();
    TimeRow(state, row, useRef, d.a.data(), kPitch, &d.out, d.var);
}

void RunVarSum16s(benchmark::State& state, const test::VarSum16sRow& row, bool useRef) {
    Operands& d = Data();
    if (useRef) TimeCalls(state, row.ref, d.sa.data(), kPitch, &d.out, d.var);
    else TimeCalls(state, row.fn, d.sa.data(), kPitch, &d.out, d.var);
}

void RunVarMeanDiff(benchmark::State& state, const test::VarMeanDiffRow& row, bool useRef) {
    Operands& d = Data();
    if (useRef)
        TimeCalls(state, row.ref, row.shape.height, row.param.halfCode, d.a.data(), kPitch, d.b.data(), kPitch,
                  d.srcSum, d.var, d.mean);
    else
        TimeCalls(state, row.fn, d.a.data(), kPitch, d.b.data(), kPitch, d.srcSum, d.var, d.mean);
}

const bool kRegistered = [] {
    RegisterRows(test::SqrDiffRows(), RunSqrDiff);
    RegisterRows(test::SqrDiffBRows(), RunSqrDiffB);
    RegisterRows(test::SubSadRows(), RunSubSad);
    RegisterRows(test::SumsDiffRows8u(), RunSumsDiff8u);
    RegisterRows(test::SumsDiffRows16u(), RunSumsDiff16u);
    RegisterRows(test::SingleBlockRows(), RunSingleBlock);
    RegisterRows(test::VarSum16sRows(), RunVarSum16s);
    RegisterRows(test::VarMeanDiffRows(), RunVarMeanDiff);
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
