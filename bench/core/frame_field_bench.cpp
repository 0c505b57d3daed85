// Frame/field activity and edge detection: each kernel against its scalar model.
#include <functional>
#include <string>
#include <vector>

#include "bench/support/bench_util.h"
#include "tests/support/ref_frame_field.h"
#include "zvopix.h"

namespace {

namespace ref = zvopix::ref;

using zvopix::bench::RegisterLoop;

// Times the frame/field SAD and edge-detection exports against scalar models on random 16x16
// blocks. The lambda behind kRegistered registers a /ref and a /simd loop for each kernel and
// sample type, and both read the same block through B(), which builds it on first use. Results go
// into members of that shared object, where each run overwrites the last.
struct Blocks {
    // Sixteen rows of 32 samples, twice the block width. That makes the pitch 32 bytes here and 64
    // bytes for the two 16-bit arrays.
    std::vector<uint8_t> u8 = zvopix::bench::RandomBytes(16 * 32, 3);
    std::vector<int16_t> s16 = zvopix::bench::RandomValues<int16_t>(16 * 32, -32768, 32767, 4);
    std::vector<uint16_t> u16 = zvopix::bench::RandomValues<uint16_t>(16 * 32, 0, 65535, 5);
    int32_t frame = 0, field = 0, answer = 0;
    uint8_t answer8 = 0;
};

Blocks& B() {
    static Blocks b;
    return b;
}

const int kRegistered = [] {
    RegisterLoop("FrameFieldSADBlock16x16_8u32s/ref", [] { ref::FrameFieldSad_8u(B().u8.data(), 32, &B().frame, &B().field); });
    RegisterLoop("FrameFieldSADBlock16x16_8u32s/simd",
             [] { zvoiFrameFieldSAD16x16_8u32s_C1R(B().u8.data(), 32, &B().frame, &B().field); });
    RegisterLoop("FrameFieldSADBlock16x16_16s32s/ref",
             [] { ref::FrameFieldSad_16s(B().s16.data(), 64, &B().frame, &B().field); });
    RegisterLoop("FrameFieldSADBlock16x16_16s32s/simd",
             [] { zvoiFrameFieldSAD16x16_16s32s_C1R(B().s16.data(), 64, &B().frame, &B().field); });
    // The largest limits, so that every row is counted.
    RegisterLoop("EdgesDetectBlock16x16_8u/ref", [] {
        // The model returns a count, so the comparison with the limit is made here and stores 0 or
        // 1. The export takes the limit 255 as an argument instead.
        B().answer8 = static_cast<uint8_t>(ref::EdgeCount_8u(B().u8.data(), 32, 200) > 255);
    });
    RegisterLoop("EdgesDetectBlock16x16_8u/simd",
             [] { zvoiEdgesDetect16x16_8u_C1R(B().u8.data(), 32, 200, 255, &B().answer8); });
    RegisterLoop("EdgesDetectBlock16x16_16u/ref",
             [] { B().answer = ref::EdgeCount_16u(B().u16.data(), 64, 50000) > 256; });
    RegisterLoop("EdgesDetectBlock16x16_16u/simd",
             [] { zvoiEdgesDetect16x16_16u_C1R(B().u16.data(), 64, 50000, 256, &B().answer); });
    return 0;
}();

}  // namespace
