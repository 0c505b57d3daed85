// The H.264 8x8 inverse butterfly over eight registers, one input of the
// butterfly per register, lane by lane: shared by the residual coding's 8x8
// transforms and the high-bit-depth reconstructions. L is a lane class with
// Add, Sub and Shr<n> (forward_simd.h).
#pragma once

#include "core/simd.h"

namespace zvopix {

// Inverse butterfly: inputs d0..d7 in v[0..7], outputs o0..o7 in v[0..7].
template <class L>
ZVOPIX_INLINE void InvButterfly8(__m128i* v) {
    const __m128i a0 = L::Add(v[0], v[4]), a4 = L::Sub(v[0], v[4]);
    const __m128i a2 = L::Sub(L::template Shr<1>(v[2]), v[6]), a6 = L::Add(v[2], L::template Shr<1>(v[6]));
    const __m128i b0 = L::Add(a0, a6), b2 = L::Add(a4, a2), b4 = L::Sub(a4, a2), b6 = L::Sub(a0, a6);
    const __m128i a1 = L::Sub(L::Sub(v[5], v[3]), L::Add(v[7], L::template Shr<1>(v[7])));
    const __m128i a3 = L::Sub(L::Add(v[7], v[1]), L::Add(v[3], L::template Shr<1>(v[3])));
    const __m128i a5 = L::Add(L::Sub(v[7], v[1]), L::Add(v[5], L::template Shr<1>(v[5])));
    const __m128i a7 = L::Add(L::Add(v[5], v[3]), L::Add(v[1], L::template Shr<1>(v[1])));
    const __m128i b1 = L::Add(a1, L::template Shr<2>(a7)), b3 = L::Add(a3, L::template Shr<2>(a5));
    const __m128i b5 = L::Sub(L::template Shr<2>(a3), a5), b7 = L::Sub(a7, L::template Shr<2>(a1));
    v[0] = L::Add(b0, b7);
    v[1] = L::Add(b2, b5);
    v[2] = L::Add(b4, b3);
    v[3] = L::Add(b6, b1);
    v[4] = L::Sub(b6, b1);
    v[5] = L::Sub(b4, b3);
    v[6] = L::Sub(b2, b5);
    v[7] = L::Sub(b0, b7);
}

}  // namespace zvopix
