// Calls of exports from a stack that is not 16-byte aligned, the way a 32-bit
// caller built for 4-byte stack alignment makes them.
//
// Every export has one stack case: a function that sets up valid operands in
// the shared StackPool, calls the export through `call` (each form and path
// worth reaching, e.g. every slot of its table) and records what it wrote. The
// misaligned-stack test runs each case once with plain calls and once for each
// misalignment of 4, 8 and 12 bytes, checks that every call really was made on
// the misaligned stack (i686) and that statuses and outputs are the same, and
// checks that every name of include/zvopix.map has a case.
//
// A new family adds its exports in tests/stack/<stem>_calls_test.cpp, one
// ZVOPIX_STACK_CASE per export of its map section:
//
//     ZVOPIX_STACK_CASE(zvoiCopy8x8HP_8u_C1R) {
//         for (int32_t slot = 0; slot < 8; ++slot)
//             call(zvoiCopy8x8HP_8u_C1R, pool.u8[0] + 65, 64, pool.u8[2], 64, slot >> 1, slot & 1);
//     }
//
// Inside a case, `pool` is the StackPool (filled afresh before each run, at the
// same address every run) and `call` the caller. By default the whole pool is
// recorded after the case; a case whose export writes pointers to memory it
// allocates records what it needs with call.Record() and sets call.recordPool
// to false.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <type_traits>
#include <vector>

#include "bench/support/call_cycles.h"
#include "zvopix.h"

namespace zvopix::test {

// Operands shared by all stack cases: 8-bit and 16-bit planes with a pitch of
// 64 bytes, coefficient blocks, a bitstream and scalar outputs.
struct StackPool {
    static constexpr int32_t kPitch = 64;
    alignas(16) uint8_t u8[4][kPitch * 40];
    alignas(16) uint16_t u16[4][kPitch / 2 * 40];
    alignas(16) int16_t s16[4][512];
    alignas(16) int32_t s32[4][512];
    alignas(16) uint32_t words[256];
    const uint32_t* wordCursor;
    uint32_t* writeCursor;
    int16_t* s16Cursor;
    int32_t* s32Cursor;
    int32_t bitIndex;
    int32_t out[64];
    uint8_t bytes[64];

    // Fills everything from a fixed seed; coefficients are kept small enough
    // that transforms and quantisers run their ordinary paths.
    void Fill();

    // Whether p is one of the cursors above, which a decoder or writer moves.
    bool IsCursor(const void* p) const {
        return p == &wordCursor || p == &writeCursor || p == &s16Cursor || p == &s32Cursor || p == &bitIndex;
    }
};

// The cycles per call of one call a stack case makes (timing mode).
struct CallCycles {
    const void* function;
    double cycles;
};

class StackCaller {
public:
    // misalign 0: plain calls; 4, 8, 12: calls made with the stack pointer that
    // many bytes below a 16-byte boundary (i686 only; elsewhere plain calls).
    explicit StackCaller(int32_t misalign) : misalign_(misalign) {}

    // Timing mode: every call is also timed in place (cycles per call, its
    // operands as the case sets them up); calls that move one of the pool's
    // cursors find the cursors put back before each repetition.
    static StackCaller Timing(StackPool& pool) {
        StackCaller c(0);
        c.timingPool_ = &pool;
        return c;
    }

    template <class R, class... P, class... A>
    R operator()(R (*fn)(P...), A... args) {
        static_assert(sizeof...(P) == sizeof...(A), "one argument per parameter");
        called_.push_back(reinterpret_cast<const void*>(fn));
        if (timingPool_ && timeable) Time(fn, static_cast<P>(args)...);
#if defined(__i386__)
        uint32_t words[(0 + ... + WordsOf<P>()) + 1];
        size_t n = 0;
        (Pack<P>(words, n, static_cast<P>(args)), ...);
        uint32_t espAtCall = 0;
        const uint32_t r = CallOnStack(reinterpret_cast<const void*>(fn), words, static_cast<uint32_t>(n), &espAtCall);
        stackOffsets_.push_back(static_cast<int32_t>(espAtCall & 15));
        R result;
        static_assert(sizeof(R) <= 4 && (std::is_integral_v<R> || std::is_enum_v<R> || std::is_pointer_v<R>));
        if constexpr (std::is_pointer_v<R>) result = reinterpret_cast<R>(r);
        else result = static_cast<R>(r);
#else
        const R result = fn(static_cast<P>(args)...);
#endif
        Record(&result, sizeof result);
        return result;
    }

