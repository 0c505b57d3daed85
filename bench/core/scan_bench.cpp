// The coefficient scans and the zero count against their scalar models.
#include <string>

#include "bench/core/coefficient_operands.h"
#include "bench/support/bench_util.h"
#include "tests/support/ref_dct.h"
#include "zvopix.h"

namespace {

namespace ref = zvopix::ref;

using zvopix::bench::B;
using zvopix::bench::RegisterLoop;

// Registers paired loops for the coefficient scans and the zero count during static
// initialisation. Both loops of a pair take the same input from the shared operands behind B(),
// and the scans write to its work block. Whole blocks run in both scan orders, while the shorter
// cases use scan 0 only.
const int kRegistered = [] {
    // Scans: whole-block reorderings and the sparse paths, and the zero count.
    for (int32_t scan : {0, 1}) {
        const std::string name = scan == 0 ? "Zigzag" : "AlternateVertical";
        // The forward scan is told 64 coefficients, the inverse the last position, 63.
        RegisterLoop("ScanFwd" + name + "/ref", [scan] { ref::ScanForward(B().u.data(), B().work, 64, scan); });
        RegisterLoop("ScanFwd" + name + "/simd", [scan] { zvoiScanFwd_16s_C1(B().u.data(), B().work, 64, scan); });
        RegisterLoop("ScanInv" + name + "/ref", [scan] { ref::ScanInverse(B().u.data(), B().work, 63, scan); });
        RegisterLoop("ScanInv" + name + "/simd", [scan] { zvoiScanInv_16s_C1(B().u.data(), B().work, 63, scan); });
    }
    // Count 5 goes with the sparse block instead of u.
    RegisterLoop("ScanFwdSparse/ref", [] { ref::ScanForward(B().sparse.data(), B().work, 5, 0); });
    RegisterLoop("ScanFwdSparse/simd", [] { zvoiScanFwd_16s_C1(B().sparse.data(), B().work, 5, 0); });
    // Last position 24 means 25 coefficients, 0 to 24.
    RegisterLoop("ScanInvLast24/ref", [] { ref::ScanInverse(B().u.data(), B().work, 24, 0); });
    RegisterLoop("ScanInvLast24/simd", [] { zvoiScanInv_16s_C1(B().u.data(), B().work, 24, 0); });
    RegisterLoop("ScanInvLast8/ref", [] { ref::ScanInverse(B().u.data(), B().work, 8, 0); });
    RegisterLoop("ScanInvLast8/simd", [] { zvoiScanInv_16s_C1(B().u.data(), B().work, 8, 0); });
    RegisterLoop("CountZeros8x8_16s/ref", [] { benchmark::DoNotOptimize(ref::CountZeros(B().sparse.data())); });
    RegisterLoop("CountZeros8x8_16s/simd", [] {
        // Set by the export through the pointer, whereas the model returns its count.
        int32_t zeros;
        zvoiCountZeros8x8_16s_C1(B().sparse.data(), &zeros);
        benchmark::DoNotOptimize(zeros);
    });
    return 0;
}();

}  // namespace
