// The library's small layer over the system's dynamic loader and load-time hook.
#pragma once

#include <stdint.h>

namespace zvopix::platform {

using ModuleHandle = void*;

// Loads a library by bare file name with the loader's usual search rules; null
// when it cannot be loaded.
ModuleHandle LoadModule(const char* fileName);

// Address of a named export of a loaded library; null when absent.
void* FindExport(ModuleHandle module, const char* name);

// Releases a library loaded by LoadModule.
void ReleaseModule(ModuleHandle module);

}  // namespace zvopix::platform

// The load-time hook: a function declared with it runs once the C runtime has
// started and before any exported function can be reached.
#define ZVOPIX_AT_LOAD __attribute__((constructor))

namespace zvopix::platform {

}  // namespace zvopix::platform
