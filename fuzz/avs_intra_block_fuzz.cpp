// Fuzzes the AVS intra luma block decoder against the bit-by-bit model.
#include "fuzz/avs_decode_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return zvopix::fuzz::FuzzAvsDecoder(data, size, zvoiDecodeLumaBlockIntra_AVS_1u16s, zvopix::test::AvsBlockClass::IntraLuma);
}
