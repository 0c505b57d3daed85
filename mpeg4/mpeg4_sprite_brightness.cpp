// Sprite brightness change: the export over its kernel.
#include "mpeg4/mpeg4_sprite_brightness.h"
#include "zvopix/mpeg4.h"

using namespace zvopix;

// Checks the pointer and the change, then turns the percentage into a 10-bit gain for the in-place
// kernel.
ZVOPIX_EXPORT StatusCode zvoiChangeSpriteBrightness_MPEG4_8u_C1IR(uint8_t* srcDst, int32_t srcDstPitch,
                                                                  int32_t width, int32_t height,
                                                                  int32_t brightnessChange) {
    if (!srcDst) return StatusNullPointer;
    // The largest change gives a factor of 1024 + 16876 = 17900, which fits the kernel's signed
    // 16-bit lanes.
    if (brightnessChange < -112 || brightnessChange > 1648) return StatusOutOfRange;
    if (brightnessChange == 0) return StatusOk;
    return ChangeSpriteBrightness_MPEG4_8u(srcDst, srcDstPitch, width, height, BrightnessFactor(brightnessChange));
}