    // Appends bytes to what this run produced.
    void Record(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        outcome_.insert(outcome_.end(), b, b + n);
    }

    bool recordPool = true;
    // Cleared by a case before a call that must not be repeated (one that
    // allocates or frees).
    bool timeable = true;
    const std::vector<CallCycles>& timings() const { return timings_; }
    const std::vector<uint8_t>& outcome() const { return outcome_; }
    const std::vector<const void*>& called() const { return called_; }
    // esp % 16 at each call instruction (i686 only).
    const std::vector<int32_t>& stackOffsets() const { return stackOffsets_; }

private:
    // The stack words of one argument: scalars widened to a word, records
    // (passed by value) copied into as many words as they fill.
    template <class P>
    static constexpr size_t WordsOf() {
        return (sizeof(P) + 3) / 4;
    }
    template <class P>
    static void Pack(uint32_t* words, size_t& n, P v) {
        static_assert(!std::is_floating_point_v<P>, "integer, pointer and record arguments only");
        if constexpr (std::is_pointer_v<P>) {
            words[n++] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(v));
        } else if constexpr (std::is_integral_v<P> || std::is_enum_v<P>) {
            if constexpr (std::is_signed_v<P>) words[n++] = static_cast<uint32_t>(static_cast<int32_t>(v));
            else words[n++] = static_cast<uint32_t>(v);
        } else {
            static_assert(std::is_trivially_copyable_v<P> && sizeof(P) % 4 == 0);
            memcpy(words + n, &v, sizeof v);
            n += sizeof(P) / 4;
        }
    }
    uint32_t CallOnStack(const void* fn, const uint32_t* words, uint32_t count, uint32_t* espAtCall) const;

    template <class R, class... P>
    void Time(R (*fn)(P...), P... args) {
        StackPool& pool = *timingPool_;
        bool movesCursor = false;
        ((movesCursor |= std::is_pointer_v<P> && pool.IsCursor(reinterpret_cast<const void*>(ToAddress(args)))), ...);
        double cycles;
        if (movesCursor) {
            const StackPool saved = pool;
            cycles = bench::CyclesPerCallWith(
                [&] {
                    pool.wordCursor = saved.wordCursor;
                    pool.writeCursor = saved.writeCursor;
                    pool.s16Cursor = saved.s16Cursor;
                    pool.s32Cursor = saved.s32Cursor;
                    pool.bitIndex = saved.bitIndex;
                },
                fn, args...);
            pool = saved;
        } else {
            cycles = bench::CyclesPerCall(fn, args...);
        }
        timings_.push_back({reinterpret_cast<const void*>(fn), cycles});
    }
    template <class P>
    static uintptr_t ToAddress(P v) {
        if constexpr (std::is_pointer_v<P>) return reinterpret_cast<uintptr_t>(v);
        else return 0;
    }

    int32_t misalign_;
    std::vector<uint8_t> outcome_;
    std::vector<const void*> called_;
    std::vector<int32_t> stackOffsets_;
    StackPool* timingPool_ = nullptr;
    std::vector<CallCycles> timings_;
};

struct StackCase {
    const char* name;
    const void* function;
    void (*run)(StackCaller& call, StackPool& pool);
    const char* file;  // tests/stack/<subsystem>_calls_test.cpp
};

std::vector<StackCase>& StackCases();

struct StackCaseRegistrar {
    StackCaseRegistrar(const char* name, const void* function, void (*run)(StackCaller&, StackPool&),
                       const char* file) {
        StackCases().push_back({name, function, run, file});
    }
};

}  // namespace zvopix::test

#define ZVOPIX_STACK_CASE(name)                                                                                  \
    static void StackCase_##name(zvopix::test::StackCaller& call, zvopix::test::StackPool& pool);                \
    static const zvopix::test::StackCaseRegistrar kStackCase_##name(#name, reinterpret_cast<const void*>(&name), \
                                                                    &StackCase_##name, __FILE__);                \
    static void StackCase_##name([[maybe_unused]] zvopix::test::StackCaller& call,                               \
                                 [[maybe_unused]] zvopix::test::StackPool& pool)
