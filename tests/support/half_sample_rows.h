// Names and operand shapes of the rows of families that read a reference at a
// half-sample position (tests/support/family_rows.h).
#pragma once

#include <stdint.h>

#include "core/half_sample.h"
#include "tests/support/family_rows.h"

namespace zvopix::test {

// The position letters of a row name by code-order slot: "", "V", "H", "HV".
inline const char* HalfCodeSuffix(int slot) {
    static constexpr const char* kSuffix[4] = {"", "V", "H", "HV"};
    return kSuffix[slot & 3];
}

// The same, with "F" for the full-sample position: the pairs of two-reference rows.
inline const char* HalfCodeLetter(int slot) { return (slot & 3) == 0 ? "F" : HalfCodeSuffix(slot); }

// A w x h block read at `position`: one column more at the horizontal
// positions, one row more at the vertical ones.
inline BlockShape HalfSampleShape(int width, int height, HalfSample position) {
    return {width, height, HasRight(position) ? 1 : 0, HasBelow(position) ? 1 : 0};
}

}  // namespace zvopix::test
