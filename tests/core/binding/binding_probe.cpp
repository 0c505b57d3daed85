// One allocator-binding scenario per process: the binding happens once in a
// process, so each scenario runs this probe afresh with its own side library on
// the library search path.
#include <dlfcn.h>
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/allocator.h"
#include "zvopix.h"

extern "C" {
// Incremented by the side library's load-time code each time it is loaded.
__attribute__((visibility("default"))) int probe_side_loads = 0;
}

namespace {

// Counts failed checks over the whole run; main turns a nonzero count into exit status 1.
int failures = 0;

// Reports and carries on, so one run can show several failed checks. Callers can't rely on it to
// stop before a bad value is used.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

// RTLD_NOLOAD gives a handle only if the library is already loaded, so asking doesn't load it. A
// non-null result carries a new reference that belongs to the caller.
void* SideHandle() { return dlopen("libqzmalloc.dll", RTLD_NOW | RTLD_NOLOAD); }

// Points at the side library's live counters: 0 counts malloc calls, 3 counts free calls and 4
// holds the last malloc size. The result is null if the library isn't loaded or lacks the symbol.
size_t* SideCounts() {
    void* h = SideHandle();
    if (!h) return nullptr;
    auto fn = reinterpret_cast<size_t* (*)()>(dlsym(h, "side_call_counts"));
    dlclose(h);  // drops only the reference taken just now
    return fn ? fn() : nullptr;
}

// True only if all four entries are the C library's, so a binding that mixes the two allocators
// doesn't count as the C heap.
bool BoundToCHeap() {
    const zvopix::AllocatorHooks h = zvopix::GetAllocatorHooks();
    return h.mallocEntry == static_cast<zvopix::MallocFn>(&malloc) &&
           h.callocEntry == static_cast<zvopix::CallocFn>(&calloc) &&
           h.reallocEntry == static_cast<zvopix::ReallocFn>(&realloc) &&
           h.freeEntry == static_cast<zvopix::FreeFn>(&free);
}

void AllocateAndFree(int blocks) {
    for (int i = 0; i < blocks; ++i) {
        void* p = zvopix::AllocAligned(100 + i);
        Check(p != nullptr && (reinterpret_cast<uintptr_t>(p) & 31) == 0, "aligned allocation");
        zvopix::FreeAligned(p);
    }
}

void RaceFirstAllocations(int threads) {
    // Static so that the thread function can reach it: a lambda passed as a plain function pointer
    // can't capture a local.
    static pthread_barrier_t barrier;
    pthread_barrier_init(&barrier, nullptr, static_cast<unsigned>(threads));
    std::vector<pthread_t> ids(static_cast<size_t>(threads));
    for (auto& id : ids)
        pthread_create(&id, nullptr, [](void*) -> void* {
            // Holds the threads until the last one arrives, so that their first allocations, and
            // with them the binding, run as close together as possible.
            pthread_barrier_wait(&barrier);
            void* p = zvopix::AllocAligned(64);
            zvopix::FreeAligned(p);
            // The block is already freed; the pointer only tells the joining thread whether the
            // allocation succeeded.
            return p;
        }, nullptr);
    for (auto& id : ids) {
        void* p = nullptr;
        pthread_join(id, &p);
        Check(p != nullptr, "racing allocation succeeded");
    }
    pthread_barrier_destroy(&barrier);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: binding_probe SCENARIO\n");
        return 2;
    }
    const char* scenario = argv[1];

    // After load: trampolines in place, nothing bound, side library not loaded.
    zvopix::AllocatorHooks h = zvopix::GetAllocatorHooks();
    // These checks must come before any allocation, because the first one binds the entries for
    // the rest of the process.
    Check(h.bound == 0, "unbound after load");
    Check(h.mallocEntry == &zvopix::LazyMalloc && h.callocEntry == &zvopix::LazyCalloc &&
          h.reallocEntry == &zvopix::LazyRealloc && h.freeEntry == &zvopix::LazyFree,
          "entries point at the trampolines after load");
    Check(SideHandle() == nullptr, "loading the library does not load the side library");

