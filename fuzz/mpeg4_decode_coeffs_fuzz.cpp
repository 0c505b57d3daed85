// Fuzzes the MPEG-4 coefficient decoders, TCOEF and reversible codes forward
// and backward: arbitrary bits from an arbitrary bit offset, any scan, with the
// DC coded apart or not. The input lies between zero bytes enough for every
// read a decoder may make; the block is exactly 64 coefficients long.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "fuzz/fuzz_input.h"
#include "zvopix.h"

namespace {

constexpr size_t kPad = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zvopix::fuzz::FuzzInput in(data, size);
    const uint8_t mode = in.Take<uint8_t>();
    int32_t offset = in.Take<uint8_t>() & 7;
    const int32_t scan = static_cast<int32_t>(in.Take<int8_t>());
    const size_t rest = size > 3 ? size - 3 : 0;
    std::vector<uint8_t> bytes(kPad + rest + kPad, 0);
    if (rest) memcpy(bytes.data() + kPad, data + 3, rest);

    std::vector<int16_t> coeffs(64, 0x1234);
    const int32_t dcApart = (mode >> 3) & 1;
    const bool backward = (mode & 4) != 0;
    const uint8_t* p = bytes.data() + kPad + (backward && rest ? rest - 1 : 0);
    const uint8_t* const from = p;
    int32_t lastIndex = 0;
    StatusCode s;
    switch (mode & 7) {
    case 0: s = zvoiDecodeCoeffsInter_MPEG4_1u16s(&p, &offset, coeffs.data(), &lastIndex, 0, scan); break;
    case 1: s = zvoiDecodeCoeffsInter_MPEG4_1u16s(&p, &offset, coeffs.data(), &lastIndex, 1, scan); break;
    case 2: s = zvoiDecodeCoeffsIntra_MPEG4_1u16s(&p, &offset, coeffs.data(), &lastIndex, 0, dcApart, scan); break;
    case 3: s = zvoiDecodeCoeffsIntra_MPEG4_1u16s(&p, &offset, coeffs.data(), &lastIndex, 1, dcApart, scan); break;
    case 4:
    case 5: s = zvoiDecodeCoeffsInterRVLCBack_MPEG4_1u16s(&p, &offset, coeffs.data(), &lastIndex); break;
    default: s = zvoiDecodeCoeffsIntraRVLCBack_MPEG4_1u16s(&p, &offset, coeffs.data(), &lastIndex, dcApart); break;
    }
    // A success stops inside the buffer on a valid offset with a last index of
    // the block; a failure leaves the cursor where it was.
    if (p < bytes.data() || p >= bytes.data() + bytes.size() || offset < 0 || offset > 7) abort();
    if (s == StatusOk && (lastIndex < 0 || lastIndex > 63)) abort();
    if (s != StatusOk && s != StatusBadCoefficientSyntax) abort();
    if (s != StatusOk && p != from) abort();
    return 0;
}
