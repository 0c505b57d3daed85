// Forward and inverse coefficient scans and the zero count of an 8x8 block.
//
// A whole-block reordering runs as a byte shuffle: each output vector of eight
// coefficients is the OR of pshufb-selected lanes of the source vectors that
// feed it. The shuffle masks and the set of feeding vectors are built at compile
// time from the scan tables, so every kernel is the same template.
#include "core/scan.h"

#include <array>
#include <utility>

#include "core/simd.h"
#include "zvopix/core.h"

namespace zvopix {
namespace {

struct Permutation {
    uint8_t from[64];  // out[i] = in[from[i]]
};

constexpr Permutation Forward(const uint8_t (&table)[64]) {
    Permutation p{};
    for (int i = 0; i < 64; ++i) p.from[i] = table[i];
    return p;
}

constexpr Permutation Inverse(const uint8_t (&table)[64]) {
    Permutation p{};
    for (int i = 0; i < 64; ++i) p.from[table[i]] = static_cast<uint8_t>(i);
    return p;
}

// mask[j][k]: the pshufb mask that moves the lanes of source vector k that land
// in output vector j (0x80, giving 0, in every other byte); bit k of sources[j]
// is set when vector k feeds output vector j at all.
struct PermutePlan {
    alignas(16) uint8_t mask[8][8][16];
    uint8_t sources[8];
};

constexpr PermutePlan MakePlan(const Permutation& perm) {
    PermutePlan plan{};
    for (int j = 0; j < 8; ++j) {
        for (int k = 0; k < 8; ++k)
            for (int b = 0; b < 16; ++b) plan.mask[j][k][b] = 0x80;
        for (int lane = 0; lane < 8; ++lane) {
            const int from = perm.from[8 * j + lane];
            const int k = from / 8;
            plan.mask[j][k][2 * lane] = static_cast<uint8_t>(2 * (from % 8));
            plan.mask[j][k][2 * lane + 1] = static_cast<uint8_t>(2 * (from % 8) + 1);
            plan.sources[j] = static_cast<uint8_t>(plan.sources[j] | (1 << k));
        }
    }
    return plan;
}

constexpr PermutePlan kZigzagFwdPlan = MakePlan(Forward(ZigzagScanTable));
constexpr PermutePlan kAlternateVerticalFwdPlan = MakePlan(Forward(AlternateVerticalScanTable));
constexpr PermutePlan kAlternateHorizontalFwdPlan = MakePlan(Forward(AlternateHorizontalScanTable));
constexpr PermutePlan kZigzagInvPlan = MakePlan(Inverse(ZigzagScanTable));
constexpr PermutePlan kAlternateVerticalInvPlan = MakePlan(Inverse(AlternateVerticalScanTable));
constexpr PermutePlan kAlternateHorizontalInvPlan = MakePlan(Inverse(AlternateHorizontalScanTable));

// Source vectors are loaded where they are used: eight of them held at once
// would not fit the registers of a 32-bit build.
template <const PermutePlan& Plan, int J, int K>
ZVOPIX_INLINE void GatherLanes(__m128i& acc, const int16_t* src) {
    if constexpr (((Plan.sources[J] >> K) & 1) != 0)
        acc = _mm_or_si128(acc, _mm_shuffle_epi8(simd::Load16(src + 8 * K), simd::Load16Aligned(Plan.mask[J][K])));
}

template <const PermutePlan& Plan, int J, int... K>
ZVOPIX_INLINE __m128i GatherVector(const int16_t* src, std::integer_sequence<int, K...>) {
    __m128i acc = _mm_setzero_si128();
    (GatherLanes<Plan, J, K>(acc, src), ...);
    return acc;
}

// Output vectors are stored in order; src and dst must not overlap.
template <const PermutePlan& Plan, int... J>
ZVOPIX_INLINE void StorePermuted(const int16_t* src, int16_t* dst, std::integer_sequence<int, J...>) {
    (simd::Store16(dst + 8 * J, GatherVector<Plan, J>(src, std::make_integer_sequence<int, 8>())), ...);
}

// The whole block reordered.
template <const PermutePlan& Plan>
StatusCode PermuteBlock(const int16_t* src, int16_t* dst) {
    StorePermuted<Plan>(src, dst, std::make_integer_sequence<int, 8>());
    return StatusOk;
}

// Tail of a source read up to position last (last % 8 = r) from the 16 bytes
// that end at position last: lane l <= r takes position 8 * (last / 8) + l, the
// lanes above r are 0. With r = 7 the vector after the last whole one is empty,
// so its mask gives 0 in every lane.
struct TailMasks {
    alignas(16) uint8_t mask[8][16];
};

constexpr TailMasks MakeTailMasks() {
    TailMasks t{};
    for (int r = 0; r < 8; ++r)
        for (int lane = 0; lane < 8; ++lane) {
            const bool inside = r < 7 && lane <= r;
            t.mask[r][2 * lane] = inside ? static_cast<uint8_t>(2 * (lane - r + 7)) : 0x80;
            t.mask[r][2 * lane + 1] = inside ? static_cast<uint8_t>(2 * (lane - r + 7) + 1) : 0x80;
        }
    return t;
}

constexpr TailMasks kTailMasks = MakeTailMasks();

// Source vector k of an inverse scan up to a last position with `Whole` whole
// vectors inside 0..last: vectors below Whole are read, vector Whole is the
// tail and the vectors above it are 0, so they are left out altogether.
template <const PermutePlan& Plan, int Whole, int J, int K>
ZVOPIX_INLINE void GatherLanesUpTo(__m128i& acc, const int16_t* src, __m128i tail) {
    if constexpr (K <= Whole && ((Plan.sources[J] >> K) & 1) != 0) {
        __m128i v;
        if constexpr (K < Whole) v = simd::Load16(src + 8 * K);
        else v = tail;
        acc = _mm_or_si128(acc, _mm_shuffle_epi8(v, simd::Load16Aligned(Plan.mask[J][K])));
    }
}

template <const PermutePlan& Plan, int Whole, int J, int... K>
ZVOPIX_INLINE __m128i GatherVectorUpTo(const int16_t* src, __m128i tail, std::integer_sequence<int, K...>) {
    __m128i acc = _mm_setzero_si128();
    (GatherLanesUpTo<Plan, Whole, J, K>(acc, src, tail), ...);
    return acc;
}

template <const PermutePlan& Plan, int Whole, int... J>
ZVOPIX_INLINE void StorePermutedUpTo(const int16_t* src, int16_t* dst, __m128i tail,
                                     std::integer_sequence<int, J...>) {
    (simd::Store16(dst + 8 * J, GatherVectorUpTo<Plan, Whole, J>(src, tail, std::make_integer_sequence<int, 8>())),
     ...);
}

// Inverse scan of positions 0..last, where Whole = (last + 1) / 8 vectors lie
// inside 0..last (last >= 7); reads nothing past last.
template <const PermutePlan& Plan, int Whole>
StatusCode PermuteBlockUpTo(const int16_t* src, int16_t* dst, int32_t last) {
    __m128i tail = _mm_setzero_si128();
    if constexpr (Whole < 8)
        tail = _mm_shuffle_epi8(simd::Load16(src + last - 7), simd::Load16Aligned(kTailMasks.mask[last % 8]));
    StorePermutedUpTo<Plan, Whole>(src, dst, tail, std::make_integer_sequence<int, 8>());
    return StatusOk;
}

ZVOPIX_INLINE int32_t ScanIndex(int32_t scan) { return scan == 1 || scan == 2 ? scan : 0; }

// Eight explicit stores: written as a loop, the compiler turns the clear into
// a string store that costs more than the rest of a sparse scan.
ZVOPIX_INLINE void ClearBlock(int16_t* dst) {
    const __m128i zero = _mm_setzero_si128();
    simd::Store16(dst, zero);
    simd::Store16(dst + 8, zero);
    simd::Store16(dst + 16, zero);
    simd::Store16(dst + 24, zero);
    simd::Store16(dst + 32, zero);
    simd::Store16(dst + 40, zero);
    simd::Store16(dst + 48, zero);
    simd::Store16(dst + 56, zero);
}

using PermuteKernel = StatusCode (*)(const int16_t*, int16_t*);
using PermuteUpToKernel = StatusCode (*)(const int16_t*, int16_t*, int32_t);

constexpr PermuteKernel kScanFwdKernels[3] = {
    &PermuteBlock<kZigzagFwdPlan>,
    &PermuteBlock<kAlternateVerticalFwdPlan>,
    &PermuteBlock<kAlternateHorizontalFwdPlan>,
};

// Below this last position the inverse scan places its few coefficients one by one.
constexpr int32_t kScanInvVectorFrom = 16;
constexpr int32_t kScanInvFirstWhole = (kScanInvVectorFrom + 1) / 8;

// Inverse scan kernels by scan and by the number of whole vectors up to last.
template <const PermutePlan& Plan, int... W>
constexpr std::array<PermuteUpToKernel, sizeof...(W)> InvKernelsByWhole(std::integer_sequence<int, W...>) {
    return {&PermuteBlockUpTo<Plan, kScanInvFirstWhole + W>...};
}

constexpr auto kWholeCounts = std::make_integer_sequence<int, 9 - kScanInvFirstWhole>();
constexpr std::array<PermuteUpToKernel, 9 - kScanInvFirstWhole> kScanInvKernels[3] = {
    InvKernelsByWhole<kZigzagInvPlan>(kWholeCounts),
    InvKernelsByWhole<kAlternateVerticalInvPlan>(kWholeCounts),
    InvKernelsByWhole<kAlternateHorizontalInvPlan>(kWholeCounts),
};

// Forward scan of a sparse block: the first `count` non-zero coefficients in
// scan order, every later scan position 0; stops reading at the last of them.
StatusCode ScanFwdSparse(const int16_t* src, int16_t* dst, int32_t count, const uint8_t* table) {
    ClearBlock(dst);
    int32_t stored = 0;
    for (int i = 0; i < 64; ++i) {
        const int16_t v = src[table[i]];
        if (v != 0) {
            dst[i] = v;
            if (++stored == count) break;
        }
    }
    return StatusOk;
}

}  // namespace

int32_t CountZeros8x8_16s(const int16_t* block) {
    const __m128i zero = _mm_setzero_si128();
    __m128i acc = zero;  // per lane: zeros seen
    for (int k = 0; k < 8; ++k) acc = _mm_sub_epi16(acc, _mm_cmpeq_epi16(simd::Load16(block + 8 * k), zero));
    return simd::HorizontalSum32(_mm_madd_epi16(acc, _mm_set1_epi16(1)));
}

StatusCode ScanFwdBlock_16s(const int16_t* src, int16_t* dst, int32_t scan) {
    return kScanFwdKernels[ScanIndex(scan)](src, dst);
}

StatusCode ScanInvBlock_16s(const int16_t* src, int16_t* dst, int32_t last, int32_t scan) {
    if (last >= kScanInvVectorFrom)
        return kScanInvKernels[ScanIndex(scan)][(last + 1) / 8 - kScanInvFirstWhole](src, dst, last);
    const uint8_t* table = ScanTableFor(scan);
    ClearBlock(dst);
    dst[0] = src[0];
    for (int32_t i = 1; i <= last; ++i) dst[table[i]] = src[i];
    return StatusOk;
}

}  // namespace zvopix

using namespace zvopix;

ZVOPIX_EXPORT StatusCode zvoiScanFwd_16s_C1(const int16_t* src, int16_t* dst, int32_t count, int32_t scan) {
    if (!src || !dst) return StatusNullPointer;
    if (count < 1 || count > 64) return StatusOutOfRange;
    if (count >= 20) return ScanFwdBlock_16s(src, dst, scan);
    return ScanFwdSparse(src, dst, count, ScanTableFor(scan));
}

ZVOPIX_EXPORT StatusCode zvoiScanInv_16s_C1(const int16_t* src, int16_t* dst, int32_t last, int32_t scan) {
    if (!src || !dst) return StatusNullPointer;
    if (last < 0 || last > 63) return StatusOutOfRange;
    return ScanInvBlock_16s(src, dst, last, scan);
}

ZVOPIX_EXPORT StatusCode zvoiCountZeros8x8_16s_C1(const int16_t* src, int32_t* zeros) {
    if (!zeros || !src) return StatusNullPointer;
    *zeros = CountZeros8x8_16s(src);
    return StatusOk;
}
