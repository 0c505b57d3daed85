// The representative rows of the copy family (tests/support/copy_block_rows.h):
// each kernel through a function pointer against the scalar model.
#include "bench/core/block_operands.h"
#include "bench/support/register_rows.h"
#include "tests/support/copy_block_rows.h"

namespace zvopix::bench {
namespace {

constexpr int32_t kPitch = BlockOperands::kPitch;

void Run(benchmark::State& state, const test::CopyBlockRow& row, bool useRef) {
    static BlockOperands ops;
    uint8_t* dst = ops.dst;
    if (useRef)
        TimeCalls(state, row.ref, row.shape.width, row.shape.height, row.param.axes, row.param.rounding, ops.a(),
                  kPitch, dst, kPitch);
    else
        TimeCalls(state, row.fn, ops.a(), kPitch, dst, kPitch);
}

const bool kRegistered = (RegisterRows(test::CopyBlockRows(), Run), true);

}  // namespace
}  // namespace zvopix::bench
