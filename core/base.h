// Internal foundation shared by every source file of the library: the export
// macro, pitched-row addressing and small arithmetic helpers.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <type_traits>

#include "zvopix/status.h"
#include "zvopix/types.h"

// Every exported definition goes through this macro. It adds no stack
// realignment: the i686 library is built assuming a 4-byte-aligned incoming
// stack, so only functions whose frames need 16 bytes realign (see
// core/DEVELOPING.md for the whole export pattern).
#define ZVOPIX_EXPORT extern "C" ZVOPIX_API

#define ZVOPIX_INLINE inline __attribute__((always_inline))

namespace zvopix {

// Runs kTable[slot](args...) as the export's last act, so that the compiler
// emits a tail jump with the export's own operands. The table must be a
// constexpr array of kernels returning StatusCode, and slot must be in range.
template <auto& kTable, class... A>
ZVOPIX_INLINE StatusCode TailDispatch(uint32_t slot, A... args) {
    return kTable[slot](args...);
}
}  // namespace zvopix

namespace zvopix {

// Row y of a plane whose rows are `pitch` bytes apart (negative pitches walk
// upward). All pitch arithmetic goes through here so that 32- and 64-bit builds
// address the same bytes.
template <class T>
ZVOPIX_INLINE T* Row(T* base, int32_t pitch, int32_t y) {
    using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) +
                                static_cast<ptrdiff_t>(pitch) * static_cast<ptrdiff_t>(y));
}

// The next row, advanced in place. The empty asm keeps the step where it is:
// in a fully unrolled block loop the compiler would otherwise compute every
// row's address up front and keep (or spill) one register per row.
template <class T>
ZVOPIX_INLINE void NextRow(T*& p, int32_t pitch) {
    p = Row(p, pitch, 1);
    __asm__("" : "+r"(p));
}

// Byte offset from a pointer, for operands addressed in bytes whatever their type.
template <class T>
ZVOPIX_INLINE T* ByteOffset(T* base, ptrdiff_t bytes) {
    using Byte = std::conditional_t<std::is_const_v<T>, const uint8_t, uint8_t>;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + bytes);
}

ZVOPIX_INLINE int32_t Clip3(int32_t lo, int32_t hi, int32_t v) {
    return v < lo ? lo : (v > hi ? hi : v);
}

ZVOPIX_INLINE uint8_t ClipU8(int32_t v) {
    return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

ZVOPIX_INLINE int16_t SatS16(int32_t v) {
    return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

// Unaligned scalar loads and stores without aliasing trouble.
template <class T>
ZVOPIX_INLINE T LoadUnaligned(const void* p) {
    T v;
    memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
ZVOPIX_INLINE void StoreUnaligned(void* p, T v) {
    memcpy(p, &v, sizeof v);
}

}  // namespace zvopix
