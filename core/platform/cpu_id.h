// Processor identification, as far as the copies need it.
#pragma once

#include <stdint.h>

namespace zvopix::platform {

struct CpuIdRegisters {
    uint32_t eax, ebx, ecx, edx;
};

// Runs the identification instruction for one function number.
CpuIdRegisters CpuIdentify(uint32_t function);

}  // namespace zvopix::platform
