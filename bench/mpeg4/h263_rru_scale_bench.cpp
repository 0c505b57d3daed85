// The H.263 reduced-resolution update scaling per block through the exports
// against the scalar models.
#include "bench/mc/mc_bench.h"
#include "tests/support/ref_h263_rru_scale.h"
#include "zvopix.h"

namespace zvopix::bench {
namespace {

// Registers the two block scalers, model and export under one name, on a shared static pair of
// 16-bit blocks.
const bool kRegistered = [] {
    // Pitches are in bytes: 32 bytes hold 16 samples, so a 16x16 block fills the 256 elements
    // exactly.
    alignas(16) static int16_t src[256], dst[256];
    // Gives fixed signed values within -255..255, such as -255 for i = 0 and -248 for i = 14.
    for (int i = 0; i < 256; ++i) src[i] = static_cast<int16_t>((i * 37) % 511 - 255);
    const int16_t* in = src;
    RegisterCall("UpsampleFour8x8_H263", "ref", test::RefUpsampleFour8x8, in, int32_t{16}, dst, int32_t{32});
    RegisterCall("UpsampleFour8x8_H263", "simd", zvoiUpsampleFour8x8_H263_16s_C1R, in, int32_t{16}, dst, int32_t{32});
    RegisterCall("DownsampleFour16x16_H263", "ref", test::RefDownsampleFour16x16, in, int32_t{32}, dst, int32_t{16});
    RegisterCall("DownsampleFour16x16_H263", "simd", zvoiDownsampleFour16x16_H263_16s_C1R, in, int32_t{32}, dst,
                 int32_t{16});
    return true;
}();

}  // namespace
}  // namespace zvopix::bench
