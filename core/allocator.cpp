#include "core/allocator.h"

#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include "core/platform/loader.h"

namespace zvopix {
namespace {

AllocatorHooks gHooks;                      // all zero when the image is loaded
pthread_once_t gBindOnce = PTHREAD_ONCE_INIT;

template <class T>
T LoadEntry(T* slot) { return __atomic_load_n(slot, __ATOMIC_ACQUIRE); }

template <class T>
void PublishEntry(T* slot, T value) { __atomic_store_n(slot, value, __ATOMIC_RELEASE); }

void EnsureBound() {
    if (__atomic_load_n(&gHooks.bound, __ATOMIC_ACQUIRE) != 0) return;
    // Threads that race into their first allocation all wait here for the one
    // binding, then see every entry it published.
    pthread_once(&gBindOnce, [] {
        BindSideAllocator();
        __atomic_store_n(&gHooks.bound, 1u, __ATOMIC_RELEASE);
    });
}

template <class T>
bool ReadDataEntry(platform::ModuleHandle module, const char* name, T& out) {
    void* address = platform::FindExport(module, name);
    if (!address) return false;
    memcpy(&out, address, sizeof out);
    return true;
}

}  // namespace

namespace {

// Points an entry at its trampoline unless something is there already: a
// caller that allocated before the load-time set-up ran (a static link whose
// constructors ran first) has bound the entries, and they must stay bound.
template <class T>
void InstallTrampoline(T* slot, T trampoline) {
    T expected = nullptr;
    __atomic_compare_exchange_n(slot, &expected, trampoline, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
}

}  // namespace

int32_t DllMain(void*, uint32_t reason, void*) {
    if (reason == kReasonProcessAttach) {
        InstallTrampoline(&gHooks.mallocEntry, &LazyMalloc);
        InstallTrampoline(&gHooks.callocEntry, &LazyCalloc);
        InstallTrampoline(&gHooks.reallocEntry, &LazyRealloc);
        InstallTrampoline(&gHooks.freeEntry, &LazyFree);
    }
    return 1;
}

namespace {

// The process-attach notification, from the platform's load-time hook.
ZVOPIX_AT_LOAD void OnProcessAttach() { DllMain(nullptr, kReasonProcessAttach, nullptr); }

}  // namespace

void BindSideAllocator() {
    platform::ModuleHandle side = platform::LoadModule(kSideAllocatorFileName);
    if (side) {
        MallocFn m = nullptr;
        CallocFn c = nullptr;
        ReallocFn r = nullptr;
        FreeFn f = nullptr;
        int32_t version = 0;
        int32_t minVersion = 0;
        const bool hasM = ReadDataEntry(side, "qz_malloc_dll", m);
        const bool hasC = ReadDataEntry(side, "qz_calloc_dll", c);
        const bool hasR = ReadDataEntry(side, "qz_realloc_dll", r);
        const bool hasF = ReadDataEntry(side, "qz_free_dll", f);
        if (ReadDataEntry(side, "qz_version_dll", version)) gHooks.sideVersion = version;
        if (ReadDataEntry(side, "qz_min_version_dll", minVersion)) gHooks.sideMinVersion = minVersion;
        if (hasM && hasC && hasR && hasF && m && c && r && f && gHooks.sideMinVersion <= 1) {
            // Accepted: the side library stays loaded for the life of the process.
            PublishEntry(&gHooks.mallocEntry, m);
            PublishEntry(&gHooks.callocEntry, c);
            PublishEntry(&gHooks.reallocEntry, r);
            PublishEntry(&gHooks.freeEntry, f);
            return;
        }
    }
    PublishEntry(&gHooks.mallocEntry, static_cast<MallocFn>(&malloc));
    PublishEntry(&gHooks.callocEntry, static_cast<CallocFn>(&calloc));
    PublishEntry(&gHooks.reallocEntry, static_cast<ReallocFn>(&realloc));
    PublishEntry(&gHooks.freeEntry, static_cast<FreeFn>(&free));
    if (side && gHooks.sideVersion > 0) platform::ReleaseModule(side);
}

void* LazyMalloc(size_t size) {
    EnsureBound();
    return LoadEntry(&gHooks.mallocEntry)(size);
}

void* LazyCalloc(size_t count, size_t size) {
    EnsureBound();
    return LoadEntry(&gHooks.callocEntry)(count, size);
}

void* LazyRealloc(void* block, size_t size) {
    EnsureBound();
    return LoadEntry(&gHooks.reallocEntry)(block, size);
}

void LazyFree(void* block) {
    EnsureBound();
    LoadEntry(&gHooks.freeEntry)(block);
}

AllocatorHooks GetAllocatorHooks() {
    AllocatorHooks h;
    h.mallocEntry = LoadEntry(&gHooks.mallocEntry);
    h.callocEntry = LoadEntry(&gHooks.callocEntry);
    h.reallocEntry = LoadEntry(&gHooks.reallocEntry);
    h.freeEntry = LoadEntry(&gHooks.freeEntry);
    h.bound = __atomic_load_n(&gHooks.bound, __ATOMIC_ACQUIRE);
    h.sideVersion = h.bound ? gHooks.sideVersion : 0;
    h.sideMinVersion = h.bound ? gHooks.sideMinVersion : 0;
    return h;
}

// An entry still null means a caller reached the library before its load-time
// set-up ran (a static link whose constructors run in another order): the
// trampoline serves it all the same.
void* CallMalloc(size_t size) {
    MallocFn fn = LoadEntry(&gHooks.mallocEntry);
    return fn ? fn(size) : LazyMalloc(size);
}

void CallFree(void* block) {
    FreeFn fn = LoadEntry(&gHooks.freeEntry);
    if (fn) fn(block);
    else LazyFree(block);
}

void* AllocAligned(int32_t size) {
    constexpr size_t kSlot = sizeof(void*);
    constexpr uintptr_t kAlign = 32;
    if (size <= 0) return nullptr;
    void* raw = CallMalloc(static_cast<size_t>(size) + kAlign + kSlot);
    if (!raw) return nullptr;
    const uintptr_t p = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t q = (p + kAlign - 1 + kSlot) & ~(kAlign - 1);
    memcpy(reinterpret_cast<void*>(q - kSlot), &raw, kSlot);
    return reinterpret_cast<void*>(q);
}

void FreeAligned(void* block) {
    if (!block) return;
    void* raw;
    memcpy(&raw, static_cast<uint8_t*>(block) - sizeof(void*), sizeof raw);
    CallFree(raw);
}

}  // namespace zvopix
