#include "core/platform/loader.h"

#include <dlfcn.h>

#include "core/allocator.h"

namespace zvopix::platform {

ModuleHandle LoadModule(const char* fileName) {
    // Resolve everything now and keep the library's symbols to itself: it serves
    // only the entries looked up by name.
    return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

void* FindExport(ModuleHandle module, const char* name) { return dlsym(module, name); }

void ReleaseModule(ModuleHandle module) { dlclose(module); }

namespace {

// The process-attach notification: the loader runs this once the C runtime has
// started and before any exported function can be reached.
__attribute__((constructor)) void OnProcessAttach() {
    DllMain(nullptr, kReasonProcessAttach, nullptr);
}

}  // namespace

}  // namespace zvopix::platform
