// The body of the AVS block decoder fuzz targets: arbitrary bits from an
// arbitrary start bit and scan type, in a buffer that ends one word after the
// last word the bit-by-bit model reads, so a read past the contract is caught;
// the decoder must agree with the model.
#pragma once

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "fuzz/fuzz_input.h"
#include "tests/support/ref_avs_vlc.h"
#include "zvopix/avs.h"

namespace zvopix::fuzz {

using AvsDecodeFn = StatusCode (*)(const uint32_t**, int32_t*, int32_t*, int16_t*, int32_t);

inline int FuzzAvsDecoder(const uint8_t* data, size_t size, AvsDecodeFn decode, test::AvsBlockClass cls) {
    FuzzInput in(data, size);
    const int32_t startBit = in.Take<uint8_t>() & 31;
    const int32_t scanType = static_cast<int8_t>(in.Take<uint8_t>());
    std::vector<uint32_t> words = in.RestAsWords();
    // Zero words end every block: 33 of them hold a refused prefix from any start.
    words.resize(words.size() + 34, 0);
    const test::RefAvsResult ref = test::RefDecodeBlockAvs(words.data(), startBit, cls, scanType);
    std::vector<uint32_t> exact(words.begin(), words.begin() + static_cast<ptrdiff_t>(ref.wordIndex + 2));
    const uint32_t* p = exact.data();
    int32_t bit = startBit, count = 0;
    int16_t coeffs[64];
    const StatusCode s = decode(&p, &bit, &count, coeffs, scanType);
    if (s != ref.status || count != ref.numCoeff || memcmp(coeffs, ref.coeffs, sizeof coeffs) != 0 ||
        static_cast<size_t>(p - exact.data()) != ref.wordIndex || bit != ref.bit)
        abort();
    return 0;
}

}  // namespace zvopix::fuzz
