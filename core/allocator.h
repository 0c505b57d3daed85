// The allocator binding and the aligned allocation pair built on it.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace zvopix {

using MallocFn = void* (*)(size_t);
using CallocFn = void* (*)(size_t, size_t);
using ReallocFn = void* (*)(void*, size_t);
using FreeFn = void (*)(void*);

// The library's one piece of mutable global state. The four entries start as
// lazy trampolines and are replaced, once per process, by the bound allocator.
struct AllocatorHooks {
    MallocFn mallocEntry;
    CallocFn callocEntry;
    ReallocFn reallocEntry;
    FreeFn freeEntry;
    int32_t sideVersion;
    int32_t sideMinVersion;
    uint32_t bound;
};

// The file name and the data entries of the optional side allocator library.
inline constexpr char kSideAllocatorFileName[] = "libqzmalloc.dll";

inline constexpr uint32_t kReasonProcessDetach = 0;
inline constexpr uint32_t kReasonProcessAttach = 1;
inline constexpr uint32_t kReasonThreadAttach = 2;
inline constexpr uint32_t kReasonThreadDetach = 3;

// Load-time entry point: for process attach it points the entries at the
// trampolines; every other reason does nothing. Returns 1 always.
int32_t DllMain(void* module, uint32_t reason, void* reserved);

// Binds the four entries to the side library or to the C heap. Runs once.
void BindSideAllocator();

void* LazyMalloc(size_t size);
void* LazyCalloc(size_t count, size_t size);
void* LazyRealloc(void* block, size_t size);
void LazyFree(void* block);

// A snapshot of the hooks, for the tests.
AllocatorHooks GetAllocatorHooks();

// The bound entries, reaching the trampolines until the binding is done.
void* CallMalloc(size_t size);
void CallFree(void* block);

// At least `size` bytes on a 32-byte boundary, or null for a size of 0 or less
// or a failed allocation. The allocation's own address sits in the pointer-sized
// word just below the returned pointer. The memory is not cleared.
void* AllocAligned(int32_t size);

// Releases a block from AllocAligned; ignores null.
void FreeAligned(void* block);

}  // namespace zvopix
