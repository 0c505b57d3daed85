// The small-block kernels, each through its export, against the scalar model.
#include "bench/mc/mc_bench.h"
#include "tests/support/ref_mc.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Registers, during static initialisation, a ref and a simd benchmark for each small block size
// and position, first with one source block and then with two. A table row gives the size and its
// two exports, and the registration lambda turns loop indices into position arguments. Both calls
// of a pair share a name and the same operands, so their timings compare directly.
struct BlockSize {
    const char* name;
    int w, h;
    test::MCExport one;
    test::MCBExport two;
};
constexpr BlockSize kSizes[] = {
    {"4x8", 4, 8, zvoiMC4x8_8u_C1, zvoiMC4x8B_8u_C1}, {"4x4", 4, 4, zvoiMC4x4_8u_C1, zvoiMC4x4B_8u_C1},
    {"4x2", 4, 2, zvoiMC4x2_8u_C1, zvoiMC4x2B_8u_C1}, {"2x4", 2, 4, zvoiMC2x4_8u_C1, zvoiMC2x4B_8u_C1},
    {"2x2", 2, 2, zvoiMC2x2_8u_C1, zvoiMC2x2B_8u_C1},
};

const bool kRegistered = [] {
    // Static because the registered calls hold pointers into it and run after this lambda has
    // returned.
    static BlockOperands ops;
    const auto* residual = static_cast<const int16_t*>(ops.residual);
    for (const BlockSize& s : kSizes) {
        for (int i = 0; i < 4; ++i) {
            const std::string name = std::string("MCBlock") + s.name + PositionName(i) + "_8u";
            RegisterCall(name, "ref", test::RefMC, s.w, s.h, 1, i, int32_t{0}, ops.a(), ops.kPitch, residual,
                         int32_t{16}, ops.dst, ops.kPitch);
            // The export takes the position in steps of four, so index 3 is passed as 12, while
            // the model takes the index itself.
            RegisterCall(name, "simd", s.one, ops.a(), ops.kPitch, residual, int32_t{16}, ops.dst, ops.kPitch,
                         int32_t{4 * i}, int32_t{0});
        }
        for (int slot = 0; slot < 16; ++slot) {
            // Slot 6 gives iF 2 and iB 1, which the name spells as H followed by V.
            const int iF = slot & 3, iB = slot >> 2;
            const std::string name = std::string("MCBlockB") + s.name + PositionName(iF) + PositionName(iB) + "_8u";
            RegisterCall(name, "ref", test::RefMCB, s.w, s.h, 1, iF, iB, int32_t{0}, ops.a(), ops.kPitch, ops.b(),
                         ops.kPitch, residual, int32_t{16}, ops.dst, ops.kPitch);
            RegisterCall(name, "simd", s.two, ops.a(), ops.kPitch, int32_t{4 * iF}, ops.b(), ops.kPitch,
                         int32_t{4 * iB}, residual, int32_t{16}, ops.dst, ops.kPitch, int32_t{0});
        }
    }
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
