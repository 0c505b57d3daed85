// Operands of the deblocking benchmarks, shared by the luma and chroma files of
// each bit depth, and the registration of the 16-bit ones: a plane whose macroblock at (8, 8) has lines that all pass
// the sample decision (small steps across the edges), the same plane of random
// samples, and the thresholds, tc0 and bS arrays.
#pragma once

#include <stdint.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "bench/support/time_calls.h"
#include "zvopix.h"

namespace zvopix::bench {

constexpr int32_t kDeblockPitch = 64;  // bytes for 8-bit samples, samples for 16-bit ones

// A 32 x 32 plane. Smooth: levels stepping by 6 every four samples in both
// directions with noise of 1, so every line passes.
inline uint8_t* DeblockPlane_8u(bool random) {
    static std::vector<uint8_t> smooth, noise;
    std::vector<uint8_t>& p = random ? noise : smooth;
    if (p.empty()) {
        p = RandomBytes(kDeblockPitch * 32);
        if (!random)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < kDeblockPitch; ++x)
                    p[static_cast<size_t>(y * kDeblockPitch + x)] = static_cast<uint8_t>(
                        100 + 6 * ((x / 4 + y / 4) % 5) + (p[static_cast<size_t>(y * kDeblockPitch + x)] & 1));
    }
    return p.data() + 8 * kDeblockPitch + 8;
}

inline const uint8_t kDeblockAlpha_8u[2] = {40, 40}, kDeblockBeta_8u[2] = {12, 12};
inline const uint8_t kDeblockTc0_8u[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
inline const uint8_t kDeblockBs_8u[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};

// Calls add(suffix, macroblock) on the smooth plane ("") and on the random one
// ("Random").
template <class Add>
void ForDeblockPlanes_8u(Add add) {
    for (bool random : {false, true}) add(std::string(random ? "Random" : ""), DeblockPlane_8u(random));
}

constexpr int kDeblockBitDepth = 10;

// A 64 x 32 plane at bit depth 10. Smooth: levels stepping by 24 every four
// samples in both directions with noise of 1, so every line passes.
inline uint16_t* DeblockPlane_16u(bool random) {
    static std::vector<uint16_t> smooth, noise;
    std::vector<uint16_t>& p = random ? noise : smooth;
    if (p.empty()) {
        p = RandomValues<uint16_t>(kDeblockPitch * 32, 0, (1 << kDeblockBitDepth) - 1);
        if (!random)
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < kDeblockPitch; ++x) {
                    uint16_t& v = p[static_cast<size_t>(y * kDeblockPitch + x)];
                    v = static_cast<uint16_t>(400 + 24 * ((x / 4 + y / 4) % 5) + (v & 1));
                }
    }
    return p.data() + 8 * kDeblockPitch + 8;
}

// The 16-bit data sets: the smooth plane with bS 2, the same with bS 4 on the
// macroblock edge ("Intra"), and the random plane; one record each, built once.
struct DeblockData_16u {
    const char* name;
    const EdgeFilterRecord_16u* record;
};

inline const std::vector<DeblockData_16u>& DeblockSets_16u() {
    static const uint16_t kAlpha[2] = {160, 160}, kBeta[2] = {48, 48};
    static const uint16_t kTc0[16] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
    static const uint8_t kBs[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    static const uint8_t kBsIntra[16] = {4, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    static const EdgeFilterRecord_16u records[3] = {
        {DeblockPlane_16u(false), kDeblockPitch, kAlpha, kBeta, kTc0, kBs, kDeblockBitDepth},
        {DeblockPlane_16u(false), kDeblockPitch, kAlpha, kBeta, kTc0, kBsIntra, kDeblockBitDepth},
        {DeblockPlane_16u(true), kDeblockPitch, kAlpha, kBeta, kTc0, kBs, kDeblockBitDepth},
    };
    static const std::vector<DeblockData_16u> sets = {{"", &records[0]}, {"Intra", &records[1]},
                                                      {"Random", &records[2]}};
    return sets;
}

// A 16-bit edge function and its per-line model, both taking the record.
struct DeblockKernel_16u {
    const char* name;
    StatusCode (*simd)(const EdgeFilterRecord_16u*);
    void (*ref)(const EdgeFilterRecord_16u*);
};

// Registers "<name><set>_H264_16u/simd" and "/ref" of every kernel on every set.
inline void RegisterDeblock_16u(std::initializer_list<DeblockKernel_16u> kernels) {
    for (const DeblockData_16u& d : DeblockSets_16u())
        for (const DeblockKernel_16u& k : kernels) {
            const std::string name = std::string(k.name) + d.name + "_H264_16u";
            RegisterCall(name + "/simd", k.simd, d.record);
            RegisterCall(name + "/ref", k.ref, d.record);
        }
}

}  // namespace zvopix::bench
