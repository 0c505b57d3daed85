// The public records have exactly the specified layout on the 32-bit target;
// on x86-64 only the pointer fields widen.
#include <stddef.h>

#include "zvopix/types.h"

#if defined(__i386__)
static_assert(sizeof(RegionSize) == 8);
static_assert(sizeof(PlaneRect) == 16);
static_assert(sizeof(MotionVector16) == 4);
static_assert(sizeof(VersionRecord) == 32);
static_assert(offsetof(VersionRecord, cpuCode) == 16 && offsetof(VersionRecord, fileName) == 20);
static_assert(sizeof(MotionBlockRecord_8u) == 56);
static_assert(sizeof(EdgeFilterRecord_8u) == 24);
#endif
