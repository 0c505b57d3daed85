// The VC-1 forward-quantisation exports: the pointer check, the step, the inter
// block size, then the kernel of the step's class. Nothing is written on failure.
#include "vc1/quant_fwd.h"

#include "zvopix/vc1.h"

namespace {

// Divides VC-1 coefficients by the quantiser step in place, through kernels that multiply and
// shift instead of dividing. Each export checks the pointer, then the step, then for inter blocks
// the size, and only then indexes the tables. The order matters: the step range 2..62 is what
// keeps doubleQuant - 2 inside the 61-entry class table, whose class in turn selects the kernel.
ZVOPIX_INLINE bool StepValid(int32_t doubleQuant) { return doubleQuant >= 2 && doubleQuant <= 62; }

// Width and height are tested separately, which admits exactly the four shapes that have kernels.
ZVOPIX_INLINE StatusCode InterSizeStatus(RegionSize s) {
    if (s.height != 4 && s.height != 8) return StatusBadSize;
    if (s.width != 4 && s.width != 8) return StatusBadSize;
    return StatusOk;
}

}  // namespace

ZVOPIX_EXPORT StatusCode zvoiQuantIntraUniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant) {
    if (!srcDst) return StatusNullPointer;
    if (!StepValid(doubleQuant)) return StatusOutOfRange;
    // Uniform kernels need the step only as a table index, hence the - 2. For doubleQuant 6, a
    // coefficient of 20 gives 20 * 10923 >> 16 = 3.
    return zvopix::QuantIntraUniformKernels_VC1[zvopix::QuantStepClass_VC1[doubleQuant - 2]](srcDst, srcDstPitch,
                                                                                      doubleQuant - 2);
}

ZVOPIX_EXPORT StatusCode zvoiQuantIntraNonuniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch,
                                                               int32_t doubleQuant) {
    if (!srcDst) return StatusNullPointer;
    if (!StepValid(doubleQuant)) return StatusOutOfRange;
    // The non-uniform kernel takes doubleQuant itself because it also derives the offset from it:
    // with 6, 20 first becomes 17 and then gives 2.
    return zvopix::QuantIntraNonuniformKernels_VC1[zvopix::QuantStepClass_VC1[doubleQuant - 2]](srcDst, srcDstPitch,
                                                                                         doubleQuant);
}

ZVOPIX_EXPORT StatusCode zvoiQuantInterUniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch, int32_t doubleQuant,
                                                            RegionSize blockSize) {
    if (!srcDst) return StatusNullPointer;
    if (!StepValid(doubleQuant)) return StatusOutOfRange;
    if (const StatusCode s = InterSizeStatus(blockSize)) return s;
    // An 8x8 block of class 2 gets 8 + 16 - 12 + 2 = 14, the last slot.
    const int32_t slot = zvopix::QuantInterSlot_VC1(blockSize, zvopix::QuantStepClass_VC1[doubleQuant - 2]);
    return zvopix::QuantInterUniformKernels_VC1[static_cast<size_t>(slot)](srcDst, srcDstPitch, doubleQuant - 2);
}

ZVOPIX_EXPORT StatusCode zvoiQuantInterNonuniform_VC1_16s_C1IR(int16_t* srcDst, int32_t srcDstPitch,
                                                               int32_t doubleQuant, RegionSize blockSize) {
    if (!srcDst) return StatusNullPointer;
    if (!StepValid(doubleQuant)) return StatusOutOfRange;
    if (const StatusCode s = InterSizeStatus(blockSize)) return s;
    const int32_t slot = zvopix::QuantInterSlot_VC1(blockSize, zvopix::QuantStepClass_VC1[doubleQuant - 2]);
    return zvopix::QuantInterNonuniformKernels_VC1[static_cast<size_t>(slot)](srcDst, srcDstPitch, doubleQuant);
}
