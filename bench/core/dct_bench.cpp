// AAN inverse DCT, 2-4-8 DCT, scans and zero count: each kernel against its
// scalar model.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "tests/support/ref_dct.h"
#include "zvopix.h"

namespace {

namespace ref = zvopix::ref;

using zvopix::bench::RegisterLoop;

// Times library kernels against scalar models by registering loops in pairs: a /ref loop and a
// /simd loop that get the same arguments and the same buffers, so their times compare directly.
// The lambda behind kRegistered hands the loops to RegisterLoop during static initialisation. The
// loops reach their operands through B(), which builds one shared Buffers object on first use. The
// output arrays are shared too, so a loop must not rely on what another left in them.
struct Buffers {
    // One 8x8 block of 64 coefficients. The last argument differs between u and v, so a pair
    // transform gets two different blocks.
    std::vector<int16_t> u = zvopix::bench::RandomValues<int16_t>(64, -512, 511, 1);
    std::vector<int16_t> v = zvopix::bench::RandomValues<int16_t>(64, -512, 511, 2);
    // Five non-zero coefficients and 59 zeros. Index 17 is row 2, column 1, which zigzag order
    // reaches at position 8, so a scan looking for five non-zero values has them all after nine
    // positions.
    std::vector<int16_t> sparse = [] {
        std::vector<int16_t> b(64, 0);
        b[0] = 300, b[1] = -40, b[8] = 25, b[9] = 7, b[17] = -3;
        return b;
    }();
    // Room for two 8x8 blocks side by side, 16 samples per row. The single-block loops use a row
    // of 8 and fill only the first half.
    alignas(16) uint8_t dst8[16 * 8];
    alignas(16) int16_t dst16[16 * 8];
    alignas(16) int16_t work[64];
};

Buffers& B() {
    // Constructed on the first call. The registering code below only names B() inside lambdas, so
    // registration itself does not build the buffers.
    static Buffers b;
    return b;
}

const int kRegistered = [] {
    // AAN inverse DCT: the full transform (count 64) and the 4x4 path (count 5).
    for (int32_t count : {64, 5}) {
        // Count 64 keeps the plain name, as in DCT8x8InvAANT_16s8u/ref, and count 5 gives
        // DCT8x8InvAANT_16s8u_reduced/ref.
        const std::string suffix = count == 64 ? "" : "_reduced";
        // The lambda captures count by value because the loop variable is gone once registration
        // ends.
        RegisterLoop("DCT8x8InvAANT_16s8u" + suffix + "/ref",
                 [count] { ref::AanInverse_16s8u(B().u.data(), B().dst8, 8, count); });
        RegisterLoop("DCT8x8InvAANT_16s8u" + suffix + "/simd",
                 [count] { zvoiDCT8x8Inv_AANTransposed_16s8u_C1R(B().u.data(), B().dst8, 8, count); });
        // The pitch is in bytes: 8 samples of int16_t make 16. The pair loops below pass 32 for 16
        // samples; counted in elements, that would run past dst16.
        RegisterLoop("DCT8x8InvAANT_16s" + suffix + "/ref",
                 [count] { ref::AanInverse_16s(B().u.data(), B().dst16, 16, count); });
        RegisterLoop("DCT8x8InvAANT_16s" + suffix + "/simd",
                 [count] { zvoiDCT8x8Inv_AANTransposed_16s_C1R(B().u.data(), B().dst16, 16, count); });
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
    // Only one block of the pair has a positive count; the other gets -1, though both source
    // pointers are still passed.
    RegisterLoop("DCT8x8InvAANTPairU_16s/ref",
             [] { ref::AanInversePair_16s(B().u.data(), B().v.data(), B().dst16, 32, 64, -1); });
    RegisterLoop("DCT8x8InvAANTPairU_16s/simd",
             [] { zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(B().u.data(), B().v.data(), B().dst16, 32, 64, -1); });
    RegisterLoop("DCT8x8InvAANTPairV_16s/ref",
             [] { ref::AanInversePair_16s(B().u.data(), B().v.data(), B().dst16, 32, -1, 64); });
    RegisterLoop("DCT8x8InvAANTPairV_16s/simd",
             [] { zvoiDCT8x8Inv_AANTransposed_16s_P2C2R(B().u.data(), B().v.data(), B().dst16, 32, -1, 64); });

    // 2-4-8 DCT in place: each call starts from the same block.
    RegisterLoop("DCT2x4x8Frw_16s/ref", [] {
        // 128 bytes are the 64 coefficients. Without the copy the in-place transform would work on
        // its own previous output. The copy is timed in both variants, so it adds the same cost to
        // each.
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

    // Scans: whole-block reorderings and the sparse paths, and the zero count.
    for (int32_t scan : {0, 1}) {
        const std::string name = scan == 0 ? "Zigzag" : "AlternateVertical";
        // A whole block is 64 for the forward scan but 63 for the inverse, which takes the last
        // position instead of a count.
        RegisterLoop("ScanFwd" + name + "/ref", [scan] { ref::ScanForward(B().u.data(), B().work, 64, scan); });
        RegisterLoop("ScanFwd" + name + "/simd", [scan] { zvoiScanFwd_16s_C1(B().u.data(), B().work, 64, scan); });
        RegisterLoop("ScanInv" + name + "/ref", [scan] { ref::ScanInverse(B().u.data(), B().work, 63, scan); });
        RegisterLoop("ScanInv" + name + "/simd", [scan] { zvoiScanInv_16s_C1(B().u.data(), B().work, 63, scan); });
    }
    RegisterLoop("ScanFwdSparse/ref", [] { ref::ScanForward(B().sparse.data(), B().work, 5, 0); });
    RegisterLoop("ScanFwdSparse/simd", [] { zvoiScanFwd_16s_C1(B().sparse.data(), B().work, 5, 0); });
    RegisterLoop("ScanInvLast24/ref", [] { ref::ScanInverse(B().u.data(), B().work, 24, 0); });
    RegisterLoop("ScanInvLast24/simd", [] { zvoiScanInv_16s_C1(B().u.data(), B().work, 24, 0); });
    RegisterLoop("ScanInvLast8/ref", [] { ref::ScanInverse(B().u.data(), B().work, 8, 0); });
    RegisterLoop("ScanInvLast8/simd", [] { zvoiScanInv_16s_C1(B().u.data(), B().work, 8, 0); });
    // The count has no other use, so DoNotOptimize keeps the compiler from dropping the work.
    RegisterLoop("CountZeros8x8_16s/ref", [] { benchmark::DoNotOptimize(ref::CountZeros(B().sparse.data())); });
    RegisterLoop("CountZeros8x8_16s/simd", [] {
        int32_t zeros;
        zvoiCountZeros8x8_16s_C1(B().sparse.data(), &zeros);
        benchmark::DoNotOptimize(zeros);
    });
    return 0;
}();

}  // namespace
