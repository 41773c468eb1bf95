// Static weights of the point codes for the search's leaf values.
#pragma once

#include <cstdint>

#include "engine/patterns.h"

namespace gomoku {

// [side][point code]: side 0 White, 1 Black. Black's forbidden shapes
// (double three, four-three-three, double four, overline) weigh against it.
inline constexpr int8_t _vtable[2][kPointCodes] = {
    {0, 0, 0, 0, 1, 5, 15, 10, 10, 15, 0, 10, 10, 10, 10, 20, 0, 0},
    {0, 0, 0, 0, 1, 5, 15, -10, 10, 15, 0, 10, -10, -10, -10, 20, -10, -10},
};

}  // namespace gomoku
