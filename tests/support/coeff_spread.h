// Coefficient generators of the inverse-transform tests: blocks that mix
// conforming, full-range and extreme values.
#pragma once

#include <stdint.h>

#include <vector>

#include "tests/support/rng.h"

namespace zvopix::test {

enum class Spread { Small, Full, Extreme };

inline constexpr Spread kSpreads[] = {Spread::Small, Spread::Full, Spread::Extreme};

// One coefficient of the given spread, for coefficients of at most `bits` bits.
inline int64_t RandomCoeff(Rng& rng, Spread spread, int bits = 16) {
    const int64_t hi = (int64_t{1} << (bits - 1)) - 1, lo = -hi - 1;
    switch (spread) {
        case Spread::Small: return rng.Range(0, 2) ? 0 : rng.Range(-40, 40);
        case Spread::Full: return rng.Range(lo, hi);
        case Spread::Extreme: {
            const int64_t pick[] = {lo, hi, lo + 1, hi - 1, 0, 1, -1, hi / 2, lo / 2};
            return pick[rng.Range(0, 8)];
        }
    }
    return 0;
}

template <class T>
void FillCoeffs(Rng& rng, Spread spread, T* v, int n, int bits = 8 * sizeof(T)) {
    for (int i = 0; i < n; ++i) v[i] = static_cast<T>(RandomCoeff(rng, spread, bits));
}

}  // namespace zvopix::test
