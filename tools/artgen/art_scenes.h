// The larger pictures: page backgrounds, the four boards, the stones, the
// avatars, the title motif, the shop pictures and the application icon.
#pragma once

#include <vector>

#include "tools/artgen/art.h"

namespace gomoku {

void AddScenePictures(std::vector<Picture>& pictures);

}  // namespace gomoku
