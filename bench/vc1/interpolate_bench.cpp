// VC-1 bicubic and bilinear interpolation through their exports against the
// scalar models, at the positions codecs meet most, and the 4x4 half-sample
// copies. The reference block sits inside a 64 x 64 plane.
#include "bench/vc1/vc1_bench.h"
#include "tests/support/ref_vc1_interpolate.h"
#include "vc1/interpolate_bilinear.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Rows are 64 bytes apart in both the source plane and the destinations, so one constant serves as
// either pitch.
constexpr int32_t kPitch = 64;

// The plane is a function-local static, built on the first call, so every caller gets the same
// address and the model and the export read identical samples. The offset is 8 * 64 + 8 = 520,
// which leaves 8 rows above and 8 columns to the left for filter taps that reach outside the
// block.
const uint8_t* Reference() {
    static const std::vector<uint8_t> plane = RandomBytes(kPitch * kPitch, 5);
    return plane.data() + 8 * kPitch + 8;
}

// Each call allocates a new 16-row block that is not freed, because the registered calls keep
// writing to it.
uint8_t* Destination() { return (new Aligned<uint8_t, 16 * kPitch>)->v; }

// The lambda runs for its side effect during static initialisation; the stored 0 carries no
// information.
const int kRegistered = [] {
    using namespace zvopix::test;
    struct Position {
        const char* name;
        int dx, dy;
    };
    const Position bicubic[] = {{"", 0, 0}, {"H2", 2, 0}, {"V2", 0, 2}, {"H1", 1, 0}, {"V3", 0, 3},
                                {"HV11", 1, 1}, {"HV22", 2, 2}, {"HV31", 3, 1}};
    for (auto [w, h] : {std::pair{16, 16}, std::pair{16, 8}, std::pair{8, 8}})
        for (const Position& p : bicubic) {
            // Size 16x8 at H2 gives "InterpBicubic16x8H2_VC1_8u"; the empty name marks the
            // full-sample position.
            const std::string key = "InterpBicubic" + std::to_string(w) + "x" + std::to_string(h) + p.name + "_VC1_8u";
            uint8_t* dst = Destination();
            // The record is on the heap because the registered call uses it after this scope has
            // ended. Its last field must match the 0 handed to the model.
            auto* record = new InterpBlockRecord_VC1{Reference(), kPitch, dst, kPitch, p.dx, p.dy, w, h, 0};
            RegisterCall(key + "/ref", RefBicubic_VC1, w, h, p.dx, p.dy, 0, Reference(), kPitch, dst, kPitch);
            RegisterCall(key + "/simd", zvoiInterpolateQPBicubic_VC1_8u_C1R, static_cast<const InterpBlockRecord_VC1*>(record));
        }
    const Position bilinear[] = {{"H1", 1, 0}, {"V1", 0, 1}, {"HV11", 1, 1}, {"HV12", 1, 2}, {"HV33", 3, 3}, {"H2", 2, 0}};
    for (auto [w, h] : {std::pair{16, 16}, std::pair{8, 8}, std::pair{8, 4}, std::pair{4, 4}})
        for (const Position& p : bilinear) {
            const std::string key = "InterpolateBilinear" + std::to_string(w) + "x" + std::to_string(h) + p.name + "_VC1_8u";
            uint8_t* dst = Destination();
            // Here the last field is 1, again equal to the model's argument.
            auto* record = new InterpBlockRecord_VC1{Reference(), kPitch, dst, kPitch, p.dx, p.dy, w, h, 1};
            RegisterCall(key + "/ref", RefBilinear_VC1, w, h, p.dx, p.dy, 1, Reference(), kPitch, dst, kPitch);
            RegisterCall(key + "/simd", zvoiInterpolateQPBilinear_VC1_8u_C1R, static_cast<const InterpBlockRecord_VC1*>(record));
        }
    // A name's index is its slot in the kernel table, and the null entry leaves slot 1
    // unregistered.
    const char* const copies[8] = {"CopyBlock4x4_8u", nullptr, "CopyBlock4x4V0_8u", "CopyBlock4x4V1_8u",
                                   "CopyBlock4x4H0_8u", "CopyBlock4x4H1_8u", "CopyBlock4x4HV0_8u", "CopyBlock4x4HV1_8u"};
    for (int slot = 0; slot < 8; ++slot)
        if (copies[slot])
            RegisterCall(std::string(copies[slot]) + "/kernel", BilinearHalfKernels4x4_VC1[slot], Reference(), kPitch,
                         Destination(), kPitch);
    return 0;
}();

}  // namespace
}  // namespace zvopix::bench
