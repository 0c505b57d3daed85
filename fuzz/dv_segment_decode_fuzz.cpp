// Fuzzes the DV and DV100 segment decoders: any 400 bytes, any position limit,
// the segment copied into a buffer of exactly 400 bytes so that a read beyond
// it is caught; outputs are exactly 40 blocks and 40 words.
#include <stdint.h>
#include <string.h>

#include <vector>

#include "fuzz/fuzz_input.h"
#include "zvopix.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zvopix::fuzz::FuzzInput in(data, size);
    const uint8_t form = in.Take<uint8_t>();
    const uint32_t limit = in.Take<uint32_t>();
    std::vector<uint8_t> segment(400, 0);
    for (auto& b : segment) b = in.Take<uint8_t>();
    std::vector<int16_t> dst(64 * 40);
    std::vector<uint32_t> info(40);
    switch (form % 3) {
        case 0: zvoiHuffmanDecodeSegment_DV_8u16s(segment.data(), nullptr, nullptr, dst.data(), info.data()); break;
        case 1: zvoiHuffmanDecodeSegment_DV100_8u16s(segment.data(), nullptr, nullptr, dst.data(), info.data()); break;
        default:
            zvoiHuffmanDecodeSegmentOnePass_DV_8u16s(segment.data(), nullptr, nullptr, dst.data(), info.data(), limit);
    }
    return 0;
}
