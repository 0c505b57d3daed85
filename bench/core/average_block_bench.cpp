#include "bench/core/block_operands.h"
#include "core/copy_block.h"
#include "tests/support/ref_copy_block.h"

namespace zvopix::bench {
namespace {

const bool kRegistered = [] {
    struct Size {
        const char* name;
        int n;
        AverageBlockKernel inPlace;
        AverageTwoBlocksKernel twoBlocks;
    };
    const Size sizes[] = {{"16x16", 16, AverageBlock16x16_8u, AverageTwoBlocks16x16_8u},
                          {"8x8", 8, AverageBlock8x8_8u, AverageTwoBlocks8x8_8u}};
    for (const Size& s : sizes) {
        const int n = s.n;
        const AverageBlockKernel inPlace = s.inPlace;
        const AverageTwoBlocksKernel twoBlocks = s.twoBlocks;
        RegisterPair(std::string("AverageBlock") + s.name + "_8u",
                     [=](BlockOperands& o) { test::RefAverageBlocks(n, o.a(), o.kPitch, o.dst, o.kPitch, o.dst, o.kPitch); },
                     [=](BlockOperands& o) { inPlace(o.a(), o.kPitch, o.dst, o.kPitch); });
        RegisterPair(std::string("AverageTwoBlocks") + s.name + "_8u",
                     [=](BlockOperands& o) { test::RefAverageBlocks(n, o.a(), o.kPitch, o.b(), o.kPitch, o.dst, o.kPitch); },
                     [=](BlockOperands& o) { twoBlocks(o.a(), o.kPitch, o.b(), o.kPitch, o.dst, o.kPitch); });
    }
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
