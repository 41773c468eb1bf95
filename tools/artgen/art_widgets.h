// The interface pieces: nine-slice panels, buttons, tabs, pills and fields
// (drawn so each corner fits inside the slice inset and the middle stretches
// cleanly), the toggle switch and the "new" badge.
#pragma once

#include <vector>

#include "tools/artgen/art.h"

namespace gomoku {

void AddWidgetPictures(std::vector<Picture>& pictures);

}  // namespace gomoku
