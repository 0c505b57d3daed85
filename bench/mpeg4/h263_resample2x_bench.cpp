// The H.263 two-times interpolation and decimation on a CIF plane through the
// exports against the scalar models.
#include "bench/mc/mc_bench.h"
#include "tests/support/ref_h263_resample2x.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Registers each kernel twice under one name, "ref" for the scalar model and "simd" for the
// export, with the same arguments so the two timings can be compared. This happens while static
// objects are initialised; the bool exists only to trigger it. Interpolation reads the 176x144
// plane, decimation the 352x288 one.
const bool kRegistered = [] {
    // Static storage keeps the planes alive after the lambda returns, because the registered calls
    // are given raw pointers into them. The rows share `out` as their destination, and none uses
    // it as a source.
    static std::vector<uint8_t> small = RandomBytes(176 * 144, 5), cif = RandomBytes(352 * 288, 6),
                                out = RandomBytes(352 * 288, 7);
    const uint8_t* s = small.data();
    const uint8_t* c = cif.data();
    RegisterCall("UpsampleFour_H263_CIF", "ref", test::RefUpsampleFour_H263, s, int32_t{176}, int32_t{176},
                 int32_t{144}, out.data(), int32_t{352}, int32_t{1}, int32_t{16});
    RegisterCall("UpsampleFour_H263_CIF", "simd", zvoiUpsampleFour_H263_8u_C1R, s, int32_t{176}, int32_t{176},
                 int32_t{144}, out.data(), int32_t{352}, int32_t{1}, int32_t{16});
    // The H and HV rows differ only in the last argument, 1 here and 3 below.
    RegisterCall("SpatialInterpolation_H263_CIF_H", "ref", test::RefSpatialInterpolation_H263, s, int32_t{176},
                 int32_t{176}, int32_t{144}, out.data(), int32_t{352}, int32_t{1});
    RegisterCall("SpatialInterpolation_H263_CIF_H", "simd", zvoiSpatialInterpolation_H263_8u_C1R, s, int32_t{176},
                 int32_t{176}, int32_t{144}, out.data(), int32_t{352}, int32_t{1});
    RegisterCall("SpatialInterpolation_H263_CIF_HV", "ref", test::RefSpatialInterpolation_H263, s, int32_t{176},
                 int32_t{176}, int32_t{144}, out.data(), int32_t{352}, int32_t{3});
    RegisterCall("SpatialInterpolation_H263_CIF_HV", "simd", zvoiSpatialInterpolation_H263_8u_C1R, s, int32_t{176},
                 int32_t{176}, int32_t{144}, out.data(), int32_t{352}, int32_t{3});
    // At a pitch of 176 the halved picture takes 176 * 144 = 25344 bytes, the first quarter of
    // `out`.
    RegisterCall("DownsampleFour_H263_CIF", "ref", test::RefDownsampleFour_H263, c, int32_t{352}, int32_t{352},
                 int32_t{288}, out.data(), int32_t{176}, int32_t{1});
    RegisterCall("DownsampleFour_H263_CIF", "simd", zvoiDownsampleFour_H263_8u_C1R, c, int32_t{352}, int32_t{352},
                 int32_t{288}, out.data(), int32_t{176}, int32_t{1});
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
