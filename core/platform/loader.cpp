#include "core/platform/loader.h"

#include <dlfcn.h>

namespace zvopix::platform {

ModuleHandle LoadModule(const char* fileName) {
    // Resolve everything now and keep the library's symbols to itself: it serves
    // only the entries looked up by name.
    return dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
}

void* FindExport(ModuleHandle module, const char* name) { return dlsym(module, name); }

void ReleaseModule(ModuleHandle module) { dlclose(module); }

}  // namespace zvopix::platform
