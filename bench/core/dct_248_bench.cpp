// The 2-4-8 DCTs in place against their scalar models.
#include <cstring>

#include "bench/core/coefficient_operands.h"
#include "bench/support/bench_util.h"
#include "tests/support/ref_dct.h"
#include "zvopix.h"

namespace {

namespace ref = zvopix::ref;

using zvopix::bench::B;
using zvopix::bench::RegisterLoop;

const int kRegistered = [] {
    // 2-4-8 DCT in place: each call starts from the same block.
    RegisterLoop("DCT2x4x8Frw_16s/ref", [] {
        std::memcpy(B().work, B().u.data(), 128);
        ref::Dct2x4x8Forward(B().work);
    });
    RegisterLoop("DCT2x4x8Frw_16s/simd", [] {
        std::memcpy(B().work, B().u.data(), 128);
        zvoiDCT2x4x8Frw_16s_C1I(B().work);
    });
    RegisterLoop("DCT2x4x8Inv_16s/ref", [] {
        std::memcpy(B().work, B().u.data(), 128);
        ref::Dct2x4x8Inverse(B().work);
    });
    RegisterLoop("DCT2x4x8Inv_16s/simd", [] {
        std::memcpy(B().work, B().u.data(), 128);
        zvoiDCT2x4x8Inv_16s_C1I(B().work);
    });
    return 0;
}();

}  // namespace
