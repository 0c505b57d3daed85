/*
 * Wraps the compiler's cpuid macro and hands its four output registers back as one struct.
 */
#include "core/platform/cpu_id.h"

#include <cpuid.h>

namespace zvopix::platform {

CpuIdRegisters CpuIdentify(uint32_t function) {
    CpuIdRegisters r{};
    __cpuid(function, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

}  // namespace zvopix::platform
