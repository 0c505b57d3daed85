/* A side allocator library for the binding tests. Compile-time switches shape it
   into each scenario: which entries it exports and which versions it declares. */
#include <dlfcn.h>
#include <stddef.h>
#include <stdlib.h>

static size_t calls[5]; /* malloc, calloc, realloc, free calls; last malloc size */

static void* side_malloc(size_t n) {
    __atomic_fetch_add(&calls[0], 1, __ATOMIC_RELAXED);
    __atomic_store_n(&calls[4], n, __ATOMIC_RELAXED);
    return malloc(n);
}
static void* side_calloc(size_t c, size_t n) { __atomic_fetch_add(&calls[1], 1, __ATOMIC_RELAXED); return calloc(c, n); }
static void* side_realloc(void* p, size_t n) { __atomic_fetch_add(&calls[2], 1, __ATOMIC_RELAXED); return realloc(p, n); }
__attribute__((unused)) static void side_free(void* p) { __atomic_fetch_add(&calls[3], 1, __ATOMIC_RELAXED); free(p); }

void* (*qz_malloc_dll)(size_t) = side_malloc;
void* (*qz_calloc_dll)(size_t, size_t) = side_calloc;
void* (*qz_realloc_dll)(void*, size_t) = side_realloc;
#if defined(SIDE_NULL_FREE)
void (*qz_free_dll)(void*) = NULL;
#elif !defined(SIDE_NO_FREE)
void (*qz_free_dll)(void*) = side_free;
#endif
#ifdef SIDE_VERSION
int qz_version_dll = SIDE_VERSION;
#endif
#ifdef SIDE_MIN_VERSION
int qz_min_version_dll = SIDE_MIN_VERSION;
#endif

/* For the probe: the call counts, and how often this library was loaded. */
size_t* side_call_counts(void) { return calls; }

__attribute__((constructor)) static void side_loaded(void) {
    int* loads = (int*)dlsym(RTLD_DEFAULT, "probe_side_loads");
    if (loads) __atomic_fetch_add(loads, 1, __ATOMIC_RELAXED);
}
