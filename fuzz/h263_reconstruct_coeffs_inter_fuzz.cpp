// Fuzzes the H.263 inter block reconstruction.
#include "fuzz/h26x_decode_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return zvopix::fuzz::FuzzH26xDecoder(data, size, zvopix::fuzz::H26xExport::RecInter263);
}