    // The version query neither allocates nor binds.
    const VersionRecord* before = zvopixGetLibVersion();
    Check(zvopix::GetAllocatorHooks().bound == 0, "version query does not bind");

    // Allocation edge cases that never reach the allocator.
    Check(zvopix::AllocAligned(0) == nullptr && zvopix::AllocAligned(-5) == nullptr, "sizes of 0 or less refused");
    zvopix::FreeAligned(nullptr);
    Check(zvopix::GetAllocatorHooks().bound == 0, "refused sizes and null frees do not bind");

    const bool race = std::strncmp(scenario, "race-", 5) == 0;
    if (race) RaceFirstAllocations(8);
    else AllocateAndFree(1);

    h = zvopix::GetAllocatorHooks();
    Check(h.bound == 1, "bound after the first allocation");
    Check(zvopixGetLibVersion() == before, "version pointer unchanged by the binding");

    const bool loaded = SideHandle() != nullptr;
    size_t* counts = SideCounts();
    // The baseline is read after the allocation that caused the binding, so the three blocks below
    // must raise each count by exactly 3.
    const size_t mallocsBefore = counts ? counts[0] : 0, freesBefore = counts ? counts[3] : 0;
    AllocateAndFree(3);
    const size_t mallocsAfter = counts ? counts[0] : 0, freesAfter = counts ? counts[3] : 0;
    const bool servedBySide = counts && mallocsAfter == mallocsBefore + 3 && freesAfter == freesBefore + 3;

    const std::string s = scenario;
    if (s == "none") {
        Check(BoundToCHeap(), "no side library: C heap bound");
    } else if (s == "plain" || s == "min-negative" || s == "version3" || s == "race-accepted") {
        Check(!BoundToCHeap() && servedBySide, "accepted side library serves every allocation and release");
        Check(loaded, "accepted side library stays loaded");
        Check(probe_side_loads == 1, "side library loaded exactly once");
        if (s == "version3") Check(h.sideVersion == 3, "side version recorded");
        if (s == "plain") {
            // One byte costs the 32-byte alignment slack plus the back-pointer slot.
            void* p = zvopix::AllocAligned(1);
            // With 8-byte pointers this is 1 + 32 + 8 = 41 bytes.
            Check(SideCounts()[4] == 1 + 32 + sizeof(void*), "allocation size of a 1-byte block");
            zvopix::FreeAligned(p);
        }
        if (s == "min-negative") Check(h.sideMinVersion == -1, "side minimum version recorded");
        if (s == "race-accepted") {
            counts = SideCounts();
            // Eight racing threads and the three later blocks make 11 calls each of malloc and
            // free. A lower count would mean that some thread got its block or released it
            // elsewhere.
            Check(counts && counts[0] == 8 + 3 && counts[3] == 8 + 3, "every racing thread used the side allocator");
        }
    } else if (s == "min2-released" || s == "race-refused") {
        Check(BoundToCHeap(), "minimum version 2 refused: C heap bound");
        Check(!loaded, "refused side library with a positive version released");
        // The load counter lives in the probe, so it can still be read after the side library has
        // been unloaded.
        Check(probe_side_loads == 1, "bound exactly once");
        Check(h.sideMinVersion == 2 && h.sideVersion == 3, "versions recorded");
    } else if (s == "min2-kept") {
        Check(BoundToCHeap(), "minimum version 2 refused: C heap bound");
        Check(loaded, "refused side library without a version stays loaded");
        // The library is still loaded here, so its counters can be read and must show no malloc or
        // free at all.
        Check(counts && counts[0] == 0 && counts[3] == 0, "none of its functions used");
    } else if (s == "no-free" || s == "null-free") {
        Check(BoundToCHeap(), "side library without a usable free entry refused as a whole");
        Check(counts && counts[0] == 0, "its malloc not used either");
    } else {
        // Status 2 marks a wrong call of the probe, as distinct from 1 for failed checks.
        std::fprintf(stderr, "unknown scenario %s\n", scenario);
        return 2;
    }
    if (failures == 0) std::printf("binding scenario %s: ok\n", scenario);
    return failures == 0 ? 0 : 1;
}
