// Deterministic random numbers for the tests: a fixed seed, printed on failure.
#pragma once

#include <stdint.h>

#include <vector>

namespace zvopix::test {

inline constexpr uint64_t kDefaultSeed = 0x5eed2026u;

class Rng {
public:
    explicit Rng(uint64_t seed = kDefaultSeed) : state_(seed) {}

    uint64_t Next() {  // splitmix64
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in lo..hi inclusive.
    int64_t Range(int64_t lo, int64_t hi) {
        return lo + static_cast<int64_t>(Next() % static_cast<uint64_t>(hi - lo + 1));
    }
    uint8_t Byte() { return static_cast<uint8_t>(Next()); }
    uint16_t Word() { return static_cast<uint16_t>(Next()); }
    int16_t Short() { return static_cast<int16_t>(Next()); }
    bool Bit() { return (Next() & 1) != 0; }

private:
    uint64_t state_;
};

}  // namespace zvopix::test
