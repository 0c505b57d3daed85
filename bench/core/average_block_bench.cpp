// The representative rows of the block averages
// (tests/support/average_block_rows.h): each kernel through a function pointer
// against the scalar model.
#include "bench/core/block_operands.h"
#include "bench/support/register_rows.h"
#include "tests/support/average_block_rows.h"

namespace zvopix::bench {
namespace {

constexpr int32_t kPitch = BlockOperands::kPitch;

// The in-place rows average a() into the destination block.
void RunInPlace(benchmark::State& state, const test::AverageBlockRow& row, bool useRef) {
    static BlockOperands ops;
    uint8_t* dst = ops.dst;
    if (useRef)
        TimeCalls(state, row.ref, row.shape.width, ops.a(), kPitch, static_cast<const uint8_t*>(dst), kPitch, dst,
                  kPitch);
    else
        TimeCalls(state, row.fn, ops.a(), kPitch, dst, kPitch);
}

// The two-block rows average a() and b() into the destination block.
void RunTwoBlocks(benchmark::State& state, const test::AverageTwoBlocksRow& row, bool useRef) {
    static BlockOperands ops;
    uint8_t* dst = ops.dst;
    if (useRef)
        TimeCalls(state, row.ref, row.shape.width, ops.a(), kPitch, ops.b(), kPitch, dst, kPitch);
    else
        TimeCalls(state, row.fn, ops.a(), kPitch, ops.b(), kPitch, dst, kPitch);
}

const bool kRegistered = (RegisterRows(test::AverageBlockRows(), RunInPlace),
                          RegisterRows(test::AverageTwoBlocksRows(), RunTwoBlocks), true);

}  // namespace
}  // namespace zvopix::bench
