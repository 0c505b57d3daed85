// Operands shared by the VC-1 benchmarks, which register each row's call with
// RegisterCall (bench/support/time_calls.h). Operands live for the whole run.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/time_calls.h"
#include "zvopix.h"

namespace zvopix::bench {

// A 16-byte aligned array that a benchmark keeps for its whole run.
template <class T, size_t N>
struct alignas(16) Aligned {
    T v[N];
};

constexpr int32_t kVc1Pitch = 64;

// n random values in lo..hi.
template <class T>
T* Buffer(size_t n, int lo, int hi, uint64_t seed) {
    T* p = new T[n];
    const auto v = RandomValues<T>(n, lo, hi, seed);
    for (size_t i = 0; i < n; ++i) p[i] = v[i];
    return p;
}

// The interpolation benchmarks' reference block, inside a 64 x 64 plane.
inline const uint8_t* InterpolationReference() {
    static const std::vector<uint8_t> plane = RandomBytes(kVc1Pitch * kVc1Pitch, 5);
    return plane.data() + 8 * kVc1Pitch + 8;
}

// A destination of 16 rows at kVc1Pitch.
inline uint8_t* InterpolationDestination() { return (new Aligned<uint8_t, 16 * kVc1Pitch>)->v; }

// A quarter-sample position and its name part.
struct InterpolationPosition {
    const char* name;
    int dx, dy;
};

// Registers "<stem><w>x<h><position>_VC1_8u" for every size and position: the
// model ("/ref") and the export on its record ("/simd"), with rounding control
// `rc`, the reference block inside InterpolationReference's plane.
inline void RegisterInterpolation(const std::string& stem, std::initializer_list<std::pair<int, int>> sizes,
                                  std::initializer_list<InterpolationPosition> positions, int rc,
                                  void (*model)(int, int, int, int, int, const uint8_t*, int32_t, uint8_t*, int32_t),
                                  StatusCode (*simd)(const InterpBlockRecord_VC1*)) {
    for (auto [w, h] : sizes)
        for (const InterpolationPosition& p : positions) {
            const std::string key = stem + std::to_string(w) + "x" + std::to_string(h) + p.name + "_VC1_8u";
            const uint8_t* ref = InterpolationReference();
            uint8_t* dst = InterpolationDestination();
            auto* record = new InterpBlockRecord_VC1{ref, kVc1Pitch, dst, kVc1Pitch, p.dx, p.dy, w, h, rc};
            RegisterCall(key + "/ref", model, w, h, p.dx, p.dy, rc, ref, kVc1Pitch, dst, kVc1Pitch);
            RegisterCall(key + "/simd", simd, static_cast<const InterpBlockRecord_VC1*>(record));
        }
}

}  // namespace zvopix::bench
