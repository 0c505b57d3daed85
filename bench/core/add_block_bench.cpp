// The representative rows of the residual additions
// (tests/support/add_block_rows.h): each kernel, or the constant export,
// through a function pointer against the scalar model.
#include <benchmark/benchmark.h>

#include "bench/core/block_operands.h"
#include "bench/support/register_rows.h"
#include "tests/support/add_block_rows.h"

namespace zvopix::bench {
namespace {

// Has to equal the pitch of BlockOperands, since a() and dst are laid out with it.
constexpr int32_t kPitch = BlockOperands::kPitch;
// Sixteen values per row, so the 256 residuals cover blocks up to 16x16.
constexpr int32_t kResidualPitch = 16;
constexpr int16_t kConstant = -3;

// The model is general and takes the row's axes and rounding as arguments; the kernel has no such
// parameters, so each row must pair it with matching values.
void RunAdd(benchmark::State& state, const test::AddBlockRow& row, bool useRef) {
    // Built on the first run and kept for later ones, so rows share the operands and the random
    // planes are not generated again.
    static BlockOperands ops;
    if (useRef)
        TimeCalls(state, row.ref, row.param.axes, row.param.rounding, static_cast<const int16_t*>(ops.residual),
                  kResidualPitch, ops.a(), kPitch, static_cast<uint8_t*>(ops.dst), kPitch);
    else
        TimeCalls(state, row.fn, static_cast<const int16_t*>(ops.residual), kResidualPitch, ops.a(), kPitch,
                  static_cast<uint8_t*>(ops.dst), kPitch);
}

// The kernel takes one block as source and destination, so the model gets the same pointer twice.
// Each call adds to the result of the previous one, and the block carries over between rows.
void RunInPlace(benchmark::State& state, const test::AddBlockInPlaceRow& row, bool useRef) {
    static BlockOperands ops;
    const int16_t* residual = ops.residual;
    uint8_t* block = ops.dst;
    // The zeros fill the axes and rounding arguments that RunAdd takes from its row.
    if (useRef)
        TimeCalls(state, row.ref, 0, 0, residual, kResidualPitch, static_cast<const uint8_t*>(block), kPitch, block,
                  kPitch);
    else
        TimeCalls(state, row.fn, residual, kResidualPitch, block, kPitch);
}

void RunConstant(benchmark::State& state, const test::AddConstantRow& row, bool useRef) {
    static BlockOperands ops;
    uint8_t* block = ops.dst;
    if (useRef)
        TimeCalls(state, row.ref, kConstant, block, kPitch);
    else
        TimeCalls(state, row.fn, kConstant, block, kPitch);
}

// The comma expression registers the three tables in order during static initialisation and leaves
// true as the value.
const bool kRegistered = (RegisterRows(test::AddBlockRows(), RunAdd), RegisterRows(test::AddBlockInPlaceRows(), RunInPlace),
                          RegisterRows(test::AddConstantRows(), RunConstant), true);

}  // namespace
}  // namespace zvopix::bench
