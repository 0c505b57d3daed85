// MPEG-1 block reconstruction over a stream of realistic blocks, against the
// bit-at-a-time reference decoder.
#include "bench/mpeg2dv/mpeg_block_stream.h"

namespace {

const bool kRegistered = [] {
    zvopix::bench::RegisterBlockDecoders(zvopix::test::MpegStandard::Mpeg1, "ReconstructDCTBlockIntra_MPEG1_32s", "ReconstructDCTBlock_MPEG1_32s");
    return true;
}();

}  // namespace
