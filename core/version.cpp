/*
 * Hands out the address of one constant record with static storage, which callers read but never
 * free.
 */
#include "core/base.h"
#include "zvopix/core.h"

namespace zvopix {
namespace {

constexpr VersionRecord kVersionRecord = {
    5, 3, 85, 473,
    {'g', '6', '\0', '\0'},
    "zvopixg6-5.3.dll",
    "5.3 Update 4 build 85.38",
    "Aug 12 2008",
};

}  // namespace
}  // namespace zvopix

ZVOPIX_EXPORT const VersionRecord* zvopixGetLibVersion(void) { return &zvopix::kVersionRecord; }
