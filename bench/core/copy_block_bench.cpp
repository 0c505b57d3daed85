#include "bench/core/block_operands.h"
#include "core/copy_block.h"
#include "tests/support/ref_copy_block.h"

namespace zvopix::bench {
namespace {

struct CopyTable {
    const char* size;
    int w, h;
    const CopyBlockKernel* table;
};
constexpr CopyTable kTables[] = {
    {"16x16", 16, 16, CopyBlock16x16Kernels},
    {"16x8", 16, 8, CopyBlock16x8Kernels},
    {"8x4", 8, 4, CopyBlock8x4Kernels},
    {"8x8", 8, 8, CopyBlock8x8Kernels},
};
// Slot 1 repeats the full-sample copy of slot 0.
constexpr int kSlots[] = {0, 2, 3, 4, 5, 6, 7};
constexpr const char* kPositionNames[] = {"", "", "H0", "H1", "V0", "V1", "HV0", "HV1"};

const bool kRegistered = [] {
    for (const CopyTable& t : kTables)
        for (int slot : kSlots) {
            const CopyBlockKernel kernel = t.table[slot];
            const int w = t.w, h = t.h, axes = slot >> 1, rounding = slot & 1;
            RegisterPair(std::string("CopyBlock") + t.size + kPositionNames[slot] + "_8u",
                         [=](BlockOperands& o) {
                             test::RefCopyBlockHalf(w, h, axes, rounding, o.a(), o.kPitch, o.dst, o.kPitch);
                         },
                         [=](BlockOperands& o) { kernel(o.a(), o.kPitch, o.dst, o.kPitch); });
        }
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
