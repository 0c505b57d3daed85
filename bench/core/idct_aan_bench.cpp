// The AAN inverse DCTs (single blocks and pairs, full and reduced) against
// their scalar models.
#include <string>

#include "bench/core/coefficient_operands.h"
#include "bench/support/bench_util.h"
#include "tests/support/ref_dct.h"
#include "zvopix.h"

namespace {

namespace ref = zvopix::ref;

using zvopix::bench::B;
using zvopix::bench::RegisterLoop;

// Registers paired loops for the AAN inverse DCTs during static initialisation, a scalar model and
// an export for each case. Both loops of a pair read the same coefficient blocks through B() and
// write the same shared outputs, so only the called function differs. Single blocks and pairs run
// at both counts, followed by pairs in which one block has count -1.
const int kRegistered = [] {
    // AAN inverse DCT: the full transform (count 64) and the 4x4 path (count 5).
    for (int32_t count : {64, 5}) {
        // The suffix keeps the two passes apart: count 5 registers DCT8x8InvAANT_16s_reduced/ref
        // beside DCT8x8InvAANT_16s/ref.
        const std::string suffix = count == 64 ? "" : "_reduced";
        // The capture is by value, since the lambda outlives the loop variable.
        RegisterLoop("DCT8x8InvAANT_16s8u" + suffix + "/ref",
                 [count] { ref::AanInverse_16s8u(B().u.data(), B().dst8, 8, count); });
        RegisterLoop("DCT8x8InvAANT_16s8u" + suffix + "/simd",
                 [count] { zvoiDCT8x8Inv_AANTransposed_16s8u_C1R(B().u.data(), B().dst8, 8, count); });
        // Pitches are in bytes, so a row of 8 samples is 8 for uint8_t and 16 for int16_t.
        RegisterLoop("DCT8x8InvAANT_16s" + suffix + "/ref",
                 [count] { ref::AanInverse_16s(B().u.data(), B().dst16, 16, count); });
        RegisterLoop("DCT8x8InvAANT_16s" + suffix + "/simd",
                 [count] { zvoiDCT8x8Inv_AANTransposed_16s_C1R(B().u.data(), B().dst16, 16, count); });
        // The two blocks share each output row, which doubles the pitch of the single-block case.
        RegisterLoop("DCT8x8InvAANTPair_16s8u" + suffix + "/ref",
                 [count] { ref::AanInversePair_16s8u(B().u.data(), B().v.data(), B().dst8, 16, count, count); });
        RegisterLoop("DCT8x8InvAANTPair_16s8u" + suffix + "/simd", [count] {
            zvoiDCT8x8Inv_AANTransposed_16s8u_P2C2R(B().u.data(), B().v.data(), B().dst8, 16, count, count);
        });
        RegisterLoop("DCT8x8InvAANTPair_16s" + suffix + "/ref",
                 [count] { ref::AanInversePair_16s(B().u.data(), B().v.data(), B().dst16, 32, count, count); });
        RegisterLoop("DCT8x8InvAANTPair_16s" + suffix + "/simd", [count] {
            zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(B().u.data(), B().v.data(), B().dst16, 32, count, count);
        });
    }
    RegisterLoop("DCT8x8InvAANTPairU_16s/ref",
             [] { ref::AanInversePair_16s(B().u.data(), B().v.data(), B().dst16, 32, 64, -1); });
    RegisterLoop("DCT8x8InvAANTPairU_16s/simd",
             [] { zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(B().u.data(), B().v.data(), B().dst16, 32, 64, -1); });
    // The mirror of the loops above: now the first block has count -1 and the second is full.
    RegisterLoop("DCT8x8InvAANTPairV_16s/ref",
             [] { ref::AanInversePair_16s(B().u.data(), B().v.data(), B().dst16, 32, -1, 64); });
    RegisterLoop("DCT8x8InvAANTPairV_16s/simd",
             [] { zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(B().u.data(), B().v.data(), B().dst16, 32, -1, 64); });
    return 0;
}();

}  // namespace
