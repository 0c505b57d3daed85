#include "bench/core/block_operands.h"
#include "core/copy_block.h"
#include "tests/support/ref_copy_block.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

constexpr const char* kKernelNames[] = {"AddBlock8x8_16s8u",   "",
                                        "AddBlock8x8H0_16s8u", "AddBlock8x8H1_16s8u",
                                        "AddBlock8x8V0_16s8u", "AddBlock8x8V1_16s8u",
                                        "AddBlock8x8HV0_16s8u", "AddBlock8x8HV1_16s8u"};

const bool kRegistered = [] {
    for (int slot = 0; slot < 8; ++slot) {
        if (slot == 1) continue;  // the full-sample kernel again
        const AddBlockKernel kernel = AddBlock8x8Kernels[slot];
        const int axes = slot >> 1, rounding = slot & 1;
        RegisterPair(kKernelNames[slot],
                     [=](BlockOperands& o) {
                         test::RefAddBlock8x8(axes, rounding, o.residual, 16, o.a(), o.kPitch, o.dst, o.kPitch);
                     },
                     [=](BlockOperands& o) { kernel(o.residual, 16, o.a(), o.kPitch, o.dst, o.kPitch); });
    }
    RegisterPair("AddBlockInPlace8x8_16s8u",
                 [](BlockOperands& o) { test::RefAddBlock8x8(0, 0, o.residual, 16, o.dst, o.kPitch, o.dst, o.kPitch); },
                 [](BlockOperands& o) { AddBlockInPlace8x8_16s8u(o.residual, 16, o.dst, o.kPitch); });
    RegisterPair("zvoiAddC8x8_16s8u_C1IR", [](BlockOperands& o) { test::RefAddConstant8x8(-3, o.dst, o.kPitch); },
                 [](BlockOperands& o) { zvoiAddC8x8_16s8u_C1IR(-3, o.dst, o.kPitch); });
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
