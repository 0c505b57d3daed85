// MPEG-2 block reconstruction over a stream of realistic blocks, against the
// bit-at-a-time reference decoder.
#include "bench/mpeg2dv/mpeg_block_stream.h"

namespace {

const bool kRegistered = [] {
    zvopix::bench::RegisterBlockDecoders(zvopix::test::MpegStandard::Mpeg2, "ReconstructDCTBlockIntra_MPEG2_32s", "ReconstructDCTBlock_MPEG2_32s");
    return true;
}();

}  // namespace
